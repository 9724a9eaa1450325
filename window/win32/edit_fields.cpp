#include "edit_fields.h"

#include <string>

#include "form1_layout.h"
#include "utf16_text.h"

namespace decay {

std::string EditFields::Text(FieldIndex index) const {
  const HWND edit = edits_.at(index);
  const int length = GetWindowTextLengthW(edit);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return Utf16ToUtf8(text);
}

void EditFields::SetText(FieldIndex index, std::string_view text) {
  const HWND edit = edits_.at(index);
  const std::wstring text16 = Utf8ToUtf16(text);
  SetWindowTextW(edit, text16.c_str());
  // The caret at the start scrolls the start of the text into view, whatever
  // the edit showed before.
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  // The standard notice for a value that changed without the user typing it;
  // screen readers read the new value from the edit.
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, edit, OBJID_CLIENT, CHILDID_SELF);
  announcer_.Announce(edit, Utf8ToUtf16(form1::Label1(index).text), text16);
}

}  // namespace decay
