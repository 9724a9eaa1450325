#pragma once

// The texts whose word moves the Qt and the Win32 tests both check, with the
// caret's stops: from the end, Ctrl+Left until the start; from the start,
// Ctrl+Right until the end. Each stop is where a word that is not blanks
// begins (or the end), so that the word a screen reader speaks there is the
// one the caret reached.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc_failure.h"

namespace decay::testing {

// The UTF-16 of well-formed UTF-8, for the failure descriptions the calculator
// gives in UTF-8.
inline std::u16string Utf16Of(std::string_view utf8) {
  std::u16string utf16;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (char32_t{0x7F} >> length);
    for (std::size_t i = 1; i < length; ++i) {
      c = c << 6 | (char32_t{static_cast<unsigned char>(utf8[at + i])} & char32_t{0x3F});
    }
    if (c < 0x10000) {
      utf16 += static_cast<char16_t>(c);
    } else {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    at += length;
  }
  return utf16;
}

struct FieldWordRow {
  const char* name;
  std::u16string text;
  std::vector<std::size_t> leftStops;   // End, then Ctrl+Left each time
  std::vector<std::size_t> rightStops;  // Home, then Ctrl+Right each time
};

inline const std::vector<FieldWordRow>& FieldWordRows() {
  static const std::vector<FieldWordRow> rows = {
      {"a number with its point", u"19034.65", {0}, {8}},
      {"the opening half-life", u"5730", {0}, {4}},
      {"exponent form", u"1.234568E+07", {10, 9, 0}, {9, 10, 12}},
      {"a negative exponent", u"1.5E-3", {5, 4, 0}, {4, 5, 6}},
      {"a negative number", u"-5730", {1, 0}, {1, 5}},
      // Each description is one word of its 9 characters.
      {"a failure description", Utf16Of(Description(CalcFailure::Kind::TypeMismatch)), {0}, {9}},
      {"another failure description", Utf16Of(Description(CalcFailure::Kind::InvalidArgument)), {0}, {9}},
      {"full-width digits and point", u"１２．５", {0}, {4}},
      {"an ideographic full stop as the point", u"１２。５", {0}, {4}},
      {"a point after the digits, then a blank", u"12. 5", {4, 2, 0}, {2, 4, 5}},
      {"blanks around", u" \t100\u3000", {2, 0}, {2, 6}},
      {"a letter beyond the first plane", u"\U0002000Bx", {0}, {3}},
  };
  return rows;
}

}  // namespace decay::testing
