#pragma once

// The pieces of a field's text that a screen reader asks for: the character,
// word, sentence or line at, before or after an offset. Each answer looks at
// no more of the text than the pieces it returns and the one at the offset,
// so every offset from 0 to the length is answered in time bounded by the
// text's length, and the pieces tile the text (each offset below the length
// lies in exactly one piece of each kind).
//
// Offsets are in UTF-16 code units, as QString counts them. A field is one
// line, so a line and a paragraph are the whole text.

#include <QAccessible>
#include <QStringView>
#include <string_view>

#include "field_words.h"

namespace decay {

// The piece [start, end) of a text.
struct TextSegment {
  qsizetype start = 0;
  qsizetype end = 0;
  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

// The pieces, by kind:
// - a character: one code point with the combining marks after it;
// - a word: as the caret's word moves take it (field_words.h), a run of
//   letters, digits and marks (a point, comma or full stop between two
//   digits belongs to it, so "1.234568E" and "１２。５" are one word each),
//   a run of blanks, or any other character on its own ("-", "+");
// - a sentence: everything up to and including a sentence end ("." "!" "?"
//   or a full-width one followed by a blank, or "。" not between two digits),
//   with the blanks after it;
// - a line, a paragraph, or no boundary at all: the whole text.
//
// SegmentAt gives the piece that holds `offset`; at the end of the text it is
// the last piece (and for a character, the empty piece at the end). The
// piece before is the one that ends where that piece starts, the piece after
// the one that starts where it ends; where there is none, the empty piece at
// the start or at the end. An offset outside the text is taken as its
// nearest end.
TextSegment SegmentAt(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind);
TextSegment SegmentBefore(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind);
TextSegment SegmentAfter(QStringView text, qsizetype offset, QAccessible::TextBoundaryType kind);

// The word rule's kind of a code point, from Qt's Unicode tables.
field_words::CharacterKind QtCharacterKind(char32_t c);

// A QString's UTF-16 code units, as the word rule reads them.
std::u16string_view FieldUnits(QStringView text);

}  // namespace decay
