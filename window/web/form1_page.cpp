// Writes the web page of Form1 from its description: the title, the client
// area at its twips geometry in CSS pixels (96 to the inch), the eight
// controls as plain HTML controls with their captions and initial texts, the
// font, and the focus order as the order of the document. Where the viewport
// is narrower than the window, the same controls stand in one column in the
// same order, spaced as the window spaces them. Two scripts are read from
// files: a small one at the top of the body that keeps the presses on the
// buttons until the page's own script runs, and that script (its behaviour
// and the module's loader), at the end of the body, so that the fields are
// painted before it runs; the WebAssembly module, as base64 text, goes in an
// inert template before it (the browser reads a template's text faster than
// a script's, and runs or shows nothing of it). A Japanese face of the page's
// own, a subset of the characters it shows, stands last before sans-serif
// for a machine that has none. The page's Content-Security-Policy is added
// after, from the finished scripts and style (add_content_security_policy.js).
//
//   form1_page --shown-text > texts.txt
//       every text the page shows, one a line: what a subset face must hold
//   form1_page EARLY-SCRIPT SCRIPT [--module-code BASE64-FILE]
//              [--font WOFF2-BASE64-FILE UNICODE-RANGE-FILE NOTICE-FILE] > page.html
// Exits 2 on any other command line, 1 when a file cannot be read, or holds
// what would end its element early (a script with "</script", base64 or a
// range with anything else, a notice with "--" or ">").

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc_failure.h"
#include "form1_layout.h"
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

std::string Pixels(int twips) { return std::to_string(TwipsToPixels(twips)) + "px"; }

// The page's own Japanese face, where the build brings one: a WOFF2 subset,
// the characters it covers, and its copyright and licence.
struct EmbeddedFace {
  std::string woff2Base64;
  std::string unicodeRange;
  std::string notice;
};
// Named apart from the machine's own faces, which stand before it.
constexpr std::string_view kEmbeddedFamily = "Noto Sans CJK JP subset";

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

constexpr int kPointsPerInch = 72;

// The page around the window: the body's margin and the window's border.
constexpr int kBodyMarginPx = 8;
constexpr int kWindowBorderPx = 1;
// The window's whole width; a viewport narrower than this gets the column.
constexpr int kWindowWidthPx =
    TwipsToPixels(kClientSize.width) + 2 * (kBodyMarginPx + kWindowBorderPx);
// The height a target needs under a finger (WCAG 2.5.5).
constexpr int kCoarseTargetPx = 44;

std::string Px(int pixels) { return std::to_string(pixels) + "px"; }

// One line of a caption is the label's height at the window's font size; a
// larger font (a reader's minimum size) scales the line with it.
std::string CaptionLineHeight() {
  const double fontPx = kFontPointSize * static_cast<double>(kStandardDpi) / kPointsPerInch;
  char text[16];
  std::snprintf(text, sizeof text, "%.4g",
                TwipsToPixels(Label1(kAmountField).bounds.height) / fontPx);
  return text;
}

// The window's geometry, from the description, where the window fits.
std::string WindowGeometry() {
  std::string css;
  css += ".title-bar{width:" + Pixels(kClientSize.width) + ";white-space:nowrap;overflow:hidden}";
  css += ".client{position:relative;width:" + Pixels(kClientSize.width) +
         ";height:" + Pixels(kClientSize.height) + "}";
  css += ".client>*{position:absolute}";
  // A caption is centred on its box and never cut: where it is wider than
  // the box (at a large minimum font size) it wraps, and its lines overflow
  // the box evenly above and below, clear of the field beside it.
  css +=
      ".client>label{display:flex;align-items:center;justify-content:center;text-align:center;"
      "line-height:" +
      CaptionLineHeight() + "}";
  for (const Control& control : kControls) {
    const TwipsRect& r = control.bounds;
    css += '#';
    css += control.id;
    css += "{left:" + Pixels(r.left) + ";top:" + Pixels(r.top) + ";width:" + Pixels(r.width) +
           ";height:" + Pixels(r.height) + "}";
  }
  return css;
}

// The same controls in one column, in the order of the document (each caption
// above its field, then the buttons), the full width, with the window's own
// margin and the gaps between its rows; under a finger, targets tall enough.
std::string ColumnGeometry() {
  const Control& field0 = Text1(kAmountField);
  const Control& field1 = Text1(kHalfLifeField);
  const int margin = TwipsToPixels(Label1(kAmountField).bounds.left);
  const int rowGap = TwipsToPixels(field1.bounds.top - field0.bounds.top - field0.bounds.height);
  const int buttonGap = TwipsToPixels(Command1().bounds.top - Text1(kElapsedTimeField).bounds.top -
                                      Text1(kElapsedTimeField).bounds.height);
  std::string css;
  css += ".window{display:block}";
  css += ".title-bar{white-space:normal}";
  css += ".client{display:flex;flex-direction:column;padding:" + Px(margin) + "}";
  css += ".client>label{text-align:start;min-height:" + Pixels(Label1(kAmountField).bounds.height) +
         "}";
  css += ".client>input{min-height:" + Pixels(field0.bounds.height) + "}";
  css += ".client>input+label{margin-top:" + Px(rowGap) + "}";
  css += ".client>button{min-height:" + Pixels(Command1().bounds.height) +
         ";margin-top:" + Px(buttonGap) + "}";
  css += "@media (pointer:coarse){.client>input,.client>button{min-height:" + Px(kCoarseTargetPx) +
         "}}";
  return css;
}

