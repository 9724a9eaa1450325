#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "number_text.h"

namespace decay {

namespace {

constexpr int kSignificantDigits = 7;
constexpr std::uint32_t kLeastSevenDigits = 1'000'000;
constexpr std::uint32_t kEightDigits = 10'000'000;
// Fixed form for decimal exponents in [kMinFixedExponent, kMaxFixedExponent].
constexpr int kMinFixedExponent = -4;
constexpr int kMaxFixedExponent = kSignificantDigits - 1;

// A magnitude rounded to seven significant digits: digits * 10^(exponent - 6),
// with digits in [10^6, 10^7).
struct SevenDigits {
  std::uint32_t digits;
  int exponent;
};

// Rounds the exact binary value, ties to even, through the C library's "%.6e",
// which is exact in glibc, musl and mingw-w64. Its point is the process
// locale's (one byte or several), so only the digits and the exponent are
// read: "d<point>dddddde+XX".
SevenDigits RoundExactly(float magnitude) {
  std::array<char, 32> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*e", kSignificantDigits - 1,
                static_cast<double>(magnitude));
  SevenDigits rounded{0, 0};
  const char* c = buffer.data();
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') {
      rounded.digits = rounded.digits * 10 + static_cast<std::uint32_t>(*c - '0');
    }
  }
  const bool negativeExponent = *++c == '-';
  while (*++c != '\0') rounded.exponent = rounded.exponent * 10 + (*c - '0');
  if (negativeExponent) rounded.exponent = -rounded.exponent;
  return rounded;
}

// 10^k as the nearest double, for the k that scaling needs.
constexpr int kLeastPowerOfTen = -40;
constexpr int kGreatestPowerOfTen = 60;
double PowerOfTen(int k) {
  static const auto powers = [] {
    std::array<double, kGreatestPowerOfTen - kLeastPowerOfTen + 1> table{};
    for (int i = kLeastPowerOfTen; i <= kGreatestPowerOfTen; ++i) {
      table[static_cast<std::size_t>(i - kLeastPowerOfTen)] = std::pow(10.0, i);
    }
    return table;
  }();
  return powers[static_cast<std::size_t>(k - kLeastPowerOfTen)];
}

// The fast way to the same result: the magnitude scaled to seven integer
// digits in double precision is within a few units of 10^-9 of its exact
// value, which decides the rounding unless the fraction is close to a half.
// There it gives nothing, and the exact way decides.
constexpr double kTieMargin = 1e-7;

// floor(e * log10(2)) in integers: 78913 / 2^18 is log10(2) to within 8e-7,
// which gives the exact floor for every binary exponent e with |e| <= 1650,
// a single's from -149 to 127 among them. The shift of a negative product
// rounds towards minus infinity, as a floor must.
constexpr int FloorLog10OfPowerOfTwo(int e) { return (e * 78913) >> 18; }
static_assert(FloorLog10OfPowerOfTwo(-149) == -45 && FloorLog10OfPowerOfTwo(127) == 38);

std::optional<SevenDigits> RoundByScaling(float magnitude) {
  const auto value = static_cast<double>(magnitude);
  // From the binary exponent, the decimal exponent or one below it.
  int exponent = FloorLog10OfPowerOfTwo(std::ilogb(value));
  double scaled = value * PowerOfTen(kSignificantDigits - 1 - exponent);
  if (scaled >= kEightDigits) {
    ++exponent;
    scaled = value * PowerOfTen(kSignificantDigits - 1 - exponent);
  }
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < kTieMargin || whole < kLeastSevenDigits) return std::nullopt;

  auto digits = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
  if (digits == kEightDigits) {
    digits = kLeastSevenDigits;
    ++exponent;
  }
  return SevenDigits{digits, exponent};
}

std::string Format(bool negative, SevenDigits rounded) {
  std::array<char, kSignificantDigits> digitChars{};
  std::to_chars(digitChars.data(), digitChars.data() + digitChars.size(), rounded.digits);
  std::string_view significant(digitChars.data(), digitChars.size());
  significant.remove_suffix(significant.size() - 1 - significant.find_last_not_of('0'));

  std::string text = negative ? "-" : "";
  const int exponent = rounded.exponent;
  if (exponent >= kMinFixedExponent && exponent < 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += significant;
    return text;
  }
  if (exponent >= 0 && exponent <= kMaxFixedExponent) {
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (significant.size() <= integerDigits) {
      text += significant;
      text.append(integerDigits - significant.size(), '0');
    } else {
      text += significant.substr(0, integerDigits);
      text += '.';
      text += significant.substr(integerDigits);
    }
    return text;
  }
  text += significant.front();
  if (significant.size() > 1) {
    text += '.';
    text += significant.substr(1);
  }
  text += exponent < 0 ? "E-" : "E+";
  if (std::abs(exponent) < 10) text += '0';
  std::array<char, 4> exponentChars{};
  const auto end = std::to_chars(exponentChars.data(), exponentChars.data() + exponentChars.size(),
                                 std::abs(exponent))
                       .ptr;
  text.append(exponentChars.data(), end);
  return text;
}

}  // namespace

std::string SingleToText(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  if (value == 0.0f) return "0";
  const float magnitude = std::fabs(value);
  const auto rounded = RoundByScaling(magnitude);
  return Format(std::signbit(value), rounded ? *rounded : RoundExactly(magnitude));
}

}  // namespace decay
