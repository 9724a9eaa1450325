// Prints the description of Form1 and the failure texts for the scripts,
// tests and page builds that are not C++, so that none of them types a
// caption, a place or a text a second time.
//
//   form1_export json        the whole description as one JSON object
//   form1_export shell [DPI] assignments for a shell's eval: the title, the
//                            failure texts, and each control's text, box and
//                            centre in pixels at DPI (default 96)
// Exits 2 on any other command line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc_failure.h"
#include "form1_layout.h"
#include "twips.h"

namespace decay::form1 {
namespace {

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
      return "TextBox";
    case ControlKind::Label:
      return "Label";
    case ControlKind::PushButton:
      return "PushButton";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new kind is not handled.
  return "";
}

// A JSON string: the texts are UTF-8 and are passed through as they are.
std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Plain char may be signed, which would make the bytes of a UTF-8 sequence negative and send
    // them into the control character branch below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A word that a POSIX shell reads back as exactly this text.
std::string ShellWord(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the word is closed, an escaped quote is
      // added and the word is opened again: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Turns an id or a kind name into the upper-case form used in shell variable names. An underscore
// goes in only where a capital follows a lower-case letter: TextBox becomes TEXT_BOX, while
// Text1_0 becomes TEXT1_0. Only ASCII letters are changed, whatever the locale.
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

// Position and size are converted one by one, so each number is rounded on its own and left plus
// width may differ by a pixel from the converted right edge.
std::string Rect(const TwipsRect& r, int dpi) {
  return "{\"left\": " + Number(TwipsToPixels(r.left, dpi)) +
         ", \"top\": " + Number(TwipsToPixels(r.top, dpi)) +
         ", \"width\": " + Number(TwipsToPixels(r.width, dpi)) +
         ", \"height\": " + Number(TwipsToPixels(r.height, dpi)) + "}";
}

std::string OutputId(const FieldCommand& command) { return std::string(Text1(command.output).id); }

// Builds the whole object in memory and writes it once. Sizes and places are in twips, and only
// the "pixels" member of a control is converted, at kStandardDpi. Every text goes through Json;
// numbers and booleans are written bare.
void PrintJson() {
  std::string out = "{\n";
  out += "  \"title\": " + Json(kTitle) + ",\n";
  out += "  \"clientSize\": {\"width\": " + Number(kClientSize.width) +
         ", \"height\": " + Number(kClientSize.height) + "},\n";
  out += "  \"openingPosition\": {\"x\": " + Number(kOpeningPosition.x) +
         ", \"y\": " + Number(kOpeningPosition.y) + "},\n";
  out += "  \"twipsPerInch\": " + Number(kTwipsPerInch) + ",\n";
  // The first conditional is wrapped in std::string because two character pointers cannot be
  // added; the later ones join a string that already exists.
  out += "  \"frame\": {\"resizable\": " + std::string(kFrame.resizable ? "true" : "false") +
         ", \"minimizeButton\": " + (kFrame.minimizeButton ? "true" : "false") +
         ", \"maximizeButton\": " + (kFrame.maximizeButton ? "true" : "false") +
         ", \"closeButton\": " + (kFrame.closeButton ? "true" : "false") + "},\n";
  out += "  \"fontPointSize\": " + Number(kFontPointSize) + ",\n";
  out += "  \"fontFaces\": [";
  for (std::size_t i = 0; i < kFontFaces.size(); ++i) {
    if (i > 0) out += ", ";
    out += Json(kFontFaces[i]);
  }
  out += "],\n  \"controls\": [\n";
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    const Control& c = kControls[i];
    // A control without a command gets a bare null, not a quoted word, so a reader can tell a
    // missing command from a name. The last row ends without a comma, as JSON requires.
    out += "    {\"id\": " + Json(c.id) + ", \"name\": " + Json(c.name) +
           ", \"index\": " + std::to_string(c.index) + ", \"kind\": " + Json(KindName(c.kind)) +
           ", \"bounds\": {\"left\": " + Number(c.bounds.left) +
           ", \"top\": " + Number(c.bounds.top) + ", \"width\": " + Number(c.bounds.width) +
           ", \"height\": " + Number(c.bounds.height) +
           "}, \"pixels\": " + Rect(c.bounds, kStandardDpi) + ", \"text\": " + Json(c.text) +
           ", \"tabIndex\": " + Number(c.tabIndex) +
           ", \"command\": " + (c.command != nullptr ? Json(c.command->name) : "null") + "}" +
           (i + 1 < kControls.size() ? ",\n" : "\n");
  }
  out += "  ],\n  \"focusOrder\": [";
  for (std::size_t i = 0; i < kFocusOrder.size(); ++i) {
    if (i > 0) out += ", ";
    out += Json(kFocusOrder[i]->id);
  }
  out += "],\n  \"startSelectsFocusedText\": " +
         std::string(kStartSelectsFocusedText ? "true" : "false") + ",\n";
  out += "  \"commands\": [";
  bool first = true;
  for (const FieldCommand* command : {&kElapsedTimeCommand, &kAmountCommand}) {
    if (!first) out += ", ";
    out += "{\"name\": ";
    out += Json(command->name);
    out += ", \"output\": ";
    out += Json(OutputId(*command));
    out += "}";
    first = false;
  }
  out += "],\n  \"failures\": {";
  for (std::size_t i = 0; i < kAllFailureKinds.size(); ++i) {
    if (i > 0) out += ", ";
    // The qualified name picks the function for failure kinds, not the one above for control
    // kinds. The name is the key and the description its value, so the names must differ from each
    // other.
    out += Json(decay::KindName(kAllFailureKinds[i]));
    out += ": ";
    out += Json(Description(kAllFailureKinds[i]));
  }
  out += "}\n}\n";
  std::fputs(out.c_str(), stdout);
}

// Writes one assignment a line, for eval. Unlike the JSON, all measures here are already in pixels
// at the given DPI, which must be positive.
void PrintShell(int dpi) {
  std::string out;
  // The word is written as it comes, so texts must pass through ShellWord first; the numbers have
  // no character that a shell would interpret.
  const auto assign = [&](const std::string& name, const std::string& word) {
    out += "DECAY_" + name + "=" + word + "\n";
  };
  assign("TITLE", ShellWord(kTitle));
  assign("DPI", Number(dpi));
  assign("CLIENT_WIDTH", Number(TwipsToPixels(kClientSize.width, dpi)));
  assign("CLIENT_HEIGHT", Number(TwipsToPixels(kClientSize.height, dpi)));
  assign("OPENING_X", Number(TwipsToPixels(kOpeningPosition.x, dpi)));
  assign("OPENING_Y", Number(TwipsToPixels(kOpeningPosition.y, dpi)));
  std::string focusOrder;
  for (const Control* control : kFocusOrder) {
    // Ids contain no spaces, so a script can split this list at the blanks.
    if (!focusOrder.empty()) focusOrder += ' ';
    focusOrder += control->id;
  }
  assign("FOCUS_ORDER", ShellWord(focusOrder));
  for (const Control& c : kControls) {
    // The id becomes part of each variable name: the text of Text1_0 is assigned to
    // DECAY_TEXT1_0_TEXT.
    const std::string id = Upper(c.id);
    const TwipsRect& b = c.bounds;
    assign(id + "_TEXT", ShellWord(c.text));
    assign(id + "_X", Number(TwipsToPixels(b.left, dpi)));
    assign(id + "_Y", Number(TwipsToPixels(b.top, dpi)));
    assign(id + "_WIDTH", Number(TwipsToPixels(b.width, dpi)));
    assign(id + "_HEIGHT", Number(TwipsToPixels(b.height, dpi)));
    // The centre, where a person clicks.
    assign(id + "_CX", Number(TwipsToPixels(b.left + b.width / 2, dpi)));
    // Half the size is added in twips, before the conversion, so that only one rounding takes
    // place. For Text1_0 this is 240 + 360 / 2 = 420 twips, which is 28 pixels at 96 DPI.
    assign(id + "_CY", Number(TwipsToPixels(b.top + b.height / 2, dpi)));
    // Only controls with a command get this variable; it holds the id of the text box that the
    // command writes.
    if (c.command != nullptr) {
      assign(id + "_OUTPUT", ShellWord(Text1(c.command->output).id));
    }
  }
  for (const CalcFailure::Kind kind : kAllFailureKinds) {
    assign("FAILURE_" + Upper(decay::KindName(kind)), ShellWord(Description(kind)));
  }
  std::fputs(out.c_str(), stdout);
}

}  // namespace
}  // namespace decay::form1

int main(int argc, char* argv[]) {
  // With no argument the empty command matches neither word and falls through to the usage text.
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "json" && argc == 2) {
    decay::form1::PrintJson();
    return EXIT_SUCCESS;
  }
  if (command == "shell" && argc <= 3) {
    // atoi gives 0 for a word that does not begin with a number, so the check below turns that
    // away together with zero and negative values.
    const int dpi = argc == 3 ? std::atoi(argv[2]) : decay::kStandardDpi;
    if (dpi <= 0) return 2;
    decay::form1::PrintShell(dpi);
    return EXIT_SUCCESS;
  }
  std::fputs("usage: form1_export json | form1_export shell [DPI]\n", stderr);
  return 2;
}
