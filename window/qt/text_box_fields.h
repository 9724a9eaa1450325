#pragma once

#include <QLineEdit>
#include <array>

#include "accessibility/form1_accessibility.h"
#include "field_commands.h"
#include "qt_utf8.h"

namespace decay {

// The field array Text1 as the commands see it, bound to the window's three
// text boxes. Only the field a command sets is touched, so the text boxes it
// reads keep their cursor, selection and undo history.
class TextBoxFields final : public FieldArray {
 public:
  explicit TextBoxFields(std::array<QLineEdit*, kFieldCount> textBoxes) : textBoxes_(textBoxes) {}

  std::string Text(FieldIndex index) const override {
    return textBoxes_.at(index)->text().toStdString();
  }
  // The new text is shown from its first character: QLineEdit leaves the
  // cursor at the end, which scrolls a text wider than the box to its end.
  void SetText(FieldIndex index, std::string_view text) override {
    textBoxes_.at(index)->setText(ToQString(text));
    textBoxes_.at(index)->setCursorPosition(0);
    AnnounceFieldText(textBoxes_.at(index));
  }

 private:
  std::array<QLineEdit*, kFieldCount> textBoxes_;
};

}  // namespace decay
