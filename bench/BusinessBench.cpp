// The holiday queries and the business-day operations over 1949..2150, and,
// when the benchmark is built with QuantLib, its Japan calendar doing the
// same operations. QuantLib's Japan calendar also closes 12-31, 01-02 and
// 01-03, so it is compared with our bank preset. The figure to read is the
// time per query (items_per_second inverted).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "calendar/HolidayCalendar.h"

#ifdef SHUNSHU_HAVE_QUANTLIB
#include "bench/QuantLibPeer.h"
#endif

namespace {

namespace chr = std::chrono;

std::vector<chr::year_month_day> EveryDay() {
  std::vector<chr::year_month_day> days;
  for (chr::sys_days d = chr::year{1949} / 1 / 1; d <= chr::year{2150} / 12 / 31;
       d += chr::days{1}) {
    days.emplace_back(d);
  }
  return days;
}

// Start days spread over the table's years, each a business day of the bank calendar.
std::vector<chr::year_month_day> StartDays(const calendar::TBusinessCalendar& Calendar) {
  std::vector<chr::year_month_day> days;
  for (int year = 1950; year <= 2149; year += 7) {
    days.push_back(Calendar.Adjust(chr::year{year} / (year % 12 + 1) / (year % 27 + 1),
                                   calendar::TRoll::Following));
  }
  return days;
}

calendar::TBusinessCalendar Banks() {
  calendar::TBusinessCalendar banks;
  banks.SetBankHolidays(true);
  return banks;
}

void BM_HolidayOnEveryDay(benchmark::State& state) {
  const auto days = EveryDay();
  for (auto _ : state) {
    int holidays = 0;
    for (const auto& d : days) holidays += calendar::HolidayOn(d).has_value();
    benchmark::DoNotOptimize(holidays);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(days.size()));
}
BENCHMARK(BM_HolidayOnEveryDay);

void BM_IsBusinessDayEveryDay(benchmark::State& state) {
  const auto days = EveryDay();
  const auto banks = Banks();
  for (auto _ : state) {
    int open = 0;
    for (const auto& d : days) open += banks.IsBusinessDay(d);
    benchmark::DoNotOptimize(open);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(days.size()));
}
BENCHMARK(BM_IsBusinessDayEveryDay);

void BM_Advance250(benchmark::State& state) {
  const auto banks = Banks();
  const auto starts = StartDays(banks);
  for (auto _ : state) {
    for (const auto& d : starts) benchmark::DoNotOptimize(banks.Advance(d, 250));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(starts.size()));
}
BENCHMARK(BM_Advance250);

void BM_BusinessDaysBetweenOneYear(benchmark::State& state) {
  const auto banks = Banks();
  const auto starts = StartDays(banks);
  std::vector<chr::year_month_day> ends;
  for (const auto& d : starts)
    ends.push_back(chr::year_month_day{chr::sys_days{d} + chr::days{365}});
  for (auto _ : state) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      benchmark::DoNotOptimize(banks.BusinessDaysBetween(starts[i], ends[i]));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(starts.size()));
}
BENCHMARK(BM_BusinessDaysBetweenOneYear);

// A count over every year outside the dense days, from the year summaries:
// the bank calendar's own weekend, whose Saturdays of 1983..1989 go by
// 64-day words, against the same calendar with Saturday and Sunday set for
// every date (range 0 and 1).
void BM_BanksCountEveryYear(benchmark::State& state) {
  calendar::TBusinessCalendar banks(calendar::efPrevious);
  banks.SetBankHolidays(true);
  if (state.range(0) == 1) banks.SetWeekend(std::array{chr::Saturday, chr::Sunday});
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        banks.BusinessDaysBetween(chr::year{1} / 1 / 1, chr::year{9999} / 1 / 1));
  }
}
BENCHMARK(BM_BanksCountEveryYear)->Arg(0)->Arg(1);

#ifdef SHUNSHU_HAVE_QUANTLIB
using bench::ToQuantLib;

void BM_QuantLibIsBusinessDayEveryDay(benchmark::State& state) {
  if (!bench::QuantLibAnswersRight(state, Banks())) return;
  std::vector<QuantLib::Date> days;
  for (const auto& d : EveryDay()) days.push_back(ToQuantLib(d));
  const QuantLib::Japan japan;
  for (auto _ : state) {
    int open = 0;
    for (const auto& d : days) open += japan.isBusinessDay(d);
    benchmark::DoNotOptimize(open);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(days.size()));
}
BENCHMARK(BM_QuantLibIsBusinessDayEveryDay);

void BM_QuantLibAdvance250(benchmark::State& state) {
  if (!bench::QuantLibAnswersRight(state, Banks())) return;
  std::vector<QuantLib::Date> starts;
  for (const auto& d : StartDays(Banks())) starts.push_back(ToQuantLib(d));
  const QuantLib::Japan japan;
  for (auto _ : state) {
    for (const auto& d : starts) benchmark::DoNotOptimize(japan.advance(d, 250, QuantLib::Days));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(starts.size()));
}
BENCHMARK(BM_QuantLibAdvance250);

void BM_QuantLibBusinessDaysBetweenOneYear(benchmark::State& state) {
  if (!bench::QuantLibAnswersRight(state, Banks())) return;
  std::vector<QuantLib::Date> starts, ends;
  for (const auto& d : StartDays(Banks())) {
    starts.push_back(ToQuantLib(d));
    ends.push_back(starts.back() + 365);
  }
  const QuantLib::Japan japan;
  for (auto _ : state) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      // [from, to), as BusinessDaysBetween counts.
      benchmark::DoNotOptimize(japan.businessDaysBetween(starts[i], ends[i], true, false));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(starts.size()));
}
BENCHMARK(BM_QuantLibBusinessDaysBetweenOneYear);
#endif

}  // namespace
