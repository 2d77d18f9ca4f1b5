// What one equinox instant costs, and one listing's worth of annotations.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "astronomy/EquinoxReference.h"

namespace {

void BM_FindEquinox(benchmark::State& State) {
  for (auto _ : State) {
    benchmark::DoNotOptimize(astronomy::FindEquinox(2055, 3));
  }
}
BENCHMARK(BM_FindEquinox);

// Both equinoxes of every year 1949..2150: the search's cost does not depend
// on one lucky year.
void BM_FindEquinoxEveryYear(benchmark::State& State) {
  for (auto _ : State) {
    for (std::uint16_t year = 1949; year <= 2150; ++year) {
      benchmark::DoNotOptimize(astronomy::FindEquinox(year, 3));
      benchmark::DoNotOptimize(astronomy::FindEquinox(year, 9));
    }
  }
}
BENCHMARK(BM_FindEquinoxEveryYear)->Unit(benchmark::kMillisecond);

// The 202 annotations a March listing needs, 1949..2150.
void BM_AnnotateListing(benchmark::State& State) {
  for (auto _ : State) {
    for (std::uint16_t year = 1949; year <= 2150; ++year) {
      benchmark::DoNotOptimize(astronomy::AnnotateEquinox(year, 3, 20, 20));
    }
  }
}
BENCHMARK(BM_AnnotateListing)->Unit(benchmark::kMillisecond);

}  // namespace
