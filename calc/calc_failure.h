#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

namespace decay {

// The failure that ends a command. It is thrown by the conversions and the
// formulas and caught by the command, which shows its description in the
// command's output field.
class CalcFailure : public std::exception {
 public:
  enum class Kind {
    TypeMismatch,     // a text that is not a number
    Overflow,         // a value beyond the range of its width, or 0 / 0
    DivisionByZero,   // a non-zero value divided by zero
    InvalidArgument,  // the logarithm of a value that is not positive
  };

  explicit CalcFailure(Kind kind) noexcept : kind_(kind) {}

  Kind kind() const noexcept { return kind_; }
  // The fixed Japanese text shown for this kind, in UTF-8.
  std::string_view description() const noexcept;
  const char* what() const noexcept override;

 private:
  Kind kind_;
};

// Every kind, for walking them all.
inline constexpr std::array<CalcFailure::Kind, 4> kAllFailureKinds{
    CalcFailure::Kind::TypeMismatch, CalcFailure::Kind::Overflow, CalcFailure::Kind::DivisionByZero,
    CalcFailure::Kind::InvalidArgument};

// The kind's own name, "TypeMismatch" and so on, for tools and tests.
std::string_view KindName(CalcFailure::Kind kind) noexcept;

// The fixed Japanese text shown for a kind, in UTF-8. None of them reads as a
// number, so a description left in a field is a TypeMismatch when read again.
std::string_view Description(CalcFailure::Kind kind) noexcept;

}  // namespace decay
