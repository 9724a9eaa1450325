// How long the window is busy when a long text is pasted into a field and a
// button is clicked: the paste, then the click, each until the event loop is
// idle again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include "form1.h"
#include "qt_session.h"

namespace {

void BM_PasteThenClick(benchmark::State& state) {
  decay::Form1 form1;
  form1.show();
  QApplication::processEvents();
  const QString pasted(static_cast<qsizetype>(state.range(0)), QChar('9'));
  QLineEdit* amount = form1.text1(decay::kAmountField);
  for (auto _ : state) {
    QApplication::clipboard()->setText(pasted);
    amount->setFocus();
    amount->selectAll();
    amount->paste();
    QApplication::processEvents();
    form1.command1()->click();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PasteThenClick)
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  const decay::QtSession session(argv[0]);  // leaves no runtime folder behind
  QApplication application(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
