#pragma once

// The caret's word moves in a field, by the words a screen reader reads
// there (field_words.h), in place of those of Qt's line edit, which stops
// at every point and sign ("19034.65" has three words to it: "19034", "."
// and "65"). They are the keys of Qt's standard word moves:
// - QKeySequence::MoveToNextWord and MoveToPreviousWord (Ctrl+Right and
//   Ctrl+Left): the caret to the next or previous word's start, the
//   selection gone;
// - SelectNextWord and SelectPreviousWord (Ctrl+Shift+Right and
//   Ctrl+Shift+Left): the same, the selection kept from its anchor;
// - DeleteEndOfWord and DeleteStartOfWord (Ctrl+Delete and Ctrl+Backspace):
//   the selection whole (where Qt 6.4 first moves its caret end by a word),
//   or else the text up to the next or back to the previous word's start,
//   deleted as one step of the field's undo.
// Right to left, Ctrl+Right goes back, as in Qt. A read-only field keeps Qt's
// handling, which deletes nothing. All other keys are Qt's.

class QLineEdit;

namespace decay {

// Makes `field`'s word moves the field's words. The handler is a child of the
// field.
void UseFieldWordMoves(QLineEdit* field);

}  // namespace decay
