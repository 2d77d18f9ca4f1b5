// IsHoliday over every day 1949-01-01..2150-12-31, under each equinox source;
// the figure to read is the time per query (items_per_second inverted).
#include <benchmark/benchmark.h>

#include <string>

#include "calendar/HolidayCalendar.h"

namespace {

void BM_IsHolidayEveryDay(benchmark::State& state) {
  const auto formula = static_cast<calendar::TEquinoxFormula>(state.range(0));
  // Whole days as integers: a loop over a double would chain one
  // floating-point addition, 4 cycles, from each query to the next.
  const auto first = static_cast<int>(calendar::EncodeDate(1949, 1, 1));
  const auto last = static_cast<int>(calendar::EncodeDate(2150, 12, 31));
  std::u16string name;
  std::int64_t queries = 0;
  for (auto _ : state) {
    int holidays = 0;
    for (int d = first; d <= last; ++d) {
      holidays += calendar::IsHoliday(formula, static_cast<calendar::TDateTime>(d), name);
    }
    benchmark::DoNotOptimize(holidays);
    queries += last - first + 1;
  }
  state.SetItemsProcessed(queries);
  state.SetLabel(calendar::FormulaName(formula));
}
BENCHMARK(BM_IsHolidayEveryDay)
    ->Arg(calendar::efPrevious)
    ->Arg(calendar::efNew)
    ->Arg(calendar::efEphemeris);

}  // namespace
