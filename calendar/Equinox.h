// The vernal and autumnal equinox days: from the ephemeris, or from either
// of the two sets of empirical formulas the calendar carries.
//
// efEphemeris is the day on which the equinox instant (the Sun's apparent
// geocentric ecliptic longitude reaching 0° or 180°) falls in Japan Standard
// Time: the day the government announces each February for the next year.
// It comes from a table worked out with the project's astronomical reference
// for 1800..2300; any other year throws EConvertError, and efNew reaches
// further.
//
// efNew, base year 1980, rounds with Floor:
//   day = Floor(T * 0.242194 + offset - Floor(T / 4)),  T = year - 1980,
//   offset 20.8357 / 23.2588 before 1980, 20.8431 / 23.2488 for 1980..2099,
//   21.851 / 24.2488 from 2100 (March / September).
// efPrevious, base year 1940, rounds with Trunc (toward zero):
//   day = Trunc((year - 1940) * 0.2421904 + c - L),
//   c = 21.147 (March) or 23.5412 (September), L = CountLeapYears(1940, year) - 1;
//   the autumnal day of 1979 is fixed at 24 (the expression gives 23).
//
// Validity: both sets give a valid day for every year 1949..2150. efNew gives
// a valid March day in 644..4651 and a valid September day in 1084..4959;
// past those some years give day 0 (first 4652 and 4960), and from 4748
// (March) and 5052 (September) on every year fails. efPrevious is valid from
// 1853 (March) and 1843 (September) up to 9999. A year whose formula gives no
// day of the month throws EConvertError.
#pragma once

#include <cstdint>
#include <string>

#include "calendar/DateUtils.h"
#include "calendar/Export.h"

namespace calendar {

// Where the calendar takes its equinox days from.
enum TEquinoxFormula : std::uint8_t {
  efPrevious,   // the previous formulas, base year 1940
  efNew,        // the new formulas, base year 1980
  efEphemeris,  // the ephemeris, 1800..2300
};

// Thrown where a formula set gives no equinox day: what() says so in
// words, and the members give the facts. Year and Month (3 or 9) name the
// equinox; FirstYear()..LastYear() are the years whose equinox of that
// month the set gives (e.g. 1800..2300 for efEphemeris, 644..4651 for the
// vernal equinox under efNew), which Year lies outside. An EConvertError,
// as every failure of a date is.
class SHUNSHU_CALENDAR_EXPORT EEquinoxError : public EConvertError {
 public:
  EEquinoxError(const std::string& What, TEquinoxFormula Formula, int Year, int Month);
  TEquinoxFormula Formula() const noexcept { return Set; }
  int Year() const noexcept { return Of; }
  int Month() const noexcept { return In; }
  int FirstYear() const noexcept;
  int LastYear() const noexcept;

 private:
  TEquinoxFormula Set;
  int Of, In;
};

// The years efEphemeris covers.
inline constexpr std::uint16_t kFirstEphemerisYear = 1800;
inline constexpr std::uint16_t kLastEphemerisYear = 2300;

// The last year whose equinox days the government has announced. The days of
// later years are predictions, whatever the source, and the holidays that
// depend on them are provisional. It moves on every February, when the
// government announces the next year's equinox days in the official gazette.
inline constexpr int kLastAnnouncedYear = 2027;

// The source's name: "previous", "new" or "ephemeris".
SHUNSHU_CALENDAR_EXPORT const char* FormulaName(TEquinoxFormula Formula) noexcept;

// The vernal equinox day in March of Year. VernalEquinoxDay(efNew, 2055) is
// 2055-03-21; VernalEquinoxDay(efPrevious, 2055) is 2055-03-20.
// VernalEquinoxDay(efEphemeris, 2055) is 2055-03-21.
// Throws EConvertError when the formula gives no day of March, for a year
// outside 1800..2300 under efEphemeris, or for an unknown Formula value.
SHUNSHU_CALENDAR_EXPORT TDateTime VernalEquinoxDay(TEquinoxFormula Formula, std::uint16_t Year);

// The autumnal equinox day in September of Year. Throws as VernalEquinoxDay.
SHUNSHU_CALENDAR_EXPORT TDateTime AutumnalEquinoxDay(TEquinoxFormula Formula, std::uint16_t Year);

// The day of the month the formula gives before it is encoded; it may lie
// outside the month (0, negative or past its end) for years the formula
// cannot handle. Under efEphemeris it is always a day of the month, and a year
// outside 1800..2300 throws EConvertError. Month is 3 or 9; other months
// throw EConvertError.
SHUNSHU_CALENDAR_EXPORT std::int64_t EquinoxDayOfMonth(TEquinoxFormula Formula, std::uint16_t Year,
                                                       std::uint16_t Month);

}  // namespace calendar
