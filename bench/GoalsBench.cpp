// The speed goals, each beside its floor in the same binary: every
// benchmark here times the operation and the floor in the same iteration,
// over the same inputs, each pass run once untimed just before it is timed
// (TimeWarm), and reports
//   ns        the operation, per query (the benchmark's own time);
//   floor_ns  the floor, per query;
//   ratio     ns / floor_ns;
// and where the operation takes or gives dates, a second floor that also
// converts them, year_month_day to a day number and back:
//   conv_floor_ns, conv_ratio.
// Queries run over random inputs (fixed seeds), so that neither the caches
// nor the branch predictor learn a short list of them.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calendar/HolidayCalendar.h"

#ifdef SHUNSHU_HAVE_QUANTLIB
#include "bench/QuantLibPeer.h"
#endif

namespace {

namespace chr = std::chrono;
using TClock = chr::steady_clock;

// Runs Passes in turn in every iteration, each once untimed just before its
// timed run, so that each pass finds its own data in the caches whatever
// ran before it, and returns each pass's seconds summed over the
// iterations. The iteration's time, for Google Benchmark, is the first
// pass's, or with WholeIteration that of all the timed runs.
template <std::size_t N>
std::array<double, N> TimeWarm(benchmark::State& State,
                               const std::array<std::function<void()>, N>& Passes,
                               bool WholeIteration = false) {
  std::array<double, N> seconds{};
  for (auto _ : State) {
    double iteration = 0;
    for (std::size_t p = 0; p < N; ++p) {
      Passes[p]();
      const auto t0 = TClock::now();
      Passes[p]();
      const auto t1 = TClock::now();
      const double s = chr::duration<double>(t1 - t0).count();
      seconds[p] += s;
      if (p == 0 || WholeIteration) iteration += s;
    }
    State.SetIterationTime(iteration);
  }
  return seconds;
}

// Runs Subject and Floor, Items queries each, warm (see TimeWarm), and
// reports both and their ratio.
void AgainstFloor(benchmark::State& State, std::int64_t Items, std::function<void()> Subject,
                  std::function<void()> Floor) {
  const auto s = TimeWarm<2>(State, {std::move(Subject), std::move(Floor)});
  const double queries = static_cast<double>(State.iterations()) * static_cast<double>(Items);
  State.counters["ns"] = s[0] / queries * 1e9;
  State.counters["floor_ns"] = s[1] / queries * 1e9;
  State.counters["ratio"] = s[0] / s[1];
  State.SetItemsProcessed(State.iterations() * Items);
}

// The same with two floors: Floor works on day numbers, in and out;
// ConvFloor does the same work from and to the dates the operation takes and
// gives, converting each year_month_day to a day number and back. Reports
// also conv_floor_ns and conv_ratio, ns / conv_floor_ns.
void AgainstFloors(benchmark::State& State, std::int64_t Items, std::function<void()> Subject,
                   std::function<void()> Floor, std::function<void()> ConvFloor) {
  const auto s =
      TimeWarm<3>(State, {std::move(Subject), std::move(Floor), std::move(ConvFloor)});
  const double queries = static_cast<double>(State.iterations()) * static_cast<double>(Items);
  State.counters["ns"] = s[0] / queries * 1e9;
  State.counters["floor_ns"] = s[1] / queries * 1e9;
  State.counters["ratio"] = s[0] / s[1];
  State.counters["conv_floor_ns"] = s[2] / queries * 1e9;
  State.counters["conv_ratio"] = s[0] / s[2];
  State.SetItemsProcessed(State.iterations() * Items);
}

calendar::TBusinessCalendar Banks() {
  calendar::TBusinessCalendar banks;
  banks.SetBankHolidays(true);
  return banks;
}

// The floors' tables for 1949..2150: a byte a day (whether it is a
// business day), the rank of each day (how many business days come before
// it) and the day number of each rank. A day number counts days from
// 1949-01-01.
struct TDayTables {
  static constexpr chr::sys_days kFirst = chr::sys_days{chr::year{1949} / 1 / 1};
  std::vector<std::uint8_t> Bytes;
  std::vector<std::int32_t> RankOfDay;
  std::vector<std::int32_t> DayOfRank;

