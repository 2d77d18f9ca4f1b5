// The precomputed holidays of 1949..2150 under every source of equinox days: each day's
// answer is one lookup. Each source's table is built from the rules once, on
// its first use, thread-safely.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "calendar/Equinox.h"
#include "calendar/internal/Days.h"

namespace calendar {

// The sources of the equinox days are the TEquinoxFormula values
// 0..kFormulaCount-1: efPrevious, efNew and efEphemeris.
inline constexpr std::size_t kFormulaCount = 3;
static_assert(efEphemeris == kFormulaCount - 1);

inline constexpr int kTableFirstYear = 1949;
inline constexpr int kTableLastYear = 2150;
inline constexpr int kTableYears = kTableLastYear - kTableFirstYear + 1;
inline constexpr TDayNumber kTableFirstDay =
    DayNumber(std::chrono::sys_days{std::chrono::year{kTableFirstYear} / std::chrono::January / 1});
inline constexpr TDayNumber kTableEndDay = DayNumber(
    std::chrono::sys_days{std::chrono::year{kTableLastYear + 1} / std::chrono::January / 1});
inline constexpr std::size_t kTableDays = kTableEndDay - kTableFirstDay;
// The bits cover whole 64-day words from kTableFirstDay; the last word runs
// into 2151.
inline constexpr std::size_t kTableWords = (kTableDays + 63) / 64;
inline constexpr TDayNumber kTableWordsEndDay = kTableFirstDay + 64 * kTableWords;

inline constexpr TDateTime kTableFirstDateTime = DateTimeOf(kTableFirstDay);
inline constexpr TDateTime kTableEndDateTime = DateTimeOf(kTableEndDay);

// A holiday code: 0 for no holiday, otherwise the name's number in
// kNameMeanings plus 1; kNoSuchDate in the by-date table for a day past the
// month's end.
using THolidayCode = std::uint8_t;
inline constexpr THolidayCode kNoSuchDate = 0xFF;

// The table of one formula set.
struct THolidayTable {
  // By day number from kTableFirstDay.
  std::array<THolidayCode, kTableDays> ByDay;
  // By date: index ((year - kTableFirstYear) * 12 + month - 1) * 32 + day - 1.
  std::array<THolidayCode, kTableYears * 12 * 32> ByDate;
  // Bit i of word k: day kTableFirstDay + 64 k + i is a holiday.
  std::array<std::uint64_t, kTableWords> HolidayBits;
};

// Each formula set's table once built; null before. A program that asks
// under one set builds that set's table alone.
inline std::array<std::atomic<const THolidayTable*>, kFormulaCount> gHolidayTables{};

// Builds the table of Formula (< kFormulaCount) once, thread-safely, and
// publishes it in gHolidayTables.
const THolidayTable* BuildHolidayTable(TEquinoxFormula Formula);

// The table of Formula (< kFormulaCount), built on the first call. Inline,
// and one load once built: the queries that read it take a few nanoseconds.
inline const THolidayTable& HolidayTable(TEquinoxFormula Formula) {
  const THolidayTable* table = gHolidayTables[Formula].load(std::memory_order_acquire);
  if (table == nullptr) [[unlikely]] table = BuildHolidayTable(Formula);
  return *table;
}

// The code of the holiday on Day by the rules, for any day and formula.
// Throws as IsHoliday.
THolidayCode HolidayCodeByRules(TEquinoxFormula Formula, TDayNumber Day);

constexpr bool InTable(TEquinoxFormula Formula) noexcept {
  return static_cast<std::size_t>(Formula) < kFormulaCount;
}

}  // namespace calendar
