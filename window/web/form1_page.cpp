// Writes the web page of Form1 from its description, into the page's markup
// and style templates (form1_page.html.in, form1_page.css.in): the title,
// the client area at its twips geometry in CSS pixels (96 to the inch), the
// eight controls as plain HTML controls with their captions and initial
// texts, the font, and the focus order as the order of the document. Where
// the viewport is narrower than the window, the same controls stand in one
// column in the same order, spaced as the window spaces them. Two scripts are
// read from files: a small one at the top of the body that keeps the presses
// on the buttons until the page's own script runs, and that script (its
// behaviour and the module's loader), at the end of the body, so that the
// fields are painted before it runs; the WebAssembly module, as base64 text,
// goes in an inert template before it (the browser reads a template's text
// faster than a script's, and runs or shows nothing of it). A Japanese face
// of the page's own, a subset of the characters it shows, stands last before
// sans-serif for a machine that has none. The page's Content-Security-Policy
// is added after, from the finished scripts and style
// (add_content_security_policy.js).
//
//   form1_page --shown-text > texts.txt
//       every text the page shows, one a line: what a subset face must hold
//   form1_page --markup HTML-TEMPLATE --style CSS-TEMPLATE
//              --early-script EARLY-SCRIPT --script SCRIPT
//              [--module-code BASE64-FILE]
//              [--font WOFF2-BASE64-FILE UNICODE-RANGE-FILE NOTICE-FILE] > page.html
//       each option once, in any order
// Exits 2 on any other command line, 1 when a file cannot be read, a template
// does not fit the page, or a file holds what would end its element early (a
// script with "</script", base64 or a range with anything else, a notice
// with "--" or ">").

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc_failure.h"
#include "form1_layout.h"
#include "page_template.h"
#include "page_texts.h"
#include "twips.h"

