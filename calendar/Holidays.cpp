#include <chrono>

#include "calendar/internal/NationalRules.h"

namespace calendar {
namespace {

constexpr TDateTime DayValue(int Year, unsigned Month, unsigned Day) {
  namespace chr = std::chrono;
  return ToDateTime(chr::year{Year} / chr::month{Month} / chr::day{Day});
}

// A Monday after a national holiday on Sunday is a substitute holiday.
constexpr TDateTime kMondaySubstituteFrom = DayValue(1973, 4, 12);
// A day other than Sunday between two national holidays is a citizens' holiday.
constexpr TDateTime kCitizensHolidayFrom = DayValue(1988, 5, 4);
// A national holiday on Sunday moves to the first day after it that is no
// national holiday.
constexpr TDateTime kExtendedSubstituteFrom = DayValue(2008, 5, 6);

constexpr int kSunday = 1;
constexpr int kMonday = 2;

}  // namespace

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
