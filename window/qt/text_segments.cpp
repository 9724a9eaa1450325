#include "text_segments.h"

#include <QChar>
#include <algorithm>

namespace decay {

namespace {

bool IsHighSurrogateAt(QStringView text, qsizetype i) {
  return i >= 0 && i < text.size() && text[i].isHighSurrogate();
}
bool IsLowSurrogateAt(QStringView text, qsizetype i) {
  return i >= 0 && i < text.size() && text[i].isLowSurrogate();
}

// The first code unit of the code point that holds unit i.
qsizetype CodePointStart(QStringView text, qsizetype i) {
  return IsLowSurrogateAt(text, i) && IsHighSurrogateAt(text, i - 1) ? i - 1 : i;
}
// The unit after the code point that starts at unit i.
qsizetype CodePointEnd(QStringView text, qsizetype i) {
  return IsHighSurrogateAt(text, i) && IsLowSurrogateAt(text, i + 1) ? i + 2 : i + 1;
}
char32_t CodePointAt(QStringView text, qsizetype i) {
  const qsizetype start = CodePointStart(text, i);
  if (CodePointEnd(text, start) == start + 2) {
    return QChar::surrogateToUcs4(text[start], text[start + 1]);
  }
  return text[i].unicode();
}

bool IsDigitAt(QStringView text, qsizetype i) {
  return i >= 0 && i < text.size() && text[i].isDigit();
}
bool IsBlank(char32_t c) { return QChar::isSpace(c); }

// A point or comma, or a full stop, that stands between two digits is part
// of a number ("1.5", "１２．５", "１２。５"), not the end of a word or a
// sentence.
bool JoinsDigits(QStringView text, qsizetype i) {
  return IsDigitAt(text, i - 1) && IsDigitAt(text, i + 1);
}

// ---- characters

TextSegment CharacterAt(QStringView text, qsizetype offset) {
  qsizetype start = CodePointStart(text, offset);
  while (start > 0 && QChar::isMark(CodePointAt(text, start))) {
    start = CodePointStart(text, start - 1);
  }
  qsizetype end = CodePointEnd(text, start);
  while (end < text.size() && QChar::isMark(CodePointAt(text, end))) {
    end = CodePointEnd(text, end);
  }
  return {start, end};
}

// ---- words

enum class WordClass { kWord, kBlank, kOther };

WordClass WordClassAt(QStringView text, qsizetype i) {
  const char32_t c = text[i].isSurrogate() ? CodePointAt(text, i) : text[i].unicode();
  if (QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_') return WordClass::kWord;
  if (IsBlank(c)) return WordClass::kBlank;
  constexpr std::u16string_view kNumberJoiners = u".,\uFF0E\uFF0C\u3002\uFF61";
  if (c <= 0xFFFF && kNumberJoiners.find(static_cast<char16_t>(c)) != std::u16string_view::npos &&
      JoinsDigits(text, i)) {
    return WordClass::kWord;
  }
  return WordClass::kOther;
}

TextSegment WordAt(QStringView text, qsizetype offset) {
  const qsizetype at = CodePointStart(text, offset);
  const WordClass kind = WordClassAt(text, at);
  if (kind == WordClass::kOther) return {at, CodePointEnd(text, at)};
  qsizetype start = at;
  while (start > 0) {
    const qsizetype previous = CodePointStart(text, start - 1);
    if (WordClassAt(text, previous) != kind) break;
    start = previous;
  }
  qsizetype end = CodePointEnd(text, at);
  while (end < text.size() && WordClassAt(text, end) == kind) end = CodePointEnd(text, end);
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
  if (IsBlank(c) || IsSentenceEnd(c) || text[b].isLowSurrogate()) return false;
  qsizetype k = b - 1;
  while (k >= 0 && IsBlank(text[k].unicode())) --k;
  if (k < 0 || !IsSentenceEnd(text[k].unicode())) return false;
  if (k < b - 1) return true;  // blanks after the end
  return IsIdeographicStop(text[k].unicode()) && !JoinsDigits(text, k);
}

TextSegment SentenceAt(QStringView text, qsizetype offset) {
  qsizetype start = offset;
  while (start > 0 && !SentenceStartsAt(text, start)) --start;
  qsizetype end = offset + 1;
  while (end < text.size() && !SentenceStartsAt(text, end)) ++end;
  return {start, end};
}

}  // namespace

TextSegment SegmentAt(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind) {
  const qsizetype size = text.size();
  offset = std::clamp<qsizetype>(offset, 0, size);
  switch (kind) {
    case QAccessible::CharBoundary:
      return offset == size ? TextSegment{size, size} : CharacterAt(text, offset);
    case QAccessible::WordBoundary:
      if (size == 0) return {};
      return WordAt(text, std::min(offset, size - 1));
    case QAccessible::SentenceBoundary:
      if (size == 0) return {};
      return SentenceAt(text, std::min(offset, size - 1));
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::NoBoundary:
      break;
  }
  return {0, size};
}

TextSegment SegmentBefore(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind) {
  const TextSegment at = SegmentAt(text, offset, kind);
  if (at.start == 0) return {};
  return SegmentAt(text, at.start - 1, kind);
}

TextSegment SegmentAfter(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind) {
  const TextSegment at = SegmentAt(text, offset, kind);
  const qsizetype size = text.size();
  if (at.end >= size) return {size, size};
  return SegmentAt(text, at.end, kind);
}

}  // namespace decay
