// Whole-day date arithmetic for the holiday calendar, on the proleptic
// Gregorian calendar, built on C++20 `<chrono>`.
//
// A day is a TDateTime: a binary64 number whose whole part counts days from
// 1899-12-30 (day 0). A value with a fraction (a time of day) counts as the
// day of its whole part, rounded toward zero, so 2023-01-01 at noon is
// 2023-01-01. Every routine here is defined for every double, including
// NaN, infinities and values far outside the calendar's range.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/Export.h"

namespace calendar {

// Days since 1899-12-30; the fraction, if any, is a time of day.
using TDateTime = double;

// A date that does not exist, or a number that does not fit its target.
// what() names the offending value, e.g. "invalid date 2019-02-30".
class SHUNSHU_CALENDAR_EXPORT EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Day 0 of TDateTime.
inline constexpr std::chrono::sys_days kDateTimeEpoch{std::chrono::year{1899} /
                                                      std::chrono::December / 30};

// The TDateTime of a day, and back: ToDateTime(kDateTimeEpoch) == 0.
constexpr TDateTime ToDateTime(std::chrono::sys_days Day) noexcept {
  return static_cast<TDateTime>((Day - kDateTimeEpoch).count());
}
constexpr std::chrono::sys_days FromWholeDay(std::int32_t Whole) noexcept {
  return kDateTimeEpoch + std::chrono::days{Whole};
}

// The first and last days the calendar can encode: 0001-01-01 and 9999-12-31.
inline constexpr TDateTime kMinDateTime =
    ToDateTime(std::chrono::year{1} / std::chrono::January / 1);  // -693593
inline constexpr TDateTime kMaxDateTime =
    ToDateTime(std::chrono::year{9999} / std::chrono::December / 31);  // 2958465
static_assert(kMinDateTime == -693593.0 && kMaxDateTime == 2958465.0);

// The value of a Gregorian date. EncodeDate(1899, 12, 30) == 0.
// Throws EConvertError when the month is outside 1..12, the day is 0 or past
// the month's end, or the year is outside 1..9999.
SHUNSHU_CALENDAR_EXPORT TDateTime EncodeDate(std::uint16_t Year, std::uint16_t Month,
                                             std::uint16_t Day);

// The date of the day Value falls in. Yields 0, 0, 0 for anything before
// 0001-01-01, after 9999-12-31, or not finite.
SHUNSHU_CALENDAR_EXPORT void DecodeDate(TDateTime Value, std::uint16_t& Year, std::uint16_t& Month,
                                        std::uint16_t& Day) noexcept;

// The weekday of the day Value falls in: 1 = Sunday, 2 = Monday, ..., 7 = Saturday.
// Values that are not finite count as day 0 (a Saturday).
SHUNSHU_CALENDAR_EXPORT int DayOfWeek(TDateTime Value) noexcept;

// The Gregorian rule: divisible by 4, and not by 100 unless by 400.
SHUNSHU_CALENDAR_EXPORT bool IsLeapYear(std::uint16_t Year) noexcept;

// The greatest integer not above X. Throws EConvertError when the result does
// not fit 32 bits or X is NaN.
inline std::int32_t Floor(double X);

// X rounded toward zero. Throws EConvertError when the result does not fit
// 64 bits or X is NaN.
inline std::int64_t Trunc(double X);

// The date as YYYY-MM-DD, each field zero-padded and never cut short:
// FormatIsoDate(2019, 5, 6) is "2019-05-06", FormatIsoDate(4652, 3, 0) is
// "4652-03-00". A negative year gets a minus sign: "-0001-01-01".
SHUNSHU_CALENDAR_EXPORT std::string FormatIsoDate(int Year, unsigned Month, unsigned Day);
SHUNSHU_CALENDAR_EXPORT std::string FormatIsoDate(std::chrono::year_month_day Date);

// How a message quotes the text it is about, e.g. "'2019-02-30'".
using TQuoteText = std::string (*)(std::string_view Text);

// Parses a date written YYYY-MM-DD, e.g. "2019-05-06", or with slashes and
// one or two digits for the month and the day, as the government's own
// lists write it: "2019/05/06", "2019/5/6". Returns nothing, with Error
// naming the problem, for other text, a year outside 1..9999 or a day the
// month does not have: "invalid date '2019-02-30': February 2019 has 28
// days". Quote writes the text in Error; without it the text goes in single
// quotes as it is.
SHUNSHU_CALENDAR_EXPORT std::optional<std::chrono::year_month_day> ParseDate(
    std::string_view Text, std::string& Error, TQuoteText Quote = nullptr);

// The calendar day in Japan at the instant Now: Japan Standard Time is UTC+9
// all year, with no daylight saving time, so the day changes at 15:00 UTC.
// Defined for every time_point of the system clock, its first and last
// included. TodayInJapan() is JapanDate(std::chrono::system_clock::now()).
SHUNSHU_CALENDAR_EXPORT std::chrono::year_month_day JapanDate(
    std::chrono::system_clock::time_point Now) noexcept;
SHUNSHU_CALENDAR_EXPORT std::chrono::year_month_day TodayInJapan();

// The decimal text of Value: no leading zeros, a minus sign when negative.
SHUNSHU_CALENDAR_EXPORT std::u16string IntToStr(std::int64_t Value);

// The date of the N-th Weekday (1 = Sunday .. 7 = Saturday) of the month, as
// std::chrono::year_month_weekday gives it. NthWeekdayOfMonth(2019, 1, 2, 2)
// is 2019-01-14, the second Monday. Throws EConvertError when no such day
// exists in the month.
SHUNSHU_CALENDAR_EXPORT TDateTime NthWeekdayOfMonth(std::uint16_t Year, std::uint16_t Month,
                                                    std::uint8_t N, std::uint8_t Weekday);

// How many years of FirstYear..LastYear (inclusive) are leap years; 0 when
// LastYear < FirstYear. CountLeapYears(1940, 2100) == 40.
SHUNSHU_CALENDAR_EXPORT int CountLeapYears(std::uint16_t FirstYear,
                                           std::uint16_t LastYear) noexcept;

namespace detail {
[[noreturn]] SHUNSHU_CALENDAR_EXPORT void ThrowDoesNotFit(const char* Routine, double X, int Bits);
}  // namespace detail

// Floor and Trunc are inline, for the equinox formulas. They convert with a
// cast once the range is checked: a cast of a double that does not fit is
// undefined, and std::floor and std::trunc are library calls on baseline x86-64.
inline std::int32_t Floor(double X) {
  if (!(X >= -2147483648.0 && X < 2147483648.0)) detail::ThrowDoesNotFit("Floor", X, 32);
  const auto toward0 = static_cast<std::int64_t>(X);  // [-2147483648, 2147483647]
  return static_cast<std::int32_t>(toward0 - (static_cast<double>(toward0) > X));
}

inline std::int64_t Trunc(double X) {
  if (!(X >= -9223372036854775808.0 && X < 9223372036854775808.0)) {
    detail::ThrowDoesNotFit("Trunc", X, 64);
  }
  return static_cast<std::int64_t>(X);
}

}  // namespace calendar
