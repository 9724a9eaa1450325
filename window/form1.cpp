/*
 * Builds a fixed-size window of three captioned text boxes and two buttons, and starts one
 * calculation for each button. One table row supplies both a text box and its label, and the text
 * boxes are made first because each label needs its text box as buddy. A click wraps the text
 * boxes in a local TextBoxFields and passes that to the calculation. The window is the Qt parent
 * of the controls, so they are deleted with it.
 */
#include "form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "text_box_fields.h"
#include "twips.h"
#include "window_font.h"
#include "window_icon.h"

namespace decay {

namespace {

const char* const kTitle = "年代測定支援ソフト「ペポラ」(^^;)";
constexpr QSize kClientSize = TwipsSize(6120, 2295);
constexpr QPoint kOpeningPosition(TwipsToPixels(1140), TwipsToPixels(1515));

struct FieldRow {
  const char* caption;
  const char* initialText;
  int top;  // twips, shared by the text box and its label
};

// Row i fills text1_[i] and label1_[i], so the rows must stay in the order of kAmountField,
// kHalfLifeField and kElapsedTimeField, which the tab order uses as indexes.
constexpr std::array<FieldRow, kFieldCount> kFieldRows{{
    {"物質の量（パーセンテージ）", "100", 240},
    {"半減期", "5730", 720},
    {"経過時間", "5730", 1200},
}};

QLineEdit* MakeTextBox(QWidget* parent, const FieldRow& row) {
  auto* textBox = new QLineEdit(QString::fromUtf8(row.initialText), parent);
  textBox->setGeometry(TwipsRect(3600, row.top, 2415, 360));
  // QLineEdit's own default stops at 32767 characters.
  textBox->setMaxLength(std::numeric_limits<int>::max());  // no limit on length
  textBox->setAccessibleName(QString::fromUtf8(row.caption));
  return textBox;
}

QLabel* MakeLabel(QWidget* parent, const FieldRow& row, QLineEdit* buddy) {
  auto* label = new QLabel(QString::fromUtf8(row.caption), parent);
  label->setGeometry(TwipsRect(120, row.top, 3255, 255));
  label->setAlignment(Qt::AlignCenter);
  // Plain text keeps Qt from guessing whether a caption is rich text.
  label->setTextFormat(Qt::PlainText);
  label->setBuddy(buddy);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, QRect geometry) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setGeometry(geometry);
  // Enter in a field runs nothing: neither button is a default button.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

// CustomizeWindowHint turns off the default title bar hints, so the frame has just the parts
// listed here, and a maximise button is not among them.
Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowIcon(WindowIcon());
  setFont(WindowFont());
  setFixedSize(kClientSize);
  move(kOpeningPosition);

  // Created in the order of keyboard focus: the text boxes, then the labels
  // (which take no focus), then the buttons.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    text1_[i] = MakeTextBox(this, kFieldRows[i]);
  }
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    label1_[i] = MakeLabel(this, kFieldRows[i], text1_[i]);
  }
  command1_ = MakeButton(this, "経過時間計算", TwipsRect(240, 1680, 2415, 375));
  command2_ = MakeButton(this, "物質の量計算", TwipsRect(3000, 1680, 2415, 375));

  // Each call puts its second widget right after its first, so the chain is built from front to
  // back.
  setTabOrder(text1_[kAmountField], text1_[kHalfLifeField]);
  setTabOrder(text1_[kHalfLifeField], text1_[kElapsedTimeField]);
  setTabOrder(text1_[kElapsedTimeField], command1_);
  setTabOrder(command1_, command2_);
  text1_[kAmountField]->setFocus();

  connect(command1_, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(command2_, &QPushButton::clicked, this, &Form1::Command2_Click);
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
