#pragma once

// The texts whose word moves the Qt and the Win32 tests both check, with the
// caret's stops: from the end, Ctrl+Left until the start; from the start,
// Ctrl+Right until the end. Each stop is where a word that is not blanks
// begins (or the end), so that the word a screen reader speaks there is the
// one the caret reached.

#include <cstddef>
#include <string_view>
#include <vector>

namespace decay::testing {

struct FieldWordRow {
  const char* name;
  std::u16string_view text;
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
      {"a failure description", u"数値ではありません", {0}, {9}},
      {"another failure description", u"ゼロ以下の値の対数", {0}, {9}},
      {"full-width digits and point", u"１２．５", {0}, {4}},
      {"an ideographic full stop as the point", u"１２。５", {0}, {4}},
      {"a point after the digits, then a blank", u"12. 5", {4, 2, 0}, {2, 4, 5}},
      {"blanks around", u" \t100\u3000", {2, 0}, {2, 6}},
      {"a letter beyond the first plane", u"\U0002000Bx", {0}, {3}},
  };
  return rows;
}

}  // namespace decay::testing
