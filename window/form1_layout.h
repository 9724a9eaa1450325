#pragma once

// The window Form1 as data: its frame, its font, its eight controls with their
// kind, place, caption or initial text and tab index, the order of keyboard
// focus, what the focus does at start and which command each button runs. No
// toolkit here; each front end (Qt on Linux, Win32 on Windows, the web page)
// builds its window from this, and form1_export hands it to scripts as data.

#include <array>
#include <cstddef>
#include <string_view>

#include "field_commands.h"
#include "twips.h"

namespace decay::form1 {

// UTF-8 throughout.
inline constexpr std::string_view kTitle = "年代測定支援ソフト「ペポラ」(^^;)";

// The frame: a fixed single-line border, so the user cannot resize the
// window, with buttons to minimise and close it and no way to maximise it.
struct FramePolicy {
  bool resizable;
  bool minimizeButton;
  bool maximizeButton;
  bool closeButton;
};
inline constexpr FramePolicy kFrame{
    .resizable = false, .minimizeButton = true, .maximizeButton = false, .closeButton = true};

// The client area, fixed.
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

constexpr bool TakesFocus(ControlKind kind) { return kind != ControlKind::Label; }

struct Control {
  std::string_view id;    // unique, usable as an identifier: "Text1_0", "Command1"
  std::string_view name;  // "Text1", "Label1", "Command1", "Command2"
  std::size_t index;      // the row of a Text1 or Label1; 0 for a button
  ControlKind kind;
  TwipsRect bounds;       // in the client area
  std::string_view text;  // initial text or caption
  int tabIndex;
  const FieldCommand* command = nullptr;  // what a button's Click runs
};

// Labels hold their places in the tab order but take no focus.
// One control a row, as the table it is.
// clang-format off
inline constexpr std::array<Control, 8> kControls{{
    {"Text1_0",  "Text1",    kAmountField,      ControlKind::TextBox,    {3600,  240, 2415, 360}, "100",  0},
    {"Text1_1",  "Text1",    kHalfLifeField,    ControlKind::TextBox,    {3600,  720, 2415, 360}, "5730", 1},
    {"Text1_2",  "Text1",    kElapsedTimeField, ControlKind::TextBox,    {3600, 1200, 2415, 360}, "5730", 2},
    {"Label1_0", "Label1",   kAmountField,      ControlKind::Label,      { 120,  240, 3255, 255}, "物質の量（パーセンテージ）", 3},
    {"Label1_1", "Label1",   kHalfLifeField,    ControlKind::Label,      { 120,  720, 3255, 255}, "半減期", 4},
    {"Label1_2", "Label1",   kElapsedTimeField, ControlKind::Label,      { 120, 1200, 3255, 255}, "経過時間", 5},
    {"Command1", "Command1", 0,                 ControlKind::PushButton, { 240, 1680, 2415, 375}, "経過時間計算", 6, &kElapsedTimeCommand},
    {"Command2", "Command2", 0,                 ControlKind::PushButton, {3000, 1680, 2415, 375}, "物質の量計算", 7, &kAmountCommand},
}};
// clang-format on

// The controls that take the focus, in the order Tab moves it: by tab index.
inline constexpr std::size_t kFocusCount = 5;
inline constexpr std::array<const Control*, kFocusCount> kFocusOrder = [] {
  std::array<const Control*, kFocusCount> order{};
  std::size_t count = 0;
  for (int tabIndex = 0; tabIndex < static_cast<int>(kControls.size()); ++tabIndex) {
    for (const Control& control : kControls) {
      if (control.tabIndex == tabIndex && TakesFocus(control.kind)) order.at(count++) = &control;
    }
  }
  return order;
}();

// At start the focus is in the first control of the focus order, Text1(0),
// with its whole text selected, so that what the user types replaces "100".
inline constexpr bool kStartSelectsFocusedText = true;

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
