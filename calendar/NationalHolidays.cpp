#include <array>
#include <chrono>
#include <cmath>
#include <span>

#include "calendar/HolidayCalendar.h"
#include "calendar/internal/NationalRules.h"

namespace calendar {
namespace {

namespace n = names;

enum class TRuleKind : std::uint8_t {
  Fixed,          // day of month Day
  SecondMonday,   // NthWeekdayOfMonth(Y, M, 2, Monday)
  ThirdMonday,    // NthWeekdayOfMonth(Y, M, 3, Monday)
  VernalEquinox,  // VernalEquinoxDay(Formula, Y)
  AutumnalEquinox,
};

constexpr std::uint16_t kForever = 9999;
constexpr std::uint16_t kNoYear = 0;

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
constexpr TOneOffDay kOneOffDays[] = {
    {1959, 4, 10, n::AkihitoWedding},
    {1989, 2, 24, n::ShowaStateFuneral},
    {1990, 11, 12, n::EnthronementCeremony},
    {1993, 6, 9, n::NaruhitoWedding},
    {2019, 5, 1, n::EnthronementDay},
    {2019, 10, 22, n::EnthronementCeremony},
    // The Tokyo Olympics moved three holidays in 2020, and again in 2021.
    {2020, 7, 23, n::MarineDay},
    {2020, 7, 24, n::SportsDay},
    {2020, 8, 10, n::MountainDay},
    {2021, 7, 22, n::MarineDay},
    {2021, 7, 23, n::SportsDay},
    {2021, 8, 8, n::MountainDay},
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

// The one-off day on the date; empty when there is none.
std::u16string_view OneOffName(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day) {
  for (const TOneOffDay& d : kOneOffDays) {
    if (d.Year == Year && d.Month == Month && d.Day == Day) return d.Name;
    if (d.Year > Year) break;
  }
  return {};
}

// The rules of each month, in the order they are tried; the first that
// matches names the day. A computed date is only worked out when the rules
// before it did not match, so a year whose equinox formula fails throws only
// for the days that reach the equinox rule.
//
// The one-off days are in kOneOffDays. The 2019 and 2021 ones follow the laws
// passed after the rest of the tables: the enthronement of 2019 and the days
// moved for the Tokyo Olympics of 2021.
constexpr TRule kRules[] = {
    Fixed(1, 1, 1948, kForever, n::NewYearsDay),
    Fixed(1, 15, 1948, 1999, n::ComingOfAgeDay),
    Computed(1, TRuleKind::SecondMonday, 2000, kForever, n::ComingOfAgeDay),

    Fixed(2, 11, 1967, kForever, n::NationalFoundationDay),
    Fixed(2, 23, 2020, kForever, n::EmperorsBirthday),

    Computed(3, TRuleKind::VernalEquinox, 1949, kForever, n::VernalEquinoxDay),

    Fixed(4, 29, 1948, 1988, n::EmperorsBirthday),
    Fixed(4, 29, 1989, 2006, n::GreeneryDay),
    Fixed(4, 29, 2007, kForever, n::ShowaDay),

    Fixed(5, 3, 1948, kForever, n::ConstitutionDay),
    Fixed(5, 4, 2007, kForever, n::GreeneryDay),
    Fixed(5, 5, 1948, kForever, n::ChildrensDay),

    Fixed(7, 20, 1996, 2002, n::MarineDay),
    Computed(7, TRuleKind::ThirdMonday, 2003, kForever, n::MarineDay, {2020, 2021}),

    Fixed(8, 11, 2016, kForever, n::MountainDay, {2020, 2021}),

    Fixed(9, 15, 1966, 2002, n::RespectForTheAgedDay),
    Computed(9, TRuleKind::ThirdMonday, 2003, kForever, n::RespectForTheAgedDay),
    Computed(9, TRuleKind::AutumnalEquinox, 1948, kForever, n::AutumnalEquinoxDay),

    Fixed(10, 10, 1966, 1999, n::HealthAndSportsDay),
    Computed(10, TRuleKind::SecondMonday, 2000, 2019, n::HealthAndSportsDay),
    Computed(10, TRuleKind::SecondMonday, 2022, kForever, n::SportsDay),

    Fixed(11, 3, 1948, kForever, n::CultureDay),
    Fixed(11, 23, 1948, kForever, n::LabourThanksgivingDay),

    Fixed(12, 23, 1989, 2018, n::EmperorsBirthday),
};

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

constexpr std::array<TMonthRules, 13> kMonths = RulesByMonth();

constexpr auto kRuleDays = [] {
  std::array<std::uint32_t, std::size(kRules)> days{};
  for (std::size_t i = 0; i < days.size(); ++i) days[i] = DaysRuleCanMatch(kRules[i]);
  return days;
}();

bool Applies(const TRule& R, std::uint16_t Year) {
  return Year >= R.First && Year <= R.Last && Year != R.Except[0] && Year != R.Except[1];
}

bool Matches(const TRule& R, TEquinoxFormula Formula, const TCivilDay& Date,
             TEquinoxMemo& Equinox) {
  constexpr std::uint8_t kMonday = 2;
  switch (R.What) {
    case TRuleKind::Fixed: return Date.Day == R.Day;
    // An n-th Monday is a Monday: other days skip the date arithmetic.
    case TRuleKind::SecondMonday:
      return Date.Weekday == kMonday &&
             Date.Value == NthWeekdayOfMonth(Date.Year, R.Month, 2, kMonday);
    case TRuleKind::ThirdMonday:
      return Date.Weekday == kMonday &&
             Date.Value == NthWeekdayOfMonth(Date.Year, R.Month, 3, kMonday);
    // The same as comparing Date with VernalEquinoxDay or AutumnalEquinoxDay,
    // without encoding the date.
    case TRuleKind::VernalEquinox: return Date.Day == Equinox.DayOf(Formula, Date.Year, 3);
    case TRuleKind::AutumnalEquinox: return Date.Day == Equinox.DayOf(Formula, Date.Year, 9);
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
  const std::u16string_view oneOff = OneOffName(Date.Year, Date.Month, Date.Day);
  if (!oneOff.empty()) return oneOff;
  const TMonthRules rules = kMonths[Date.Month];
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
