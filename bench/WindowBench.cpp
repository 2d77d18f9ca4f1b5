// The first press of each button on a fresh window: the listing, its
// tooltips and the repaint, on the offscreen platform. A frame is 16 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <QByteArray>
#include <QPushButton>
#include <QTest>

#include "app/Application.h"
#include "app/Unit1.h"

namespace {

// Times one click of the button that Pick chooses on a new window, up to the
// end of the repaint. Before it, untimed: the window shows, DelayMs passes
// (a person takes several hundred milliseconds to click), and the button is
// clicked Presses times.
template <typename TPick>
void TimePress(benchmark::State& State, TPick Pick, int DelayMs, int Presses) {
  for (auto _ : State) {
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
      State.SkipWithError("the window did not show");
      return;
    }
    if (DelayMs > 0) QTest::qWait(DelayMs);
    for (int press = 0; press < Presses; ++press) Pick(*form)->click();
    QCoreApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    Pick(*form)->click();
    form->repaint();
    const auto end = std::chrono::steady_clock::now();
    State.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

QPushButton* Button1(TForm1& Form) { return Form.Button1; }
QPushButton* Button2(TForm1& Form) { return Form.Button2; }

constexpr int kClickDelayMs = 300;

void BM_FirstPressButton1(benchmark::State& State) {
  TimePress(State, Button1, kClickDelayMs, 0);
}
void BM_FirstPressButton2(benchmark::State& State) {
  TimePress(State, Button2, kClickDelayMs, 0);
}
void BM_LaterPressButton1(benchmark::State& State) {
  TimePress(State, Button1, kClickDelayMs, 1);
}
// The press the moment the window shows: it waits for what the start-up has
// not yet worked out.
void BM_FirstPressButton1AtOnce(benchmark::State& State) { TimePress(State, Button1, 0, 0); }

BENCHMARK(BM_FirstPressButton1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPressButton2)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterPressButton1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPressButton1AtOnce)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
