#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "calc_failure.h"
#include "number_text.h"

namespace decay {

namespace {

// Exponents beyond this are all equally out of range; saturating here keeps
// the magnitude estimate free of integer overflow.
constexpr std::int64_t kExponentSaturation = 1'000'000'000'000;

[[noreturn]] void Fail(CalcFailure::Kind kind) { throw CalcFailure(kind); }

// A character that a Japanese input method types, or a paste brings along,
// and the ASCII character it counts as.
struct NonAsciiForm {
  std::string_view utf8;
  char ascii;
};

// clang-format off
constexpr std::array<NonAsciiForm, 22> kNonAsciiForms{{
    // Full-width digits, point, signs and E.
    {"\uFF10", '0'}, {"\uFF11", '1'}, {"\uFF12", '2'}, {"\uFF13", '3'},
    {"\uFF14", '4'}, {"\uFF15", '5'}, {"\uFF16", '6'}, {"\uFF17", '7'},
    {"\uFF18", '8'}, {"\uFF19", '9'}, {"\uFF0E", '.'}, {"\uFF0B", '+'},
    {"\uFF0D", '-'}, {"\uFF25", 'E'}, {"\uFF45", 'e'},
    // The ideographic full stop and the long-vowel mark that kana modes type
    // for the point and the minus, in full and half width, and the minus sign.
    {"\u3002", '.'}, {"\uFF61", '.'},
    {"\u30FC", '-'}, {"\uFF70", '-'}, {"\u2212", '-'},
    // The ideographic space and the no-break space of web pages and
    // spreadsheets.
    {"\u3000", ' '}, {"\u00A0", ' '},
}};
// clang-format on

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Maps the forms above to ASCII. Returns nothing when a character is neither
// ASCII nor one of them, invalid UTF-8 included.
std::optional<std::string> ToAscii(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ascii.push_back(text[i]);
      ++i;
      continue;
    }
    const auto rest = text.substr(i);
    const auto form = std::find_if(kNonAsciiForms.begin(), kNonAsciiForms.end(),
                                   [&](const NonAsciiForm& f) { return rest.starts_with(f.utf8); });
    if (form == kNonAsciiForms.end()) return std::nullopt;
    ascii.push_back(form->ascii);
    i += form->utf8.size();
  }
  return ascii;
}

// A pasted spreadsheet cell or line ends in LF or CR LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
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

float ParseAscii(std::string_view text) {
  const auto shape = ScanDecimal(TrimBlanks(text));
  if (!shape) Fail(CalcFailure::Kind::TypeMismatch);

  // The magnitude is read by fast_float, whose from_chars rounds correctly
  // whatever the length of the text and needs no locale. The scan has already
  // checked the whole text, so it meets no sign, "inf", "nan" or hex form.
  const auto digits = shape->unsignedText;
  float magnitude = 0.0f;
  const auto [end, error] = fast_float::from_chars(digits.data(), digits.data() + digits.size(),
                                                   magnitude, fast_float::chars_format::general);
  if (end != digits.data() + digits.size() ||
      (error != std::errc() && error != std::errc::result_out_of_range)) {
    Fail(CalcFailure::Kind::TypeMismatch);
  }
  // Beyond the largest single fast_float gives infinity, below half the
  // smallest subnormal zero; some versions report either as out of range, and
  // the decimal exponent tells which.
  if (error == std::errc::result_out_of_range) {
    if (shape->leadingExponent.value_or(0) >= 0) Fail(CalcFailure::Kind::Overflow);
    magnitude = 0.0f;
  }
  if (std::isinf(magnitude)) Fail(CalcFailure::Kind::Overflow);
  return shape->negative ? -magnitude : magnitude;
}

}  // namespace

float TextToSingle(std::string_view text) {
  // What a person types is nearly always ASCII: read it in place.
  if (IsAscii(text)) return ParseAscii(text);
  const auto ascii = ToAscii(text);
  if (!ascii) Fail(CalcFailure::Kind::TypeMismatch);
  return ParseAscii(*ascii);
}

}  // namespace decay
