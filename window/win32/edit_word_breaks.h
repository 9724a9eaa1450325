#pragma once

// The word moves of the window's edits by the words a screen reader reads
// in a field (field_words.h), through the edit's word-break procedure
// (EM_SETWORDBREAKPROC): Ctrl+Left and Ctrl+Right, with Shift to select. The
// edit's own Ctrl+Delete (to the end of the line) and Ctrl+Backspace stay as
// Windows has them.

#include <windows.h>

#include "field_words.h"

namespace decay {

// The word rule's kind of a code point, from Windows' character types
// (GetStringTypeW). A code point beyond the first plane is taken as a word
// character: Windows types each half of its surrogate pair alone.
field_words::CharacterKind Win32CharacterKind(char32_t c);

// The procedure the edit calls: for WB_LEFT, the start of the word before
// `current`; for WB_RIGHT, the start of the next word after the character
// before `current` (the edit asks with one past its caret, as its own
// procedure reads it); for WB_ISDELIMITER, whether the character at
// `current` is a blank.
int CALLBACK FieldWordBreakProc(LPWSTR text, int current, int length, int code);

// Makes `edit`'s word moves the field's words.
void UseFieldWordBreaks(HWND edit);

}  // namespace decay
