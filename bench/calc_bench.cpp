// The cost of one command on typical texts, beside the bare floor of the same
// arithmetic on doubles, and the cost of reading long texts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "field_commands.h"
#include "number_text.h"
#include "recording_fields.h"

namespace {

using BenchFields = decay::testing::MemoryFields;

void BM_CalcElapsedTime(benchmark::State& state) {
  BenchFields fields("10", "5730", "");
  for (auto _ : state) {
    decay::CalcElapsedTime(fields);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CalcElapsedTime);

void BM_CalcAmount(benchmark::State& state) {
  BenchFields fields("", "5730", "1000");
  for (auto _ : state) {
    decay::CalcAmount(fields);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CalcAmount);

// The same arithmetic with nothing around it: the logarithm, its division and
// the multiplication, on values the compiler cannot see.
void BM_FloorElapsedTime(benchmark::State& state) {
  double fraction = 0.1;
  double halfLife = 5730.0;
  const double lnHalf = std::log(0.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(fraction);
    benchmark::DoNotOptimize(halfLife);
    double time = std::log(fraction) / lnHalf * halfLife;
    benchmark::DoNotOptimize(time);
  }
}
BENCHMARK(BM_FloorElapsedTime);

void BM_FloorAmount(benchmark::State& state) {
  double halfLife = 5730.0;
  double elapsedTime = 1000.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(halfLife);
    benchmark::DoNotOptimize(elapsedTime);
    double amount = std::pow(0.5, elapsedTime / halfLife) * 100.0;
    benchmark::DoNotOptimize(amount);
  }
}
BENCHMARK(BM_FloorAmount);

// A long fraction "0.333...": every character is read.
void BM_TextToSingle(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  std::string text = "0." + std::string(length - 2, '3');
  for (auto _ : state) {
    benchmark::DoNotOptimize(decay::TextToSingle(text));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TextToSingle)
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// Prints as usual, and keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        nanoseconds_[run.benchmark_name()] =
            run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio(const char* command, const char* floor) const {
    const auto c = nanoseconds_.find(command);
    const auto f = nanoseconds_.find(floor);
    if (c == nanoseconds_.end() || f == nanoseconds_.end()) return;
    std::printf("%-20s %8.1f ns = %5.1f x the bare floor (%.1f ns)\n", command, c->second,
                c->second / f->second, f->second);
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_CalcElapsedTime", "BM_FloorElapsedTime");
  reporter.PrintRatio("BM_CalcAmount", "BM_FloorAmount");
  benchmark::Shutdown();
}
