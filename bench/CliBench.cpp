// The command line's heaviest everyday calls, over the years the window
// lists (1949..2150), run in-process with the output in a string stream.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

static void RunCommandLine(benchmark::State& State, const std::vector<std::string>& Args) {
  for (auto _ : State) {
    std::ostringstream out, err;
    benchmark::DoNotOptimize(cli::RunCli(Args, out, err, {}));
    benchmark::DoNotOptimize(out.str().size());
  }
}

static void BM_RangeCsv1949To2150(benchmark::State& State) {
  RunCommandLine(State, {"range", "1949-01-01", "2150-12-31", "--format", "csv"});
}
BENCHMARK(BM_RangeCsv1949To2150)->Unit(benchmark::kMillisecond);

static void BM_RangeIcs1949To2150(benchmark::State& State) {
  RunCommandLine(State, {"range", "1949-01-01", "2150-12-31", "--format", "ics"});
}
BENCHMARK(BM_RangeIcs1949To2150)->Unit(benchmark::kMillisecond);

static void BM_BusinessCount1949To2150(benchmark::State& State) {
  RunCommandLine(State, {"business", "count", "1949-01-01", "2151-01-01", "--banks"});
}
BENCHMARK(BM_BusinessCount1949To2150)->Unit(benchmark::kMillisecond);

static void BM_Next100(benchmark::State& State) {
  RunCommandLine(State, {"next", "2026-01-01", "--count", "100"});
}
BENCHMARK(BM_Next100)->Unit(benchmark::kMillisecond);
