// The holidays of every year from the law's year, 1948, to 9999 under every
// source of equinox days: each year's list (its holidays as bits and their
// codes in date order), one byte a day by day number and by date, and a
// summary of each year. Nothing is worked out ahead: a year's list is worked
// out on the first query that reaches the year, its bytes by day on the
// first query by day, its bytes by date on the first HolidayOn, so that
// memory grows only with the years a program asks about: the bytes and
// lists live in chunks allocated on their first write. Every entry is an
// atomic that goes from 0 (not yet known) to its one value, so threads that
// work out the same year at once write the same values, and a reader sees 0
// or the answer. A year's summary marks what of the year is written, with a
// release that publishes it.
//
// A year whose equinox formula fails (e.g. March 4652 under efNew, any year
// past 2300 under efEphemeris) keeps no days: its queries go by the rules,
// which throw exactly where a day reaches the failing equinox.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "calendar/Equinox.h"
#include "calendar/internal/Days.h"

namespace calendar {

// The sources of the equinox days are the TEquinoxFormula values
// 0..kFormulaCount-1: efPrevious, efNew and efEphemeris.
inline constexpr std::size_t kFormulaCount = 3;
static_assert(efEphemeris == kFormulaCount - 1);

constexpr bool InTable(TEquinoxFormula Formula) noexcept {
  return static_cast<std::size_t>(Formula) < kFormulaCount;
}

inline constexpr int kCodeFirstYear = 1948;  // no day before the law of 1948-07-20 is a holiday
inline constexpr int kCodeLastYear = 9999;
inline constexpr std::size_t kCodeYears = kCodeLastYear - kCodeFirstYear + 1;
inline constexpr TDayNumber kCodeFirstDay =
    DayNumber(std::chrono::sys_days{std::chrono::year{kCodeFirstYear} / std::chrono::January / 1});
inline constexpr std::size_t kCodeDays = static_cast<std::size_t>(kLastDay - kCodeFirstDay + 1);
inline constexpr TDateTime kCodeFirstDateTime = DateTimeOf(kCodeFirstDay);
inline constexpr TDateTime kCodeEndDateTime = DateTimeOf(kLastDay + 1);

// A holiday code: 0 for no holiday, otherwise the name's number in
// kNameMeanings plus 1.
using THolidayCode = std::uint8_t;

// A stored byte: 0 while the day is not yet known, otherwise its code plus
// 1; kNoSuchDate in the by-date bytes for a day past the month's end.
inline constexpr std::uint8_t kNotKnown = 0;
inline constexpr std::uint8_t kStoredNone = 1;
inline constexpr std::uint8_t kNoSuchDate = 0xFF;

// A year's summary, 0 while not known:
//   bits 5w..5w+4  the holidays on weekday w (c_encoding: 0 = Sunday);
//   bits 35, 36, 37: 01-02, 01-03, 12-31 is a holiday;
//   kYearFails: a day of the year may reach an equinox the formula cannot
//   give, so the year's days go by the rules;
//   kYearDays: the year's list is written;
//   kYearBytes: its bytes by day are written (on the first query by day);
//   kYearDates: its bytes by date are written (on HolidayOn's first query
//   of the year);
//   kYearKnown: the summary is known.
// The marks are set with fetch_or, so that none hides another; the first
// store of a summary without its list may hide one, which costs the year's
// list or bytes being written again.
using TYearSummary = std::uint64_t;
inline constexpr TYearSummary kYearKnown = TYearSummary{1} << 63;
inline constexpr TYearSummary kYearDays = TYearSummary{1} << 62;
inline constexpr TYearSummary kYearFails = TYearSummary{1} << 61;
inline constexpr TYearSummary kYearDates = TYearSummary{1} << 60;
inline constexpr TYearSummary kYearBytes = TYearSummary{1} << 59;
inline constexpr unsigned kBankShift = 35;

constexpr unsigned HolidaysOnWeekday(TYearSummary Summary, unsigned Weekday) noexcept {
  return static_cast<unsigned>(Summary >> (5 * Weekday)) & 31;
}

// The most holidays a year has under any formula is 22 (2019); the list
// keeps room for 32.
inline constexpr unsigned kListCodes = 32;

// A year's holidays.
struct TYearList {
  // Bit i of word k: day 64 k + i of the year (0 = January 1st) is a holiday.
  std::atomic<std::uint64_t> Bits[6];
  // The codes of the holidays in date order: the r-th is byte r % 8 of
  // word r / 8, counting from the low byte.
  std::atomic<std::uint64_t> Codes[kListCodes / 8];
};

// Size elements of T in chunks of ChunkSize (a power of two), each
// allocated, zeroed, when an element of it is first asked for by
// operator[], so that the memory a table takes grows with the years a
// program asks about (also where untouched static storage would count in
// full, as in a WebAssembly module's initial memory). Threads that allocate
// the same chunk at once keep one of them.
//
// A chunk not yet allocated points to one shared chunk of zeros, never
// written, so that a reader (Known) needs no test for a missing chunk: it
// reads 0, "not yet known", there, as in a fresh chunk.
template <typename T, std::size_t Size, std::size_t ChunkSize>
class TGrowingArray {
  static_assert(std::has_single_bit(ChunkSize));
  static constexpr std::size_t kChunkCount = (Size + ChunkSize - 1) / ChunkSize;

