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

// The day number of Day; throws EConvertError naming it when Day is not ok()
// or lies outside 0001-01-01..9999-12-31.
TDayNumber CheckedDay(std::chrono::year_month_day Day);

}  // namespace calendar
