// The library's bulk queries by day number beside the tables that the
// bindings kept before them, compiled here as they were written there, on
// the same arrays in the same iteration:
//   the Python binding's THolidayIndex (bits of 1800..2300) and
//   TBusinessTable (the rank of every day of 1800..2300 and the day of each
//   rank), and the JavaScript binding's holiday bytes and running count of
//   1949..2150, compiled natively.
// Each benchmark reports
//   ns        the library's bulk call, per item (the benchmark's own time);
//   peer_ns   the binding's loop, per item;
//   ratio     ns / peer_ns: at most 1 is as fast as the peer.
// The days are random days of 1990..2060, as bench/python_bench.py has them.
//
//   bulk_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=false
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "calendar/HolidayCalendar.h"

namespace {

namespace chr = std::chrono;
using TClock = chr::steady_clock;

constexpr std::int64_t kNaT = INT64_MIN;

std::int64_t NumberOf(chr::year_month_day Date) {
  return chr::sys_days{Date}.time_since_epoch().count();
}
chr::year_month_day CivilOf(std::int64_t Day) {
  return chr::year_month_day{chr::sys_days{chr::days{Day}}};
}

// The Python binding's THolidayIndex, as it was: bits of 1800..2300.
struct TPythonHolidayIndex {
  static constexpr std::int64_t kFirst =
      chr::sys_days{chr::year{1800} / chr::January / 1}.time_since_epoch().count();
  static constexpr std::int64_t kEnd =
      chr::sys_days{chr::year{2301} / chr::January / 1}.time_since_epoch().count();
  std::vector<std::uint64_t> Bits;

  TPythonHolidayIndex() {
    Bits.assign(static_cast<std::size_t>(kEnd - kFirst + 63) / 64, 0);
    for (const calendar::THoliday& h : calendar::HolidaysBetween(CivilOf(kFirst), CivilOf(kEnd - 1))) {
      const auto i = static_cast<std::uint64_t>(NumberOf(h.Date) - kFirst);
      Bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
  }
  bool Covers(std::int64_t Day) const { return !Bits.empty() && Day >= kFirst && Day < kEnd; }
  bool Has(std::int64_t Day) const {
    const auto i = static_cast<std::uint64_t>(Day - kFirst);
    return Bits[i / 64] >> (i % 64) & 1;
  }
};

// Its is_holiday loop (per_day 1), the library's call for the days outside.
[[gnu::noinline]] void PythonIsHoliday(const TPythonHolidayIndex& Index, const std::int64_t* Days,
                                       bool* Out, std::size_t Size) {
  for (std::size_t i = 0; i < Size; ++i) {
    const std::int64_t day = Days[i];
    if (Index.Covers(day)) {
      Out[i] = Index.Has(day);
    } else {
      Out[i] = day != kNaT && calendar::HolidayOn(CivilOf(day)).has_value();
    }
  }
}

// The Python binding's TBusinessTable, as it was.
struct TPythonBusinessTable {
  static constexpr std::int64_t kFirst = TPythonHolidayIndex::kFirst;
  static constexpr std::int64_t kEnd = TPythonHolidayIndex::kEnd;
  std::vector<std::int32_t> Rank, Business;

  explicit TPythonBusinessTable(const calendar::TBusinessCalendar& Calendar) {
    const auto days = static_cast<std::size_t>(kEnd - kFirst);
    Rank.reserve(days + 1);
    for (std::size_t i = 0; i < days; ++i) {
      Rank.push_back(static_cast<std::int32_t>(Business.size()));
      if (Calendar.IsBusinessDay(CivilOf(kFirst + static_cast<std::int64_t>(i))))
        Business.push_back(static_cast<std::int32_t>(i));
    }
    Rank.push_back(static_cast<std::int32_t>(Business.size()));
  }
  bool Covers(std::int64_t Day) const { return !Rank.empty() && Day >= kFirst && Day < kEnd; }
  std::int64_t RankOf(std::int64_t Day) const { return Rank[static_cast<std::size_t>(Day - kFirst)]; }
  std::int64_t Size() const { return static_cast<std::int64_t>(Business.size()); }
  std::int64_t DayOfRank(std::int64_t R) const { return kFirst + Business[static_cast<std::size_t>(R)]; }
  bool IsBusiness(std::int64_t Day) const { return RankOf(Day + 1) != RankOf(Day); }
};

// Its loops (the following roll, which the bench's calls use), the
// library's calls for what the table does not cover.
struct TPythonCalendar {
  const calendar::TBusinessCalendar& Calendar;
  TPythonBusinessTable Table{Calendar};

