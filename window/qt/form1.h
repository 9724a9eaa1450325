#pragma once

// The Qt 6 Widgets front end, for Linux (X11 and Wayland): the window Form1
// realised from form1_layout.h.
//
// Its workarounds, with the versions they were tried on, and their gates:
// - The early state change on Wayland (fixed_size.h): a maximise from
//   the compositor reaches the window before Qt's Wayland plugin sizes it,
//   since a window bounded by its fixed size would answer with the wrong size
//   and be disconnected. Tried with Qt 6.4 and 6.8 under weston 10 and 14;
//   gated on Qt 6.4 to 6.8 (WaylandSafeApplication::EngagesOn), and on any
//   other Qt it says so on stderr once.
// - The fixed size kept against a desktop that changes it anyway
//   (fixed_size.h): weston's X11 window manager resizes the window, weston
//   maximises it natively (both answered and tried with weston 10 and Qt
//   6.4), weston 14 configures it larger after a maximise and restore (where
//   Qt 6.8 takes that size and Qt 6.4 bounded it), and an EWMH maximise sets
//   the state.
//   Not gated: it only asks for the size and state the window always asks
//   for, on any Qt and any desktop, and at most three times in two seconds.
// - The program's own title bar where a Wayland compositor offers no
//   decorations (title_bar.h): Qt's own bar has a maximise button that
//   ignores the window's flags (seen with Qt 6.4). The program's bar was
//   tried with Qt 6.4 and 6.8, on weston 10 and 14 and mutter 43 and 48. Not
//   gated on Qt: it follows the frame's policy on any Qt.
//   The compositor is asked on a connection of the program's own, as Qt 6.4
//   makes its own connection public to no one (title_bar.cpp).
// - The fields' own text interface (form1_accessibility.h, text_segments.h):
//   Qt 6.4's loops for good at the end of the text, and its empty attribute
//   runs make Orca 43 drop a value's last character. Tried with Qt 6.4 and
//   Orca 43 (the faults) and Qt 6.8 and Orca 48 (this interface). Kept on
//   every Qt: it is also where the fields' word rule lives (a number with its
//   point is one word), which no Qt gives.
// - A result's announcement (form1_accessibility.h): AT-SPI's announcement
//   from Qt 6.8 on; before it, which cannot raise one, a notification child
//   of the window. Gated on QT_VERSION at build time.
// - Enter on a focused button (push_button.h): QPushButton answers Enter only
//   when it is auto-default, which would make it the default button. Qt's
//   behaviour on every version, so not gated.

#include <QWidget>
#include <array>
#include <vector>

#include "field_commands.h"
#include "form1_layout.h"
#include "title_bar.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace decay {

// The program's one window: three fields of Text1 with their labels Label1,
// and the buttons Command1 (elapsed time) and Command2 (amount).
class Form1 final : public QWidget {
  Q_OBJECT

 public:
  // `titleBar` says who draws the title bar (ChooseTitleBarOwner): where the
  // program does, the window has no other frame, and its client area lies
  // below the bar.
  explicit Form1(TitleBarOwner titleBar = TitleBarOwner::Desktop, QWidget* parent = nullptr);

  QLineEdit* text1(FieldIndex index) const { return text1_.at(index); }
  QLabel* label1(FieldIndex index) const { return label1_.at(index); }
  QPushButton* command1() const { return command1_; }
  QPushButton* command2() const { return command2_; }
  // The controls that take the focus, in the order Tab moves it.
  std::vector<QWidget*> FocusOrder() const;

 private:
  // The widget that realises a control of the description.
  QWidget* WidgetFor(const form1::Control& control) const;
  void Command1_Click();
  void Command2_Click();

  std::array<QLineEdit*, kFieldCount> text1_{};
  std::array<QLabel*, kFieldCount> label1_{};
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
};

}  // namespace decay
