// The one-item steps of the queries by day number (calendar/DayNumbers.h),
// shared by the free functions and the calendars' bulk queries. Internal to
// the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>

#include "calendar/DayNumbers.h"
#include "calendar/internal/DayTable.h"

namespace calendar {

// Throws EConvertError naming Day, a day number outside 0001-01-01..9999-12-31.
[[noreturn]] void ThrowOutsideDays(std::int64_t Day);

// Day as a day number of 0001..9999; throws EConvertError naming it otherwise.
inline TDayNumber CheckedDayNumber(std::int64_t Day) {
  if (Day < kFirstDay || Day > kLastDay) [[unlikely]] ThrowOutsideDays(Day);
  return static_cast<TDayNumber>(Day);
}

// Whether Day is the least value of its type, which NoDay may make no day.
template <typename TDay>
constexpr bool IsNoDay(TDay Day, TNoDay NoDay) noexcept {
  return NoDay == TNoDay::Least && Day == std::numeric_limits<TDay>::min();
}

// Throws std::invalid_argument unless Out holds Size items at least.
inline void RequireRoom(std::size_t Size, std::size_t Room, const char* What) {
  if (Room < Size) {
    throw std::invalid_argument(std::string(What) + " holds " + std::to_string(Room) +
                                " items, fewer than the " + std::to_string(Size) + " days");
  }
}

// The holiday code of Day under Formula where the table of bytes does not
// answer it yet: no day (NoDay), an error outside 0001..9999, else from the
// rules or the year worked out.
THolidayCode HolidayCodeBeyondBytes(TEquinoxFormula Formula, std::int64_t Day, bool NoDay);

// The holiday code of any day number under Formula: the byte of its day once
// its year is known.
template <typename TDay>
inline THolidayCode HolidayCodeOfItem(TEquinoxFormula Formula, TDay Day, TNoDay NoDay) {
  // Without a sign, so that no day number overflows.
  const std::uint64_t at = static_cast<std::uint64_t>(static_cast<std::int64_t>(Day)) -
                           static_cast<std::uint64_t>(std::int64_t{kCodeFirstDay});
  if (at < kCodeDays && InTable(Formula)) [[likely]] {
    const std::uint8_t stored = StoredByte(gDayCodes[Formula].ByDay, at);
    if (stored != kNotKnown) [[likely]] return static_cast<THolidayCode>(stored - 1);
  }
  return HolidayCodeBeyondBytes(Formula, Day, IsNoDay(Day, NoDay));
}

}  // namespace calendar
