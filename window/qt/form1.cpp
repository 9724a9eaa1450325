#include "form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "accessibility/focus_selection_events.h"
#include "accessibility/form1_accessibility.h"
#include "desktop/fixed_size.h"
#include "desktop/title_bar.h"
#include "form1_layout.h"
#include "push_button.h"
#include "qt_twips.h"
#include "qt_utf8.h"
#include "text_box_fields.h"
#include "window_font.h"
#include "window_icon.h"
#include "word_moves.h"

namespace decay {

namespace {

// The window's frame from the description's policy: a title bar and system
// menu, the buttons it names, and a fixed size (Windows' own hint for that).
// Where the program draws its own title bar, the window has no other frame.
Qt::WindowFlags FrameFlags(const form1::FramePolicy& frame, TitleBarOwner titleBar) {
  if (titleBar == TitleBarOwner::Program) return Qt::Window | Qt::FramelessWindowHint;
  Qt::WindowFlags flags =
      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  if (frame.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (frame.maximizeButton) flags |= Qt::WindowMaximizeButtonHint;
  if (frame.closeButton) flags |= Qt::WindowCloseButtonHint;
  if (!frame.resizable) flags |= Qt::MSWindowsFixedSizeDialogHint;
  return flags;
}

// Each control at its place in the client area, whose top-left is `origin`
// in the window.
QLineEdit* MakeTextBox(QWidget* parent, QPoint origin, const form1::Control& control,
                       const form1::Control& label) {
  auto* textBox = new QLineEdit(ToQString(control.text), parent);
  textBox->setGeometry(ToQRect(control.bounds).translated(origin));
  textBox->setMaxLength(std::numeric_limits<int>::max());  // no limit on length
  textBox->setAccessibleName(ToQString(label.text));
  UseFieldWordMoves(textBox);
  RaiseOnlyFocusOnFocusChange(textBox);
  return textBox;
}

QLabel* MakeLabel(QWidget* parent, QPoint origin, const form1::Control& control, QLineEdit* buddy) {
  auto* label = new QLabel(ToQString(control.text), parent);
  label->setGeometry(ToQRect(control.bounds).translated(origin));
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  label->setBuddy(buddy);
  return label;
}

QPushButton* MakeButton(QWidget* parent, QPoint origin, const form1::Control& control) {
  auto* button = new PushButton(ToQString(control.text), parent);
  button->setGeometry(ToQRect(control.bounds).translated(origin));
  // Enter in a field runs nothing: neither button is a default button, nor
  // auto-default (PushButton answers Enter itself).
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

Form1::Form1(TitleBarOwner titleBar, QWidget* parent)
    : QWidget(parent, FrameFlags(form1::kFrame, titleBar)) {
  InstallForm1Accessibility(this);
  setWindowTitle(ToQString(form1::kTitle));
  setWindowIcon(WindowIcon());
  setFont(WindowFont());
  static_assert(!form1::kFrame.resizable, "the window is sized once, here");
  const bool ownTitleBar = titleBar == TitleBarOwner::Program;
  const QPoint clientOrigin(0, ownTitleBar ? TitleBar::kHeight : 0);
  setFixedSize(ToQSize(form1::kClientSize) + QSize(0, clientOrigin.y()));
  KeepFixedSize(this);
  move(ToQPoint(form1::kOpeningPosition));

  // Created in the order of keyboard focus: the text boxes, then the labels
  // (which take no focus), then the buttons.
  for (const FieldIndex field : kFields) {
    text1_[field] = MakeTextBox(this, clientOrigin, form1::Text1(field), form1::Label1(field));
  }
  for (const FieldIndex field : kFields) {
    label1_[field] = MakeLabel(this, clientOrigin, form1::Label1(field), text1_[field]);
  }
  command1_ = MakeButton(this, clientOrigin, form1::Command1());
  command2_ = MakeButton(this, clientOrigin, form1::Command2());
  if (ownTitleBar) new TitleBar(this);

  QWidget* previous = nullptr;
  for (QWidget* next : FocusOrder()) {
    if (previous != nullptr) setTabOrder(previous, next);
    previous = next;
  }
  QWidget* const startFocus = WidgetFor(*form1::kFocusOrder.front());
  startFocus->setFocus();
  if (auto* textBox = qobject_cast<QLineEdit*>(startFocus);
      textBox != nullptr && form1::kStartSelectsFocusedText) {
    textBox->selectAll();
  }

  // Each button's clicked signal has the field its command writes as its
  // receiver: Qt names that field as the one the button is the controller
  // for (form1_accessibility.h).
  connect(command1_, &QPushButton::clicked, text1_.at(form1::Command1().command->output),
          [this] { Command1_Click(); });
  connect(command2_, &QPushButton::clicked, text1_.at(form1::Command2().command->output),
          [this] { Command2_Click(); });
}

QWidget* Form1::WidgetFor(const form1::Control& control) const {
  switch (control.kind) {
    case form1::ControlKind::TextBox:
      return text1_.at(control.index);
    case form1::ControlKind::Label:
      return label1_.at(control.index);
    case form1::ControlKind::PushButton:
      break;
  }
  return control.id == form1::Command1().id ? command1_ : command2_;
}

std::vector<QWidget*> Form1::FocusOrder() const {
  std::vector<QWidget*> order;
  order.reserve(form1::kFocusOrder.size());
  for (const form1::Control* control : form1::kFocusOrder) order.push_back(WidgetFor(*control));
  return order;
}

// Each button runs the command that the description names for it.
void Form1::Command1_Click() {
  TextBoxFields fields(text1_);
  form1::Command1().command->run(fields);
}

void Form1::Command2_Click() {
  TextBoxFields fields(text1_);
  form1::Command2().command->run(fields);
}

}  // namespace decay
