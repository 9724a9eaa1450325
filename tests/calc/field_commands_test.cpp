#include "field_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "calc_failure.h"
#include "number_text.h"
#include "recording_fields.h"

namespace decay {
namespace {

using testing::RecordingFields;
using Kind = CalcFailure::Kind;

std::string DescriptionText(Kind kind) { return std::string(Description(kind)); }

struct ElapsedTimeCase {
  const char* amount;
  const char* halfLife;
  std::string expected;
};

TEST(CalcElapsedTimeTest, WritesTheElapsedTimeAndLeavesTheInputs) {
  const ElapsedTimeCase cases[] = {
      {"100", "5730", "0"},
      {"50", "5730", "5730"},
      {"25", "5730", "11460"},
      {"10", "5730", "19034.65"},
      {"1", "5730", "38069.3"},
      {"75", "5730", "2378.165"},
      {"200", "5730", "-5730"},
      {"12.5", "8", "24"},
      {"50", "0", "0"},
      {"50", "-5730", "-5730"},
      {"１２．５", "８", "24"},
      {" 25\t", "\u30005730", "11460"},
      {"25\r\n", "\u00A05730\n", "11460"},  // pasted from a spreadsheet
      {"１２。５", "８", "24"},             // typed in a kana mode
      {"0", "5730", DescriptionText(Kind::InvalidArgument)},
      {"-5", "5730", DescriptionText(Kind::InvalidArgument)},
      {"1E-44", "5730", DescriptionText(Kind::InvalidArgument)},  // P / 100 is 0
      {"", "5730", DescriptionText(Kind::TypeMismatch)},
      {"abc", "5730", DescriptionText(Kind::TypeMismatch)},
      {"50", "", DescriptionText(Kind::TypeMismatch)},
      {"1E+39", "5730", DescriptionText(Kind::Overflow)},
      {"1E-40", "3E+38", DescriptionText(Kind::Overflow)},  // t beyond the single range
      // The amount is divided by 100 in single precision: in double these
      // would show 32094.94 and 27856.1.
      {"2.06", "5730", "32094.95"},
      {"3.44", "5730", "27856.09"},
      // Just above the largest single, and beyond the midpoint above it.
      {"10", "1.0243519E+38", "3.402823E+38"},
      {"20", "1.4655164E+38", DescriptionText(Kind::Overflow)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " / " + c.halfLife);
    RecordingFields fields(c.amount, c.halfLife, "previous");
    CalcElapsedTime(fields);
    EXPECT_EQ(fields[kElapsedTimeField], c.expected);
    EXPECT_EQ(fields[kAmountField], c.amount);
    EXPECT_EQ(fields[kHalfLifeField], c.halfLife);
    EXPECT_EQ(fields.setFields(), std::vector<FieldIndex>{kElapsedTimeField});
  }
}

struct AmountCase {
  const char* halfLife;
  const char* elapsedTime;
  std::string expected;
};

TEST(CalcAmountTest, WritesTheAmountAndLeavesTheInputs) {
  const AmountCase cases[] = {
      {"5730", "5730", "50"},
      {"5730", "11460", "25"},
      {"5730", "1000", "88.60622"},
      {"5730", "10000", "29.82924"},
      {"5730", "0", "100"},
      {"5730", "-5730", "200"},
      {"8", "3", "77.11054"},
      {"1", "160", "0"},
      {"-5730", "5730", "200"},
      {"5730", "ー5730", "200"},
      {"1E-38", "3E+38", "0"},  // q beyond the single range
      {"0", "5730", DescriptionText(Kind::DivisionByZero)},
      {"0", "0", DescriptionText(Kind::Overflow)},
      {"1", "-200", DescriptionText(Kind::Overflow)},
      {"1E-38", "-3E+38", DescriptionText(Kind::Overflow)},  // 0.5 ^ q beyond the double range
      {"5730", "", DescriptionText(Kind::TypeMismatch)},
      {"x", "5730", DescriptionText(Kind::TypeMismatch)},
      {"5730", "-1e99", DescriptionText(Kind::Overflow)},
      // q = t / T stays a double: as a single it would show 8.897837.
      {"5730", "20000", "8.897838"},
      // Just above the largest single, and beyond the midpoint above it.
      {"34", "-4126.109", "3.402823E+38"},
      {"353", "-42838.72", DescriptionText(Kind::Overflow)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.halfLife) + " / " + c.elapsedTime);
    RecordingFields fields("previous", c.halfLife, c.elapsedTime);
    CalcAmount(fields);
    EXPECT_EQ(fields[kAmountField], c.expected);
    EXPECT_EQ(fields[kHalfLifeField], c.halfLife);
    EXPECT_EQ(fields[kElapsedTimeField], c.elapsedTime);
    EXPECT_EQ(fields.setFields(), std::vector<FieldIndex>{kAmountField});
  }
}

TEST(FieldCommandsTest, InitialTextsGiveOneHalfLifeAndNoTime) {
  RecordingFields fields("100", "5730", "5730");
  CalcAmount(fields);
  EXPECT_EQ(fields[kAmountField], "50");
  fields = RecordingFields("100", "5730", "5730");
  CalcElapsedTime(fields);
  EXPECT_EQ(fields[kElapsedTimeField], "0");
}

TEST(FieldCommandsTest, TheFirstFieldReadDecidesTheFailure) {
  RecordingFields amountFirst("abc", "1E+39", "");
  CalcElapsedTime(amountFirst);
  EXPECT_EQ(amountFirst[kElapsedTimeField], Description(Kind::TypeMismatch));

  RecordingFields amountFirstSwapped("1E+39", "abc", "");
  CalcElapsedTime(amountFirstSwapped);
  EXPECT_EQ(amountFirstSwapped[kElapsedTimeField], Description(Kind::Overflow));

  RecordingFields halfLifeFirst("", "1E+39", "abc");
  CalcAmount(halfLifeFirst);
  EXPECT_EQ(halfLifeFirst[kAmountField], Description(Kind::Overflow));

  RecordingFields halfLifeFirstSwapped("", "abc", "1E+39");
  CalcAmount(halfLifeFirstSwapped);
  EXPECT_EQ(halfLifeFirstSwapped[kAmountField], Description(Kind::TypeMismatch));
}

TEST(FieldCommandsTest, ADescriptionLeftInAFieldIsNoNumber) {
  // Each command's failure becomes the other command's input.
  RecordingFields fields("0", "5730", "5730");
  CalcElapsedTime(fields);
  ASSERT_EQ(fields[kElapsedTimeField], Description(Kind::InvalidArgument));
  CalcAmount(fields);
  EXPECT_EQ(fields[kAmountField], Description(Kind::TypeMismatch));
  CalcElapsedTime(fields);
  EXPECT_EQ(fields[kElapsedTimeField], Description(Kind::TypeMismatch));
}

TEST(FieldCommandsTest, ACommandAfterAFailureStartsAfresh) {
  RecordingFields fields("25", "0", "0");
  CalcAmount(fields);
  ASSERT_EQ(fields[kAmountField], Description(Kind::Overflow));
  fields = RecordingFields("25", "5730", "0");
  CalcElapsedTime(fields);
  EXPECT_EQ(fields[kElapsedTimeField], "11460");
}

TEST(FieldCommandsTest, EachResultReadsBackAsTheOtherCommandsInput) {
  RecordingFields fields("10", "5730", "");
  CalcElapsedTime(fields);
  ASSERT_EQ(fields[kElapsedTimeField], "19034.65");
  CalcAmount(fields);  // seven digits of the time keep six of the amount
  EXPECT_EQ(fields[kAmountField], "9.999997");
  CalcElapsedTime(fields);
  EXPECT_EQ(fields[kElapsedTimeField], "19034.65");
}

// UTF-8 lead bytes: every byte but the continuation bytes 10xxxxxx.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  }));
}

