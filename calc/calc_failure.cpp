#include "calc_failure.h"

namespace decay {

namespace {

// The texts are NUL-terminated literals so that what() can hand them out.
constexpr const char* DescriptionLiteral(CalcFailure::Kind kind) noexcept {
  switch (kind) {
    case CalcFailure::Kind::TypeMismatch:
      return "入力が数値ではありません";
    case CalcFailure::Kind::Overflow:
      return "オーバーフローしました";
    case CalcFailure::Kind::DivisionByZero:
      return "ゼロで割ることはできません";
    case CalcFailure::Kind::InvalidArgument:
      return "ゼロ以下の値の対数は計算できません";
  }
  return "";
}

}  // namespace

std::string_view Description(CalcFailure::Kind kind) noexcept { return DescriptionLiteral(kind); }

std::string_view CalcFailure::description() const noexcept { return DescriptionLiteral(kind_); }

const char* CalcFailure::what() const noexcept { return DescriptionLiteral(kind_); }

}  // namespace decay
