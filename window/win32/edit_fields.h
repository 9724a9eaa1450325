#pragma once

#include <windows.h>

#include <array>

#include "field_commands.h"
#include "result_announcer.h"

namespace decay {

// The field array Text1 as the commands see it, bound to the window's three
// edits: their UTF-16 text in UTF-8. Only the field a command sets is
// touched, so the edits it reads keep their caret and undo.
class EditFields final : public FieldArray {
 public:
  EditFields(std::array<HWND, kFieldCount> edits, ResultAnnouncer& announcer)
      : edits_(edits), announcer_(announcer) {}

  std::string Text(FieldIndex index) const override;
  // Sets the text with its start in view, and tells screen readers: the
  // value changed, and the result under the field's label.
  void SetText(FieldIndex index, std::string_view text) override;

 private:
  std::array<HWND, kFieldCount> edits_;
  ResultAnnouncer& announcer_;
};

}  // namespace decay