std::string Style(const EmbeddedFace* face) {
  std::string css;
  if (face != nullptr) {
    css += "@font-face{font-family:\"";
    css += kEmbeddedFamily;
    css += "\";src:url(data:font/woff2;base64," + face->woff2Base64 +
           ") format(\"woff2\");unicode-range:" + face->unicodeRange + "}";
  }
  css += "html{background:#fff}";
  css += "body{margin:" + Px(kBodyMarginPx) + ";font:" + std::to_string(kFontPointSize) + "pt " +
         FontFamily(face) + "}";
  // The window: a title bar drawn as a heading (text only), and the client
  // area at its fixed size.
  css += ".window{display:inline-block;border:" + Px(kWindowBorderPx) +
         " solid #6f6f6f;box-shadow:1px 1px 3px #0004}";
  css +=
      ".title-bar{box-sizing:border-box;margin:0;padding:3px 6px;font-size:9pt;"
      "font-weight:bold;color:#fff;background:linear-gradient(to right,#0a246a,#3a6ea5)}";
  css += ".client{background:#f0f0f0;color:#000}";
  css += ".client>*{box-sizing:border-box;margin:0;font:inherit}";
  css += ".client>input{padding:0 3px}";
  css += "@media (min-width:" + Px(kWindowWidthPx) + "){" + WindowGeometry() + "}";
  css += "@media not all and (min-width:" + Px(kWindowWidthPx) + "){" + ColumnGeometry() + "}";
  // What the page needs and lacks, said below the window.
  css += ".needs{box-sizing:border-box;max-width:" +
         Px(TwipsToPixels(kClientSize.width) + 2 * kWindowBorderPx) +
         ";margin:" + Px(kBodyMarginPx) + " 0 0;padding:4px 8px;border:" + Px(kWindowBorderPx) +
         " solid #a00;"
         "background:#fff;color:#000}.needs:empty{display:none}";
  // The live region is read out, not seen: hidden in the usual way for text
  // that only a screen reader reaches, still laid out so that it is read.
  css +=
      ".announcement{position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;"
      "overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap}";
  return css;
}

std::size_t PlaceOf(const Control& control) {
  return static_cast<std::size_t>(&control - kControls.data());
}

// One control as HTML. A text box carries the field it is, a button its
// place in the description (the module runs that control's command).
//
// A caption is the name of its field and nothing of its own to a screen
// reader: the field is named by it (aria-labelledby), and the caption is
// hidden from the accessibility tree, while a click on it still focuses the
// field. Orca 48 with Firefox ESR 140 (Debian 13) puts its browse-mode caret
// on a caption that is in the tree; it then leaves the caption out of the
// line, as the label of the field beside it, and the field's name out of the
// field, as the same text as where the caret is, and reads each field as a
// bare "entry 5730.". With the caption out of the tree the caret lands on the
// field, read with its name, as Orca 43 (Debian 12) reads it either way.
std::string ControlHtml(const Control& control) {
  const std::string id = Escaped(control.id);
  switch (control.kind) {
    case ControlKind::TextBox:
      return "<input id=\"" + id + "\" type=\"text\" value=\"" + Escaped(control.text) +
             "\" aria-labelledby=\"" +
             Escaped(Label1(static_cast<FieldIndex>(control.index)).id) + "\" data-field=\"" +
             std::to_string(control.index) +
             "\" spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\">\n";
    case ControlKind::Label:
      return "<label id=\"" + id + "\" for=\"" +
             Escaped(Text1(static_cast<FieldIndex>(control.index)).id) +
             "\" aria-hidden=\"true\">" + Escaped(control.text) + "</label>\n";
    case ControlKind::PushButton:
      return "<button id=\"" + id + "\" type=\"button\" data-control=\"" +
             std::to_string(PlaceOf(control)) + "\">" + Escaped(control.text) + "</button>\n";
  }
  return "";
}

