// Days as numbers, for queries on one day or on arrays of days: a day
// number counts days from 1970-01-01, as std::chrono::sys_days does, and as
// numpy's datetime64[D] (std::int64_t) and a JavaScript Int32Array hold them.
//
//   std::vector<std::int64_t> days = ...;             // e.g. a datetime64[D] array's data
//   std::vector<std::uint8_t> holiday(days.size());
//   calendar::IsHoliday(days, holiday);               // 1 for a holiday, 0 for none
//   calendar::IsHoliday(std::chrono::sys_days{2026y / May / 6});  // true
//
// The one-day queries take std::chrono::sys_days; the bulk queries take a
// std::span of std::int64_t or of std::int32_t day numbers and a span to
// write into, as large as the input at least (otherwise they throw
// std::invalid_argument before they write anything), and allocate nothing
// per item.
//
// A bulk query answers item by item, in order, as its one-day twin answers
// each day. When an item fails, it throws what the one-day query throws for
// that day (the same type, the same message, the day named in it), with Out
// written for every item before the failing one and left as it was from the
// failing one on. A day number outside 0001-01-01..9999-12-31 is an
// EConvertError, whose message names the day.
#pragma once

#include <cstdint>
#include <string_view>

#include "calendar/Export.h"

namespace calendar {

// What a bulk query makes of the least value of its day type
// (std::numeric_limits<T>::min(): numpy's NaT in an int64 view).
enum class TNoDay : std::uint8_t {
  Refused,  // it is a day number like any other: outside 0001..9999, an error
  // It stands for no day, as numpy's NaT does: no holiday (0) and no
  // business day (0); an adjusted or advanced no day is no day (the least
  // value again); a count from or to no day throws std::invalid_argument.
  Least,
};

// A holiday's name as a small number: kNoHoliday for no holiday, 1..
// kLastHolidayCode for the names the rules give (HolidayNamesOf), and
// kListedHoliday for a day that only an official list names
// (THolidayKind::Listed): its name is the list's own, which
// THolidayCalendar::HolidayOn gives.
using THolidayCode = std::uint8_t;
inline constexpr THolidayCode kNoHoliday = 0;
inline constexpr THolidayCode kLastHolidayCode = 24;
inline constexpr THolidayCode kListedHoliday = 0xFF;

// The names of a holiday code, UTF-8, living as long as the program: those
// of THoliday (HolidayNamesOf(1) is {"元日", "New Year's Day"}). Both empty
// for kNoHoliday, kListedHoliday and a code above kLastHolidayCode.
struct THolidayNames {
  std::string_view Name;
  std::string_view EnglishName;
};
SHUNSHU_CALENDAR_EXPORT THolidayNames HolidayNamesOf(THolidayCode Code) noexcept;

}  // namespace calendar