namespace decay::form1 {
namespace {

// Text and attribute values; the description's texts are UTF-8.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

using web::PageTemplate;

std::string Pixels(int twips) { return std::to_string(TwipsToPixels(twips)) + "px"; }
std::string Px(int pixels) { return std::to_string(pixels) + "px"; }

constexpr int kPointsPerInch = 72;
// The window's font size in CSS pixels: 16 at 12 pt, whose ems of whole
// pixels are exact decimals.
constexpr double kFontPx = kFontPointSize * static_cast<double>(kStandardDpi) / kPointsPerInch;

// A length of the window in em of its font: its pixels at that font size,
// and more under a text-only zoom.
std::string Ems(int pixels) {
  char text[24];
  std::snprintf(text, sizeof text, "%.10gem", pixels / kFontPx);
  return text;
}
std::string TwipsEms(int twips) { return Ems(TwipsToPixels(twips)); }

// The page's own Japanese face, where the build brings one: a WOFF2 subset,
// the characters it covers, and its copyright and licence.
struct EmbeddedFace {
  std::string woff2Base64;
  std::string unicodeRange;
  std::string notice;
};

std::string FontFamily(const EmbeddedFace* face) {
  std::string family;
  for (const std::string_view name : kFontFaces) {
    family += '"';
    family += name;
    family += "\", ";
  }
  if (face != nullptr) {
    family += '"';
    family += kEmbeddedFamily;
    family += "\", ";
  }
  return family + "sans-serif";
}

// The page around the window: the body's margin and the window's border.
constexpr int kBodyMarginPx = 8;
constexpr int kWindowBorderPx = 1;
// The window's whole width; a viewport narrower than this gets the column.
constexpr int kWindowWidthPx =
    TwipsToPixels(kClientSize.width) + 2 * (kBodyMarginPx + kWindowBorderPx);
// The height a target needs under a finger (WCAG 2.5.5).
constexpr int kCoarseTargetPx = 44;

// One line of a caption is the label's height at the window's font size.
std::string CaptionLineHeight() {
  char text[16];
  std::snprintf(text, sizeof text, "%.4g",
                TwipsToPixels(Label1(kAmountField).bounds.height) / kFontPx);
  return text;
}

std::string Style(const PageTemplate& style, const EmbeddedFace* face) {
  std::string fontFace;
  if (face != nullptr) {
    fontFace = style.Fill("font-face", {{"family", std::string(kEmbeddedFamily)},
                                        {"woff2", face->woff2Base64},
                                        {"range", face->unicodeRange}});
  }
  std::string boxes;
  for (const Control& control : kControls) {
    const TwipsRect& r = control.bounds;
    boxes += style.Fill("control-box", {{"id", std::string(control.id)},
                                        {"left", TwipsEms(r.left)},
                                        {"top", TwipsEms(r.top)},
                                        {"width", TwipsEms(r.width)},
                                        {"height", TwipsEms(r.height)}});
  }
  // The column keeps the window's margin and the gaps between its rows.
  const Control& field0 = Text1(kAmountField);
  const Control& field1 = Text1(kHalfLifeField);
  const Control& lastField = Text1(kElapsedTimeField);
  const int rowGap = field1.bounds.top - field0.bounds.bottom();
  const int buttonGap = Command1().bounds.top - lastField.bounds.bottom();
  return style.Fill("",
                    {{"font_face", fontFace},
                     {"body_margin", Px(kBodyMarginPx)},
                     {"font_size", std::to_string(kFontPointSize)},
                     {"font_family", FontFamily(face)},
                     {"border", Px(kWindowBorderPx)},
                     {"window_width", Ems(kWindowWidthPx)},
                     {"client_width", TwipsEms(kClientSize.width)},
                     {"client_height", TwipsEms(kClientSize.height)},
                     {"caption_line_height", CaptionLineHeight()},
                     {"control_boxes", boxes},
                     {"column_margin", Pixels(Label1(kAmountField).bounds.left)},
                     {"label_height", Pixels(Label1(kAmountField).bounds.height)},
                     {"text_box_height", Pixels(field0.bounds.height)},
                     {"row_gap", Pixels(rowGap)},
                     {"button_height", Pixels(Command1().bounds.height)},
                     {"button_gap", Pixels(buttonGap)},
                     {"coarse_target", Px(kCoarseTargetPx)},
                     {"needs_width", Px(TwipsToPixels(kClientSize.width) + 2 * kWindowBorderPx)}});
}

std::size_t PlaceOf(const Control& control) {
  return static_cast<std::size_t>(&control - kControls.data());
}

// One control as HTML: a text box named by its caption, the caption, or a
// button.
std::string ControlHtml(const PageTemplate& markup, const Control& control) {
  const std::string id = Escaped(control.id);
  const std::string text = Escaped(control.text);
  const auto field = static_cast<FieldIndex>(control.index);
  switch (control.kind) {
    case ControlKind::TextBox:
      return markup.Fill("text-box", {{"id", id},
                                      {"text", text},
                                      {"label", Escaped(Label1(field).id)},
                                      {"field", std::to_string(control.index)}});
    case ControlKind::Label:
      return markup.Fill("label",
                         {{"id", id}, {"text", text}, {"field_id", Escaped(Text1(field).id)}});
    case ControlKind::PushButton:
      return markup.Fill("push-button",
                         {{"id", id}, {"text", text}, {"place", std::to_string(PlaceOf(control))}});
  }
  return "";
}

// The controls in the order of the focus, each label just before the field
// it names, so that Tab follows the description without tabindex and a
// screen reader meets each caption before its field.
std::string ClientHtml(const PageTemplate& markup) {
  std::string html;
  for (const Control* focused : kFocusOrder) {
    if (focused->kind == ControlKind::TextBox) {
      for (const Control& control : kControls) {
        if (control.kind == ControlKind::Label && control.index == focused->index) {
          html += ControlHtml(markup, control);
        }
      }
    }
    html += ControlHtml(markup, *focused);
  }
  return html;
}

// The element of the module's code: the id that load_module.js reads.
constexpr std::string_view kModuleCodeId = "decay-module-code";

// Every text the page shows, for the subset of its own face.
std::string ShownText() {
  std::string text = std::string(kTitle) + '\n';
  for (const Control& control : kControls) text += std::string(control.text) + '\n';
  for (const CalcFailure::Kind kind : kAllFailureKinds)
    text += std::string(Description(kind)) + '\n';
  text += std::string(kNeedsJavaScript) + '\n';
  text += std::string(kNeedsWebAssembly) + '\n';
  return text;
}

std::string Page(const PageTemplate& markup, const PageTemplate& style, std::string earlyScript,
                 std::string script, const std::string& moduleCode, const EmbeddedFace* face) {
  std::string faceNotice;
  if (face != nullptr) {
    faceNotice = markup.Fill("face-notice",
                             {{"family", std::string(kEmbeddedFamily)}, {"notice", face->notice}});
  }
  std::string moduleTemplate;
  if (!moduleCode.empty()) {
    moduleTemplate =
        markup.Fill("module-code", {{"id", std::string(kModuleCodeId)}, {"code", moduleCode}});
  }
  return markup.Fill(
      "", {{"title", Escaped(kTitle)},
           {"face_notice", faceNotice},
           {"style", Style(style, face)},
           {"early_script", std::move(earlyScript)},
           {"start_focus", Escaped(kFocusOrder.front()->id)},
           {"start_selects_text", kStartSelectsFocusedText ? " data-start-selects-text" : ""},
           {"controls", ClientHtml(markup)},
           {"needs_javascript", Escaped(kNeedsJavaScript)},
           {"needs_webassembly", Escaped(kNeedsWebAssembly)},
           {"module_code", moduleTemplate},
           {"script", std::move(script)}});
}

}  // namespace
}  // namespace decay::form1

namespace {

using decay::web::PageTemplate;

// Each: the whole of a file, or nullopt (with the reason on stderr) when it
// cannot be read or, for the script and the module's text, holds what would
// end its element early.
std::optional<std::string> FileText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) {
    std::fprintf(stderr, "form1_page: cannot read %s\n", path);
    return std::nullopt;
  }
  return text.str();
}

std::optional<std::string> ScriptText(const char* path) {
  std::optional<std::string> text = FileText(path);
  if (text && text->find("</script") != std::string::npos) {
    std::fprintf(stderr, "form1_page: %s would end its <script> element early\n", path);
    return std::nullopt;
  }
  return text;
}

