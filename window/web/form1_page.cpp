// Writes the web page of Form1 from its description: the title, the client
// area at its twips geometry in CSS pixels (96 to the inch), the eight
// controls as plain HTML controls with their captions and initial texts, the
// font, and the focus order as the order of the document. The page's script
// (its behaviour and the module's loader) is read from a file and placed at
// the end of the body, so that the fields are painted before it runs; the
// WebAssembly module, as base64 text, goes in an inert template before it
// (the browser reads a template's text faster than a script's, and runs or
// shows nothing of it). The page's Content-Security-Policy is added after,
// from the finished script and style (add_content_security_policy.js).
//
//   form1_page SCRIPT-FILE [MODULE-BASE64-FILE] > page.html
// Exits 2 on any other command line, 1 when a file cannot be read, or holds
// what would end its element early (a script with "</script", a module's
// text with anything but base64).

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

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

std::string FontFamily() {
  std::string family;
  for (const std::string_view face : kFontFaces) {
    family += '"';
    family += face;
    family += "\", ";
  }
  return family + "sans-serif";
}

std::string Style() {
  std::string css;
  css += "html{background:#fff}";
  css += "body{margin:8px;font:" + std::to_string(kFontPointSize) + "pt " + FontFamily() + "}";
  // The window: a title bar drawn as a heading (text only), and the client
  // area at its fixed size.
  css += ".window{display:inline-block;border:1px solid #6f6f6f;box-shadow:1px 1px 3px #0004}";
  css += ".title-bar{box-sizing:border-box;width:" + Pixels(kClientSize.width) +
         ";margin:0;padding:3px 6px;font-size:9pt;font-weight:bold;color:#fff;"
         "background:linear-gradient(to right,#0a246a,#3a6ea5);white-space:nowrap;"
         "overflow:hidden}";
  css += ".client{position:relative;width:" + Pixels(kClientSize.width) +
         ";height:" + Pixels(kClientSize.height) + ";background:#f0f0f0;color:#000}";
  css += ".client>*{position:absolute;box-sizing:border-box;margin:0;font:inherit}";
  css += ".client>label{text-align:center;line-height:1.4;white-space:nowrap;overflow:hidden}";
  css += ".client>input{padding:0 3px}";
  // The live region is read out, not seen: hidden in the usual way for text
  // that only a screen reader reaches, still laid out so that it is read.
  css +=
      ".announcement{position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;"
      "overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap}";
  for (const Control& control : kControls) {
    const TwipsRect& r = control.bounds;
    css += '#';
    css += control.id;
    css += "{left:" + Pixels(r.left) + ";top:" + Pixels(r.top) + ";width:" + Pixels(r.width) +
           ";height:" + Pixels(r.height) + "}";
  }
  return css;
}

std::size_t PlaceOf(const Control& control) {
  return static_cast<std::size_t>(&control - kControls.data());
}

// One control as HTML. A text box carries the field it is, a button its
// place in the description (the module runs that control's command).
std::string ControlHtml(const Control& control) {
  const std::string id = Escaped(control.id);
  switch (control.kind) {
    case ControlKind::TextBox:
      return "<input id=\"" + id + "\" type=\"text\" value=\"" + Escaped(control.text) +
             "\" data-field=\"" + std::to_string(control.index) +
             "\" spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\">\n";
    case ControlKind::Label:
      return "<label id=\"" + id + "\" for=\"" +
             Escaped(Text1(static_cast<FieldIndex>(control.index)).id) + "\">" +
             Escaped(control.text) + "</label>\n";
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

std::string Page(std::string_view script, std::string_view moduleCode) {
  const std::string title = Escaped(kTitle);
  std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width\">\n";
  html += "<title>" + title + "</title>\n";
  // An empty icon of its own, so that no browser asks the server for one.
  html += "<link rel=\"icon\" href=\"data:,\">\n";
  html += "<style>" + Style() + "</style>\n</head>\n<body>\n";
  // The window is a plain block: the page's title and its heading name it
  // already, and a group labelled by the heading would make a screen reader
  // say the title once more.
  html += "<div class=\"window\">\n";
  html += "<h1 class=\"title-bar\" id=\"Form1_title\">" + title + "</h1>\n";
  html += "<div class=\"client\" data-start-focus=\"" + Escaped(kFocusOrder.front()->id) + "\"" +
          (kStartSelectsFocusedText ? " data-start-selects-text" : "") + ">\n";
  html += ClientHtml();
  html += "</div>\n</div>\n";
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

std::optional<std::string> Base64Text(const char* path) {
  std::optional<std::string> text = FileText(path);
  const auto isBase64 = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/' || c == '=';
  };
  if (text && (text->empty() || !std::all_of(text->begin(), text->end(), isBase64))) {
    std::fprintf(stderr, "form1_page: %s is not base64 text\n", path);
    return std::nullopt;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: form1_page SCRIPT-FILE [MODULE-BASE64-FILE] > page.html\n", stderr);
    return 2;
  }
  const std::optional<std::string> script = ScriptText(argv[1]);
  const std::optional<std::string> moduleCode =
      argc == 3 ? Base64Text(argv[2]) : std::optional<std::string>("");
  if (!script || !moduleCode) return 1;
  const std::string page = decay::form1::Page(*script, *moduleCode);
  std::fwrite(page.data(), 1, page.size(), stdout);
  return std::ferror(stdout) ? 1 : 0;
}
