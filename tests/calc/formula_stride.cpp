// Runs a stride of inputs through both decay formulas at the half-lives 5730,
// 8, 1 and -5730, and prints a digest of the results (their field texts, or
// the failure's description) per block of 2^16 inputs. Every build's output
// must be the golden file's (tests/calc/formula_stride.golden), which shows
// that its log and pow (glibc's, mingw-w64's, musl's) give the same digits.
//
// Usage: formula_stride                                  every block's digest
//        formula_stride --block FORMULA HALF-LIFE BLOCK  one block's inputs and texts
// with FORMULA, HALF-LIFE and BLOCK as its digest line names them: "amount 8
// block 3" is --block amount 8 3.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc_failure.h"
#include "decay_formulas.h"
#include "number_text.h"
#include "text_digest.h"

namespace {

constexpr std::array<float, 4> kHalfLives = {5730.0f, 8.0f, 1.0f, -5730.0f};
constexpr int kLanes = static_cast<int>(kHalfLives.size());
constexpr int kBlock = 1 << 16;

// Elapsed time: the amounts are every 433rd positive finite single, from the
// smallest subnormal to the largest, dealt out in turn to the half-lives, so
// that each takes a different quarter of them (about 1.24 million). No amount
// gives an overflow at these half-lives; the few whose fraction is 0 fail.
constexpr std::uint32_t kAmountStride = 433;
constexpr std::uint32_t kLargestFinite = 0x7F7F'FFFF;
constexpr int kAmounts = static_cast<int>(
    (kLargestFinite - 1 - (kLanes - 1) * kAmountStride) / (kLanes * kAmountStride) + 1);

// Amount: the elapsed times t = T * q, rounded to singles, for 1.25 million
// evenly spaced q (half-lives) from just inside the overflow (100 * 2^121.356
// is an amount a little below the largest single) to the amounts of the
// smallest subnormal and 0 (100 * 2^-156.644 is just below half the smallest
// subnormal). Each half-life's q are offset by a quarter of a step from the
// previous one's: without that, T = 8 would repeat T = 1's quotients, and
// T = -5730 would repeat 5730's.
constexpr int kTimes = 19 * kBlock;
constexpr double kFirstHalfLives = -121.356;
constexpr double kLastHalfLives = 156.644;
constexpr double kHalfLivesStep = (kLastHalfLives - kFirstHalfLives) / kTimes;

struct Formula {
  const char* name;
  const char* inputName;
  int inputs;
  float (*input)(int lane, int index);
  float (*compute)(float halfLife, float input);
};

float AmountInput(int lane, int index) {
  const auto bits = 1 + static_cast<std::uint32_t>(lane) * kAmountStride +
                    static_cast<std::uint32_t>(index) * (kLanes * kAmountStride);
  return std::bit_cast<float>(bits);
}

float TimeInput(int lane, int index) {
  const double halfLives =
      kFirstHalfLives + kHalfLivesStep * (index + static_cast<double>(lane) / kLanes);
  return static_cast<float>(static_cast<double>(kHalfLives[static_cast<std::size_t>(lane)]) *
                            halfLives);
}

const std::array<Formula, 2> kFormulas = {{
    {"elapsed-time", "amount", kAmounts, AmountInput,
     [](float halfLife, float amount) { return decay::ElapsedTime(amount, halfLife); }},
    {"amount", "elapsed time", kTimes, TimeInput,
     [](float halfLife, float elapsed) { return decay::Amount(halfLife, elapsed); }},
}};

// The field text of the result, or the failure's description.
std::string ResultText(const Formula& formula, float halfLife, float input, bool& failed) {
  try {
    failed = false;
    return decay::SingleToText(formula.compute(halfLife, input));
  } catch (const decay::CalcFailure& failure) {
    failed = true;
    return std::string(failure.description());
  }
}

void PrintDigests() {
  for (const Formula& formula : kFormulas) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const float halfLife = kHalfLives[static_cast<std::size_t>(lane)];
      const std::string halfLifeText = decay::SingleToText(halfLife);
      for (int first = 0; first < formula.inputs; first += kBlock) {
        const int last = std::min(first + kBlock, formula.inputs);
        decay::testing::TextDigest digest;
        int failures = 0;
        for (int index = first; index < last; ++index) {
          bool failed = false;
          digest.Add(ResultText(formula, halfLife, formula.input(lane, index), failed));
          failures += failed ? 1 : 0;
        }
        std::printf("%s %s block %d: %d results, %d failed, %016llx\n", formula.name,
                    halfLifeText.c_str(), first / kBlock, last - first, failures,
                    static_cast<unsigned long long>(digest.value()));
      }
    }
  }
}

// One block's inputs (to nine digits, which read back as the same single, and
// as bits) and the texts whose digest the block's line holds.
int PrintBlock(const char* formulaName, const char* halfLifeText, const char* blockText) {
  for (const Formula& formula : kFormulas) {
    if (std::strcmp(formula.name, formulaName) != 0) continue;
    for (int lane = 0; lane < kLanes; ++lane) {
      const float halfLife = kHalfLives[static_cast<std::size_t>(lane)];
      if (decay::SingleToText(halfLife) != halfLifeText) continue;
      char* end = nullptr;
      const long block = std::strtol(blockText, &end, 10);
      if (*end != '\0' || block < 0 || block * kBlock >= formula.inputs) break;
      const int first = static_cast<int>(block) * kBlock;
      const int last = std::min(first + kBlock, formula.inputs);
      for (int index = first; index < last; ++index) {
        const float input = formula.input(lane, index);
        bool failed = false;
        const std::string text = ResultText(formula, halfLife, input, failed);
        std::printf("%s %.9g (0x%08x) -> %s\n", formula.inputName, static_cast<double>(input),
                    static_cast<unsigned>(std::bit_cast<std::uint32_t>(input)), text.c_str());
      }
      return 0;
    }
  }
  std::fprintf(stderr, "formula_stride: no block \"%s %s block %s\"\n", formulaName, halfLifeText,
               blockText);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    PrintDigests();
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "--block") == 0) {
    return PrintBlock(argv[2], argv[3], argv[4]);
  }
  std::fputs("usage: formula_stride [--block FORMULA HALF-LIFE BLOCK]\n", stderr);
  return 2;
}
