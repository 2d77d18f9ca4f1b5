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

TDayNumber CheckedDayOrThrow(chr::year_month_day Day) {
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

// Whether the substitute or citizens' holiday Holiday, after the last
// announced year, depends on an equinox day: stands in for one or for a
// run of holidays that takes one in, or lies next to one.
[[gnu::noinline]] bool NextToEquinox(const THoliday& Holiday, TDayNumber Day,
                                     TEquinoxFormula Formula) {
  // The days looked at lie within a week before Day or the day after, in
  // Day's year (Day lies in February..April or August..October).
  const int year = static_cast<int>(Holiday.Date.year());
  // Whether the holiday on a day of the year is an equinox day: from the
  // year's list, by the rules where it has none.
  const TYearList* list = nullptr;
  if (InTable(Formula) && year >= kCodeFirstYear && (YearDays(Formula, year) & kYearFails) == 0) {
    list = &gDayCodes[Formula].Lists[year - kCodeFirstYear];
  }
  const TDayNumber first = FirstDayOfYear(year);
  const auto isEquinox = [&](TDayNumber D) {
    const THolidayCode code = list != nullptr ? ListCodeOfDay(*list, static_cast<unsigned>(D - first))
                                              : HolidayCodeByRules(Formula, D);
    return code != 0 && IsEquinoxNumber(code - 1u);
  };
  if (Holiday.Kind == THolidayKind::Citizens) return isEquinox(Day - 1) || isEquinox(Day + 1);
  for (TDayNumber day = DayNumber(chr::sys_days{*Holiday.SubstituteFor}); day < Day; ++day) {
    if (isEquinox(day)) return true;
  }
  return false;
}

// Whether Holiday, whose name has number Number, falls after the last
// announced year and depends on an equinox day: is one, stands in for one or
// for a run of holidays that takes one in, or lies next to one.
// DayOf() gives the holiday's day number.
template <typename TDayOf>
inline bool IsProvisional(const THoliday& Holiday, const TDayOf& DayOf, std::size_t Number,
                          TEquinoxFormula Formula) {
  if (static_cast<int>(Holiday.Date.year()) <= kLastAnnouncedYear) return false;
  // The days a substitute or citizens' holiday depends on lie within a week
  // before it or the day after, and the equinoxes fall in March and
  // September.
  switch (static_cast<unsigned>(Holiday.Date.month())) {
    case 2: case 3: case 4: case 8: case 9: case 10: break;
    default: return false;
  }
  if (Holiday.Kind == THolidayKind::National) return IsEquinoxNumber(Number);
  return NextToEquinox(Holiday, DayOf(), Formula);
}

// The holiday whose name has number Number on Date, written in place: a
// record built on the stack and copied would be read back before its
// narrow stores reach the cache. DayOf() gives Date's day number, asked only
// for the few holidays that need it.
template <typename TDayOf>
[[gnu::always_inline]] inline void FillHoliday(THoliday& Holiday, chr::year_month_day Date,
                                               const TDayOf& DayOf, std::size_t Number,
                                               TEquinoxFormula Formula) {
  THoliday& holiday = Holiday;
  holiday.Date = Date;
  holiday.Name = kUtf8Names[Number].View();
  holiday.EnglishName = kNameMeanings[Number].English;
  if (Number == kSubstituteNumber) {
    holiday.Kind = THolidayKind::Substitute;
    // The national holiday it stands in for is the Sunday that opens its week.
    const TDayNumber day = DayOf();
    const unsigned weekday = chr::weekday{SysDay(day)}.c_encoding();  // [1, 6]
    holiday.SubstituteFor = CivilDay(day - static_cast<TDayNumber>(weekday));
  } else if (Number == kCitizensNumber) {
    holiday.Kind = THolidayKind::Citizens;
  }
  holiday.Provisional = IsProvisional(holiday, DayOf, Number, Formula);
}

// Calls Found(day, date, code) for each holiday in [First, Last] in date order,
// or in [Last, First] from First down when Step is -1, until it returns
// false. A year that does not fail goes by its list, worked out on the
// first query that reaches it; a year that fails, day by day by the rules,
// each day throwing only where it reaches the failing equinox.
template <typename TFound>
void ForEachHoliday(TDayNumber First, TDayNumber Last, int Step, TEquinoxFormula Formula,
                    TFound&& Found) {
  const auto inSpan = [&](TDayNumber Day) { return Step > 0 ? Day <= Last : Day >= Last; };
  for (TDayNumber day = First; inSpan(day);) {
    // No day before the law's start is a holiday: skip them.
    if (day < kLawStartDay) {
      if (Step < 0) return;
      day = kLawStartDay;
      continue;
    }
    const TYearOf year = YearOf(day);
    const TDayNumber yearEnd = Step > 0 ? std::min(year.End - 1, Last) : std::max(year.First, Last);
    if (!InTable(Formula) || (YearDays(Formula, year.Year) & kYearFails) != 0) {
      for (; Step > 0 ? day <= yearEnd : day >= yearEnd; day += Step) {
        const THolidayCode code = HolidayCodeByRules(Formula, day);
        if (code != 0 && !Found(day, CivilDay(day), code)) return;
      }
      continue;
    }
    const TYearList& list = gDayCodes[Formula].Lists[year.Year - kCodeFirstYear];
    const auto& dates = kDateOfDay[IsLeap(year.Year)];
    const chr::year y{year.Year};
    const auto dateOf = [&](unsigned D) {
      return chr::year_month_day{y, chr::month{dates[D] / 32u}, chr::day{dates[D] % 32u}};
    };
    const unsigned from = static_cast<unsigned>(day - year.First);
    const unsigned to = static_cast<unsigned>(yearEnd - year.First);
    if (Step > 0) {
      unsigned rank = ListRank(list, from);  // the holidays of the year before day
      for (unsigned k = from / 64; k <= to / 64; ++k) {
        std::uint64_t word = list.Bits[k].load(std::memory_order_relaxed);
        if (k == from / 64) word &= ~std::uint64_t{0} << (from % 64);
        if (k == to / 64 && to % 64 != 63) word &= (std::uint64_t{1} << (to % 64 + 1)) - 1;
        for (; word != 0; word &= word - 1) {
          const unsigned d = 64 * k + static_cast<unsigned>(std::countr_zero(word));
          if (!Found(year.First + static_cast<TDayNumber>(d), dateOf(d), ListCodeAt(list, rank++)))
            return;
        }
      }
    } else {
      unsigned rank = ListRank(list, from + 1);  // the holidays of the year up to day
      for (unsigned k = from / 64 + 1; k-- > to / 64;) {
        std::uint64_t word = list.Bits[k].load(std::memory_order_relaxed);
        if (k == from / 64 && from % 64 != 63) word &= (std::uint64_t{1} << (from % 64 + 1)) - 1;
        if (k == to / 64) word &= ~std::uint64_t{0} << (to % 64);
        for (; word != 0; word &= ~(std::uint64_t{1} << (63 - std::countl_zero(word)))) {
          const unsigned d = 64 * k + 63 - static_cast<unsigned>(std::countl_zero(word));
          if (!Found(year.First + static_cast<TDayNumber>(d), dateOf(d), ListCodeAt(list, --rank)))
            return;
        }
      }
    }
    day = yearEnd + Step;
  }
}

// The first holiday in [First, Last], or in [Last, First] searching down
// from First when Step is -1; none when there is none.
std::optional<THoliday> FirstHoliday(TDayNumber First, TDayNumber Last, int Step,
                                     TEquinoxFormula Formula) {
  std::optional<THoliday> holiday;
  ForEachHoliday(First, Last, Step, Formula,
                 [&](TDayNumber Day, chr::year_month_day Date, THolidayCode Code) __attribute__((always_inline)) {
    FillHoliday(holiday.emplace(), Date, [Day] { return Day; }, Code - 1u, Formula);
    return false;
  });
  return holiday;
}

// The slow paths of HolidayOn, out of line so that its lookup stays small.
[[gnu::noinline]] std::optional<THoliday> HolidayOfCode(chr::year_month_day Day,
                                                        std::uint8_t Stored,
                                                        TEquinoxFormula Formula) {
  std::optional<THoliday> holiday{std::in_place};
  FillHoliday(*holiday, Day, [Day] { return DayNumber(chr::sys_days{Day}); }, Stored - 2u, Formula);
  return holiday;
}

[[gnu::noinline]] std::optional<THoliday> HolidayOnByRules(chr::year_month_day Day,
                                                           TEquinoxFormula Formula) {
  const TDayNumber day = CheckedDay(Day);
  // The year's bytes by date, for the next query of it.
  const int year = static_cast<int>(Day.year());
  if (InTable(Formula) && year >= kCodeFirstYear) BuildYearDates(Formula, year);
  const THolidayCode code = ListedCode(Formula, day);
  std::optional<THoliday> holiday;
  if (code != 0) FillHoliday(holiday.emplace(), Day, [day] { return day; }, code - 1u, Formula);
  return holiday;
}

}  // namespace

