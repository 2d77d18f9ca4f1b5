// The government's list: IsHoliday and HolidayOn on a calendar with and
// without the list beside the free functions, over the same random days
// (ratio = ns / floor_ns), and
// reading the list of 1955..2026 as published (Shift_JIS, CRLF).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/HolidayCalendar.h"
#include "readers/Readers.h"

namespace {

namespace chr = std::chrono;
using TClock = chr::steady_clock;

const std::string kListPath = SHUNSHU_BENCH_DATA_DIR "/syukujitsu-1955-2026-sjis.csv";

calendar::TOfficialList ReadList() {
  std::optional<calendar::TOfficialList> list;
  if (const auto error = readers::ReadOfficialFile(kListPath, readers::ReadFilePieces, list))
    throw std::runtime_error(*error);
  if (list->Days().size() != 1050) throw std::runtime_error("the list is not the 1955..2026 one");
  return *list;
}

std::vector<chr::year_month_day> RandomDays(int FirstYear, int LastYear, int Count) {
  const chr::sys_days from{chr::year{FirstYear} / 1 / 1}, to{chr::year{LastYear} / 12 / 31};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, (to - from).count());
  std::vector<chr::year_month_day> days;
  for (int i = 0; i < Count; ++i) days.emplace_back(from + chr::days{pick(random)});
  return days;
}

// The calendar's IsHoliday (the subject) and the free IsHoliday (the floor)
// over the same days, timed in the same iteration.
void IsHolidayAgainstFree(benchmark::State& State, int FirstYear, int LastYear) {
  const calendar::THolidayCalendar holidays(calendar::efEphemeris, ReadList());
  const auto days = RandomDays(FirstYear, LastYear, 1 << 16);
  std::vector<calendar::TDateTime> values;
  std::u16string name;
  for (const auto& d : days) {
    values.push_back(calendar::ToDateTime(d));
    if (holidays.IsHoliday(d) != calendar::IsHoliday(calendar::efEphemeris, values.back(), name))
      throw std::runtime_error("the list and the rules differ on " + calendar::FormatIsoDate(d));
  }
  double subject = 0, floor = 0;
  for (auto _ : State) {
    const auto t0 = TClock::now();
    int n = 0;
    for (const auto& d : days) n += holidays.IsHoliday(d);
    benchmark::DoNotOptimize(n);
    const auto t1 = TClock::now();
    int m = 0;
    for (const double v : values) m += calendar::IsHoliday(calendar::efEphemeris, v, name);
    benchmark::DoNotOptimize(m);
    const auto t2 = TClock::now();
    subject += chr::duration<double>(t1 - t0).count();
    floor += chr::duration<double>(t2 - t1).count();
    State.SetIterationTime(chr::duration<double>(t1 - t0).count());
  }
  const double queries = static_cast<double>(State.iterations()) * static_cast<double>(days.size());
  State.counters["ns"] = subject / queries * 1e9;
  State.counters["floor_ns"] = floor / queries * 1e9;
  State.counters["ratio"] = subject / floor;
}

// Days of the list's years alone, and of 1949..2150, most of them outside it.
void BM_IsHolidayWithListInItsYears(benchmark::State& State) {
  IsHolidayAgainstFree(State, 1955, 2026);
}
BENCHMARK(BM_IsHolidayWithListInItsYears)->UseManualTime();

void BM_IsHolidayWithList1949To2150(benchmark::State& State) {
  IsHolidayAgainstFree(State, 1949, 2150);
}
BENCHMARK(BM_IsHolidayWithList1949To2150)->UseManualTime();

// The calendar's HolidayOn (the subject) and the free HolidayOn (the floor)
// over the same days, each run once untimed first so that both start warm,
// then timed in the same iteration.
void HolidayOnAgainstFree(benchmark::State& State, bool WithList, int FirstYear, int LastYear) {
  const calendar::THolidayCalendar holidays =
      WithList ? calendar::THolidayCalendar(calendar::efEphemeris, ReadList())
               : calendar::THolidayCalendar(calendar::efEphemeris);
  const auto days = RandomDays(FirstYear, LastYear, 1 << 16);
  for (const auto& d : days) {
    if (holidays.HolidayOn(d).has_value() != calendar::HolidayOn(d).has_value())
      throw std::runtime_error("the list and the rules differ on " + calendar::FormatIsoDate(d));
  }
  double subject = 0, floor = 0;
  for (auto _ : State) {
    const auto t0 = TClock::now();
    int n = 0;
    for (const auto& d : days) n += holidays.HolidayOn(d).has_value();
    benchmark::DoNotOptimize(n);
    const auto t1 = TClock::now();
    int m = 0;
    for (const auto& d : days) m += calendar::HolidayOn(d).has_value();
    benchmark::DoNotOptimize(m);
    const auto t2 = TClock::now();
    subject += chr::duration<double>(t1 - t0).count();
    floor += chr::duration<double>(t2 - t1).count();
    State.SetIterationTime(chr::duration<double>(t1 - t0).count());
  }
  const double queries = static_cast<double>(State.iterations()) * static_cast<double>(days.size());
  State.counters["ns"] = subject / queries * 1e9;
  State.counters["floor_ns"] = floor / queries * 1e9;
  State.counters["ratio"] = subject / floor;
}

void BM_HolidayOnWithoutList1949To2150(benchmark::State& State) {
  HolidayOnAgainstFree(State, false, 1949, 2150);
}
BENCHMARK(BM_HolidayOnWithoutList1949To2150)->UseManualTime();

void BM_HolidayOnWithListInItsYears(benchmark::State& State) {
  HolidayOnAgainstFree(State, true, 1955, 2026);
}
BENCHMARK(BM_HolidayOnWithListInItsYears)->UseManualTime();

void BM_HolidayOnWithList1949To2150(benchmark::State& State) {
  HolidayOnAgainstFree(State, true, 1949, 2150);
}
BENCHMARK(BM_HolidayOnWithList1949To2150)->UseManualTime();

// Reading the file from disk, and parsing it from memory.
void BM_ReadOfficialListFile(benchmark::State& State) {
  ReadList();
  for (auto _ : State) benchmark::DoNotOptimize(ReadList());
}
BENCHMARK(BM_ReadOfficialListFile)->Unit(benchmark::kMicrosecond);

void BM_ParseOfficialList(benchmark::State& State) {
  std::ifstream in(kListPath, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  calendar::ReadOfficialList(text);
  for (auto _ : State) benchmark::DoNotOptimize(calendar::ReadOfficialList(text));
}
BENCHMARK(BM_ParseOfficialList)->Unit(benchmark::kMicrosecond);

// A calendar built on the list: the rules' holidays of its 72 years
// compared with it once.
void BM_CalendarOnTheList(benchmark::State& State) {
  const calendar::TOfficialList list = ReadList();
  for (auto _ : State) benchmark::DoNotOptimize(calendar::THolidayCalendar(calendar::efEphemeris, list));
}
BENCHMARK(BM_CalendarOnTheList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
