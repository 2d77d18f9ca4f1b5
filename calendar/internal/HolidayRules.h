// The national holiday rules as data: one record a rule, tried in order
// month by month, and the one-off days keyed by date. The walk over them,
// with the substitute and citizens' holidays, is in RuleWalk.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/HolidayNames.h"

namespace calendar::rules {


enum class TRuleKind : std::uint8_t {
  Fixed,          // day of month Day
  SecondMonday,   // NthWeekdayOfMonth(Y, M, 2, Monday)
  ThirdMonday,    // NthWeekdayOfMonth(Y, M, 3, Monday)
  VernalEquinox,  // VernalEquinoxDay(Formula, Y)
  AutumnalEquinox,
};

inline constexpr std::uint16_t kForever = 9999;
inline constexpr std::uint16_t kNoYear = 0;

// One rule: in years First..Last, except the years Except names, the day of
// What in Month is the holiday Name.
struct TRule {
  std::uint16_t Month;
  TRuleKind What;
  std::uint16_t Day;  // for TRuleKind::Fixed
  std::uint16_t First;
  std::uint16_t Last;
  std::array<std::uint16_t, 2> Except;
  std::u16string_view Name;
};

constexpr TRule Fixed(std::uint16_t Month, std::uint16_t Day, std::uint16_t First,
                      std::uint16_t Last, std::u16string_view Name,
                      std::array<std::uint16_t, 2> Except = {kNoYear, kNoYear}) {
  return {Month, TRuleKind::Fixed, Day, First, Last, Except, Name};
}

constexpr TRule Computed(std::uint16_t Month, TRuleKind What, std::uint16_t First,
                         std::uint16_t Last, std::u16string_view Name,
                         std::array<std::uint16_t, 2> Except = {kNoYear, kNoYear}) {
  return {Month, What, 0, First, Last, Except, Name};
}

// A day made a holiday once, by its own law, or a holiday moved for one year.
struct TOneOffDay {
  std::uint16_t Year, Month, Day;
  std::u16string_view Name;
};

// The one-off days by date. None shares its date with a rule of kRules.
inline constexpr TOneOffDay kOneOffDays[] = {
    {1959, 4, 10, names::AkihitoWedding},
    {1989, 2, 24, names::ShowaStateFuneral},
    {1990, 11, 12, names::EnthronementCeremony},
    {1993, 6, 9, names::NaruhitoWedding},
    {2019, 5, 1, names::EnthronementDay},
    {2019, 10, 22, names::EnthronementCeremony},
    // The Tokyo Olympics moved three holidays in 2020, and again in 2021.
    {2020, 7, 23, names::MarineDay},
    {2020, 7, 24, names::SportsDay},
    {2020, 8, 10, names::MountainDay},
    {2021, 7, 22, names::MarineDay},
    {2021, 7, 23, names::SportsDay},
    {2021, 8, 8, names::MountainDay},
};

constexpr bool SortedByDate(const auto& Days) {
  for (std::size_t i = 1; i < std::size(Days); ++i) {
    const auto& a = Days[i - 1];
    const auto& b = Days[i];
    if (a.Year * 10000 + a.Month * 100 + a.Day >= b.Year * 10000 + b.Month * 100 + b.Day) {
      return false;
    }
  }
  return true;
}
static_assert(SortedByDate(kOneOffDays), "kOneOffDays must be sorted by date");

// The rules of each month, in the order they are tried; the first that
// matches names the day. A computed date is only worked out when the rules
// before it did not match, so a year whose equinox formula fails throws only
// for the days that reach the equinox rule.
//
// The one-off days are in kOneOffDays. The 2019 and 2021 ones follow the laws
// passed after the rest of the tables: the enthronement of 2019 and the days
// moved for the Tokyo Olympics of 2021.
inline constexpr TRule kRules[] = {
    Fixed(1, 1, 1948, kForever, names::NewYearsDay),
    Fixed(1, 15, 1948, 1999, names::ComingOfAgeDay),
    Computed(1, TRuleKind::SecondMonday, 2000, kForever, names::ComingOfAgeDay),

    Fixed(2, 11, 1967, kForever, names::NationalFoundationDay),
    Fixed(2, 23, 2020, kForever, names::EmperorsBirthday),

    Computed(3, TRuleKind::VernalEquinox, 1949, kForever, names::VernalEquinoxDay),

    Fixed(4, 29, 1948, 1988, names::EmperorsBirthday),
    Fixed(4, 29, 1989, 2006, names::GreeneryDay),
    Fixed(4, 29, 2007, kForever, names::ShowaDay),

    Fixed(5, 3, 1948, kForever, names::ConstitutionDay),
    Fixed(5, 4, 2007, kForever, names::GreeneryDay),
    Fixed(5, 5, 1948, kForever, names::ChildrensDay),

    Fixed(7, 20, 1996, 2002, names::MarineDay),
    Computed(7, TRuleKind::ThirdMonday, 2003, kForever, names::MarineDay, {2020, 2021}),

    Fixed(8, 11, 2016, kForever, names::MountainDay, {2020, 2021}),

    Fixed(9, 15, 1966, 2002, names::RespectForTheAgedDay),
    Computed(9, TRuleKind::ThirdMonday, 2003, kForever, names::RespectForTheAgedDay),
    Computed(9, TRuleKind::AutumnalEquinox, 1948, kForever, names::AutumnalEquinoxDay),

    Fixed(10, 10, 1966, 1999, names::HealthAndSportsDay),
    Computed(10, TRuleKind::SecondMonday, 2000, 2019, names::HealthAndSportsDay),
    Computed(10, TRuleKind::SecondMonday, 2022, kForever, names::SportsDay),

    Fixed(11, 3, 1948, kForever, names::CultureDay),
    Fixed(11, 23, 1948, kForever, names::LabourThanksgivingDay),

    Fixed(12, 23, 1989, 2018, names::EmperorsBirthday),
};

// Every row names a month, a day the month has (February's 29th at most)
// and a first year no later than its last.
constexpr unsigned LongestMonth(unsigned Month) {
  constexpr unsigned kDays[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month >= 1 && Month <= 12 ? kDays[Month] : 0;
}
constexpr bool RowsAreDates() {
  for (const TRule& r : kRules) {
    if (r.Month < 1 || r.Month > 12 || r.First > r.Last) return false;
    if (r.What == TRuleKind::Fixed && (r.Day < 1 || r.Day > LongestMonth(r.Month))) return false;
  }
  for (const TOneOffDay& d : kOneOffDays) {
    if (d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > LongestMonth(d.Month)) return false;
  }
  return true;
}
static_assert(RowsAreDates(), "a rule names no month or day of one, or ends before it starts");

// Whether rule R names a day of Year.
constexpr bool Applies(const TRule& R, int Year) {
  return Year >= R.First && Year <= R.Last && Year != R.Except[0] && Year != R.Except[1];
}

// Which Monday of the month an n-th Monday rule names: 2 or 3.
constexpr unsigned MondayOrdinal(TRuleKind What) { return What == TRuleKind::SecondMonday ? 2 : 3; }

// The day of the month of the N-th Monday of a month whose first day falls
// on weekday First (0 = Sunday .. 6 = Saturday).
constexpr unsigned NthMonday(unsigned First, unsigned N) { return 1 + (8 - First) % 7 + 7 * (N - 1); }
static_assert(NthMonday(1, 1) == 1 && NthMonday(0, 2) == 9 && NthMonday(2, 3) == 21);

// The layer over the national holidays, by the first day on which each rule
// makes a holiday.
struct TLawDay {
  std::uint16_t Year, Month, Day;
};
// A Monday after a national holiday on Sunday is a substitute holiday: the
// amendment of 1973 (昭和48年法律第10号), in force from 1973-04-12.
inline constexpr TLawDay kMondaySubstituteFrom{1973, 4, 12};
// A day other than Sunday between two national holidays is a citizens'
// holiday: the amendment of 1985 (昭和60年法律第103号); 1988-05-04 is the
// first day it makes one.
inline constexpr TLawDay kCitizensHolidayFrom{1988, 5, 4};
// A national holiday on Sunday moves to the first day after it that is no
// national holiday: the amendment of 2005 (平成17年法律第43号), in force
// from 2007-01-01; 2008-05-06 is the first day it moves one past a Monday.
inline constexpr TLawDay kExtendedSubstituteFrom{2008, 5, 6};

// The rules of each month as a slice of kRules (index 0, no month, is
// empty), and the days of the month that some rule can match: bit D for day D.
struct TMonthRules {
  std::uint8_t Begin;
  std::uint8_t End;
  std::uint32_t Days;
};

constexpr std::uint32_t DaysRuleCanMatch(const TRule& R) {
  const auto span = [](unsigned first, unsigned last) {
    std::uint32_t bits = 0;
    for (unsigned d = first; d <= last; ++d) bits |= std::uint32_t{1} << d;
    return bits;
  };
  switch (R.What) {
    case TRuleKind::Fixed: return std::uint32_t{1} << R.Day;
    case TRuleKind::SecondMonday: return span(8, 14);
    case TRuleKind::ThirdMonday: return span(15, 21);
    // Every day reaches an equinox rule: a year whose formula fails must throw.
    case TRuleKind::VernalEquinox:
    case TRuleKind::AutumnalEquinox: return span(1, 31);
  }
  return 0;
}

constexpr bool SortedByMonth(const auto& Rules) {
  for (std::size_t i = 1; i < std::size(Rules); ++i) {
    if (Rules[i - 1].Month > Rules[i].Month) return false;
  }
  return true;
}
// Each month's rules are one slice of kRules.
static_assert(SortedByMonth(kRules), "kRules must be sorted by month");

constexpr std::array<TMonthRules, 13> RulesByMonth() {
  std::array<TMonthRules, 13> months{};
  std::uint8_t i = 0;
  for (std::uint16_t m = 1; m <= 12; ++m) {
    months[m].Begin = i;
    for (; i < std::size(kRules) && kRules[i].Month == m; ++i) {
      months[m].Days |= DaysRuleCanMatch(kRules[i]);
    }
    for (const TOneOffDay& d : kOneOffDays) {
      if (d.Month == m) months[m].Days |= std::uint32_t{1} << d.Day;
    }
    months[m].End = i;
  }
  return months;
}

inline constexpr std::array<TMonthRules, 13> kMonths = RulesByMonth();

inline constexpr auto kRuleDays = [] {
  std::array<std::uint32_t, std::size(kRules)> days{};
  for (std::size_t i = 0; i < days.size(); ++i) days[i] = DaysRuleCanMatch(kRules[i]);
  return days;
}();

}  // namespace calendar::rules