TEST(CalcFailureTest, DescriptionsFitAFieldInAnyJapaneseFace) {
  // Nine full-width characters of a 12-point face take 144 of the text box's
  // 161 pixels; the window tests measure the face in use.
  constexpr std::size_t kMostCharacters = 9;
  for (const Kind kind : kAllFailureKinds) {
    SCOPED_TRACE(DescriptionText(kind));
    EXPECT_LE(CharacterCount(Description(kind)), kMostCharacters);
    EXPECT_EQ(Description(kind).find_first_of("0123456789"), std::string_view::npos);
  }
}

TEST(CalcFailureTest, DescriptionsAreTheirKindsOwnTextsAndNeverNumbers) {
  // The four texts as the window shows them, written out once here, where
  // every other test and script takes them from the program.
  const std::pair<Kind, std::string_view> texts[] = {
      {Kind::TypeMismatch, "数値ではありません"},
      {Kind::Overflow, "オーバーフロー"},
      {Kind::DivisionByZero, "ゼロで割れません"},
      {Kind::InvalidArgument, "ゼロ以下の値の対数"},
  };
  ASSERT_EQ(std::size(texts), kAllFailureKinds.size());
  for (const Kind kind : kAllFailureKinds) {
    const auto row = std::find_if(std::begin(texts), std::end(texts),
                                  [&](const auto& entry) { return entry.first == kind; });
    ASSERT_NE(row, std::end(texts)) << "a kind without its text";
    const std::string_view text = row->second;
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(Description(kind), text);
    const CalcFailure failure(kind);
    EXPECT_EQ(failure.kind(), kind);
    EXPECT_EQ(failure.description(), text);
    EXPECT_EQ(std::string_view(failure.what()), text);
    // Left in a field, it is read as no number.
    try {
      const float read = TextToSingle(text);
      ADD_FAILURE() << "read as " << read;
    } catch (const CalcFailure& readFailure) {
      EXPECT_EQ(readFailure.kind(), Kind::TypeMismatch);
    }
  }
}

}  // namespace
}  // namespace decay