 public:
  constexpr TGrowingArray() noexcept : TGrowingArray(std::make_index_sequence<kChunkCount>{}) {}
  TGrowingArray(const TGrowingArray&) = delete;
  TGrowingArray& operator=(const TGrowingArray&) = delete;

  // Element I (< Size), its chunk allocated when it has none. Throws
  // std::bad_alloc.
  T& operator[](std::size_t I) {
    T* chunk = Chunks[I / ChunkSize].load(std::memory_order_acquire);
    if (chunk == Unallocated()) [[unlikely]] chunk = Allocate(I / ChunkSize);
    return chunk[I % ChunkSize];
  }

  // Element I (< Size) for reading: a zero element while its chunk is not
  // allocated.
  const T& Known(std::size_t I) const noexcept {
    return Chunks[I / ChunkSize].load(std::memory_order_acquire)[I % ChunkSize];
  }

 private:
  template <std::size_t... K>
  constexpr explicit TGrowingArray(std::index_sequence<K...>) noexcept
      : Chunks{(static_cast<void>(K), Unallocated())...} {}

  static constexpr T* Unallocated() noexcept { return gZeros; }

  [[gnu::noinline]] T* Allocate(std::size_t K) {
    T* fresh = new T[ChunkSize]();
    T* expected = Unallocated();
    if (Chunks[K].compare_exchange_strong(expected, fresh, std::memory_order_acq_rel,
                                          std::memory_order_acquire)) {
      return fresh;
    }
    delete[] fresh;
    return expected;
  }

  // The chunk of every array of this shape that is not yet allocated.
  static inline T gZeros[ChunkSize] = {};

