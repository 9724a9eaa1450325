// Prints a digest of SingleToText's texts for each block of 2^24 bit patterns
// of a single (non-finite ones skipped), for the blocks FIRST to LAST - 1 of
// 256. Natively and for the web, every block must be as in the golden file
// (tests/exhaustive/single_text_digests.golden); make exhaustive runs both.
// Usage: single_text_digests FIRST LAST
//        single_text_digests --block BLOCK  that block's patterns and texts
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "number_text.h"
#include "text_digest.h"

namespace {

constexpr std::uint64_t kBlockBits = 24;
constexpr std::uint64_t kBlocks = std::uint64_t{1} << (32 - kBlockBits);

// The block's finite singles in the order of their bit patterns.
template <typename Visit>
void ForEachSingle(std::uint64_t block, Visit visit) {
  for (std::uint64_t bits = block << kBlockBits; bits < (block + 1) << kBlockBits; ++bits) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    const float value = std::bit_cast<float>(pattern);
    if (std::isfinite(value)) visit(pattern, decay::SingleToText(value));
  }
}

// A block number in decimal, at most LIMIT.
bool ReadBlock(const char* text, std::uint64_t limit, std::uint64_t& block) {
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  block = std::strtoull(text, &end, 10);
  return *end == '\0' && block <= limit;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  if (argc == 3 && std::strcmp(argv[1], "--block") == 0) {
    if (!ReadBlock(argv[2], kBlocks - 1, first)) {
      std::fputs("single_text_digests: blocks are 0 to 255\n", stderr);
      return 2;
    }
    ForEachSingle(first, [](std::uint32_t pattern, const std::string& text) {
      std::printf("0x%08x %s\n", static_cast<unsigned>(pattern), text.c_str());
    });
    return 0;
  }
  if (argc != 3 || !ReadBlock(argv[1], kBlocks, first) || !ReadBlock(argv[2], kBlocks, last) ||
      first >= last) {
    std::fputs(
        "usage: single_text_digests FIRST LAST (0 <= FIRST < LAST <= 256)\n"
        "       single_text_digests --block BLOCK\n",
        stderr);
    return 2;
  }
  for (std::uint64_t block = first; block < last; ++block) {
    decay::testing::TextDigest digest;
    ForEachSingle(block, [&](std::uint32_t, const std::string& text) { digest.Add(text); });
    std::printf("block %3llu: %016llx\n", static_cast<unsigned long long>(block),
                static_cast<unsigned long long>(digest.value()));
  }
  return 0;
}
