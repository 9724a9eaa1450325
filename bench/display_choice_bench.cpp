// The choice of display as each start makes it, where it asks the compositor
// for its outputs' scale: bench/display_choice.sh runs it under weston with
// both displays named, and with X11 alone, where nothing is asked.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "desktop/display_choice.h"

namespace {

// The first choice of the process, which start-up pays: it also loads what
// the later ones find loaded (GIO's modules, on GNOME).
void BM_FirstChoice(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decay::ChooseDisplay());
}
BENCHMARK(BM_FirstChoice)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_ChooseDisplay(benchmark::State& state) {
  for (auto _ : state) {
    ::unsetenv("QT_QPA_PLATFORM");
    benchmark::DoNotOptimize(decay::ChooseDisplay());
  }
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  state.SetLabel(chosen != nullptr ? chosen : "left to Qt");
}
BENCHMARK(BM_ChooseDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
