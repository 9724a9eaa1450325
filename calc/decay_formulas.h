#pragma once

namespace decay {

// Both formulas take and return singles and work in double precision in
// between. Each arithmetic step is checked: a result beyond its range raises
// CalcFailure Overflow, a non-zero value divided by zero DivisionByZero, and
// an invalid operation (0 / 0) Overflow; underflow and inexact results raise
// nothing. No input is range-checked beforehand.

// Elapsed time t = T * ln(P / 100) / ln(0.5) from the amount P (a percentage
// of the starting amount) and the half-life T:
//   fraction = P / 100 in single precision,
//   ratio    = ln(fraction) / ln(0.5) in double precision,
//   t        = ratio * T in double precision, rounded to a single.
// Throws InvalidArgument when the fraction is not positive and Overflow when t
// rounds beyond the largest single. A half-life of 0 gives a zero time.
float ElapsedTime(float amount, float halfLife);

// Amount P = 0.5 ^ (t / T) * 100 from the half-life T and the elapsed time t:
//   q     = t / T in double precision (never rounded to a single),
//   power = 0.5 ^ q in double precision,
//   P     = power * 100 in double precision, rounded to a single.
// Throws DivisionByZero for T = 0 and t != 0, Overflow for T = 0 and t = 0,
// and Overflow when the power or P is beyond its range. An amount too small
// for a single becomes 0 or a subnormal.
float Amount(float halfLife, float elapsedTime);

}  // namespace decay
