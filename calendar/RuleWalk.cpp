// The walk over the rules: the national holiday on a day, then the
// substitute and citizens' holidays layered over the national ones.
#include "calendar/internal/RuleWalk.h"

#include <chrono>

#include "calendar/internal/HolidayRules.h"

namespace calendar {
namespace {

using rules::kMonths;
using rules::kOneOffDays;
using rules::kRuleDays;
using rules::kRules;
using rules::TOneOffDay;
using rules::TMonthRules;
using rules::TRule;
using rules::TRuleKind;
using rules::Applies;

constexpr TDateTime DayValue(int Year, unsigned Month, unsigned Day) {
  namespace chr = std::chrono;
  return ToDateTime(chr::year{Year} / chr::month{Month} / chr::day{Day});
}

constexpr TDateTime DayValue(rules::TLawDay Day) { return DayValue(Day.Year, Day.Month, Day.Day); }

constexpr TDateTime kMondaySubstituteFrom = DayValue(rules::kMondaySubstituteFrom);
constexpr TDateTime kCitizensHolidayFrom = DayValue(rules::kCitizensHolidayFrom);
constexpr TDateTime kExtendedSubstituteFrom = DayValue(rules::kExtendedSubstituteFrom);

constexpr int kSunday = 1;
constexpr int kMonday = 2;

// The one-off day on the date; empty when there is none.
std::u16string_view OneOffName(std::uint16_t Year, std::uint16_t Month, std::uint16_t Day) {
  for (const TOneOffDay& d : kOneOffDays) {
    if (d.Year == Year && d.Month == Month && d.Day == Day) return d.Name;
    if (d.Year > Year) break;
  }
  return {};
}

bool Matches(const TRule& R, TEquinoxFormula Formula, const TCivilDay& Date,
             TEquinoxMemo& Equinox) {
  switch (R.What) {
    case TRuleKind::Fixed: return Date.Day == R.Day;
    // An n-th Monday is a Monday: other days skip the date arithmetic.
    case TRuleKind::SecondMonday:
    case TRuleKind::ThirdMonday: {
      if (Date.Weekday != kMonday) return false;
      // The weekday of the month's first day (0 = Sunday), from the date's own.
      const unsigned first = (static_cast<unsigned>(Date.Weekday) - 1 + 35 - (Date.Day - 1u)) % 7;
      return Date.Day == rules::NthMonday(first, rules::MondayOrdinal(R.What));
    }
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

std::u16string_view HolidayNameByRules(TEquinoxFormula Formula, TDateTime Date) {
  const TCivilDay day = TCivilDay::Of(Date);
  TEquinoxMemo equinox;
  const std::u16string_view national = NationalHolidayName(Formula, day, equinox);
  if (!national.empty()) return national;
  // Before 0001-01-01 no rule has started, and the days after 9999-12-31
  // have no national holiday within a week before them.
  if (day.Month == 0) return {};

  const auto isNational = [&](int Days) {
    return !NationalHolidayName(Formula, day.Plus(Days), equinox).empty();
  };
  const int w = day.Weekday;

  if (day.Value >= kMondaySubstituteFrom && w == kMonday && isNational(-1)) {
    return names::SubstituteHoliday;
  }
  if (day.Value >= kCitizensHolidayFrom && w != kSunday && isNational(-1) && isNational(+1)) {
    return names::CitizensHoliday;
  }
  if (day.Value >= kExtendedSubstituteFrom && w != kSunday) {
    if (!isNational(1 - w)) return {};  // the Sunday that opens the week
    // Every day between that Sunday and this one must be a national holiday.
    for (int h = 1; h <= w - 2; ++h) {
      if (!isNational(-h)) return {};
    }
    return names::SubstituteHoliday;
  }
  return {};
}

}  // namespace calendar
