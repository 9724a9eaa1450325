// Times a fixed piece of the window's own work, the elapsed-time command on a
// pasted million digits, and prints the best of several runs in microseconds.
// A cross build runs it natively (its host tools) and under the emulator:
// the quotient is the emulator's slowdown, by which the tests scale their
// allowances for time (tests/lib/slowdown.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "field_commands.h"
#include "recording_fields.h"

int main() {
  using Clock = std::chrono::steady_clock;
  const std::string pasted(1'000'000, '9');
  long long best = -1;
  std::size_t sink = 0;
  for (int run = 0; run < 7; ++run) {
    const Clock::time_point start = Clock::now();
    for (int repeat = 0; repeat < 4; ++repeat) {
      decay::testing::MemoryFields fields(pasted, "5730", "");
      decay::CalcElapsedTime(fields);
      sink += fields[decay::kElapsedTimeField].size();
    }
    const long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    best = best < 0 ? micros : std::min(best, micros);
  }
  // The result is printed, so that no compiler drops the work.
  std::printf("%lld %zu\n", std::max(best, 1LL), sink);
  return 0;
}