  explicit TDayTables(const calendar::TBusinessCalendar& Calendar) {
    for (chr::sys_days d = kFirst; d <= chr::year{2150} / 12 / 31; d += chr::days{1}) {
      const bool open = Calendar.IsBusinessDay(chr::year_month_day{d});
      Bytes.push_back(open);
      RankOfDay.push_back(static_cast<std::int32_t>(DayOfRank.size()));
      if (open) DayOfRank.push_back(static_cast<std::int32_t>((d - kFirst).count()));
    }
  }
  static std::size_t IndexOf(chr::year_month_day D) {
    return static_cast<std::size_t>((chr::sys_days{D} - kFirst).count());
  }
  static constexpr auto kFirstValue = static_cast<std::int64_t>(calendar::ToDateTime(kFirst));

  static std::size_t IndexOf(calendar::TDateTime V) {
    return static_cast<std::size_t>(static_cast<std::int64_t>(V) - kFirstValue);
  }
  // The day number Days business days on from day number I (from the next
  // business day when I is none).
  std::int32_t AdvanceIndex(std::size_t I, int Days) const {
    return DayOfRank[static_cast<std::size_t>(RankOfDay[I] + Days)];
  }
  std::int32_t CountIndex(std::size_t From, std::size_t To) const {
    return RankOfDay[To] - RankOfDay[From];
  }
  chr::year_month_day Advance(chr::year_month_day D, int Days) const {
    return chr::year_month_day{kFirst + chr::days{AdvanceIndex(IndexOf(D), Days)}};
  }
  std::int32_t Count(chr::year_month_day From, chr::year_month_day To) const {
    return CountIndex(IndexOf(From), IndexOf(To));
  }
};

// Random days of [From, To], Count of them.
std::vector<chr::year_month_day> RandomDays(chr::sys_days From, chr::sys_days To, int Count,
                                            unsigned Seed) {
  std::mt19937 random(Seed);
  std::uniform_int_distribution<int> pick(0, (To - From).count());
  std::vector<chr::year_month_day> days;
  for (int i = 0; i < Count; ++i) days.emplace_back(From + chr::days{pick(random)});
  return days;
}

// A byte lookup behind a call that is not inlined: what a query by date
// costs at the least.
[[gnu::noinline]] std::uint8_t LookUp(const std::vector<std::uint8_t>& Bytes, std::size_t I) {
  return Bytes[I];
}

// IsHoliday and HolidayOn over random days of 1949..2150 against the
// floor, a byte per day behind a call; and HolidayOn against IsHoliday.
void BM_IsHolidayRandomDays(benchmark::State& State) {
  const auto days = RandomDays(chr::year{1949} / 1 / 1, chr::year{2150} / 12 / 31, 1 << 16, 1);
  std::vector<calendar::TDateTime> values;
  std::vector<std::size_t> index;
  std::vector<std::uint8_t> bytes(80000, 0);
  for (const auto& d : days) {
    values.push_back(calendar::ToDateTime(d));
    index.push_back(static_cast<std::size_t>((chr::sys_days{d} - chr::sys_days{chr::year{1949} / 1 / 1}).count()));
  }
  std::u16string name;
  AgainstFloor(
      State, static_cast<std::int64_t>(days.size()),
      [&] {
        int n = 0;
        for (const double v : values) n += calendar::IsHoliday(calendar::efEphemeris, v, name);
        benchmark::DoNotOptimize(n);
      },
      [&] {
        int n = 0;
        for (const std::size_t i : index) n += LookUp(bytes, i);
        benchmark::DoNotOptimize(n);
      });
}
BENCHMARK(BM_IsHolidayRandomDays)->UseManualTime();

// IsHoliday by day number (sys_days) over the same kind of days against the
// same floor: the goal is 1.2 at most.
void BM_IsHolidaySysDaysRandomDays(benchmark::State& State) {
  const auto days = RandomDays(chr::year{1949} / 1 / 1, chr::year{2150} / 12 / 31, 1 << 16, 1);
  std::vector<chr::sys_days> values;
  std::vector<std::size_t> index;
  std::vector<std::uint8_t> bytes(80000, 0);
  for (const auto& d : days) {
    values.push_back(chr::sys_days{d});
    index.push_back(static_cast<std::size_t>((chr::sys_days{d} - chr::sys_days{chr::year{1949} / 1 / 1}).count()));
  }
  AgainstFloor(
      State, static_cast<std::int64_t>(days.size()),
      [&] {
        int n = 0;
        for (const chr::sys_days v : values) n += calendar::IsHoliday(v);
        benchmark::DoNotOptimize(n);
      },
      [&] {
        int n = 0;
        for (const std::size_t i : index) n += LookUp(bytes, i);
        benchmark::DoNotOptimize(n);
      });
}
BENCHMARK(BM_IsHolidaySysDaysRandomDays)->UseManualTime();

void BM_HolidayOnAgainstIsHoliday(benchmark::State& State) {
  const auto days = RandomDays(chr::year{1949} / 1 / 1, chr::year{2150} / 12 / 31, 1 << 16, 2);
  std::vector<calendar::TDateTime> values;
  for (const auto& d : days) values.push_back(calendar::ToDateTime(d));
  std::u16string name;
  AgainstFloor(
      State, static_cast<std::int64_t>(days.size()),
      [&] {
        int n = 0;
        for (const auto& d : days) n += calendar::HolidayOn(d).has_value();
        benchmark::DoNotOptimize(n);
      },
      [&] {
        int n = 0;
        for (const double v : values) n += calendar::IsHoliday(calendar::efEphemeris, v, name);
        benchmark::DoNotOptimize(n);
      });
}
BENCHMARK(BM_HolidayOnAgainstIsHoliday)->UseManualTime();

#ifdef SHUNSHU_HAVE_QUANTLIB
using bench::ToQuantLib;

// QuantLib's isHoliday against ours, over the same random days: here the
// "floor" is ours, and the ratio is how many times faster ours is.
void BM_QuantLibIsHolidayAgainstOurs(benchmark::State& State) {
  if (!bench::QuantLibAnswersRight(State, Banks())) return;
  const auto days = RandomDays(chr::year{1949} / 1 / 1, chr::year{2150} / 12 / 31, 1 << 14, 3);
  std::vector<QuantLib::Date> theirs;
  std::vector<calendar::TDateTime> ours;
  for (const auto& d : days) {
    theirs.push_back(ToQuantLib(d));
    ours.push_back(calendar::ToDateTime(d));
  }
  const QuantLib::Japan japan;
  std::u16string name;
  AgainstFloor(
      State, static_cast<std::int64_t>(days.size()),
      [&] {
        int n = 0;
        for (const auto& d : theirs) n += japan.isHoliday(d);
        benchmark::DoNotOptimize(n);
      },
      [&] {
        int n = 0;
        for (const double v : ours) n += calendar::IsHoliday(calendar::efEphemeris, v, name);
        benchmark::DoNotOptimize(n);
      });
}
BENCHMARK(BM_QuantLibIsHolidayAgainstOurs)->UseManualTime();

// The gaps to QuantLib: over the same 2,000 random days of 2000..2099, the
// bank calendar, each iteration times QuantLib's query, ours and ours's two
// floors (as in the benchmarks above), each warm (TimeWarm), and reports
//   ql_ns          QuantLib, per query;
//   ns             ours, per query;
//   floor_ns       the floor on day numbers, per query;
//   conv_floor_ns  the floor from and to dates, per query;
//   ratio          ql_ns / ns, how many times faster ours is;
//   to_floor       ns / floor_ns;
//   to_conv_floor  ns / conv_floor_ns.
// Argument 0 is isHoliday against IsHoliday, 1 isBusinessDay against
// IsBusinessDay, 2 advance(d, 250 days) against Advance(d, 250) from the days
// themselves, business days or not, 3 a year's businessDaysBetween against
// BusinessDaysBetween. Before timing, ours and QuantLib's answers are
// compared on every input (Advance rolls a start forward first, so QuantLib's
// answer to compare is advance(adjust(d), 250)).
enum class TGapQuery { IsHoliday, IsBusinessDay, Advance250, CountOneYear };

void BM_GapToQuantLib(benchmark::State& State) {
  const auto query = static_cast<TGapQuery>(State.range(0));
  const auto banks = Banks();
  if (!bench::QuantLibAnswersRight(State, banks)) return;
  const QuantLib::Japan japan;
  const auto days = RandomDays(chr::year{2000} / 1 / 1, chr::year{2099} / 12 / 31, 2000, 7);
  std::vector<QuantLib::Date> theirs;
  std::vector<calendar::TDateTime> values;
  std::vector<chr::year_month_day> ends;
  std::vector<QuantLib::Date> theirEnds;
  for (const auto& d : days) {
    theirs.push_back(ToQuantLib(d));
    values.push_back(calendar::ToDateTime(d));
    ends.emplace_back(chr::sys_days{d} + chr::days{365});
    theirEnds.push_back(ToQuantLib(ends.back()));
  }
  const TDayTables tables(banks);
  std::vector<std::size_t> index;
  for (const auto& d : days) index.push_back(tables.IndexOf(d));

  for (std::size_t i = 0; i < days.size(); ++i) {
    std::string wrong;
    if (query == TGapQuery::Advance250) {
      const auto ours = banks.Advance(days[i], 250);
      const QuantLib::Date their =
          japan.advance(japan.adjust(theirs[i], QuantLib::Following), 250, QuantLib::Days);
      if (their != ToQuantLib(ours) && !bench::MayDiffer(days[i], ours))
        wrong = "advance";
      else if (tables.Advance(days[i], 250) != ours)
        wrong = "the floor's advance";
    } else if (query == TGapQuery::CountOneYear) {
      const auto ours = banks.BusinessDaysBetween(days[i], ends[i]);
      if (japan.businessDaysBetween(theirs[i], theirEnds[i], true, false) != ours &&
          !bench::MayDiffer(days[i], ends[i]))
        wrong = "businessDaysBetween";
      else if (tables.Count(days[i], ends[i]) != ours)
        wrong = "the floor's count";
    }
    if (!wrong.empty()) {
      State.SkipWithError((wrong + " differs from ours from " +
                           calendar::FormatIsoDate(days[i])).c_str());
      return;
    }
  }

  std::u16string name;
  const auto ours = [&] {
    int n = 0;
    switch (query) {
      case TGapQuery::IsHoliday:
        for (const double v : values) n += calendar::IsHoliday(calendar::efEphemeris, v, name);
        break;
      case TGapQuery::IsBusinessDay:
        for (const auto& d : days) n += banks.IsBusinessDay(d);
        break;
      case TGapQuery::Advance250:
        for (const auto& d : days) benchmark::DoNotOptimize(banks.Advance(d, 250));
        break;
      case TGapQuery::CountOneYear:
        for (std::size_t i = 0; i < days.size(); ++i)
          benchmark::DoNotOptimize(banks.BusinessDaysBetween(days[i], ends[i]));
        break;
    }
    benchmark::DoNotOptimize(n);
  };
  const auto quantLib = [&] {
    int n = 0;
    switch (query) {
      case TGapQuery::IsHoliday:
        for (const auto& d : theirs) n += japan.isHoliday(d);
        break;
      case TGapQuery::IsBusinessDay:
        for (const auto& d : theirs) n += japan.isBusinessDay(d);
        break;
      case TGapQuery::Advance250:
        for (const auto& d : theirs) benchmark::DoNotOptimize(japan.advance(d, 250, QuantLib::Days));
        break;
      case TGapQuery::CountOneYear:
        for (std::size_t i = 0; i < theirs.size(); ++i)
          benchmark::DoNotOptimize(japan.businessDaysBetween(theirs[i], theirEnds[i], true, false));
        break;
    }
    benchmark::DoNotOptimize(n);
  };
  const auto floor = [&] {
    int n = 0;
    switch (query) {
      case TGapQuery::IsHoliday:
      case TGapQuery::IsBusinessDay:
        for (const std::size_t i : index) n += LookUp(tables.Bytes, i);
        break;
      case TGapQuery::Advance250:
        for (const std::size_t i : index) benchmark::DoNotOptimize(tables.AdvanceIndex(i, 250));
        break;
      case TGapQuery::CountOneYear:
        for (const std::size_t i : index) benchmark::DoNotOptimize(tables.CountIndex(i, i + 365));
        break;
    }
    benchmark::DoNotOptimize(n);
  };
  const auto convFloor = [&] {
    int n = 0;
    switch (query) {
      case TGapQuery::IsHoliday:
        for (const double v : values) n += LookUp(tables.Bytes, tables.IndexOf(v));
        break;
      case TGapQuery::IsBusinessDay:
        for (const auto& d : days) n += LookUp(tables.Bytes, tables.IndexOf(d));
        break;
      case TGapQuery::Advance250:
        for (const auto& d : days) benchmark::DoNotOptimize(tables.Advance(d, 250));
        break;
      case TGapQuery::CountOneYear:
        for (std::size_t i = 0; i < days.size(); ++i)
          benchmark::DoNotOptimize(tables.Count(days[i], ends[i]));
        break;
    }
    benchmark::DoNotOptimize(n);
  };

  // The whole iteration, so that QuantLib's slow queries set how many
  // iterations there are; the figures to read are the counters.
  const auto s = TimeWarm<4>(State, {quantLib, ours, floor, convFloor}, true);
  const double queries = static_cast<double>(State.iterations()) * static_cast<double>(days.size());
  State.counters["ql_ns"] = s[0] / queries * 1e9;
  State.counters["ns"] = s[1] / queries * 1e9;
  State.counters["floor_ns"] = s[2] / queries * 1e9;
  State.counters["conv_floor_ns"] = s[3] / queries * 1e9;
  State.counters["ratio"] = s[0] / s[1];
  State.counters["to_floor"] = s[1] / s[2];
  State.counters["to_conv_floor"] = s[1] / s[3];
  static const char* const kNames[] = {"IsHoliday", "IsBusinessDay", "Advance250", "CountOneYear"};
  State.SetLabel(kNames[State.range(0)]);
}
BENCHMARK(BM_GapToQuantLib)->DenseRange(0, 3)->UseManualTime();
#endif

// Advance(d, 250) from 2,000 random start days of 2000..2099, rolled to
// business days, against the floors: the day's rank from a table by day
// number, and the day number 250 ranks on from a table by rank; the second
// floor converts the date to a day number first and the answer back.
void BM_Advance250RandomStarts(benchmark::State& State) {
  const auto banks = Banks();
  std::vector<chr::year_month_day> starts;
  for (const auto& d : RandomDays(chr::year{2000} / 1 / 1, chr::year{2099} / 12 / 31, 2000, 4)) {
    starts.push_back(banks.Adjust(d, calendar::TRoll::Following));
  }
  const TDayTables tables(banks);
  std::vector<std::size_t> index;
  for (const auto& d : starts) index.push_back(tables.IndexOf(d));
  AgainstFloors(
      State, static_cast<std::int64_t>(starts.size()),
      [&] {
        for (const auto& d : starts) benchmark::DoNotOptimize(banks.Advance(d, 250));
      },
      [&] {
        for (const std::size_t i : index) benchmark::DoNotOptimize(tables.AdvanceIndex(i, 250));
      },
      [&] {
        for (const auto& d : starts) benchmark::DoNotOptimize(tables.Advance(d, 250));
      });
}
BENCHMARK(BM_Advance250RandomStarts)->UseManualTime();

// A year's BusinessDaysBetween from 2,000 random starts of 2000..2099
// against two rank lookups, by day number and from dates.
void BM_BusinessDaysBetweenOneYearRandomStarts(benchmark::State& State) {
  const auto banks = Banks();
  const auto starts = RandomDays(chr::year{2000} / 1 / 1, chr::year{2099} / 12 / 31, 2000, 5);
  std::vector<chr::year_month_day> ends;
  for (const auto& d : starts) ends.emplace_back(chr::sys_days{d} + chr::days{365});
  const TDayTables tables(banks);
  std::vector<std::size_t> index;
  for (const auto& d : starts) index.push_back(tables.IndexOf(d));
  AgainstFloors(
      State, static_cast<std::int64_t>(starts.size()),
      [&] {
        for (std::size_t i = 0; i < starts.size(); ++i)
          benchmark::DoNotOptimize(banks.BusinessDaysBetween(starts[i], ends[i]));
      },
      [&] {
        for (const std::size_t i : index) benchmark::DoNotOptimize(tables.CountIndex(i, i + 365));
      },
      [&] {
        for (std::size_t i = 0; i < starts.size(); ++i)
          benchmark::DoNotOptimize(tables.Count(starts[i], ends[i]));
      });
}
BENCHMARK(BM_BusinessDaysBetweenOneYearRandomStarts)->UseManualTime();

// IsBusinessDay over random days of 1949..2150 against a byte lookup behind
// a call, by day number and from the date.
void BM_IsBusinessDayRandomDays(benchmark::State& State) {
  const auto banks = Banks();
  const auto days = RandomDays(chr::year{1949} / 1 / 1, chr::year{2150} / 12 / 31, 1 << 16, 6);
  const TDayTables tables(banks);
  std::vector<std::size_t> index;
  for (const auto& d : days) index.push_back(tables.IndexOf(d));
  AgainstFloors(
      State, static_cast<std::int64_t>(days.size()),
      [&] {
        int n = 0;
        for (const auto& d : days) n += banks.IsBusinessDay(d);
        benchmark::DoNotOptimize(n);
      },
      [&] {
        int n = 0;
        for (const std::size_t i : index) n += LookUp(tables.Bytes, i);
        benchmark::DoNotOptimize(n);
      },
      [&] {
        int n = 0;
        for (const auto& d : days) n += LookUp(tables.Bytes, tables.IndexOf(d));
        benchmark::DoNotOptimize(n);
      });
}
BENCHMARK(BM_IsBusinessDayRandomDays)->UseManualTime();

// Long spans: counts and lists per year of span. "first" takes years no
// query of the process has seen (efPrevious, 100 new years an iteration);
// the others repeat a span, its years seen. The goals: a count at most
// 1 µs a year the first time and a few ns once seen; a list at most 0.5 µs
// a year anywhere.
void BM_CountFirstTimePerYear(benchmark::State& State) {
  static int next = 2200;  // efPrevious's years from 2200 on, each seen once
  calendar::TBusinessCalendar calendar(calendar::efPrevious);
  std::int64_t years = 0;
  for (auto _ : State) {
    if (next + 100 > 9999) {
      State.SkipWithError("no unseen years left");
      break;
    }
    benchmark::DoNotOptimize(calendar.BusinessDaysBetween(chr::year{next} / 1 / 1,
                                                          chr::year{next + 100} / 1 / 1));
    next += 100;
    years += 100;
  }
  State.counters["ns_per_year"] =
      benchmark::Counter(static_cast<double>(years), benchmark::Counter::kIsRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_CountFirstTimePerYear)->Iterations(20);

void BM_HolidaysBetweenFirstTimePerYear(benchmark::State& State) {
  static int next = 2200;  // efNew's years from 2200 on, each seen once
  std::int64_t years = 0;
  for (auto _ : State) {
    if (next + 100 > 4600) {
      State.SkipWithError("no unseen years left");
      break;
    }
    benchmark::DoNotOptimize(calendar::HolidaysBetween(
        chr::year{next} / 1 / 1, chr::year{next + 99} / 12 / 31, calendar::efNew));
    next += 100;
    years += 100;
  }
  State.counters["ns_per_year"] =
      benchmark::Counter(static_cast<double>(years), benchmark::Counter::kIsRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_HolidaysBetweenFirstTimePerYear)->Iterations(7);

void BM_CountSeenPerYear(benchmark::State& State) {
  const calendar::TBusinessCalendar calendar(static_cast<calendar::TEquinoxFormula>(State.range(0)));
  const int from = static_cast<int>(State.range(1)), to = static_cast<int>(State.range(2));
  for (auto _ : State) {
    benchmark::DoNotOptimize(
        calendar.BusinessDaysBetween(chr::year{from} / 1 / 1, chr::year{to} / 1 / 1));
  }
  State.counters["ns_per_year"] = benchmark::Counter(
      static_cast<double>(State.iterations()) * (to - from),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CountSeenPerYear)
    ->Args({calendar::efNew, 2000, 4600})
    ->Args({calendar::efPrevious, 1, 9999})
    ->Args({calendar::efEphemeris, 1, 2300});

void BM_HolidaysBetweenPerYear(benchmark::State& State) {
  const auto formula = static_cast<calendar::TEquinoxFormula>(State.range(0));
  const int from = static_cast<int>(State.range(1)), to = static_cast<int>(State.range(2));
  std::size_t holidays = 0;
  for (auto _ : State) {
    const auto list =
        calendar::HolidaysBetween(chr::year{from} / 1 / 1, chr::year{to} / 12 / 31, formula);
    holidays = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  const double n = static_cast<double>(State.iterations());
  State.counters["ns_per_year"] = benchmark::Counter(
      n * (to - from + 1), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  State.counters["ns_per_holiday"] = benchmark::Counter(
      n * static_cast<double>(holidays),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HolidaysBetweenPerYear)
    ->Args({calendar::efEphemeris, 2026, 2026})
    ->Args({calendar::efEphemeris, 1949, 2150})
    ->Args({calendar::efPrevious, 1, 9999});

}  // namespace
