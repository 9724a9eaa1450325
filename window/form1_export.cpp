// Prints the description of Form1 and the failure texts for the scripts,
// tests and page builds that are not C++, so that none of them types a
// caption, a place or a text a second time.
//
//   form1_export json        the whole description, the failure texts and
//                            the web page's own texts as one JSON object
//   form1_export shell [DPI] assignments for a shell's eval: the title, the
//                            failure texts, each control's text, box and
//                            centre in pixels at DPI (default 96), and the
//                            web page's own texts
// Exits 2 on any other command line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc_failure.h"
#include "form1_layout.h"
#include "json_writer.h"
#include "own_title_bar.h"
#include "twips.h"
#include "web/page_texts.h"

namespace decay::form1 {
namespace {

// Names a control's kind for the JSON. A new ControlKind needs its own case here, or it is
// exported as an empty string.
std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
      return "TextBox";
    case ControlKind::Label:
      return "Label";
    case ControlKind::PushButton:
      return "PushButton";
  }
  return "";
}

// A word that a POSIX shell reads back as exactly this text.
std::string ShellWord(std::string_view text) {
  // Between single quotes a shell expands nothing, so only the quote itself needs care: it closes
  // the word, adds an escaped quote and opens the word again. it's becomes 'it'\''s', and an empty
  // text becomes ''.
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Turns a camel-case name into the capitals of a shell variable: fooBar gives FOO_BAR. An
// underscore goes in only where a capital follows a small letter, so foo1Bar gives FOO1BAR. Other
// characters pass unchanged, so a name must already hold only what a shell variable may.
std::string Upper(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool startsWord =
        c >= 'A' && c <= 'Z' && i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
    if (startsWord) out += '_';
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::string Number(int value) { return std::to_string(value); }

// A box in twips, and in pixels at DPI.
void Twips(JsonWriter& json, const TwipsRect& r) {
  json.BeginObject();
  json.Key("left").Number(r.left);
  json.Key("top").Number(r.top);
  json.Key("width").Number(r.width);
  json.Key("height").Number(r.height);
  json.EndObject();
}

// The same box as Twips writes, with each of the four numbers converted on its own. Both functions
// write one whole object, so the caller must have just written the key it belongs to.
void Pixels(JsonWriter& json, const TwipsRect& r, int dpi) {
  json.BeginObject();
  json.Key("left").Number(TwipsToPixels(r.left, dpi));
  json.Key("top").Number(TwipsToPixels(r.top, dpi));
  json.Key("width").Number(TwipsToPixels(r.width, dpi));
  json.Key("height").Number(TwipsToPixels(r.height, dpi));
  json.EndObject();
}

// Builds the whole object in memory and prints it once at the end. Each Begin needs its End in the
// right order, and each value comes straight after its key.
void PrintJson() {
  using Layout = JsonWriter::Layout;
  JsonWriter json;
  json.BeginObject(Layout::OneALine);
  json.Key("title").String(kTitle);
  json.Key("clientSize").BeginObject();
  json.Key("width").Number(kClientSize.width);
  json.Key("height").Number(kClientSize.height);
  json.EndObject();
  json.Key("openingPosition").BeginObject();
  json.Key("x").Number(kOpeningPosition.x);
  json.Key("y").Number(kOpeningPosition.y);
  json.EndObject();
  // Lets a reader convert the twips above and in each control's bounds. The title bar's height
  // below is not in twips.
  json.Key("twipsPerInch").Number(kTwipsPerInch);
  json.Key("ownTitleBarHeight").Number(own_title_bar::kHeight);
  json.Key("frame").BeginObject();
  json.Key("resizable").Bool(kFrame.resizable);
  json.Key("minimizeButton").Bool(kFrame.minimizeButton);
  json.Key("maximizeButton").Bool(kFrame.maximizeButton);
  json.Key("closeButton").Bool(kFrame.closeButton);
  json.EndObject();
  json.Key("fontPointSize").Number(kFontPointSize);
  json.Key("fontFaces").BeginArray();
  for (const std::string_view face : kFontFaces) json.String(face);
  json.EndArray();
  json.Key("controls").BeginArray(Layout::OneALine);
  for (const Control& c : kControls) {
    json.BeginObject();
    json.Key("id").String(c.id);
    json.Key("name").String(c.name);
    json.Key("index").Number(static_cast<long long>(c.index));
    json.Key("kind").String(KindName(c.kind));
    Twips(json.Key("bounds"), c.bounds);
    // Fixed at the standard DPI; a reader who needs another converts the bounds, or asks for the
    // shell form.
    Pixels(json.Key("pixels"), c.bounds, kStandardDpi);
    json.Key("text").String(c.text);
    json.Key("tabIndex").Number(c.tabIndex);
    if (c.command != nullptr) {
      json.Key("command").String(c.command->name);
    } else {
      // Written as null, so that each control has the same keys whether or not it runs a command.
      json.Key("command").Null();
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("focusOrder").BeginArray();
  for (const Control* control : kFocusOrder) json.String(control->id);
  json.EndArray();
  json.Key("startSelectsFocusedText").Bool(kStartSelectsFocusedText);
  json.Key("commands").BeginArray();
  // Listed by hand: a further command must be added here, or a control could name one that this
  // array does not describe.
  for (const FieldCommand* command : {&kElapsedTimeCommand, &kAmountCommand}) {
    json.BeginObject();
    json.Key("name").String(command->name);
    // The command holds which field it writes to; Text1 finds that control, so the reader gets an
    // id to look up among the controls.
    json.Key("output").String(Text1(command->output).id);
    json.EndObject();
  }
  json.EndArray();
  json.Key("failures").BeginObject();
  for (const CalcFailure::Kind kind : kAllFailureKinds) {
    // This is decay::KindName, for failures, not the function above for controls.
    json.Key(decay::KindName(kind)).String(Description(kind));
  }
  json.EndObject();
  json.Key("page").BeginObject();
  json.Key("needsJavaScript").String(kNeedsJavaScript);
  json.Key("needsWebAssembly").String(kNeedsWebAssembly);
  json.Key("faceFamily").String(kEmbeddedFamily);
  json.EndObject();
  json.EndObject();
  std::fputs((json.Text() + "\n").c_str(), stdout);
}

// Gathers one assignment per line and prints them together. dpi must be above 0, which main
// checks.
void PrintShell(int dpi) {
  std::string out;
  // Adds no quotes of its own, so each text must come through ShellWord; digits from Number need
  // none.
  const auto assign = [&](const std::string& name, const std::string& word) {
    out += "DECAY_" + name + "=" + word + "\n";
  };
  assign("TITLE", ShellWord(kTitle));
  assign("DPI", Number(dpi));
  assign("CLIENT_WIDTH", Number(TwipsToPixels(kClientSize.width, dpi)));
  assign("CLIENT_HEIGHT", Number(TwipsToPixels(kClientSize.height, dpi)));
  assign("OPENING_X", Number(TwipsToPixels(kOpeningPosition.x, dpi)));
  assign("OPENING_Y", Number(TwipsToPixels(kOpeningPosition.y, dpi)));
  // In device-independent pixels, whatever the DPI.
  assign("OWN_TITLE_BAR_HEIGHT", Number(own_title_bar::kHeight));
  std::string focusOrder;
  for (const Control* control : kFocusOrder) {
    // One word with the ids parted by single blanks, for a shell to split; an id must therefore
    // hold no blank.
    if (!focusOrder.empty()) focusOrder += ' ';
    focusOrder += control->id;
  }
  assign("FOCUS_ORDER", ShellWord(focusOrder));
  for (const Control& c : kControls) {
    // An id fooBar gives DECAY_FOO_BAR_TEXT, DECAY_FOO_BAR_X and so on.
    const std::string id = Upper(c.id);
    const TwipsRect& b = c.bounds;
    assign(id + "_TEXT", ShellWord(c.text));
    assign(id + "_X", Number(TwipsToPixels(b.left, dpi)));
    assign(id + "_Y", Number(TwipsToPixels(b.top, dpi)));
    assign(id + "_WIDTH", Number(TwipsToPixels(b.width, dpi)));
    assign(id + "_HEIGHT", Number(TwipsToPixels(b.height, dpi)));
    // The centre, where a person clicks.
    assign(id + "_CX", Number(TwipsToPixels(b.left + b.width / 2, dpi)));
    // Halved in twips and converted once, rather than added up from pixel values that were each
    // converted already.
    assign(id + "_CY", Number(TwipsToPixels(b.top + b.height / 2, dpi)));
    // A control without a command gets no _OUTPUT variable at all, where the JSON has null.
    if (c.command != nullptr) {
      assign(id + "_OUTPUT", ShellWord(Text1(c.command->output).id));
    }
  }
  for (const CalcFailure::Kind kind : kAllFailureKinds) {
    assign("FAILURE_" + Upper(decay::KindName(kind)), ShellWord(Description(kind)));
  }
  assign("PAGE_NEEDS_JAVASCRIPT", ShellWord(kNeedsJavaScript));
  assign("PAGE_NEEDS_WEBASSEMBLY", ShellWord(kNeedsWebAssembly));
  assign("PAGE_FACE_FAMILY", ShellWord(kEmbeddedFamily));
  std::fputs(out.c_str(), stdout);
}

}  // namespace
}  // namespace decay::form1

int main(int argc, char* argv[]) {
  // Without arguments the command is empty, matches neither form and falls through to the usage
  // text.
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "json" && argc == 2) {
    decay::form1::PrintJson();
    return EXIT_SUCCESS;
  }
  if (command == "shell" && argc <= 3) {
    // atoi gives 0 for a word that is no number, so the test below turns away "abc" as well as "0"
    // and "-96".
    const int dpi = argc == 3 ? std::atoi(argv[2]) : decay::kStandardDpi;
    if (dpi <= 0) return 2;
    decay::form1::PrintShell(dpi);
    return EXIT_SUCCESS;
  }
  // Goes to stderr, so that a shell's eval of the output does not run the usage text.
  std::fputs("usage: form1_export json | form1_export shell [DPI]\n", stderr);
  return 2;
}
