// Checks the text of every one of the 2^32 bit patterns of a single, spread
// over every core, and prints how many were checked, how many failed, and how
// long it took. Exits non-zero on any failure.
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "single_text_checks.h"

int main() {
  constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
  // The 2^32 patterns split into exactly 4096 chunks of 2^20, so no chunk runs past the last
  // pattern.
  constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
  // hardware_concurrency may return 0 when the count is unknown; one worker still runs then.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());

  std::atomic<std::uint64_t> nextChunk{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> failed{0};
  std::mutex printing;
  const auto start = std::chrono::steady_clock::now();

  const auto work = [&] {
    std::uint64_t myChecked = 0;
    std::uint64_t myFailed = 0;
    // fetch_add returns the value before the addition, so no two workers get the same chunk: the
    // first claim is 0, the next 1048576. A worker stops when its claim is 2^32 or more.
    for (std::uint64_t begin; (begin = nextChunk.fetch_add(kChunk)) < kPatterns;) {
      for (std::uint64_t bits = begin; bits < begin + kChunk; ++bits) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        ++myChecked;
        const std::string problem = decay::testing::CheckSingleText(value);
        // Every failure is counted, but each worker prints only its first five.
        if (!problem.empty() && ++myFailed <= 5) {
          const std::lock_guard lock(printing);
          std::printf("0x%08llx: %s\n", static_cast<unsigned long long>(bits), problem.c_str());
        }
      }
    }
    checked += myChecked;
    failed += myFailed;
  };
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work);
  // The workers use main's locals by reference, and the totals are complete only once all have
  // joined.
  for (auto& worker : workers) worker.join();

  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("checked %llu finite singles, %llu failed, in %.1f s on %u threads\n",
              static_cast<unsigned long long>(checked.load()),
              static_cast<unsigned long long>(failed.load()), seconds.count(), threads);
  return failed == 0 ? 0 : 1;
}
