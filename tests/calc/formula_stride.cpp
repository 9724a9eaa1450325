// Runs a stride of inputs through both decay formulas and prints a digest of
// the results (their field texts, or the failure) per block of inputs. Built
// natively and for Windows: the two outputs must be the same, which shows
// that mingw's own log and pow give the Linux program's digits.
// Usage: formula_stride
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "calc_failure.h"
#include "decay_formulas.h"
#include "number_text.h"

namespace {

constexpr float kHalfLife = 5730.0f;
// Amounts: every 433rd positive finite single, from the smallest subnormal
// to the largest; about 4.9 million logarithms over the whole range.
constexpr std::uint32_t kAmountStride = 433;
constexpr std::uint32_t kLargestFinite = 0x7F7F'FFFF;
// Elapsed times: 5 million steps over the times whose amount is neither
// 100 nor beyond the single range at this half-life (-132 to 160 half-lives).
constexpr int kTimeSteps = 5'000'000;
constexpr double kFirstTime = -760'000.0;
constexpr double kTimeStep = 0.336;
constexpr int kBlock = 1 << 16;

constexpr std::uint64_t kFnvOffset = 0xcbf2'9ce4'8422'2325u;
constexpr std::uint64_t kFnvPrime = 0x100'0000'01b3u;

class Digest {
 public:
  explicit Digest(const char* name) : name_(name) {}
  ~Digest() { Flush(); }
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Add(std::string_view text, bool failed) {
    failures_ += failed ? 1 : 0;
    for (const char c : text) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * kFnvPrime;
    hash_ = (hash_ ^ '\n') * kFnvPrime;
    if (++count_ % kBlock == 0) Flush();
  }

 private:
  void Flush() {
    if (count_ == printed_) return;
    std::printf("%s %d (%d failed) %016llx\n", name_, count_, failures_,
                static_cast<unsigned long long>(hash_));
    printed_ = count_;
  }

  const char* name_;
  std::uint64_t hash_ = kFnvOffset;
  int count_ = 0;
  int printed_ = 0;
  int failures_ = 0;
};

// The field text of the result, or the failure's description.
template <typename Formula>
void AddResult(Digest& digest, Formula formula) {
  try {
    digest.Add(decay::SingleToText(formula()), false);
  } catch (const decay::CalcFailure& failure) {
    digest.Add(failure.description(), true);
  }
}

}  // namespace

int main() {
  {
    Digest digest("elapsed-time");
    for (std::uint64_t bits = 1; bits <= kLargestFinite; bits += kAmountStride) {
      const auto amount = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      AddResult(digest, [&] { return decay::ElapsedTime(amount, kHalfLife); });
    }
  }
  {
    Digest digest("amount");
    for (int step = 0; step < kTimeSteps; ++step) {
      const auto elapsed = static_cast<float>(kFirstTime + kTimeStep * step);
      AddResult(digest, [&] { return decay::Amount(kHalfLife, elapsed); });
    }
  }
  return 0;
}
