// The command line's heaviest everyday call: every holiday of 1949..2150 as CSV.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

static void BM_RangeCsv1949To2150(benchmark::State& State) {
  const std::vector<std::string> args{"range", "1949-01-01", "2150-12-31", "--format", "csv"};
  for (auto _ : State) {
    std::ostringstream out, err;
    benchmark::DoNotOptimize(cli::RunCli(args, out, err, {}));
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_RangeCsv1949To2150)->Unit(benchmark::kMillisecond);
