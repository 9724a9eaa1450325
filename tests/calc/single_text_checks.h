#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "number_text.h"

namespace decay::testing {

// What is wrong with the text of one finite single, or "" when nothing is:
// - it has at most seven significant digits;
// - its value is the exact value of the single correctly rounded to seven
//   significant digits, as the C library's "%.6e" (exact, ties to even) gives;
// - TextToSingle reads it back as a single at least as near to the text as
//   the one it came from, so within half a unit of its seventh digit.
// (The single read back need not be the same one: 1.0000000623e28 shows as
// "1E+28", and the single nearest to 1E+28 is 9.9999994421e27.)
// Decimals of seven digits are compared as long doubles, whose 64 or more
// significant bits tell any two of them apart.
inline std::string CheckSingleText(float value) {
  const std::string text = SingleToText(value);
  const auto fail = [&](const std::string& why) { return "\"" + text + "\" " + why; };

  const std::string_view mantissa = std::string_view(text).substr(0, text.find('E'));
  int significantDigits = 0;
  bool leading = true;
  for (const char c : mantissa) {
    if (c < '0' || c > '9') continue;
    leading = leading && c == '0';
    if (!leading) ++significantDigits;
  }
  if (significantDigits > 7) return fail("has more than seven digits");

  // strtold reads the C locale's point, the tests' locale.
  const auto asLongDouble = [](const char* decimal) { return std::strtold(decimal, nullptr); };
  char reference[32];
  std::snprintf(reference, sizeof reference, "%.6e", static_cast<double>(value));
  const long double decimal = asLongDouble(text.c_str());
  if (decimal != asLongDouble(reference)) return fail(std::string("is not ") + reference);

  float readBack = 0;
  try {
    readBack = TextToSingle(text);
  } catch (...) {
    return fail("does not read back");
  }
  const long double readBackDistance = std::fabs(static_cast<long double>(readBack) - decimal);
  const long double originalDistance = std::fabs(static_cast<long double>(value) - decimal);
  if (readBackDistance > originalDistance * (1 + 0x1p-60L)) {
    return fail("reads back as a single farther from it than the original");
  }
  return "";
}

}  // namespace decay::testing
