#pragma once

// The Qt 6 Widgets front end, for Linux (X11 and Wayland): the window Form1
// realised from form1_layout.h.
//
// Its workarounds: the symptom, the program's answer, the gate, the versions tried.
//
// symptom                      | answer (where)             | gate             | tried with
// -----------------------------+----------------------------+------------------+-------------------
// A compositor's maximise on   | the state change comes     | Qt 6.4 to 6.8    | Qt 6.4, 6.8;
// Wayland reaches Qt, which    | before Qt sizes the window | (EngagesOn); a   | weston 10, 14
// answers at the bounded size: | (WaylandSafeApplication)   | stderr line      |
// the connection ends          |                            | elsewhere        |
//
// Desktops resize or maximise  | the fixed size and state   | none: at most    | Qt 6.4, 6.8;
// it anyway: weston's X11 WM,  | asked for again            | three asks in    | weston 10, 14
// native weston, weston 14's   | (fixed_size.h)             | two seconds      |
// larger configure, EWMH       |                            |                  |
//
// Qt's own Wayland title bar   | the program's own bar,     | none: follows    | Qt 6.4, 6.8;
// has a maximise button that   | asked for on its own       | the frame's      | weston 10, 14;
// ignores the window's flags   | connection (title_bar.h)   | policy           | mutter 43, 48
//
// Qt 6.4's text interface      | the fields' own text       | none: it also    | Qt 6.4 + Orca 43,
// loops at the text's end, and | interface                  | holds the word   | Qt 6.8 + Orca 48
// Orca 43 drops a value's last | (form1_accessibility.h,    | rule             |
// character                    | text_segments.h)           |                  |
//
// Orca 43 speaks a field's     | only the focus event while | none             | Qt 6.4 + Orca 43,
// selection changes before     | the focus moves            |                  | Qt 6.8 + Orca 48
// the focus moves              | (focus_selection_events.h) |                  |
//
// Qt before 6.8 cannot         | a notification child of    | QT_VERSION < 6.8 | Qt 6.4, 6.8
// announce a result            | the window                 | at build time    |
//                              | (form1_accessibility.h)    |                  |
//
// Qt 6.8 warns of Orca 48's    | that one line dropped      | none: the exact  | Qt 6.8 + Orca 48
// "Window:Destroy:"            | (qt_messages.h)            | line only        |
//
// QPushButton answers Enter    | Enter handled by the       | none: Qt's       | Qt 6.4, 6.8
// only as auto-default, which  | button (push_button.h)     | behaviour on     |
// makes it the default button  |                            | every version    |
//
// Under a dark scheme Fusion   | dark colours of the        | a dark scheme    | Qt 6.4, 6.8
// keeps its light palette, and | program's own, frames by a | (Qt 6.5 on) over | (offscreen)
// derives frames and title-bar | proxy style, own symbols   | a light platform |
// symbols it cannot show there | (window_colours.h)         | palette          |

#include <QWidget>
#include <array>
#include <vector>

#include "desktop/title_bar.h"
#include "field_commands.h"
#include "form1_layout.h"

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
