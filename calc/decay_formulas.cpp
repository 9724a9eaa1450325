#include "decay_formulas.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "calc_failure.h"

// Every step must round exactly once to its own width: excess precision (x87)
// would change the last digit of a result.
static_assert(FLT_EVAL_METHOD == 0, "float and double arithmetic must not be widened");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

namespace decay {

namespace {

constexpr double kHalf = 0.5;
constexpr int kPercentScale = 100;

// The smallest double that rounds to infinity as a single: halfway between the
// largest single and 2^128, where ties-to-even rounds up.
constexpr double kSingleOverflowThreshold =
    static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;

[[noreturn]] void Fail(CalcFailure::Kind kind) { throw CalcFailure(kind); }

// Tests the result of one double step.
double Checked(double result) {
  if (!std::isfinite(result)) Fail(CalcFailure::Kind::Overflow);
  return result;
}

double CheckedDivide(double dividend, double divisor) {
  if (divisor == 0.0) {
    Fail(dividend == 0.0 ? CalcFailure::Kind::Overflow : CalcFailure::Kind::DivisionByZero);
  }
  return Checked(dividend / divisor);
}

// Rounds to the nearest single (ties to even); checked first, since converting
// a double beyond the single range is undefined in C++.
float RoundToSingle(double value) {
  if (!(std::fabs(value) < kSingleOverflowThreshold)) Fail(CalcFailure::Kind::Overflow);
  return static_cast<float>(value);
}

}  // namespace

float ElapsedTime(float amount, float halfLife) {
  const float fraction = amount / static_cast<float>(kPercentScale);
  const double lnHalf = std::log(kHalf);
  if (!(fraction > 0.0f)) Fail(CalcFailure::Kind::InvalidArgument);
  const double ratio = CheckedDivide(Checked(std::log(static_cast<double>(fraction))), lnHalf);
  const double value = Checked(ratio * static_cast<double>(halfLife));
  return RoundToSingle(value);
}

float Amount(float halfLife, float elapsedTime) {
  const double q = CheckedDivide(static_cast<double>(elapsedTime), static_cast<double>(halfLife));
  const double power = Checked(std::pow(kHalf, q));
  const double value = Checked(power * static_cast<double>(kPercentScale));
  return RoundToSingle(value);
}

}  // namespace decay
