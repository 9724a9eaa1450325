#pragma once

// The words of a field's text: the pieces a screen reader reads word by
// word, and the stops of the caret's word moves (Ctrl+Left and Ctrl+Right,
// with Shift to select), so that the caret lands where the word it then
// speaks begins. One rule for the Qt and the Win32 front ends; each gives it
// the character properties of its own Unicode tables. (The web page keeps
// the browser's own word moves.)
//
// A word is
// - a run of word characters: letters, digits, other numbers, marks and
//   "_", with a point or comma (".", ",", "．", "，") or full stop ("。",
//   "｡") that stands between two digits: "19034.65", "１２。５" and
//   "1.234568E" are one word each;
// - a run of blanks;
// - any other character on its own: "+" and "-" in "1.5E-3", "." after a
//   sentence.
// The words tile the text. Offsets are in UTF-16 code units; a surrogate
// pair is one character, never split.
//
// The caret's moves skip blanks, as every toolkit's word moves do:
// - NextWordStart: from the word that holds `offset`, to the start of the
//   next word that is not blanks, or the end of the text;
// - PreviousWordStart: to the start of the word, not blanks, that ends at or
//   before `offset` (or holds it), or 0.
// So End, then Ctrl+Left in "1.5E-3" stops at 5, 4, 0; Home, then
// Ctrl+Right at 4, 5, 6. An offset past the end is taken as the end.

#include <cstddef>
#include <string_view>

namespace decay::field_words {

// What the word rule needs to know of a character.
enum class CharacterKind {
  kDigit,          // a decimal digit (Unicode Nd)
  kWordCharacter,  // any other letter, number or mark, or "_"
  kBlank,          // white space
  kOther,
};
// A front end's answer for one code point. Given a lone surrogate, it must
// say kOther.
using KindOf = CharacterKind (*)(char32_t);

// The piece [start, end) of a text.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// A text's code points by the UTF-16 units that hold them, for every front
// end: a surrogate pair is one code point, a lone surrogate one of its own.
// The unit given lies in the text.
// - CodePointStart: the first unit of the code point that holds unit i;
// - CodePointEnd: the unit after the code point that starts at unit i;
// - CodePointAt: the code point that starts at unit `start`.
std::size_t CodePointStart(std::u16string_view text, std::size_t i);
std::size_t CodePointEnd(std::u16string_view text, std::size_t i);
char32_t CodePointAt(std::u16string_view text, std::size_t start);

// Whether unit i is a point, comma or full stop (".", ",", "．", "，", "。",
// "｡") that stands between two digits, and so belongs to the number: to its
// word, and to its sentence ("１２。５" ends none).
bool JoinsDigits(std::u16string_view text, std::size_t i, KindOf kindOf);

// The word that holds the character at `offset`; for an offset at or past the
// end, the last word; for an empty text, {0, 0}.
Span WordAt(std::u16string_view text, std::size_t offset, KindOf kindOf);

std::size_t NextWordStart(std::u16string_view text, std::size_t offset, KindOf kindOf);
std::size_t PreviousWordStart(std::u16string_view text, std::size_t offset, KindOf kindOf);

}  // namespace decay::field_words
