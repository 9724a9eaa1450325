// Prints a digest of SingleToText's texts for each block of 2^24 bit patterns
// of a single (non-finite ones skipped), for the blocks FIRST to LAST - 1 of
// 256. Built natively and for the web: the two outputs must be the same
// (make exhaustive runs both and compares them).
// Usage: single_text_digests FIRST LAST
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "number_text.h"

namespace {

constexpr std::uint64_t kBlockBits = 24;
constexpr std::uint64_t kBlocks = std::uint64_t{1} << (32 - kBlockBits);
constexpr std::uint64_t kFnvOffset = 0xcbf2'9ce4'8422'2325u;
constexpr std::uint64_t kFnvPrime = 0x100'0000'01b3u;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: single_text_digests FIRST LAST\n", stderr);
    return 2;
  }
  const std::uint64_t first = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t last = std::strtoull(argv[2], nullptr, 10);
  if (first >= last || last > kBlocks) {
    std::fputs("single_text_digests: blocks are 0 to 256\n", stderr);
    return 2;
  }
  for (std::uint64_t block = first; block < last; ++block) {
    std::uint64_t hash = kFnvOffset;
    for (std::uint64_t bits = block << kBlockBits; bits < (block + 1) << kBlockBits; ++bits) {
      const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
      if (!std::isfinite(value)) continue;
      for (const char c : decay::SingleToText(value)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
      }
      hash = (hash ^ '\n') * kFnvPrime;
    }
    std::printf("block %3llu %016llx\n", static_cast<unsigned long long>(block),
                static_cast<unsigned long long>(hash));
  }
  return 0;
}