  std::int64_t Adjust(std::int64_t Day) const {
    if (Day == kNaT) return kNaT;
    if (Table.Covers(Day)) {
      if (Table.IsBusiness(Day)) return Day;
      const std::int64_t after = Table.RankOf(Day);
      if (after < Table.Size()) return Table.DayOfRank(after);
    }
    return NumberOf(Calendar.Adjust(CivilOf(Day), calendar::TRoll::Following));
  }
  std::int64_t Advance(std::int64_t Day, std::int64_t Count) const {
    if (Day == kNaT) return kNaT;
    const std::int64_t rolled = Adjust(Day);
    if (Table.Covers(rolled)) {
      const std::int64_t rank = Table.RankOf(rolled);
      if (Count >= 0 ? Count < Table.Size() - rank : Count >= -rank) return Table.DayOfRank(rank + Count);
    }
    return NumberOf(Calendar.Advance(CivilOf(rolled), Count, calendar::TRoll::Following));
  }
  std::int64_t Between(std::int64_t From, std::int64_t To) const {
    const bool reversed = To < From;
    if (Table.Covers(From) && Table.Covers(To)) {
      const std::int64_t shift = reversed;
      return Table.RankOf(To + shift) - Table.RankOf(From + shift);
    }
    return Calendar.BusinessDaysBetween(CivilOf(From), CivilOf(To));
  }
};

[[gnu::noinline]] void PythonAdjust(const TPythonCalendar& C, const std::int64_t* Days,
                                    std::int64_t* Out, std::size_t Size) {
  for (std::size_t i = 0; i < Size; ++i) Out[i] = C.Adjust(Days[i]);
}
[[gnu::noinline]] void PythonAdvance(const TPythonCalendar& C, const std::int64_t* Days,
                                     const std::int64_t* Counts, std::int64_t* Out,
                                     std::size_t Size) {
  for (std::size_t i = 0; i < Size; ++i) Out[i] = C.Advance(Days[i], Counts[i]);
}
[[gnu::noinline]] void PythonBetween(const TPythonCalendar& C, const std::int64_t* From,
                                     const std::int64_t* To, std::int64_t* Out, std::size_t Size) {
  for (std::size_t i = 0; i < Size; ++i) Out[i] = C.Between(From[i], To[i]);
}

// The JavaScript binding's tables, as they were: a byte a day for the
// holidays of 1949..2150 and a running count of a calendar's business days.
constexpr std::int32_t kWordsFirst = -7670;  // 1949-01-01
constexpr std::uint32_t kWordsDays = 73779;  // to 2151-01-01
static_assert(kWordsFirst == chr::sys_days{chr::year{1949} / 1 / 1}.time_since_epoch().count());
static_assert(kWordsFirst + static_cast<std::int32_t>(kWordsDays) ==
              chr::sys_days{chr::year{2151} / 1 / 1}.time_since_epoch().count());
constexpr std::uint32_t WordIndex(std::int32_t Day) {
  return static_cast<std::uint32_t>(Day) - static_cast<std::uint32_t>(kWordsFirst);
}

struct TJsTables {
  std::vector<std::uint8_t> HolidayBytes;
  std::vector<std::int32_t> Prefix;
  explicit TJsTables(const calendar::TBusinessCalendar& Calendar) : HolidayBytes(kWordsDays), Prefix(kWordsDays + 1) {
    for (std::uint32_t i = 0; i < kWordsDays; ++i) {
      const auto date = CivilOf(kWordsFirst + static_cast<std::int32_t>(i));
      HolidayBytes[i] = calendar::HolidayOn(date).has_value();
      Prefix[i + 1] = Prefix[i] + (Calendar.IsBusinessDay(date) ? 1 : 0);
    }
  }
};

// ss_codes with Flags 1 and ss_between_days, the days within the tables
// (the bench's are).
[[gnu::noinline]] void JsIsHoliday(const TJsTables& T, const std::int32_t* Days, std::uint8_t* Out,
                                   std::int32_t Count) {
  const std::uint8_t* const holidays = T.HolidayBytes.data();
  bool others = false;
  for (std::int32_t i = 0; i < Count; ++i) {
    const std::uint32_t at = WordIndex(Days[i]);
    if (at < kWordsDays) [[likely]] {
      Out[i] = holidays[at];
    } else {
      others = true;
    }
  }
  benchmark::DoNotOptimize(others);
}
[[gnu::noinline]] void JsBetween(const TJsTables& T, const std::int32_t* From, const std::int32_t* To,
                                 std::int32_t* Out, std::int32_t Count) {
  const std::int32_t* const prefix = T.Prefix.data();
  bool others = false;
  for (std::int32_t i = 0; i < Count; ++i) {
    const std::uint32_t r = (static_cast<std::uint32_t>(To[i]) - static_cast<std::uint32_t>(From[i])) >> 31;
    const std::uint32_t first = WordIndex(From[i]) + r, last = WordIndex(To[i]) + r;
    if (first <= kWordsDays && last <= kWordsDays) [[likely]] {
      Out[i] = prefix[last] - prefix[first];
    } else {
      others = true;
    }
  }
  benchmark::DoNotOptimize(others);
}

std::vector<std::int64_t> RandomDays(std::size_t Count, unsigned Seed) {
  std::mt19937_64 random(Seed);
  std::uniform_int_distribution<std::int64_t> pick(NumberOf(chr::year{1990} / 1 / 1),
                                                   NumberOf(chr::year{2060} / 12 / 31));
  std::vector<std::int64_t> days(Count);
  for (auto& d : days) d = pick(random);
  return days;
}
std::vector<std::int32_t> Narrow(const std::vector<std::int64_t>& Days) {
  return std::vector<std::int32_t>(Days.begin(), Days.end());
}

const calendar::TBusinessCalendar& Banks() {
  static const calendar::TBusinessCalendar banks =
      calendar::TBusinessCalendar().SetInstitution(calendar::TInstitution::Banks);
  return banks;
}

// Runs Ours and Peer once each per iteration over Items items, and reports
// both and their ratio.
template <typename TOurs, typename TPeer>
void AgainstPeer(benchmark::State& State, std::size_t Items, TOurs&& Ours, TPeer&& Peer) {
  double ours = 0, peer = 0;
  for (auto _ : State) {
    const auto t0 = TClock::now();
    Ours();
    const auto t1 = TClock::now();
    Peer();
    const auto t2 = TClock::now();
    const double s = chr::duration<double>(t1 - t0).count();
    ours += s;
    peer += chr::duration<double>(t2 - t1).count();
    State.SetIterationTime(s);
  }
  const double items = static_cast<double>(State.iterations()) * static_cast<double>(Items);
  State.counters["ns"] = ours / items * 1e9;
  State.counters["peer_ns"] = peer / items * 1e9;
  State.counters["ratio"] = ours / peer;
}

// is_holiday on State.range(0) int64 days against the Python index, and on
// the same days as int32 against the JavaScript bytes.
void BM_IsHolidayAgainstPython(benchmark::State& State) {
  const auto days = RandomDays(static_cast<std::size_t>(State.range(0)), 1);
  std::vector<std::uint8_t> ours(days.size());
  auto peerOut = std::make_unique<bool[]>(days.size());
  static const TPythonHolidayIndex index;
  calendar::IsHoliday(days, ours, calendar::efEphemeris, calendar::TNoDay::Least);
  PythonIsHoliday(index, days.data(), peerOut.get(), days.size());
  if (!std::equal(ours.begin(), ours.end(), peerOut.get())) State.SkipWithError("answers differ");
  AgainstPeer(
      State, days.size(),
      [&] { calendar::IsHoliday(days, ours, calendar::efEphemeris, calendar::TNoDay::Least); },
      [&] { PythonIsHoliday(index, days.data(), peerOut.get(), days.size()); });
}
BENCHMARK(BM_IsHolidayAgainstPython)->Arg(100'000'000)->Iterations(3)->UseManualTime();
BENCHMARK(BM_IsHolidayAgainstPython)->Arg(1'000'000)->UseManualTime();

void BM_IsHolidayAgainstJs(benchmark::State& State) {
  const auto days = Narrow(RandomDays(static_cast<std::size_t>(State.range(0)), 2));
  std::vector<std::uint8_t> ours(days.size()), peer(days.size());
  static const TJsTables tables(Banks());
  calendar::IsHoliday(days, ours);
  JsIsHoliday(tables, days.data(), peer.data(), static_cast<std::int32_t>(days.size()));
  if (ours != peer) State.SkipWithError("answers differ");
  AgainstPeer(
      State, days.size(), [&] { calendar::IsHoliday(days, ours); },
      [&] { JsIsHoliday(tables, days.data(), peer.data(), static_cast<std::int32_t>(days.size())); });
}
BENCHMARK(BM_IsHolidayAgainstJs)->Arg(1'000'000)->UseManualTime();

// The business-day counts of 10^6 random pairs.
void BM_BetweenAgainstPython(benchmark::State& State) {
  const auto from = RandomDays(1'000'000, 3), to = RandomDays(1'000'000, 4);
  std::vector<std::int64_t> ours(from.size()), peer(from.size());
  static const TPythonCalendar python{Banks()};
  Banks().BusinessDaysBetween(from, to, ours);
  PythonBetween(python, from.data(), to.data(), peer.data(), from.size());
  if (ours != peer) State.SkipWithError("answers differ");
  AgainstPeer(
      State, from.size(), [&] { Banks().BusinessDaysBetween(from, to, ours); },
      [&] { PythonBetween(python, from.data(), to.data(), peer.data(), from.size()); });
}
BENCHMARK(BM_BetweenAgainstPython)->UseManualTime();

void BM_BetweenAgainstJs(benchmark::State& State) {
  const auto from = Narrow(RandomDays(1'000'000, 3)), to = Narrow(RandomDays(1'000'000, 4));
  std::vector<std::int32_t> ours(from.size()), peer(from.size());
  static const TJsTables tables(Banks());
  Banks().BusinessDaysBetween(from, to, ours);
  JsBetween(tables, from.data(), to.data(), peer.data(), static_cast<std::int32_t>(from.size()));
  if (ours != peer) State.SkipWithError("answers differ");
  AgainstPeer(
      State, from.size(), [&] { Banks().BusinessDaysBetween(from, to, ours); },
      [&] { JsBetween(tables, from.data(), to.data(), peer.data(), static_cast<std::int32_t>(from.size())); });
}
BENCHMARK(BM_BetweenAgainstJs)->UseManualTime();

// Advance by random offsets of -500..500, and the following roll, of 10^6 days.
void BM_AdvanceAgainstPython(benchmark::State& State) {
  const auto days = RandomDays(1'000'000, 5);
  std::mt19937_64 random(6);
  std::uniform_int_distribution<std::int64_t> pick(-500, 500);
  std::vector<std::int64_t> counts(days.size());
  for (auto& c : counts) c = pick(random);
  std::vector<std::int64_t> ours(days.size()), peer(days.size());
  static const TPythonCalendar python{Banks()};
  Banks().Advance(days, counts, ours);
  PythonAdvance(python, days.data(), counts.data(), peer.data(), days.size());
  if (ours != peer) State.SkipWithError("answers differ");
  AgainstPeer(
      State, days.size(), [&] { Banks().Advance(days, counts, ours); },
      [&] { PythonAdvance(python, days.data(), counts.data(), peer.data(), days.size()); });
}
BENCHMARK(BM_AdvanceAgainstPython)->UseManualTime();

void BM_AdjustAgainstPython(benchmark::State& State) {
  const auto days = RandomDays(1'000'000, 7);
  std::vector<std::int64_t> ours(days.size()), peer(days.size());
  static const TPythonCalendar python{Banks()};
  Banks().Adjust(days, ours, calendar::TRoll::Following);
  PythonAdjust(python, days.data(), peer.data(), days.size());
  if (ours != peer) State.SkipWithError("answers differ");
  AgainstPeer(
      State, days.size(), [&] { Banks().Adjust(days, ours, calendar::TRoll::Following); },
      [&] { PythonAdjust(python, days.data(), peer.data(), days.size()); });
}
BENCHMARK(BM_AdjustAgainstPython)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
