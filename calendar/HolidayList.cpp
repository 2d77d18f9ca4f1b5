#include "calendar/HolidayList.h"

#include <algorithm>
#include <bit>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/internal/Days.h"
#include "calendar/internal/DayTable.h"
#include "calendar/internal/NameTable.h"
#include "calendar/internal/RuleWalk.h"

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

THolidayCode CodeOn(TDayNumber Day, TEquinoxFormula Formula) {
  if (InTable(Formula) && Day >= kTableFirstDay && Day < kTableEndDay) {
    return HolidayTable(Formula).ByDay[static_cast<std::size_t>(Day - kTableFirstDay)];
  }
  return HolidayCodeByRules(Formula, Day);
}

std::optional<THoliday> HolidayOnDay(TDayNumber Day, TEquinoxFormula Formula) {
  const THolidayCode code = CodeOn(Day, Formula);
  if (code == 0) return std::nullopt;
  return MakeHoliday(Day, code - 1, Formula);
}

// The first holiday in [First, Last], or in [Last, First] searching down
// from First when Step is -1; none when there is none.
std::optional<THoliday> FirstHoliday(TDayNumber First, TDayNumber Last, int Step,
                                     TEquinoxFormula Formula) {
  // No day before the law's start is a holiday: skip them.
  for (TDayNumber day = First; Step > 0 ? day <= Last : day >= Last;) {
    if (day < kLawStartDay) {
      if (Step < 0) return std::nullopt;
      day = kLawStartDay;
      continue;
    }
    if (InTable(Formula) && day >= kTableFirstDay && day < kTableEndDay) {
      // Word by word through the table's bits.
      const auto& bits = HolidayTable(Formula).HolidayBits;
      std::size_t i = static_cast<std::size_t>(day - kTableFirstDay);  // [0, kTableDays)
      std::uint64_t word = bits[i / 64];
      if (Step > 0) {
        word &= ~std::uint64_t{0} << (i % 64);
        for (std::size_t k = i / 64;;) {
          if (word != 0) {
            const TDayNumber found =
                kTableFirstDay + static_cast<TDayNumber>(k * 64 + std::countr_zero(word));
            if (found > Last) return std::nullopt;
            if (found < kTableEndDay) return HolidayOnDay(found, Formula);
            break;  // a holiday of 2151 in the last word: the rules take over
          }
          if (++k == kTableWords) break;
          word = bits[k];
        }
        if (Last < kTableEndDay) return std::nullopt;
        day = kTableEndDay;
      } else {
        word &= ~std::uint64_t{0} >> (63 - i % 64);
        for (std::size_t k = i / 64;;) {
          if (word != 0) {
            const TDayNumber found =
                kTableFirstDay + static_cast<TDayNumber>(k * 64 + 63 - std::countl_zero(word));
            if (found < Last) return std::nullopt;
            return HolidayOnDay(found, Formula);
          }
          if (k-- == 0) break;
          word = bits[k];
        }
        if (Last >= kTableFirstDay) return std::nullopt;
        day = kTableFirstDay - 1;
      }
      continue;
    }
    if (auto holiday = HolidayOnDay(day, Formula)) return holiday;
    day += Step;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The slow paths of HolidayOn, out of line so that its lookup stays small.
[[gnu::noinline]] std::optional<THoliday> HolidayOfCode(chr::year_month_day Day,
                                                        THolidayCode Code,
                                                        TEquinoxFormula Formula) {
  return MakeHoliday(DayNumber(chr::sys_days{Day}), Code - 1, Formula);
}

[[gnu::noinline]] std::optional<THoliday> HolidayOnByRules(chr::year_month_day Day,
                                                           TEquinoxFormula Formula) {
  return HolidayOnDay(CheckedDay(Day), Formula);  // builds the table where it covers Day
}

}  // namespace

std::optional<THoliday> HolidayOn(chr::year_month_day Day, TEquinoxFormula Formula) {
  const int year = static_cast<int>(Day.year());
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;  // wraps for month 0
  const unsigned day = static_cast<unsigned>(Day.day()) - 1;
  const THolidayTable* table =
      InTable(Formula) ? gHolidayTables[Formula].load(std::memory_order_acquire) : nullptr;
  if (table != nullptr && year >= kTableFirstYear && year <= kTableLastYear && month < 12 &&
      day < 31) {
    const std::size_t at = (static_cast<std::size_t>(year - kTableFirstYear) * 12 + month) * 32;
    const THolidayCode code = table->ByDate[at + day];
    if (code == 0) return std::nullopt;
    if (code != kNoSuchDate) return HolidayOfCode(Day, code, Formula);
  }
  return HolidayOnByRules(Day, Formula);
}

std::vector<THoliday> HolidaysBetween(chr::year_month_day From, chr::year_month_day To,
                                      TEquinoxFormula Formula) {
  const TDayNumber first = CheckedDay(From);
  const TDayNumber last = CheckedDay(To);
  std::vector<THoliday> out;
  for (TDayNumber day = first; day <= last;) {
    auto holiday = FirstHoliday(day, last, +1, Formula);
    if (!holiday) break;
    day = DayNumber(chr::sys_days{holiday->Date}) + 1;
    out.push_back(*holiday);
  }
  return out;
}

std::vector<THoliday> HolidaysIn(chr::year Year, TEquinoxFormula Formula) {
  return HolidaysBetween(Year / chr::January / 1, Year / chr::December / 31, Formula);
}

std::optional<THoliday> NextHoliday(chr::year_month_day Day, TEquinoxFormula Formula) {
  const TDayNumber day = CheckedDay(Day);
  if (day == kLastDay) return std::nullopt;
  return FirstHoliday(day + 1, kLastDay, +1, Formula);
}

std::optional<THoliday> PreviousHoliday(chr::year_month_day Day, TEquinoxFormula Formula) {
  const TDayNumber day = CheckedDay(Day);
  if (day == kFirstDay) return std::nullopt;
  return FirstHoliday(day - 1, kFirstDay, -1, Formula);
}

}  // namespace calendar