// A file whose every character is one of `allowed`, and not empty.
std::optional<std::string> TextOf(const char* path, std::string_view what, bool (*allowed)(char)) {
  std::optional<std::string> text = FileText(path);
  while (text && !text->empty() && text->back() == '\n') text->pop_back();
  if (text && (text->empty() || !std::all_of(text->begin(), text->end(), allowed))) {
    std::fprintf(stderr, "form1_page: %s is not %s\n", path, what.data());
    return std::nullopt;
  }
  return text;
}

bool IsBase64(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/' || c == '=';
}

bool IsRangeChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'U' || c == '+' || c == '-' ||
         c == ',';
}

// The notice goes in an HTML comment: it may not end it.
std::optional<std::string> NoticeText(const char* path) {
  std::optional<std::string> text = FileText(path);
  if (text && (text->find("--") != std::string::npos || text->find('>') != std::string::npos)) {
    std::fprintf(stderr, "form1_page: %s would end its comment early\n", path);
    return std::nullopt;
  }
  return text;
}

// The page's command line: each option once, with its count of files.
struct Option {
  std::string_view name;
  std::size_t files;
  bool required;
};
constexpr std::array<Option, 6> kOptions{{
    {"--markup", 1, true},
    {"--style", 1, true},
    {"--early-script", 1, true},
    {"--script", 1, true},
    {"--module-code", 1, false},
    {"--font", 3, false},
}};
using Files = std::map<std::string_view, std::vector<const char*>>;

// Each option given, with its files; nullopt for any other command line.
std::optional<Files> ParseOptions(int argc, char** argv) {
  Files given;
  for (int at = 1; at < argc;) {
    const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                     [&](const Option& o) { return o.name == argv[at]; });
    if (option == kOptions.end() || given.contains(option->name)) return std::nullopt;
    if (static_cast<std::size_t>(argc - at - 1) < option->files) return std::nullopt;
    given[option->name].assign(argv + at + 1, argv + at + 1 + option->files);
    at += 1 + static_cast<int>(option->files);
  }
  for (const Option& option : kOptions) {
    if (option.required && !given.contains(option.name)) return std::nullopt;
  }
  return given;
}

std::optional<PageTemplate> TemplateOf(const char* path, PageTemplate::Lines lines) {
  const std::optional<std::string> text = FileText(path);
  if (!text) return std::nullopt;
  try {
    return PageTemplate(*text, lines, path);
  } catch (const decay::web::TemplateError& error) {
    std::fprintf(stderr, "form1_page: %s\n", error.what());
    return std::nullopt;
  }
}

int WritePage(const Files& files) {
  const auto file = [&](std::string_view option, std::size_t i = 0) {
    return files.at(option).at(i);
  };
  const std::optional<PageTemplate> markup =
      TemplateOf(file("--markup"), PageTemplate::Lines::Kept);
  const std::optional<PageTemplate> style =
      TemplateOf(file("--style"), PageTemplate::Lines::Joined);
  std::optional<std::string> earlyScript = ScriptText(file("--early-script"));
  std::optional<std::string> script = ScriptText(file("--script"));
  if (!markup || !style || !earlyScript || !script) return 1;
  std::string moduleCode;
  if (files.contains("--module-code")) {
    const std::optional<std::string> code = TextOf(file("--module-code"), "base64 text", IsBase64);
    if (!code) return 1;
    moduleCode = *code;
  }
  std::optional<decay::form1::EmbeddedFace> face;
  if (files.contains("--font")) {
    const std::optional<std::string> woff2 = TextOf(file("--font", 0), "base64 text", IsBase64);
    const std::optional<std::string> range =
        TextOf(file("--font", 1), "a unicode-range", IsRangeChar);
    const std::optional<std::string> notice = NoticeText(file("--font", 2));
    if (!woff2 || !range || !notice) return 1;
    face = decay::form1::EmbeddedFace{*woff2, *range, *notice};
  }
  std::string page;
  try {
    page = decay::form1::Page(*markup, *style, std::move(*earlyScript), std::move(*script),
                              moduleCode, face ? &*face : nullptr);
  } catch (const decay::web::TemplateError& error) {
    std::fprintf(stderr, "form1_page: %s\n", error.what());
    return 1;
  }
  std::fwrite(page.data(), 1, page.size(), stdout);
  return std::ferror(stdout) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--shown-text") {
    const std::string text = decay::form1::ShownText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
  }
  const std::optional<Files> files = ParseOptions(argc, argv);
  if (!files) {
    std::fputs(
        "usage: form1_page --shown-text\n"
        "       form1_page --markup HTML-TEMPLATE --style CSS-TEMPLATE\n"
        "                  --early-script EARLY-SCRIPT --script SCRIPT\n"
        "                  [--module-code BASE64-FILE]\n"
        "                  [--font WOFF2-BASE64-FILE UNICODE-RANGE-FILE NOTICE-FILE] > page.html\n",
        stderr);
    return 2;
  }
  return WritePage(*files);
}