std::optional<THoliday> HolidayOn(chr::year_month_day Day, TEquinoxFormula Formula) {
  const unsigned year = static_cast<unsigned>(static_cast<int>(Day.year()) - kCodeFirstYear);
  const unsigned month = static_cast<unsigned>(Day.month()) - 1;  // wraps for month 0
  const unsigned day = static_cast<unsigned>(Day.day()) - 1;
  if (InTable(Formula) && year < kCodeYears && month < 12 && day < 31) {
    const std::size_t at = (static_cast<std::size_t>(year) * 12 + month) * 32 + day;
    const std::uint8_t stored = StoredByte(gDayCodes[Formula].ByDate, at);
    if (stored == kStoredNone) return std::nullopt;
    if (stored != kNotKnown && stored != kNoSuchDate) return HolidayOfCode(Day, stored, Formula);
  }
  return HolidayOnByRules(Day, Formula);
}

std::vector<THoliday> HolidaysBetween(chr::year_month_day From, chr::year_month_day To,
                                      TEquinoxFormula Formula) {
  const TDayNumber first = CheckedDay(From);
  const TDayNumber last = CheckedDay(To);
  std::vector<THoliday> out;
  if (last < first) return out;
  // About 20 holidays a year from the law's start.
  const TDayNumber from = std::max(first, kLawStartDay);
  if (last >= from) out.reserve(static_cast<std::size_t>(last - from) / 18 + 4);
  ForEachHoliday(first, last, +1, Formula,
                 [&](TDayNumber Day, chr::year_month_day Date, THolidayCode Code) __attribute__((always_inline)) {
    FillHoliday(out.emplace_back(), Date, [Day] { return Day; }, Code - 1u, Formula);
    return true;
  });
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
