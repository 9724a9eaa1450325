/*
 * Takes a line edit's key presses ahead of the field, through an event filter, and carries out
 * those that match Qt's standard word moves; for the rest the filter returns false and the field
 * handles them. Moves and deletions get their target from the same search, started at the caret.
 * Text, caret and selection are read from the field at each key, so nothing can go stale between
 * keys.
 */
#include "word_moves.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QObject>

#include "accessibility/text_segments.h"
#include "field_words.h"

namespace decay {

namespace {

class WordMoves final : public QObject {
 public:
  explicit WordMoves(QLineEdit* field) : QObject(field), field_(field) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_ || event->type() != QEvent::KeyPress) return false;
    return HandleKey(*static_cast<QKeyEvent*>(event));
  }

 private:
  enum class Direction { kForward, kBackward };

  bool HandleKey(const QKeyEvent& key) {
    // Qt's line edit moves by words only in its normal echo mode.
    if (field_->echoMode() != QLineEdit::Normal) return false;
    const bool rightToLeft = field_->isRightToLeft();
    // The move keys mean right and left on screen, so a right-to-left field swaps them; the
    // deletions below follow text order and are not swapped.
    const Direction right = rightToLeft ? Direction::kBackward : Direction::kForward;
    const Direction left = rightToLeft ? Direction::kForward : Direction::kBackward;
    if (key.matches(QKeySequence::MoveToNextWord)) return Move(right, false);
    if (key.matches(QKeySequence::MoveToPreviousWord)) return Move(left, false);
    if (key.matches(QKeySequence::SelectNextWord)) return Move(right, true);
    if (key.matches(QKeySequence::SelectPreviousWord)) return Move(left, true);
    if (key.matches(QKeySequence::DeleteEndOfWord)) return Delete(Direction::kForward);
    if (key.matches(QKeySequence::DeleteStartOfWord)) return Delete(Direction::kBackward);
    return false;
  }

  int WordStart(Direction direction) const {
    const QString text = field_->text();
    const auto cursor = static_cast<std::size_t>(field_->cursorPosition());
    const std::size_t stop =
        direction == Direction::kForward
            ? field_words::NextWordStart(FieldUnits(text), cursor, QtCharacterKind)
            : field_words::PreviousWordStart(FieldUnits(text), cursor, QtCharacterKind);
    return static_cast<int>(stop);
  }

  // The caret to the word's start; with `select`, the selection runs from
  // its anchor (where there is none, the caret) to there.
  bool Move(Direction direction, bool select) {
    const int stop = WordStart(direction);
    if (!select) {
      field_->setCursorPosition(stop);
      return true;
    }
    const int cursor = field_->cursorPosition();
    int anchor = cursor;
    if (field_->hasSelectedText()) {
      // The anchor is the end without the caret: with 2 to 5 selected and the caret at 2, it is 5.
      anchor =
          cursor == field_->selectionStart() ? field_->selectionEnd() : field_->selectionStart();
    }
    // A negative length leaves the caret at the lower end: anchor 5 and stop 0 give -5, caret at
    // 0.
    field_->setSelection(anchor, stop - anchor);
    return true;
  }

  bool Delete(Direction direction) {
    if (field_->isReadOnly()) return false;
    if (!field_->hasSelectedText()) {
      const int cursor = field_->cursorPosition();
      field_->setSelection(cursor, WordStart(direction) - cursor);
    }
    // Without a selection del() would remove the character after the caret, so a stop at the caret
    // itself must delete nothing.
    if (field_->hasSelectedText()) field_->del();
    return true;
  }

  // Also the QObject parent, which deletes this filter with itself.
  QLineEdit* field_;
};

}  // namespace

void UseFieldWordMoves(QLineEdit* field) { field->installEventFilter(new WordMoves(field)); }

}  // namespace decay
