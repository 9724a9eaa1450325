#include "form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "form1_accessibility.h"
#include "form1_layout.h"
#include "push_button.h"
#include "qt_twips.h"
#include "text_box_fields.h"
#include "wayland_fixed_size.h"
#include "window_font.h"
#include "window_icon.h"

namespace decay {

namespace {

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QLineEdit* MakeTextBox(QWidget* parent, const form1::Control& control,
                       const form1::Control& label) {
  auto* textBox = new QLineEdit(ToQString(control.text), parent);
  textBox->setGeometry(ToQRect(control.bounds));
  textBox->setMaxLength(std::numeric_limits<int>::max());  // no limit on length
  textBox->setAccessibleName(ToQString(label.text));
  return textBox;
}

QLabel* MakeLabel(QWidget* parent, const form1::Control& control, QLineEdit* buddy) {
  auto* label = new QLabel(ToQString(control.text), parent);
  label->setGeometry(ToQRect(control.bounds));
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  label->setBuddy(buddy);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const form1::Control& control) {
  auto* button = new PushButton(ToQString(control.text), parent);
  button->setGeometry(ToQRect(control.bounds));
  // Enter in a field runs nothing: neither button is a default button, nor
  // auto-default (PushButton answers Enter itself).
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  InstallForm1Accessibility(this);
  setWindowTitle(ToQString(form1::kTitle));
  setWindowIcon(WindowIcon());
  setFont(WindowFont());
  setFixedSize(ToQSize(form1::kClientSize));
  KeepFixedSizeOnWayland(this);
  move(ToQPoint(form1::kOpeningPosition));

  // Created in the order of keyboard focus: the text boxes, then the labels
  // (which take no focus), then the buttons.
  for (const FieldIndex field : {kAmountField, kHalfLifeField, kElapsedTimeField}) {
    text1_[field] = MakeTextBox(this, form1::Text1(field), form1::Label1(field));
  }
  for (const FieldIndex field : {kAmountField, kHalfLifeField, kElapsedTimeField}) {
    label1_[field] = MakeLabel(this, form1::Label1(field), text1_[field]);
  }
  command1_ = MakeButton(this, form1::Command1());
  command2_ = MakeButton(this, form1::Command2());

  QWidget* previous = nullptr;
  for (QWidget* next : FocusOrder()) {
    if (previous != nullptr) setTabOrder(previous, next);
    previous = next;
  }
  text1_[kAmountField]->setFocus();

  // Each button's clicked signal has the field its command writes as its
  // receiver: Qt names that field as the one the button is the controller
  // for (form1_accessibility.h).
  connect(command1_, &QPushButton::clicked, text1_[kElapsedTimeField],
          [this] { Command1_Click(); });
  connect(command2_, &QPushButton::clicked, text1_[kAmountField], [this] { Command2_Click(); });
}

std::vector<QWidget*> Form1::FocusOrder() const {
  std::vector<QWidget*> order;
  for (const auto& control : form1::kControls) {  // already in tab-index order
    switch (control.kind) {
      case form1::ControlKind::TextBox:
        order.push_back(text1_.at(control.index));
        break;
      case form1::ControlKind::PushButton:
        order.push_back(&control == &form1::Command1() ? command1_ : command2_);
        break;
      case form1::ControlKind::Label:  // takes no focus
        break;
    }
  }
  return order;
}

void Form1::Command1_Click() {
  TextBoxFields fields(text1_);
  CalcElapsedTime(fields);
}

void Form1::Command2_Click() {
  TextBoxFields fields(text1_);
  CalcAmount(fields);
}

}  // namespace decay
