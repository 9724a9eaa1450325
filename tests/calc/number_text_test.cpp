#include "number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include "calc_failure.h"

namespace decay {
namespace {

using Kind = CalcFailure::Kind;

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

Kind FailureOf(const std::string& text) {
  try {
    TextToSingle(text);
  } catch (const CalcFailure& failure) {
    return failure.kind();
  }
  ADD_FAILURE() << "no failure for \"" << text << '"';
  return Kind::TypeMismatch;
}

struct ParseCase {
  std::string text;
  float expected;
};

TEST(TextToSingleTest, ReadsDecimalTextRoundedOnceToSingle) {
  const float max = std::numeric_limits<float>::max();
  const ParseCase cases[] = {
      {"5730", 5730.0f},
      {"100", 100.0f},
      {"12.5", 12.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-3", -3.0f},
      {"+3", 3.0f},
      {"1E+5", 1e5f},
      {"1.5E-3", 1.5e-3f},
      {"1e5", 1e5f},
      {"33.3", 33.3f},
      {"-0", -0.0f},
      {"007", 7.0f},
      {"3E+38", 3e38f},
      {"3.4028235E+38", max},
      // Just below the midpoint between the largest single and 2^128.
      {"340282356779733661637539395458142568447", max},
      {"1.401298E-45", std::numeric_limits<float>::denorm_min()},
      {"1E-40", 1e-40f},
      {"7.1E-46", std::numeric_limits<float>::denorm_min()},  // above half the smallest subnormal
      {"7E-46", 0.0f},
      {"-1e-99999999999999999999", -0.0f},
      {"0e999999", 0.0f},
      {"0.0000000000000000000000000000000000000000000000000001E+52", 1.0f},
      // Through a double, 1 + 2^-24 + 2^-60 would round to 1 + 2^-24 and then to 1.
      {"1.00000005960464477539062500000000000000000000000000000000000000000000"
       "0000000000000000001",
       1.00000012f},
      // Blanks around the number and the forms of a Japanese input method.
      {" 25 ", 25.0f},
      {"\t25\t", 25.0f},
      {"\u300025\u3000", 25.0f},
      {"１２．５", 12.5f},
      {"－３", -3.0f},
      {"＋３", 3.0f},
      {"１Ｅ＋５", 1e5f},
      {"１ｅ－３", 1e-3f},
      {"1２.５", 12.5f},
      // Line breaks and no-break spaces that a paste brings along.
      {"12.5\n", 12.5f},
      {"12.5\r\n", 12.5f},
      {"\n12.5", 12.5f},
      {"\r12.5\r", 12.5f},
      {"\u00A012.5\u00A0", 12.5f},
      {" \r\n\t\u3000\u00A0-25\n\n", -25.0f},
      // The point and the minus of a Japanese input method's kana modes.
      {"１２。５", 12.5f},
      {"12｡5", 12.5f},
      {"。５", 0.5f},
      {"ー５", -5.0f},
      {"\u22125", -5.0f},
      {"ｰ5", -5.0f},
      {"１Ｅー３", 1e-3f},
      {"1e\u22123", 1e-3f},
      {"ー1。5e+1\r\n", -15.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    float value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NO_THROW(value = TextToSingle(c.text));
    EXPECT_EQ(Bits(value), Bits(c.expected));
  }
}

TEST(TextToSingleTest, RefusesWhatIsNoNumber) {
  const std::string notNumbers[] = {
      "",
      " ",
      "\u3000",
      "abc",
      ".",
      "-",
      "+",
      "1e",
      "1e+",
      "e5",
      "1.2.3",
      "1,5",
      "1 000",
      "1_000",
      "0x10",
      "0b1",
      "inf",
      "-inf",
      "INF",
      "nan",
      "NaN",
      "infinity",
      "1f",
      "5730年",
      "+-1",
      "--1",
      "1e5.5",
      "1 e5",
      "- 1",
      std::string("1\0", 2),
      "\xff",
      "\xef\xbc",
      "１２，５",
      // Line breaks and no-break spaces count as blanks only around a number.
      "\n",
      "\r\n",
      "\u00A0",
      "12\n5",
      "12\r\n5",
      "12\u00A05",
      "-\n5",
      "1e\n5",
      // Other controls and separators are no blanks.
      "\v25",
      "\f25",
      "25\u0085",
      "25\u2028",
      "\u200B25",
      // The kana point and minuses follow the grammar of "." and "-".
      "。",
      "ー",
      "1。2。3",
      "ーー5",
      "ー－5",
      "5ー",
      "1e5ー",
      "12、5",
      "〜5",
      "\u20105",
      "・5",
      "١٢",
      std::string(Description(Kind::TypeMismatch)),
      std::string(Description(Kind::Overflow)),
      std::string(Description(Kind::DivisionByZero)),
      std::string(Description(Kind::InvalidArgument)),
  };
  for (const auto& text : notNumbers) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FailureOf(text), Kind::TypeMismatch);
  }
}

TEST(TextToSingleTest, OverflowBeyondTheLargestSingle) {
  const std::string tooLarge[] = {
      "1E+39",
      "-1E+39",
      "3.5e38",
      "340282356779733661637539395458142568448",  // the midpoint
      "1e99999999999999999999",
      "0.001e99999",
      "１Ｅ＋３９",
  };
  for (const auto& text : tooLarge) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FailureOf(text), Kind::Overflow);
  }
}

