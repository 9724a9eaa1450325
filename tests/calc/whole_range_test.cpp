#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "single_text_checks.h"

namespace decay {
namespace {

// A stride through all 2^32 bit patterns: both signs, every exponent,
// subnormals, and the ends of the range. The exhaustive run checks them all.
TEST(WholeRangeTest, EveryFiniteSingleFormatsToATextThatReadsBack) {
  constexpr std::uint64_t kStride = 4093;  // prime, so every exponent and low bit pattern is met
  int failures = 0;
  const auto check = [&](std::uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) return;
    const std::string problem = testing::CheckSingleText(value);
    if (!problem.empty() && ++failures <= 10) ADD_FAILURE() << std::hex << bits << ": " << problem;
  };
  for (std::uint64_t bits = 0; bits <= 0xFFFF'FFFFu; bits += kStride) {
    check(static_cast<std::uint32_t>(bits));
  }
  for (const std::uint32_t edge :
       {0x0000'0001u, 0x007F'FFFFu, 0x0080'0000u, 0x7F7F'FFFFu, 0x8000'0001u, 0xFF7F'FFFFu}) {
    check(edge);
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace decay
