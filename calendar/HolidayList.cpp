#include "calendar/HolidayList.h"

#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/internal/Days.h"
#include "calendar/internal/NameTable.h"

namespace calendar {
namespace chr = std::chrono;

TDayNumber CheckedDay(chr::year_month_day Day) {
  const int year = static_cast<int>(Day.year());
  if (!Day.ok() || year < 1 || year > 9999) {
    throw EConvertError("invalid date " + FormatIsoDate(Day) +
                        (Day.ok() ? " (year outside 1..9999)" : ""));
  }
  return DayNumber(chr::sys_days{Day});
}

namespace {

// The holiday whose name has number Number, on Day.
THoliday MakeHoliday(TDayNumber Day, std::size_t Number) {
  THoliday holiday;
  holiday.Date = CivilDay(Day);
  holiday.Name = kUtf8Names[Number].View();
  holiday.EnglishName = kNameMeanings[Number].English;
  if (Number == kSubstituteNumber) {
    holiday.Kind = THolidayKind::Substitute;
    // The national holiday it stands in for is the Sunday that opens its week.
    const unsigned weekday = chr::weekday{SysDay(Day)}.c_encoding();  // [1, 6]
    holiday.SubstituteFor = CivilDay(Day - static_cast<TDayNumber>(weekday));
  } else if (Number == kCitizensNumber) {
    holiday.Kind = THolidayKind::Citizens;
  }
  return holiday;
}

std::optional<THoliday> HolidayOnDay(TDayNumber Day, TEquinoxFormula Formula) {
  std::u16string name;
  if (!IsHoliday(Formula, DateTimeOf(Day), name)) return std::nullopt;
  return MakeHoliday(Day, NameNumber(name));
}

}  // namespace

std::optional<THoliday> HolidayOn(chr::year_month_day Day, TEquinoxFormula Formula) {
  return HolidayOnDay(CheckedDay(Day), Formula);
}

std::vector<THoliday> HolidaysBetween(chr::year_month_day From, chr::year_month_day To,
                                      TEquinoxFormula Formula) {
  const TDayNumber first = CheckedDay(From);
  const TDayNumber last = CheckedDay(To);
  std::vector<THoliday> out;
  for (TDayNumber day = first; day <= last; ++day) {
    if (auto holiday = HolidayOnDay(day, Formula)) out.push_back(*holiday);
  }
  return out;
}

std::vector<THoliday> HolidaysIn(chr::year Year, TEquinoxFormula Formula) {
  return HolidaysBetween(Year / chr::January / 1, Year / chr::December / 31, Formula);
}

std::optional<THoliday> NextHoliday(chr::year_month_day Day, TEquinoxFormula Formula) {
  for (TDayNumber day = CheckedDay(Day) + 1; day <= kLastDay; ++day) {
    if (auto holiday = HolidayOnDay(day, Formula)) return holiday;
  }
  return std::nullopt;
}

std::optional<THoliday> PreviousHoliday(chr::year_month_day Day, TEquinoxFormula Formula) {
  for (TDayNumber day = CheckedDay(Day) - 1; day >= kFirstDay; --day) {
    if (auto holiday = HolidayOnDay(day, Formula)) return holiday;
  }
  return std::nullopt;
}

}  // namespace calendar
