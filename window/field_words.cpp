/*
 * Splits UTF-16 text into words and finds the caret's next or previous word start, asking the
 * caller's kindOf about each character. The code point helpers keep indices on whole characters,
 * and WordClassAt sorts each character into a class. WordAt grows a span both ways while that
 * class stays the same; the two caret functions step over such spans, passing blank ones. Nothing
 * is kept between calls.
 */
#include "field_words.h"

#include <algorithm>

namespace decay::field_words {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// The first code unit of the code point that holds unit i.
std::size_t CodePointStart(std::u16string_view text, std::size_t i) {
  return i > 0 && IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1]) ? i - 1 : i;
}
// The unit after the code point that starts at unit i.
std::size_t CodePointEnd(std::u16string_view text, std::size_t i) {
  return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]) ? i + 2
                                                                                        : i + 1;
}
char32_t CodePointAt(std::u16string_view text, std::size_t start) {
  // Each half of a pair carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  // A lone surrogate comes back as it stands, for kindOf to call kOther.
  if (CodePointEnd(text, start) == start + 2) {
    return 0x10000 + ((static_cast<char32_t>(text[start]) - 0xD800) << 10) +
           (static_cast<char32_t>(text[start + 1]) - 0xDC00);
  }
  return text[start];
}

namespace {

bool IsDigitUnit(std::u16string_view text, std::size_t i, KindOf kindOf) {
  return i < text.size() && kindOf(text[i]) == CharacterKind::kDigit;
}

}  // namespace

// A point, comma or full stop between two digits is part of the number.
bool JoinsDigits(std::u16string_view text, std::size_t i, KindOf kindOf) {
  constexpr std::u16string_view kNumberJoiners = u".,\uFF0E\uFF0C\u3002\uFF61";
  // The bounds tests, here and in IsDigitUnit, make a point at either end of the text fail: "5."
  // has no unit 2.
  return i > 0 && kNumberJoiners.find(text[i]) != std::u16string_view::npos &&
         IsDigitUnit(text, i - 1, kindOf) && IsDigitUnit(text, i + 1, kindOf);
}

namespace {

enum class WordClass { kWord, kBlank, kOther };

// The class of the code point that starts at unit i.
WordClass WordClassAt(std::u16string_view text, std::size_t i, KindOf kindOf) {
  switch (kindOf(CodePointAt(text, i))) {
    case CharacterKind::kDigit:
    case CharacterKind::kWordCharacter:
      return WordClass::kWord;
    case CharacterKind::kBlank:
      return WordClass::kBlank;
    case CharacterKind::kOther:
      break;
  }
  return JoinsDigits(text, i, kindOf) ? WordClass::kWord : WordClass::kOther;
}

bool IsBlankWord(std::u16string_view text, std::size_t i, KindOf kindOf) {
  return WordClassAt(text, CodePointStart(text, i), kindOf) == WordClass::kBlank;
}

}  // namespace

Span WordAt(std::u16string_view text, std::size_t offset, KindOf kindOf) {
  if (text.empty()) return {};
  const std::size_t at = CodePointStart(text, std::min(offset, text.size() - 1));
  const WordClass kind = WordClassAt(text, at, kindOf);
  if (kind == WordClass::kOther) return {at, CodePointEnd(text, at)};
  std::size_t start = at;
  while (start > 0) {
    // start - 1 may be the low half of a pair, so go to the pair's first unit before asking for a
    // class.
    const std::size_t previous = CodePointStart(text, start - 1);
    if (WordClassAt(text, previous, kindOf) != kind) break;
    start = previous;
  }
  std::size_t end = CodePointEnd(text, at);
  while (end < text.size() && WordClassAt(text, end, kindOf) == kind) {
    end = CodePointEnd(text, end);
  }
  return {start, end};
}

std::size_t NextWordStart(std::u16string_view text, std::size_t offset, KindOf kindOf) {
  if (offset >= text.size()) return text.size();
  std::size_t next = WordAt(text, offset, kindOf).end;
  // In "12  +3" from 0, the word ends at 2 and the blanks carry next to 4.
  while (next < text.size() && IsBlankWord(text, next, kindOf)) {
    next = WordAt(text, next, kindOf).end;
  }
  return next;
}

std::size_t PreviousWordStart(std::u16string_view text, std::size_t offset, KindOf kindOf) {
  std::size_t previous = std::min(offset, text.size());
  while (previous > 0 && IsBlankWord(text, previous - 1, kindOf)) {
    previous = WordAt(text, previous - 1, kindOf).start;
  }
  // At 0, previous - 1 would wrap round. From 4 in "12  +3" the blanks lead back to 2, and the
  // word holding unit 1 starts at 0.
  return previous == 0 ? 0 : WordAt(text, previous - 1, kindOf).start;
}

}  // namespace decay::field_words
