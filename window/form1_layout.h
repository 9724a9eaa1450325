#pragma once

// The window Form1 as data: its frame, its font and its eight controls with
// their kind, place, caption or initial text and tab index. No toolkit here;
// each front end (Qt on Linux, Win32 on Windows) builds its window from this.

#include <array>
#include <cstddef>
#include <string_view>

#include "field_commands.h"
#include "twips.h"

namespace decay::form1 {

// UTF-8 throughout.
inline constexpr std::string_view kTitle = "年代測定支援ソフト「ペポラ」(^^;)";

// The client area, fixed: the user cannot resize or maximise the window; it
// can be minimised and closed.
inline constexpr TwipsSize kClientSize{6120, 2295};
// Where the window's outer frame opens, from the top-left of the screen.
inline constexpr TwipsPoint kOpeningPosition{1140, 1515};

// Every control uses one font: "ＭＳ Ｐゴシック", 12 points, regular. Where it is
// not installed, the first installed face of this list of Japanese
// proportional gothics is used at the same size.
inline constexpr int kFontPointSize = 12;
inline constexpr std::array<std::string_view, 11> kFontFaces{
    "ＭＳ Ｐゴシック", "MS PGothic",
    "IPAPGothic",  // Debian's fonts-ipafont-gothic
    "IPAexGothic",     "Noto Sans CJK JP", "Source Han Sans JP", "VL PGothic",
    "Takao PGothic",   "Hiragino Sans",    "Yu Gothic UI",       "Meiryo UI",
};

enum class ControlKind {
  TextBox,     // single-line, editable, no length limit, no filter
  Label,       // centred text, no border, takes no focus
  PushButton,  // plain: neither default nor cancel button, no access key
};

struct Control {
  std::string_view name;  // "Text1", "Label1", "Command1", "Command2"
  std::size_t index;      // the row of a Text1 or Label1; 0 for a button
  ControlKind kind;
  TwipsRect bounds;       // in the client area
  std::string_view text;  // initial text or caption
  int tabIndex;
};

// In the order of keyboard focus; labels hold their places in it but take no
// focus.
inline constexpr std::array<Control, 8> kControls{{
    {"Text1", kAmountField, ControlKind::TextBox, {3600, 240, 2415, 360}, "100", 0},
    {"Text1", kHalfLifeField, ControlKind::TextBox, {3600, 720, 2415, 360}, "5730", 1},
    {"Text1", kElapsedTimeField, ControlKind::TextBox, {3600, 1200, 2415, 360}, "5730", 2},
    {"Label1",
     kAmountField,
     ControlKind::Label,
     {120, 240, 3255, 255},
     "物質の量（パーセンテージ）",
     3},
    {"Label1", kHalfLifeField, ControlKind::Label, {120, 720, 3255, 255}, "半減期", 4},
    {"Label1", kElapsedTimeField, ControlKind::Label, {120, 1200, 3255, 255}, "経過時間", 5},
    {"Command1", 0, ControlKind::PushButton, {240, 1680, 2415, 375}, "経過時間計算", 6},
    {"Command2", 0, ControlKind::PushButton, {3000, 1680, 2415, 375}, "物質の量計算", 7},
}};

// Positions of controls in kControls.
constexpr std::size_t TextBoxAt(FieldIndex field) { return field; }
constexpr std::size_t LabelAt(FieldIndex field) { return kFieldCount + field; }
inline constexpr std::size_t kCommand1At = 2 * kFieldCount;
inline constexpr std::size_t kCommand2At = kCommand1At + 1;

constexpr const Control& Text1(FieldIndex field) { return kControls[TextBoxAt(field)]; }
constexpr const Control& Label1(FieldIndex field) { return kControls[LabelAt(field)]; }
constexpr const Control& Command1() { return kControls[kCommand1At]; }
constexpr const Control& Command2() { return kControls[kCommand2At]; }

}  // namespace decay::form1