// The controls in the order of the focus, each label just before the field
// it names, so that Tab follows the description without tabindex and a
// screen reader meets each caption before its field.
std::string ClientHtml() {
  std::string html;
  for (const Control* focused : kFocusOrder) {
    if (focused->kind == ControlKind::TextBox) {
      for (const Control& control : kControls) {
        if (control.kind == ControlKind::Label && control.index == focused->index) {
          html += ControlHtml(control);
        }
      }
    }
    html += ControlHtml(*focused);
  }
  return html;
}

// The element of the module's code: the id that load_module.js reads.
constexpr std::string_view kModuleCodeId = "decay-module-code";

// What the page says where it cannot work: without JavaScript (in
// <noscript>), and, through its script, without WebAssembly.
constexpr std::string_view kNeedsJavaScript = "このページには JavaScript が必要です。";
constexpr std::string_view kNeedsWebAssembly = "このページには WebAssembly が必要です。";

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

std::string Page(std::string_view earlyScript, std::string_view script, std::string_view moduleCode,
                 const EmbeddedFace* face) {
  const std::string title = Escaped(kTitle);
  std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width\">\n";
  html += "<title>" + title + "</title>\n";
  // An empty icon of its own, so that no browser asks the server for one.
  html += "<link rel=\"icon\" href=\"data:,\">\n";
  if (face != nullptr) {
    html += "<!-- The face \"";
    html += kEmbeddedFamily;
    html += "\", a subset of Noto Sans CJK JP:\n" + face->notice + "\n-->\n";
  }
  html += "<style>" + Style(face) + "</style>\n</head>\n<body>\n";
  html += "<script>";
  html += earlyScript;
  html += "</script>\n";
  // The window is a plain block: the page's title and its heading name it
  // already, and a group labelled by the heading would make a screen reader
  // say the title once more.
  html += "<div class=\"window\">\n";
  html += "<h1 class=\"title-bar\" id=\"Form1_title\">" + title + "</h1>\n";
  html += "<div class=\"client\" data-start-focus=\"" + Escaped(kFocusOrder.front()->id) + "\"" +
          (kStartSelectsFocusedText ? " data-start-selects-text" : "") + ">\n";
  html += ClientHtml();
  html += "</div>\n</div>\n";
  html += "<noscript><p class=\"needs\">" + Escaped(kNeedsJavaScript) + "</p></noscript>\n";
  html += "<p class=\"needs\" id=\"page-needs\" role=\"alert\" data-webassembly=\"" +
          Escaped(kNeedsWebAssembly) + "\"></p>\n";
  // The results' live region: polite, with no role, so that browse mode
  // reads it as its text (the last result), and nothing while it is empty.
  // As a status bar it would be read as a bare role word.
  html += "<div class=\"announcement\" id=\"announcement\" aria-live=\"polite\"></div>\n";
  if (!moduleCode.empty()) {
    html += "<template id=\"";
    html += kModuleCodeId;
    html += "\">";
    html += moduleCode;
    html += "</template>\n";
  }
  html += "<script>";
  html += script;
  html += "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace
}  // namespace decay::form1

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--shown-text") {
    const std::string text = decay::form1::ShownText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
  }
  const auto usage = [] {
    std::fputs(
        "usage: form1_page --shown-text\n"
        "       form1_page EARLY-SCRIPT SCRIPT [--module-code BASE64-FILE]\n"
        "                  [--font WOFF2-BASE64-FILE UNICODE-RANGE-FILE NOTICE-FILE] > page.html\n",
        stderr);
    return 2;
  };
  if (args.size() < 2) return usage();
  const std::optional<std::string> earlyScript = ScriptText(argv[1]);
  const std::optional<std::string> script = ScriptText(argv[2]);
  if (!earlyScript || !script) return 1;
  std::string moduleCode;
  std::optional<decay::form1::EmbeddedFace> face;
  // Option I's files are argv[I + 2] and on.
  for (std::size_t i = 2; i < args.size();) {
    char** files = argv + i + 2;
    const std::size_t left = args.size() - i - 1;
    if (args[i] == "--module-code" && left >= 1 && moduleCode.empty()) {
      const std::optional<std::string> code = TextOf(files[0], "base64 text", IsBase64);
      if (!code) return 1;
      moduleCode = *code;
      i += 2;
    } else if (args[i] == "--font" && left >= 3 && !face) {
      const std::optional<std::string> woff2 = TextOf(files[0], "base64 text", IsBase64);
      const std::optional<std::string> range = TextOf(files[1], "a unicode-range", IsRangeChar);
      const std::optional<std::string> notice = NoticeText(files[2]);
      if (!woff2 || !range || !notice) return 1;
      face = decay::form1::EmbeddedFace{*woff2, *range, *notice};
      i += 4;
    } else {
      return usage();
    }
  }
  const std::string page =
      decay::form1::Page(*earlyScript, *script, moduleCode, face ? &*face : nullptr);
  std::fwrite(page.data(), 1, page.size(), stdout);
  return std::ferror(stdout) ? 1 : 0;
}
