/*
 * Sorts characters into the kinds that the field_words rule works with, and answers an edit's
 * word-break calls by that rule. Once UseFieldWordBreaks has installed the procedure, the edit
 * calls it with its text and a position, and it passes Win32CharacterKind on to the word search.
 */
#include "edit_word_breaks.h"

#include <algorithm>
#include <string_view>

namespace decay {

field_words::CharacterKind Win32CharacterKind(char32_t c) {
  using field_words::CharacterKind;
  if (c > 0xFFFF) return CharacterKind::kWordCharacter;
  if (c >= 0xD800 && c <= 0xDFFF) return CharacterKind::kOther;  // half of a pair
  const wchar_t unit = static_cast<wchar_t>(c);
  WORD type1 = 0, type3 = 0;
  if (!GetStringTypeW(CT_CTYPE1, &unit, 1, &type1)) return CharacterKind::kOther;
  // On failure type3 stays 0, so the character is judged by type1 alone.
  GetStringTypeW(CT_CTYPE3, &unit, 1, &type3);
  if ((type1 & C1_DIGIT) != 0) return CharacterKind::kDigit;
  if ((type1 & C1_ALPHA) != 0 || (type3 & (C3_NONSPACING | C3_DIACRITIC | C3_VOWELMARK)) != 0 ||
      c == U'_') {
    return CharacterKind::kWordCharacter;
  }
  if ((type1 & C1_SPACE) != 0) return CharacterKind::kBlank;
  return CharacterKind::kOther;
}

int CALLBACK FieldWordBreakProc(LPWSTR text, int current, int length, int code) {
  if (text == nullptr || length <= 0) return 0;
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text),
                                  static_cast<std::size_t>(length));
  // Clamping may give length itself, one past the last unit, so WB_ISDELIMITER checks the bound
  // before indexing.
  const auto at = static_cast<std::size_t>(std::clamp(current, 0, length));
  switch (code) {
    case WB_LEFT:
      return static_cast<int>(field_words::PreviousWordStart(units, at, Win32CharacterKind));
    case WB_RIGHT:
      // With current 4 the search starts from 3; at 0 it stays 0, since the unsigned subtraction
      // would wrap.
      return static_cast<int>(
          field_words::NextWordStart(units, at == 0 ? 0 : at - 1, Win32CharacterKind));
    case WB_ISDELIMITER:
      return at < units.size() &&
             Win32CharacterKind(units[at]) == field_words::CharacterKind::kBlank;
    default:
      return 0;
  }
}

void UseFieldWordBreaks(HWND edit) {
  SendMessageW(edit, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&FieldWordBreakProc));
}

}  // namespace decay
