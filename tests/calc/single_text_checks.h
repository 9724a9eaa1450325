#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "number_text.h"

namespace decay::testing {

// What is wrong with the text of one finite single, or "" when nothing is:
// - TextToSingle reads it back, and the single read formats to the same text;
// - it has at most seven significant digits;
// - its value is the exact value of the single correctly rounded to seven
//   significant digits, as the C library's "%.6e" (exact, ties to even) gives.
// Decimals of seven digits are compared as long doubles, whose 64-bit
// significand tells any two of them apart.
inline std::string CheckSingleText(float value) {
  const std::string text = SingleToText(value);
  float readBack = 0;
  try {
    readBack = TextToSingle(text);
  } catch (...) {
    return "\"" + text + "\" does not read back";
  }
  if (SingleToText(readBack) != text) return "\"" + text + "\" reads back as another text";

  const std::string_view mantissa = std::string_view(text).substr(0, text.find('E'));
  int significantDigits = 0;
  bool leading = true;
  for (const char c : mantissa) {
    if (c < '0' || c > '9') continue;
    leading = leading && c == '0';
    if (!leading) ++significantDigits;
  }
  if (significantDigits > 7) return "\"" + text + "\" has more than seven digits";

  char reference[32];
  std::snprintf(reference, sizeof reference, "%.6e", static_cast<double>(value));
  const auto asLongDouble = [](std::string_view decimal) {
    long double result = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), result);
    return result;
  };
  if (asLongDouble(text) != asLongDouble(reference)) {
    return "\"" + text + "\" is not " + reference;
  }
  return "";
}

}  // namespace decay::testing
