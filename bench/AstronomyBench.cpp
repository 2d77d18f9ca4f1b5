// What one equinox instant costs, and one listing's worth of annotations.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "astronomy/EquinoxReference.h"
#include "listing/EquinoxAnnotations.h"

namespace {

void BM_FindEquinox(benchmark::State& State) {
  for (auto _ : State) {
    benchmark::DoNotOptimize(astronomy::FindEquinox(2055, 3));
  }
}
BENCHMARK(BM_FindEquinox);

// The 202 annotations a March listing needs, 1949..2150.
void BM_AnnotateListing(benchmark::State& State) {
  for (auto _ : State) {
    for (std::uint16_t Year = 1949; Year <= 2150; ++Year) {
      benchmark::DoNotOptimize(listing::AnnotateEquinox(Year, 3, 20, 20));
    }
  }
}
BENCHMARK(BM_AnnotateListing)->Unit(benchmark::kMillisecond);

}  // namespace
