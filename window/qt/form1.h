#pragma once

#include <QWidget>
#include <array>
#include <vector>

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
  explicit Form1(QWidget* parent = nullptr);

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
