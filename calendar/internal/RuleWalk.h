// The walk over the national holiday rules, for the queries built on them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calendar/DateUtils.h"
#include "calendar/Equinox.h"
#include "calendar/HolidayNames.h"
#include "calendar/internal/Days.h"

namespace calendar {

// A whole day with its date decoded; Month is 0 for a day outside
// 0001-01-01..9999-12-31 or a value that is not finite.
struct TCivilDay {
  TDateTime Value = 0;  // the whole day
  std::uint16_t Year = 0, Month = 0, Day = 0;
  std::uint8_t Weekday = 0;  // 1 = Sunday .. 7 = Saturday

  // The day Date falls in.
  static TCivilDay Of(TDateTime Date) noexcept;
  // The day Days days later (earlier when negative); a day outside the
  // calendar stays as it is.
  TCivilDay Plus(int Days) const noexcept;
};

inline TCivilDay TCivilDay::Plus(int Days) const noexcept {
  if (Month == 0) return *this;
  const int day = Day + Days;
  if (day < 1 || day > 28) return Of(Value + Days);  // 28: within any month
  int weekday = Weekday + Days;  // the callers step a few days at a time
  while (weekday < 1) weekday += 7;
  while (weekday > 7) weekday -= 7;
  return {Value + Days, Year, Month, static_cast<std::uint16_t>(day),
          static_cast<std::uint8_t>(weekday)};
}

// The equinox day of the month (3 or 9) under Formula; throws EConvertError
// when the formula gives no day of that month.
std::uint16_t EquinoxDay(TEquinoxFormula Formula, std::uint16_t Year, std::uint16_t Month);

// The equinox day last worked out within one query, so that the neighbours
// of a day in March or September don't work it out again.
struct TEquinoxMemo {
  std::uint16_t Year = 0, Month = 0, Day = 0;

  // EquinoxDay(Formula, Year, Month), the formula being the same for every call.
  std::uint16_t DayOf(TEquinoxFormula Formula, std::uint16_t Y, std::uint16_t M) {
    if (Y != Year || M != Month) {
      Day = EquinoxDay(Formula, Y, M);  // may throw; the memo then stays as it was
      Year = Y;
      Month = M;
    }
    return Day;
  }
};

// National holidays begin with the law of 1948-07-20: no earlier day is one.
inline constexpr TDateTime kLawStart =
    ToDateTime(std::chrono::year{1948} / std::chrono::July / 20);
inline constexpr TDayNumber kLawStartDay = DayNumber(std::chrono::sys_days{
    std::chrono::year{1948} / std::chrono::July / 20});

// Bit D of kHolidayDays[M] is set when some rule of month M can name day D.
extern const std::array<std::uint32_t, 13> kHolidayDays;

// The first rule of Date's month that names Date, tried in order; empty when
// none does.
std::u16string_view MatchNationalRules(TEquinoxFormula Formula, const TCivilDay& Date,
                                       TEquinoxMemo& Equinox);

// The name of the national holiday on Date; empty when there is none.
// Throws as IsNationalHoliday. Inline, since most days are decided by the
// mask alone.
inline std::u16string_view NationalHolidayName(TEquinoxFormula Formula, const TCivilDay& Date,
                                               TEquinoxMemo& Equinox) {
  if ((kHolidayDays[Date.Month] >> Date.Day & 1) == 0) return {};  // includes Month 0
  if (Date.Value < kLawStart) return {};
  return MatchNationalRules(Formula, Date, Equinox);
}

// The national holiday on Date by the rules (IsNationalHoliday without the
// table); empty when there is none.
std::u16string_view NationalNameByRules(TEquinoxFormula Formula, TDateTime Date);

// The holiday on Date by the rules (IsHoliday without the table); empty when
// there is none.
std::u16string_view HolidayNameByRules(TEquinoxFormula Formula, TDateTime Date);

}  // namespace calendar
