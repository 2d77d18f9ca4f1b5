#include <array>
#include <chrono>
#include <cmath>
#include <span>

#include "calendar/HolidayCalendar.h"
#include "calendar/internal/NationalRules.h"

namespace calendar {
namespace {

namespace n = names;

enum class Kind : std::uint8_t {
  Fixed,          // day of month Day
  SecondMonday,   // NthWeekdayOfMonth(Y, M, 2, Monday)
  ThirdMonday,    // NthWeekdayOfMonth(Y, M, 3, Monday)
  VernalEquinox,  // VernalEquinoxDay(Formula, Y)
  AutumnalEquinox,
};

constexpr std::uint16_t kForever = 9999;
constexpr std::uint16_t kNoYear = 0;

// One rule: in years First..Last, except the years Except names, the day of
// Kind in Month is the holiday Name.
struct Rule {
  std::uint16_t Month;
  Kind What;
  std::uint16_t Day;  // for Kind::Fixed
  std::uint16_t First;
  std::uint16_t Last;
  std::array<std::uint16_t, 2> Except;
  std::u16string_view Name;
};

constexpr Rule Fixed(std::uint16_t Month, std::uint16_t Day, std::uint16_t First,
                     std::uint16_t Last, std::u16string_view Name,
                     std::array<std::uint16_t, 2> Except = {kNoYear, kNoYear}) {
  return {Month, Kind::Fixed, Day, First, Last, Except, Name};
}

constexpr Rule Computed(std::uint16_t Month, Kind What, std::uint16_t First, std::uint16_t Last,
                        std::u16string_view Name,
                        std::array<std::uint16_t, 2> Except = {kNoYear, kNoYear}) {
  return {Month, What, 0, First, Last, Except, Name};
}

constexpr Rule OneOff(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day,
                      std::u16string_view Name) {
  return Fixed(Month, Day, Year, Year, Name);
}

// The rules of each month, in the order they are tried; the first that
// matches names the day. A computed date is only worked out when the rules
// before it did not match, so a year whose equinox formula fails throws only
// for the days that reach the equinox rule.
//
// The 2019 and 2021 rows follow the laws passed after the rest of the table:
// the enthronement of 2019 and the days moved for the Tokyo Olympics of 2021.
constexpr Rule kRules[] = {
    Fixed(1, 1, 1948, kForever, n::NewYearsDay),
    Fixed(1, 15, 1948, 1999, n::ComingOfAgeDay),
    Computed(1, Kind::SecondMonday, 2000, kForever, n::ComingOfAgeDay),

    Fixed(2, 11, 1967, kForever, n::NationalFoundationDay),
    Fixed(2, 23, 2020, kForever, n::EmperorsBirthday),
    OneOff(1989, 2, 24, n::ShowaStateFuneral),

    Computed(3, Kind::VernalEquinox, 1949, kForever, n::VernalEquinoxDay),

    Fixed(4, 29, 1948, 1988, n::EmperorsBirthday),
    Fixed(4, 29, 1989, 2006, n::GreeneryDay),
    Fixed(4, 29, 2007, kForever, n::ShowaDay),
    OneOff(1959, 4, 10, n::AkihitoWedding),

    Fixed(5, 3, 1948, kForever, n::ConstitutionDay),
    Fixed(5, 4, 2007, kForever, n::GreeneryDay),
    Fixed(5, 5, 1948, kForever, n::ChildrensDay),
    OneOff(2019, 5, 1, n::EnthronementDay),

    OneOff(1993, 6, 9, n::NaruhitoWedding),

    Fixed(7, 20, 1996, 2002, n::MarineDay),
    OneOff(2020, 7, 23, n::MarineDay),
    OneOff(2021, 7, 22, n::MarineDay),
    Computed(7, Kind::ThirdMonday, 2003, kForever, n::MarineDay, {2020, 2021}),
    OneOff(2020, 7, 24, n::SportsDay),
    OneOff(2021, 7, 23, n::SportsDay),

    Fixed(8, 11, 2016, kForever, n::MountainDay, {2020, 2021}),
    OneOff(2020, 8, 10, n::MountainDay),
    OneOff(2021, 8, 8, n::MountainDay),

    Fixed(9, 15, 1966, 2002, n::RespectForTheAgedDay),
    Computed(9, Kind::ThirdMonday, 2003, kForever, n::RespectForTheAgedDay),
    Computed(9, Kind::AutumnalEquinox, 1948, kForever, n::AutumnalEquinoxDay),

    Fixed(10, 10, 1966, 1999, n::HealthAndSportsDay),
    Computed(10, Kind::SecondMonday, 2000, 2019, n::HealthAndSportsDay),
    Computed(10, Kind::SecondMonday, 2022, kForever, n::SportsDay),
    OneOff(2019, 10, 22, n::EnthronementCeremony),

    Fixed(11, 3, 1948, kForever, n::CultureDay),
    Fixed(11, 23, 1948, kForever, n::LabourThanksgivingDay),
    OneOff(1990, 11, 12, n::EnthronementCeremony),

    Fixed(12, 23, 1989, 2018, n::EmperorsBirthday),
};

// The rules of each month as a slice of kRules (index 0, no month, is
// empty), and the days of the month that some rule can match: bit D for day D.
struct MonthRules {
  std::uint8_t Begin;
  std::uint8_t End;
  std::uint32_t Days;
};

constexpr std::uint32_t DaysRuleCanMatch(const Rule& R) {
  const auto span = [](unsigned first, unsigned last) {
    std::uint32_t bits = 0;
    for (unsigned d = first; d <= last; ++d) bits |= std::uint32_t{1} << d;
    return bits;
  };
  switch (R.What) {
    case Kind::Fixed: return std::uint32_t{1} << R.Day;
    case Kind::SecondMonday: return span(8, 14);
    case Kind::ThirdMonday: return span(15, 21);
    // Every day reaches an equinox rule: a year whose formula fails must throw.
    case Kind::VernalEquinox:
    case Kind::AutumnalEquinox: return span(1, 31);
  }
  return 0;
}

constexpr std::array<MonthRules, 13> RulesByMonth() {
  std::array<MonthRules, 13> months{};
  std::uint8_t i = 0;
  for (std::uint16_t m = 1; m <= 12; ++m) {
    months[m].Begin = i;
    for (; i < std::size(kRules) && kRules[i].Month == m; ++i) {
      months[m].Days |= DaysRuleCanMatch(kRules[i]);
    }
    months[m].End = i;
  }
  // Every rule belongs to exactly one slice only when kRules is sorted by month.
  if (i != std::size(kRules)) throw "kRules must be sorted by month";
  return months;
}

constexpr std::array<MonthRules, 13> kMonths = RulesByMonth();

constexpr auto kRuleDays = [] {
  std::array<std::uint32_t, std::size(kRules)> days{};
  for (std::size_t i = 0; i < days.size(); ++i) days[i] = DaysRuleCanMatch(kRules[i]);
  return days;
}();

bool Applies(const Rule& R, std::uint16_t Year) {
  return Year >= R.First && Year <= R.Last && Year != R.Except[0] && Year != R.Except[1];
}

bool Matches(const Rule& R, TEquinoxFormula Formula, const TCivilDay& Date,
             TEquinoxMemo& Equinox) {
  constexpr std::uint8_t kMonday = 2;
  switch (R.What) {
    case Kind::Fixed: return Date.Day == R.Day;
    // An n-th Monday is a Monday: other days skip the date arithmetic.
    case Kind::SecondMonday:
      return Date.Weekday == kMonday &&
             Date.Value == NthWeekdayOfMonth(Date.Year, R.Month, 2, kMonday);
    case Kind::ThirdMonday:
      return Date.Weekday == kMonday &&
             Date.Value == NthWeekdayOfMonth(Date.Year, R.Month, 3, kMonday);
    // The same as comparing Date with VernalEquinoxDay or AutumnalEquinoxDay,
    // without encoding the date.
    case Kind::VernalEquinox: return Date.Day == Equinox.DayOf(Formula, Date.Year, 3);
    case Kind::AutumnalEquinox: return Date.Day == Equinox.DayOf(Formula, Date.Year, 9);
  }
  return false;
}

}  // namespace

TCivilDay TCivilDay::Of(TDateTime Date) noexcept {
  namespace chr = std::chrono;
  // Written as a negated range test so that NaN fails it.
  if (!(Date > kMinDateTime - 1.0 && Date < kMaxDateTime + 1.0)) return {};
  const int whole = static_cast<int>(Date);  // toward zero; [-693593, 2958465]
  const chr::year_month_day ymd{FromWholeDay(whole)};
  return {static_cast<TDateTime>(whole), static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
          static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month())),
          static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day())),
          // 0001-01-01, day -693593, is a Monday: a non-negative count from it
          // makes the weekday one unsigned remainder.
          static_cast<std::uint8_t>(static_cast<unsigned>(whole + 693594) % 7 + 1)};
}

constinit const std::array<std::uint32_t, 13> kHolidayDays = [] {
  std::array<std::uint32_t, 13> days{};
  for (std::size_t m = 0; m < days.size(); ++m) days[m] = kMonths[m].Days;
  return days;
}();

std::u16string_view MatchNationalRules(TEquinoxFormula Formula, const TCivilDay& Date,
                                       TEquinoxMemo& Equinox) {
  const MonthRules rules = kMonths[Date.Month];
  for (std::size_t i = rules.Begin; i < rules.End; ++i) {
    // A rule for another day is skipped before its date is worked out.
    if ((kRuleDays[i] >> Date.Day & 1) != 0 && Applies(kRules[i], Date.Year) &&
        Matches(kRules[i], Formula, Date, Equinox)) {
      return kRules[i].Name;
    }
  }
  return {};
}

std::u16string_view NationalNameByRules(TEquinoxFormula Formula, TDateTime Date) {
  TEquinoxMemo equinox;
  return NationalHolidayName(Formula, TCivilDay::Of(Date), equinox);
}

}  // namespace calendar
