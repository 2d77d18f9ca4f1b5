// Days as integers, for the chrono interface: a day number counts days from
// 1970-01-01, as std::chrono::sys_days does.
#pragma once

#include <chrono>
#include <cstdint>

#include "calendar/DateUtils.h"

namespace calendar {

using TDayNumber = std::int32_t;

inline constexpr TDayNumber kFirstDay =
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}
        .time_since_epoch()
        .count();
inline constexpr TDayNumber kLastDay =
    std::chrono::sys_days{std::chrono::year{9999} / std::chrono::December / 31}
        .time_since_epoch()
        .count();

constexpr TDayNumber DayNumber(std::chrono::sys_days Day) noexcept {
  return static_cast<TDayNumber>(Day.time_since_epoch().count());
}
constexpr std::chrono::sys_days SysDay(TDayNumber Day) noexcept {
  return std::chrono::sys_days{std::chrono::days{Day}};
}
constexpr std::chrono::year_month_day CivilDay(TDayNumber Day) noexcept {
  return std::chrono::year_month_day{SysDay(Day)};
}
constexpr TDateTime DateTimeOf(TDayNumber Day) noexcept { return ToDateTime(SysDay(Day)); }

// The weekday of a day number as c_encoding (0 = Sunday): the one reading
// of it that the library's internals use.
constexpr unsigned WeekdayOf(TDayNumber Day) noexcept {
  return std::chrono::weekday{SysDay(Day)}.c_encoding();
}
static_assert(WeekdayOf(0) == 4 && WeekdayOf(-1) == 3, "1970-01-01 is a Thursday");

// CheckedDay for a day that is not plainly valid: throws EConvertError
// naming it when Day is not ok() or lies outside 0001-01-01..9999-12-31.
TDayNumber CheckedDayOrThrow(std::chrono::year_month_day Day);

// The day number of Day; throws EConvertError naming it when Day is not ok()
// or lies outside 0001-01-01..9999-12-31. Inline: days 1..28 of a month of
// 0001..9999 need no look at the month's length.
inline TDayNumber CheckedDay(std::chrono::year_month_day Day) {
  const unsigned day = static_cast<unsigned>(Day.day()) - 1;
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;
  const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - 1);
  if (day < 28 && month < 12 && year < 9999) [[likely]] return DayNumber(std::chrono::sys_days{Day});
  return CheckedDayOrThrow(Day);
}

}  // namespace calendar
