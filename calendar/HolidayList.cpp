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

constexpr std::size_t kVernalNumber = NameNumber(names::VernalEquinoxDay);
constexpr std::size_t kAutumnalNumber = NameNumber(names::AutumnalEquinoxDay);

bool IsEquinoxNumber(std::size_t Number) {
  return Number == kVernalNumber || Number == kAutumnalNumber;
}

// Whether the national holiday on Day is an equinox day.
bool IsEquinoxDay(TDayNumber Day, TEquinoxFormula Formula) {
  std::u16string name;
  IsNationalHoliday(Formula, DateTimeOf(Day), name);
  return IsEquinoxNumber(NameNumber(name));
}

// Whether Holiday, whose name has number Number, falls after the last
// announced year and depends on an equinox day: is one, stands in for one or
// for a run of holidays that takes one in, or lies next to one.
bool IsProvisional(const THoliday& Holiday, TDayNumber Day, std::size_t Number,
                   TEquinoxFormula Formula) {
  if (static_cast<int>(Holiday.Date.year()) <= kLastAnnouncedYear) return false;
  switch (Holiday.Kind) {
    case THolidayKind::National: return IsEquinoxNumber(Number);
    case THolidayKind::Substitute:
      for (TDayNumber day = DayNumber(chr::sys_days{*Holiday.SubstituteFor}); day < Day; ++day) {
        if (IsEquinoxDay(day, Formula)) return true;
      }
      return false;
    case THolidayKind::Citizens:
      return IsEquinoxDay(Day - 1, Formula) || IsEquinoxDay(Day + 1, Formula);
  }
  return false;
}

// The holiday whose name has number Number, on Day.
THoliday MakeHoliday(TDayNumber Day, std::size_t Number, TEquinoxFormula Formula) {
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
  holiday.Provisional = IsProvisional(holiday, Day, Number, Formula);
  return holiday;
}

std::optional<THoliday> HolidayOnDay(TDayNumber Day, TEquinoxFormula Formula) {
  std::u16string name;
  if (!IsHoliday(Formula, DateTimeOf(Day), name)) return std::nullopt;
  return MakeHoliday(Day, NameNumber(name), Formula);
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
