/*
 * Cuts a field's text into characters, words and sentences for the text interface, in QString
 * offsets. SegmentAt clamps the offset and picks the rule; SegmentBefore and SegmentAfter find the
 * piece at the offset and then call SegmentAt again just outside it, so all three share the same
 * boundaries. Word rules come from field_words, with QtCharacterKind supplying the character
 * classes.
 */
#include "text_segments.h"

#include <QChar>
#include <algorithm>

namespace decay {

namespace {

// The code-point and number rules of field_words.h, in QString's offsets.
qsizetype CodePointStart(QStringView text, qsizetype i) {
  return static_cast<qsizetype>(
      field_words::CodePointStart(FieldUnits(text), static_cast<std::size_t>(i)));
}
qsizetype CodePointEnd(QStringView text, qsizetype i) {
  return static_cast<qsizetype>(
      field_words::CodePointEnd(FieldUnits(text), static_cast<std::size_t>(i)));
}
char32_t CodePointAt(QStringView text, qsizetype start) {
  return field_words::CodePointAt(FieldUnits(text), static_cast<std::size_t>(start));
}
bool JoinsDigits(QStringView text, qsizetype i) {
  return field_words::JoinsDigits(FieldUnits(text), static_cast<std::size_t>(i), QtCharacterKind);
}

bool IsBlank(char32_t c) { return QChar::isSpace(c); }

// ---- characters

TextSegment CharacterAt(QStringView text, qsizetype offset) {
  qsizetype start = CodePointStart(text, offset);
  // Combining marks belong to the character before them: in "e" followed by U+0301, offset 0 and
  // offset 1 both give 0 to 2.
  while (start > 0 && QChar::isMark(CodePointAt(text, start))) {
    start = CodePointStart(text, start - 1);
  }
  qsizetype end = CodePointEnd(text, start);
  while (end < text.size() && QChar::isMark(CodePointAt(text, end))) {
    end = CodePointEnd(text, end);
  }
  return {start, end};
}

// ---- sentences

bool IsSentenceEnd(char16_t c) {
  constexpr std::u16string_view kEnds = u".!?\uFF0E\uFF01\uFF1F\u3002\uFF61";
  return kEnds.find(c) != std::u16string_view::npos;
}
// An ideographic full stop ends a sentence with no blank after it.
bool IsIdeographicStop(char16_t c) { return c == u'\u3002' || c == u'\uFF61'; }

// Whether a sentence starts at unit b (0 < b < size): b holds neither a blank
// nor a sentence end, and before it stand a sentence end and either blanks
// or an ideographic stop that does not join two digits.
bool SentenceStartsAt(QStringView text, qsizetype b) {
  const char16_t c = text[b].unicode();
  // A low surrogate is the second half of a code point, so no sentence may start there.
  if (IsBlank(c) || IsSentenceEnd(c) || text[b].isLowSurrogate()) return false;
  qsizetype k = b - 1;
  while (k >= 0 && IsBlank(text[k].unicode())) --k;
  if (k < 0 || !IsSentenceEnd(text[k].unicode())) return false;
  if (k < b - 1) return true;  // blanks after the end
  return IsIdeographicStop(text[k].unicode()) && !JoinsDigits(text, k);
}

// Needs 0 <= offset < size. Blanks after a sentence end stay with that sentence: "A. B" splits
// into 0 to 3 and 3 to 4.
TextSegment SentenceAt(QStringView text, qsizetype offset) {
  qsizetype start = offset;
  while (start > 0 && !SentenceStartsAt(text, start)) --start;
  qsizetype end = offset + 1;
  while (end < text.size() && !SentenceStartsAt(text, end)) ++end;
  return {start, end};
}

}  // namespace

field_words::CharacterKind QtCharacterKind(char32_t c) {
  using field_words::CharacterKind;
  // Digits are tested first because isLetterOrNumber accepts them too.
  if (QChar::isDigit(c)) return CharacterKind::kDigit;
  if (QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_') {
    return CharacterKind::kWordCharacter;
  }
  if (IsBlank(c)) return CharacterKind::kBlank;
  return CharacterKind::kOther;
}

// A view of the same units, not a copy: it is valid only while the text behind it lives.
std::u16string_view FieldUnits(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

TextSegment SegmentAt(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind) {
  const qsizetype size = text.size();
  offset = std::clamp<qsizetype>(offset, 0, size);
  switch (kind) {
    case QAccessible::CharBoundary:
      return offset == size ? TextSegment{size, size} : CharacterAt(text, offset);
    case QAccessible::WordBoundary: {
      const field_words::Span word =
          field_words::WordAt(FieldUnits(text), static_cast<std::size_t>(offset), QtCharacterKind);
      return {static_cast<qsizetype>(word.start), static_cast<qsizetype>(word.end)};
    }
    case QAccessible::SentenceBoundary:
      if (size == 0) return {};
      // The offset at the very end counts as the last unit, so it still finds the last sentence
      // and keeps SentenceAt's precondition.
      return SentenceAt(text, std::min(offset, size - 1));
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::NoBoundary:
      break;
  }
  // A field is a single line, so for these kinds the piece is the whole text.
  return {0, size};
}

TextSegment SegmentBefore(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind) {
  const TextSegment at = SegmentAt(text, offset, kind);
  if (at.start == 0) return {};
  // Pieces adjoin, so the unit before this start lies in the previous piece: in "A. B", the
  // sentence before offset 3 is looked up at 2 and gives 0 to 3.
  return SegmentAt(text, at.start - 1, kind);
}

TextSegment SegmentAfter(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind) {
  const TextSegment at = SegmentAt(text, offset, kind);
  const qsizetype size = text.size();
  // Nothing follows the last piece, so the answer is an empty segment at the end; looking up the
  // end itself could return the last sentence again.
  if (at.end >= size) return {size, size};
  return SegmentAt(text, at.end, kind);
}

}  // namespace decay
