// Japan's holidays as std::chrono dates: the holiday on a day, the holidays
// of a year or a range, and the next or previous holiday.
//
//   using namespace std::chrono;
//   auto h = calendar::HolidayOn(2019y / May / 6);  // h->Name == "振替休日",
//                                                    // h->SubstituteFor == 2019y / May / 5
//   auto year = calendar::HolidaysIn(2026y);         // 2026-01-01 "元日", ...
//   auto next = calendar::NextHoliday(2026y / May / 7);
//   auto today = calendar::HolidayOn(calendar::TodayInJapan());
//
// To print a date, write calendar::FormatIsoDate(h->Date) ("2019-05-06"):
// GCC 12's standard library has no operator<< for the chrono dates, so
// std::cout << h->Date does not compile there.
//
// The answers are those of IsHoliday and IsNationalHoliday, for the same
// source of equinox days. Every query is a pure function and thread-safe.
//
// Without a Formula the equinox days come from the ephemeris (efEphemeris),
// the days the government announces; it covers 1800..2300. A query that
// reaches a March or September day after 2300 then throws EConvertError, and
// one that names efNew reaches further (up to 4651).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calendar/DateUtils.h"
#include "calendar/DayNumbers.h"
#include "calendar/Equinox.h"
#include "calendar/Export.h"

namespace calendar {

// What makes a day a holiday.
enum class THolidayKind : std::uint8_t {
  National,    // a national holiday of its own: fixed day, n-th Monday, equinox, ceremony
  Substitute,  // "振替休日": stands in for a national holiday on a Sunday
  Citizens,    // "国民の休日": a day between two national holidays
  Listed,      // a day of an official list that the rules have no holiday on (OfficialList.h)
};

// One holiday.
struct THoliday {
  std::chrono::year_month_day Date;
  std::string_view Name;         // UTF-8, the names IsHoliday gives ("元日", "振替休日", ...)
  std::string_view EnglishName;  // "New Year's Day", "Substitute Holiday", ...
  THolidayKind Kind = THolidayKind::National;
  // For a substitute holiday: the national holiday on a Sunday that it stands in for.
  std::optional<std::chrono::year_month_day> SubstituteFor;
  // A prediction: the day lies after kLastAnnouncedYear and depends on an
  // equinox day, being one or a substitute or citizens' holiday that one
  // brings about (2032-09-21, the citizens' holiday before the autumnal
  // equinox, is; 2026-09-22 is not).
  bool Provisional = false;

  friend bool operator==(const THoliday&, const THoliday&) = default;
};

// The holiday on Day, or none. Throws EConvertError when Day is not ok() or
// lies outside 0001-01-01..9999-12-31, and where IsHoliday throws for the day
// (a year whose equinox formula fails).
SHUNSHU_CALENDAR_EXPORT std::optional<THoliday> HolidayOn(std::chrono::year_month_day Day,
                                                          TEquinoxFormula Formula = efEphemeris);

// The holidays from From to To, both included, in date order; empty when To
// is before From. Throws as HolidayOn for either end or any day between.
SHUNSHU_CALENDAR_EXPORT std::vector<THoliday> HolidaysBetween(
    std::chrono::year_month_day From, std::chrono::year_month_day To,
    TEquinoxFormula Formula = efEphemeris);

// The holidays of Year (1..9999), in date order.
SHUNSHU_CALENDAR_EXPORT std::vector<THoliday> HolidaysIn(std::chrono::year Year,
                                                         TEquinoxFormula Formula = efEphemeris);

// The first holiday strictly after Day; none when there is none up to 9999-12-31.
SHUNSHU_CALENDAR_EXPORT std::optional<THoliday> NextHoliday(std::chrono::year_month_day Day,
                                                            TEquinoxFormula Formula = efEphemeris);

// The last holiday strictly before Day; none when there is none from 0001-01-01.
SHUNSHU_CALENDAR_EXPORT std::optional<THoliday> PreviousHoliday(
    std::chrono::year_month_day Day, TEquinoxFormula Formula = efEphemeris);

// By day number (calendar/DayNumbers.h): whether Day is a holiday, and its
// holiday code, as HolidayOn(Day, Formula) has them; no name is written.
// Throws EConvertError for a day outside 0001-01-01..9999-12-31 and where
// HolidayOn throws. IsHoliday is a table look-up once the day's year is
// worked out.
SHUNSHU_CALENDAR_EXPORT bool IsHoliday(std::chrono::sys_days Day,
                                       TEquinoxFormula Formula = efEphemeris);
SHUNSHU_CALENDAR_EXPORT THolidayCode HolidayCodeOn(std::chrono::sys_days Day,
                                                   TEquinoxFormula Formula = efEphemeris);

// The same for each day number of Days, into Out: 1 for a holiday and 0 for
// none, or the code. NoDay says what the least value is (TNoDay); an item
// that fails throws as DayNumbers.h says.
SHUNSHU_CALENDAR_EXPORT void IsHoliday(std::span<const std::int64_t> Days,
                                       std::span<std::uint8_t> Out,
                                       TEquinoxFormula Formula = efEphemeris,
                                       TNoDay NoDay = TNoDay::Refused);
SHUNSHU_CALENDAR_EXPORT void IsHoliday(std::span<const std::int32_t> Days,
                                       std::span<std::uint8_t> Out,
                                       TEquinoxFormula Formula = efEphemeris,
                                       TNoDay NoDay = TNoDay::Refused);
SHUNSHU_CALENDAR_EXPORT void HolidayCodes(std::span<const std::int64_t> Days,
                                          std::span<THolidayCode> Out,
                                          TEquinoxFormula Formula = efEphemeris,
                                          TNoDay NoDay = TNoDay::Refused);
SHUNSHU_CALENDAR_EXPORT void HolidayCodes(std::span<const std::int32_t> Days,
                                          std::span<THolidayCode> Out,
                                          TEquinoxFormula Formula = efEphemeris,
                                          TNoDay NoDay = TNoDay::Refused);

}  // namespace calendar