  // Allocated for the program's life: a query may hold a reference into any.
  std::atomic<T*> Chunks[kChunkCount];
};

// One formula set's days.
struct TDayCodes {
  // The day kCodeFirstDay + i.
  TGrowingArray<std::atomic<std::uint8_t>, kCodeDays, 1 << 14> ByDay;
  // ((year - kCodeFirstYear) * 12 + month - 1) * 32 + day - 1: the date.
  TGrowingArray<std::atomic<std::uint8_t>, kCodeYears * 12 * 32, 1 << 14> ByDate;
  TGrowingArray<TYearList, kCodeYears, 64> Lists;
  std::atomic<TYearSummary> Years[kCodeYears];
};

// Constant-initialised: no chunk is allocated before a query needs it.
extern constinit TDayCodes gDayCodes[kFormulaCount];

// The stored byte I of a table of bytes; kNotKnown while its chunk is not
// allocated.
template <std::size_t Size, std::size_t ChunkSize>
inline std::uint8_t StoredByte(const TGrowingArray<std::atomic<std::uint8_t>, Size, ChunkSize>& Bytes,
                               std::size_t I) {
  return Bytes.Known(I).load(std::memory_order_relaxed);
}

// Works out and stores the list of Year (kCodeFirstYear..kCodeLastYear)
// under Formula (< kFormulaCount), unless it is known; returns its summary,
// with kYearDays unless the year fails.
TYearSummary BuildYearDays(TEquinoxFormula Formula, int Year);

// Writes the bytes by day of Year (kCodeFirstYear..kCodeLastYear), from its
// list, unless they are written or the year fails; returns its summary.
TYearSummary BuildYearBytes(TEquinoxFormula Formula, int Year);

// Writes the bytes by date of Year (kCodeFirstYear..kCodeLastYear), from its
// list, unless they are written or the year fails.
void BuildYearDates(TEquinoxFormula Formula, int Year);

// The summary of Year (1..9999) under Formula (< kFormulaCount), worked out
// without writing the year's days where it can; years before 1948 have no
// holiday.
TYearSummary YearSummaryOf(TEquinoxFormula Formula, int Year);

// YearSummaryOf, inline once the year is known.
inline TYearSummary YearSummary(TEquinoxFormula Formula, int Year) {
  if (Year >= kCodeFirstYear) {
    const TYearSummary summary =
        gDayCodes[Formula].Years[Year - kCodeFirstYear].load(std::memory_order_acquire);
    if (summary != 0) [[likely]] return summary;
  }
  return YearSummaryOf(Formula, Year);
}

// The summary of Year (kCodeFirstYear..kCodeLastYear) under Formula (<
// kFormulaCount), its list written unless the year fails.
inline TYearSummary YearDays(TEquinoxFormula Formula, int Year) {
  const TYearSummary summary =
      gDayCodes[Formula].Years[Year - kCodeFirstYear].load(std::memory_order_acquire);
  if ((summary & (kYearDays | kYearFails)) != 0) [[likely]] return summary;
  return BuildYearDays(Formula, Year);
}

// The same, its bytes by day written too unless the year fails.
inline TYearSummary YearBytes(TEquinoxFormula Formula, int Year) {
  const TYearSummary summary =
      gDayCodes[Formula].Years[Year - kCodeFirstYear].load(std::memory_order_acquire);
  if ((summary & (kYearBytes | kYearFails)) != 0) [[likely]] return summary;
  return BuildYearBytes(Formula, Year);
}

// The holidays among the days of a written list before day D of the year
// (0..366).
inline unsigned ListRank(const TYearList& List, unsigned D) {
  unsigned rank = 0;
  for (unsigned k = 0; k < D / 64; ++k) {
    rank += static_cast<unsigned>(std::popcount(List.Bits[k].load(std::memory_order_relaxed)));
  }
  if (D % 64 != 0) {
    const std::uint64_t below = (std::uint64_t{1} << (D % 64)) - 1;
    rank += static_cast<unsigned>(
        std::popcount(List.Bits[D / 64].load(std::memory_order_relaxed) & below));
  }
  return rank;
}

// The code of the Rank-th holiday of a written list.
inline THolidayCode ListCodeAt(const TYearList& List, unsigned Rank) {
  return static_cast<THolidayCode>(
      List.Codes[Rank / 8].load(std::memory_order_relaxed) >> (8 * (Rank % 8)));
}

// The code of day D (0..365) of a year whose list is written.
inline THolidayCode ListCodeOfDay(const TYearList& List, unsigned D) {
  if ((List.Bits[D / 64].load(std::memory_order_relaxed) >> (D % 64) & 1) == 0) return 0;
  return ListCodeAt(List, ListRank(List, D));
}

// The code of the holiday on Day by the rules, for any day and formula.
// Throws as IsHoliday.
THolidayCode HolidayCodeByRules(TEquinoxFormula Formula, TDayNumber Day);

// The code of the holiday on Day (kFirstDay..kLastDay), for any formula:
// from the days once known, by the rules in a year that fails. Throws as
// IsHoliday.
THolidayCode CodeOfDay(TEquinoxFormula Formula, TDayNumber Day);

// The code of the holiday on Day (kFirstDay..kLastDay), for any formula,
// from the year's list and not its bytes by day: for queries that go by
// lists. Throws as IsHoliday.
THolidayCode ListedCode(TEquinoxFormula Formula, TDayNumber Day);

inline THolidayCode HolidayCode(TEquinoxFormula Formula, TDayNumber Day) {
  if (InTable(Formula) && Day >= kCodeFirstDay && Day <= kLastDay) {
    const std::uint8_t stored =
        StoredByte(gDayCodes[Formula].ByDay, static_cast<std::size_t>(Day - kCodeFirstDay));
    if (stored != kNotKnown) [[likely]] return static_cast<THolidayCode>(stored - 1);
  }
  return CodeOfDay(Formula, Day);
}

// The year of Day and its first day, for day numbers of 0001..9999.
struct TYearOf {
  int Year;
  TDayNumber First;  // January 1st
  TDayNumber End;    // the next January 1st
};
TYearOf YearOf(TDayNumber Day) noexcept;
constexpr TDayNumber FirstDayOfYear(int Year) noexcept {
  return DayNumber(std::chrono::sys_days{std::chrono::year{Year} / std::chrono::January / 1});
}
constexpr bool IsLeap(int Year) noexcept {
  return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

// Month * 32 + day of day D of a year (0 = January 1st): [0] in a common
// year, [1] in a leap year.
extern const std::array<std::array<std::uint16_t, 366>, 2> kDateOfDay;

// The holidays among the Count (1..64) days from Start as bits (bit i: day
// Start + i), for days of years that do not fail (the caller checks with
// YearDays). Days outside 1948..9999 are no holidays.
std::uint64_t HolidayBits(TEquinoxFormula Formula, TDayNumber Start, unsigned Count);

// The years whose business days a calendar keeps as words with a running
// count, 1800..2300 (the ephemeris's years, and those the Python module's
// arrays of business days covered): kDenseFirstDay..kDenseEndDay - 1, in
// whole 64-day words, the last one's days past 2300 none (2301 may be a
// year whose equinox fails).
inline constexpr int kDenseFirstYear = 1800;
inline constexpr int kDenseLastYear = 2300;
inline constexpr TDayNumber kDenseFirstDay = FirstDayOfYear(kDenseFirstYear);
inline constexpr TDayNumber kDenseEndDay = FirstDayOfYear(kDenseLastYear + 1);
inline constexpr std::size_t kDenseWords =
    static_cast<std::size_t>(kDenseEndDay - kDenseFirstDay + 63) / 64;

}  // namespace calendar
