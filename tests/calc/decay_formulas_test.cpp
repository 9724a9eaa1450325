#include "decay_formulas.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc_failure.h"

namespace decay {
namespace {

using Kind = CalcFailure::Kind;

// Compares singles bit for bit, so that -0 and +0 or the last bit differ.
#define EXPECT_SAME_SINGLE(actual, expected)                                              \
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected)) \
      << (actual) << " vs " << (expected)

Kind FailureOf(auto formula) {
  try {
    formula();
  } catch (const CalcFailure& failure) {
    return failure.kind();
  }
  ADD_FAILURE() << "no failure";
  return Kind::TypeMismatch;
}

struct FormulaCase {
  float first;
  float second;
  float expected;
};

TEST(ElapsedTimeTest, ExactSingles) {
  const FormulaCase cases[] = {
      // amount, half-life, elapsed time
      {50.0f, 5730.0f, 5730.0f},
      {25.0f, 5730.0f, 11460.0f},
      {10.0f, 5730.0f, 19034.6484375f},
      {1.0f, 5730.0f, 38069.296875f},
      {75.0f, 5730.0f, 2378.164794921875f},
      {200.0f, 5730.0f, -5730.0f},
      {12.5f, 8.0f, 24.0f},
      {50.0f, 0.0f, 0.0f},
      {100.0f, 5730.0f, -0.0f},  // ln 1 / ln 0.5 is -0
      {100.0f, -5730.0f, 0.0f},
      {std::numeric_limits<float>::max(), 1.0f, -121.35614013671875f},
      // P / 100 is rounded to a single before its logarithm; dividing in
      // double would give 32094.943359375 and 27856.095703125.
      {2.06f, 5730.0f, 32094.9453125f},
      {3.44f, 5730.0f, 27856.09375f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " / " << c.second);
    EXPECT_SAME_SINGLE(ElapsedTime(c.first, c.second), c.expected);
  }
}

TEST(ElapsedTimeTest, Failures) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  EXPECT_EQ(FailureOf([] { ElapsedTime(0.0f, 5730.0f); }), Kind::InvalidArgument);
  EXPECT_EQ(FailureOf([] { ElapsedTime(-0.0f, 5730.0f); }), Kind::InvalidArgument);
  EXPECT_EQ(FailureOf([] { ElapsedTime(-5.0f, 5730.0f); }), Kind::InvalidArgument);
  // The fraction of the smallest positive single is 0 in single precision.
  EXPECT_EQ(FailureOf([&] { ElapsedTime(tiny, 1.0f); }), Kind::InvalidArgument);
  EXPECT_EQ(FailureOf([] { ElapsedTime(1.0f, 3e38f); }), Kind::Overflow);
}

TEST(ElapsedTimeTest, RoundsToSingleAtTheEdgeOfTheRange) {
  // 2^-1 gives a ratio of 1, so t is T itself: the largest single passes.
  const float max = std::numeric_limits<float>::max();
  EXPECT_SAME_SINGLE(ElapsedTime(50.0f, max), max);
  EXPECT_SAME_SINGLE(ElapsedTime(200.0f, max), -max);
  EXPECT_EQ(FailureOf([&] { ElapsedTime(25.0f, max); }), Kind::Overflow);
}

// The largest single is 0x1.fffffep+127; a double result rounds to it up to the
// midpoint 0x1.ffffffp+127 and overflows from there, though 2^128 is further
// on. Each row's double lies millions of double steps from either edge.
struct EdgeCase {
  float first;
  float second;
  bool overflows;  // otherwise the result is the largest single, signed
};

TEST(ElapsedTimeTest, ResultsBetweenTheLargestSingleAndTheMidpointAboveIt) {
  const float max = std::numeric_limits<float>::max();
  const EdgeCase cases[] = {
      {10.0f, 1.0243519e38f, false},   // 0x1.fffffe0ea5f15p+127
      {10.0f, -1.0243519e38f, false},  // its negative
      {20.0f, 1.4655164e38f, true},    // 0x1.ffffff08ec521p+127
      {20.0f, -1.4655164e38f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " / " << c.second);
    if (c.overflows) {
      EXPECT_EQ(FailureOf([&] { ElapsedTime(c.first, c.second); }), Kind::Overflow);
    } else {
      EXPECT_SAME_SINGLE(ElapsedTime(c.first, c.second), std::copysign(max, c.second));
    }
  }
}

TEST(AmountTest, ExactSingles) {
  const FormulaCase cases[] = {
      // half-life, elapsed time, amount
      {5730.0f, 5730.0f, 50.0f},
      {5730.0f, 11460.0f, 25.0f},
      {5730.0f, 1000.0f, 88.60622406005859375f},
      {5730.0f, 0.0f, 100.0f},
      {5730.0f, -5730.0f, 200.0f},
      {8.0f, 3.0f, 77.11054229736328125f},
      {1.0f, 160.0f, 0.0f},
      {1.0f, 140.0f, 0x1p-140f * 100.0f},  // subnormal, kept
      {-5730.0f, 5730.0f, 200.0f},
      {1e-38f, 3e38f, 0.0f},  // q is far beyond the single range; 0.5 ^ q is 0
      {1.0f, -121.0f, 0x1p121f * 100.0f},
      // q stays a double; rounded to a single it would give 8.897836685180664.
      {5730.0f, 20000.0f, 8.8978376388549805f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " / " << c.second);
    EXPECT_SAME_SINGLE(Amount(c.first, c.second), c.expected);
  }
}

TEST(AmountTest, ResultsBetweenTheLargestSingleAndTheMidpointAboveIt) {
  const EdgeCase cases[] = {
      {34.0f, -4126.109f, false},  // 0x1.fffffe1099c4bp+127
      {353.0f, -42838.72f, true},  // 0x1.ffffff02d52e9p+127
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " / " << c.second);
    if (c.overflows) {
      EXPECT_EQ(FailureOf([&] { Amount(c.first, c.second); }), Kind::Overflow);
    } else {
      EXPECT_SAME_SINGLE(Amount(c.first, c.second), std::numeric_limits<float>::max());
    }
  }
}

TEST(AmountTest, Failures) {
  EXPECT_EQ(FailureOf([] { Amount(0.0f, 5730.0f); }), Kind::DivisionByZero);
  EXPECT_EQ(FailureOf([] { Amount(-0.0f, -1.0f); }), Kind::DivisionByZero);
  EXPECT_EQ(FailureOf([] { Amount(0.0f, 0.0f); }), Kind::Overflow);
  EXPECT_EQ(FailureOf([] { Amount(1.0f, -200.0f); }), Kind::Overflow);   // beyond the single range
  EXPECT_EQ(FailureOf([] { Amount(1.0f, -1100.0f); }), Kind::Overflow);  // beyond the double range
  EXPECT_EQ(FailureOf([] { Amount(1e-38f, -3e38f); }), Kind::Overflow);
}

}  // namespace
}  // namespace decay