TEST(TextToSingleTest, AMillionDigitsConvertExactly) {
  // The midpoint between 1 and the next single, with a 1 a million digits on:
  // only reading every digit rounds it up rather than to even.
  const std::string midpoint = "1.000000059604644775390625";
  EXPECT_EQ(TextToSingle(midpoint + std::string(1'000'000, '0')), 1.0f);
  EXPECT_EQ(TextToSingle(midpoint + std::string(1'000'000, '0') + "1"), 1.00000012f);
  EXPECT_EQ(TextToSingle(std::string(1'000'000, '0') + "5730"), 5730.0f);
  EXPECT_EQ(TextToSingle("0." + std::string(1'000'000, '0') + "1e1000000"), 0.1f);
  EXPECT_EQ(FailureOf(std::string(1'000'000, '9')), Kind::Overflow);
  EXPECT_EQ(FailureOf(std::string(1'000'000, '9') + "x"), Kind::TypeMismatch);
}

struct FormatCase {
  float value;
  const char* expected;
};

TEST(SingleToTextTest, SevenSignificantDigitsWithoutBlanks) {
  const FormatCase cases[] = {
      {5730.0f, "5730"},
      {100.0f, "100"},
      {11460.0f, "11460"},
      {-5730.0f, "-5730"},
      {50.0f, "50"},
      {19034.6484375f, "19034.65"},
      {38069.296875f, "38069.3"},
      {2378.164794921875f, "2378.165"},
      {88.60622406005859375f, "88.60622"},
      {77.11054229736328125f, "77.11054"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.25f, "0.25"},
      {-0.5f, "-0.5"},
      {33.3f, "33.3"},
      {1.0078125f, "1.007812"},  // a tie, to even
      {1.0234375f, "1.023438"},  // a tie, to even
      {0.0001f, "0.0001"},
      {0.00012345678f, "0.0001234568"},
      {0.00009999999f, "9.999999E-05"},
      {0.000099999997f, "0.0001"},  // reaches 0.0001 only by rounding
      {9999999.0f, "9999999"},
      {10000000.0f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {2.5e-10f, "2.5E-10"},
      {1e20f, "1E+20"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::min(), "1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(SingleToText(c.value), c.expected);
  }
}

TEST(SingleToTextTest, NonFiniteValuesStillGiveAText) {
  EXPECT_EQ(SingleToText(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(SingleToText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(SingleToText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// The program's window toolkit sets the process locale from the environment,
// so neither conversion may take its decimal point from it.
TEST(NumberTextTest, IgnoresTheProcessLocale) {
  const char* commaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
  const char* chosen = nullptr;
  for (const char* name : commaLocales) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(SingleToText(19034.6484375f), "19034.65");
  // Ties and near ties, rounded by the C library in the process locale.
  EXPECT_EQ(SingleToText(1.0078125f), "1.007812");
  EXPECT_EQ(SingleToText(-1.0234375f), "-1.023438");
  EXPECT_EQ(SingleToText(2.4313655e-38f), "2.431366E-38");
  EXPECT_EQ(TextToSingle("12.5"), 12.5f);
  EXPECT_EQ(FailureOf("12,5"), Kind::TypeMismatch);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace decay
