#include "calc_failure.h"

namespace decay {

namespace {

// The texts are NUL-terminated literals so that what() can hand them out.
// Each has at most nine characters, so that it fits a 161-pixel text box in
// any Japanese face at 12 points (16 pixels a character at 96 dots to the
// inch), and none holds a digit.
constexpr const char* DescriptionLiteral(CalcFailure::Kind kind) noexcept {
  switch (kind) {
    case CalcFailure::Kind::TypeMismatch:
      return "数値ではありません";
    case CalcFailure::Kind::Overflow:
      return "オーバーフロー";
    case CalcFailure::Kind::DivisionByZero:
      return "ゼロで割れません";
    case CalcFailure::Kind::InvalidArgument:
      return "ゼロ以下の値の対数";
  }
  return "";
}

}  // namespace

std::string_view KindName(CalcFailure::Kind kind) noexcept {
  switch (kind) {
    case CalcFailure::Kind::TypeMismatch:
      return "TypeMismatch";
    case CalcFailure::Kind::Overflow:
      return "Overflow";
    case CalcFailure::Kind::DivisionByZero:
      return "DivisionByZero";
    case CalcFailure::Kind::InvalidArgument:
      return "InvalidArgument";
  }
  return "";
}

std::string_view Description(CalcFailure::Kind kind) noexcept { return DescriptionLiteral(kind); }

std::string_view CalcFailure::description() const noexcept { return DescriptionLiteral(kind_); }

const char* CalcFailure::what() const noexcept { return DescriptionLiteral(kind_); }

}  // namespace decay
