#include "number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calc_failure.h"

namespace decay {

namespace {

constexpr int kSignificantDigits = 7;
// Fixed form for decimal exponents in [kMinFixedExponent, kMaxFixedExponent].
constexpr int kMinFixedExponent = -4;
constexpr int kMaxFixedExponent = kSignificantDigits - 1;
// Exponents beyond this are all equally out of range; saturating here keeps
// the magnitude estimate free of integer overflow.
constexpr std::int64_t kExponentSaturation = 1'000'000'000'000;

[[noreturn]] void Fail(CalcFailure::Kind kind) { throw CalcFailure(kind); }

// A full-width character of a Japanese input method and its ASCII form.
struct FullWidthForm {
  std::string_view utf8;
  char ascii;
};

constexpr std::array<FullWidthForm, 16> kFullWidthForms{{
    {"\uFF10", '0'},
    {"\uFF11", '1'},
    {"\uFF12", '2'},
    {"\uFF13", '3'},
    {"\uFF14", '4'},
    {"\uFF15", '5'},
    {"\uFF16", '6'},
    {"\uFF17", '7'},
    {"\uFF18", '8'},
    {"\uFF19", '9'},
    {"\uFF0E", '.'},
    {"\uFF0B", '+'},
    {"\uFF0D", '-'},
    {"\uFF25", 'E'},
    {"\uFF45", 'e'},
    {"\u3000", ' '},
}};

// Maps the text to ASCII, with every blank as ' '. Returns nothing when a
// character is neither ASCII nor one of the full-width forms.
std::optional<std::string> ToAscii(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      ascii.push_back(c == '\t' ? ' ' : c);
      ++i;
      continue;
    }
    const auto rest = text.substr(i);
    const auto form =
        std::find_if(kFullWidthForms.begin(), kFullWidthForms.end(),
                     [&](const FullWidthForm& f) { return rest.starts_with(f.utf8); });
    if (form == kFullWidthForms.end()) return std::nullopt;
    ascii.push_back(form->ascii);
    i += form->utf8.size();
  }
  return ascii;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shape of a decimal number, as far as deciding its range needs it.
struct DecimalShape {
  bool negative = false;
  std::string_view unsignedText;  // the text from the first digit or point
  // Decimal exponent of the leading non-zero digit; unset when all digits are 0.
  std::optional<std::int64_t> leadingExponent;
};

// Checks the whole text against [sign] (digits [. digits] | . digits)
// [(E|e) [sign] digits] and measures it. Returns nothing for any other text.
std::optional<DecimalShape> ScanDecimal(std::string_view text) {
  DecimalShape shape;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    shape.negative = text[i] == '-';
    ++i;
  }
  shape.unsignedText = text.substr(i);

  std::int64_t digitCount = 0;
  std::int64_t integerDigits = 0;
  std::optional<std::int64_t> firstNonZero;  // index among all mantissa digits
  bool seenPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (c != '0' && !firstNonZero) firstNonZero = digitCount;
      ++digitCount;
      if (!seenPoint) ++integerDigits;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digitCount == 0) return std::nullopt;

  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentSaturation);
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  if (firstNonZero) shape.leadingExponent = exponent + integerDigits - 1 - *firstNonZero;
  return shape;
}

}  // namespace

float TextToSingle(std::string_view text) {
  const auto ascii = ToAscii(text);
  if (!ascii) Fail(CalcFailure::Kind::TypeMismatch);
  const auto shape = ScanDecimal(TrimBlanks(*ascii));
  if (!shape) Fail(CalcFailure::Kind::TypeMismatch);

  // from_chars takes no sign of its own here: the scan has already checked the
  // whole text, so a parse that stops early would be a fault in the scan.
  const auto digits = shape->unsignedText;
  float magnitude = 0.0f;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                            std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Raised both above the largest single and below half the smallest
    // subnormal; the decimal exponent tells which.
    if (shape->leadingExponent.value_or(0) >= 0) Fail(CalcFailure::Kind::Overflow);
    magnitude = 0.0f;
  } else if (error != std::errc() || end != digits.data() + digits.size()) {
    Fail(CalcFailure::Kind::TypeMismatch);
  }
  return shape->negative ? -magnitude : magnitude;
}

std::string SingleToText(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  if (value == 0.0f) return "0";

  // "-d.dddddde+XX": the exact value rounded to 7 significant digits.
  std::array<char, 32> buffer{};
  const auto printed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                     std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view scientific(buffer.data(),
                                    static_cast<std::size_t>(printed.ptr - buffer.data()));
  const bool negative = scientific.front() == '-';
  const auto mantissa = scientific.substr(negative ? 1 : 0, kSignificantDigits + 1);
  const auto exponentText = scientific.substr(scientific.find('e') + 1);
  int exponent = 0;
  std::from_chars(exponentText.data() + 1, exponentText.data() + exponentText.size(), exponent);
  if (exponentText.front() == '-') exponent = -exponent;

  std::string significant;
  significant.push_back(mantissa.front());
  significant.append(mantissa.substr(2));
  significant.erase(significant.find_last_not_of('0') + 1);

  std::string text = negative ? "-" : "";
  if (exponent >= kMinFixedExponent && exponent <= kMaxFixedExponent) {
    const auto pointAt = static_cast<std::size_t>(exponent + 1);
    if (exponent < 0) {
      text += "0.";
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += significant;
    } else if (significant.size() <= pointAt) {
      text += significant;
      text.append(pointAt - significant.size(), '0');
    } else {
      text += significant.substr(0, pointAt);
      text += '.';
      text += significant.substr(pointAt);
    }
  } else {
    text += significant.front();
    if (significant.size() > 1) {
      text += '.';
      text += significant.substr(1);
    }
    // to_chars already writes the exponent's sign and at least two digits.
    text += 'E';
    text += exponentText;
  }
  return text;
}

}  // namespace decay
