// The Saturdays each institution closed, written out from the dates of
// docs/institutions.md as the tests' own reference, apart from the
// library's tables and words.
#pragma once

#include <chrono>

#include "calendar/BusinessCalendar.h"

namespace calendar {

// Whether Institution closes Day, a Saturday, under the default weekend.
inline bool ClosesSaturday(TInstitution Institution, std::chrono::year_month_day Day) {
  using namespace std::chrono;
  const unsigned nth = (static_cast<unsigned>(Day.day()) - 1) / 7 + 1;
  const sys_days d{Day};
  switch (Institution) {
    case TInstitution::National:
      return true;
    case TInstitution::Banks:
      if (d >= sys_days{1989y / February / 4}) return true;
      if (d >= sys_days{1986y / August / 9}) return nth == 2 || nth == 3;
      return d >= sys_days{1983y / August / 13} && nth == 2;
    case TInstitution::Government:
      if (d >= sys_days{1992y / May / 1}) return true;
      return d >= sys_days{1989y / January / 1} && (nth == 2 || nth == 4);
    case TInstitution::Exchange:
      if (d >= sys_days{1989y / February / 4}) return true;
      if (d >= sys_days{1986y / August / 9}) return nth == 2 || nth == 3;
      if (d >= sys_days{1983y / August / 13}) return nth == 2;
      return d >= sys_days{1972y / November / 18} && nth == 3;
  }
  return true;
}

// Whether Day is a day of the default weekend under Institution.
inline bool IsDefaultWeekend(TInstitution Institution, std::chrono::year_month_day Day) {
  using namespace std::chrono;
  const weekday w{sys_days{Day}};
  return w == Sunday || (w == Saturday && ClosesSaturday(Institution, Day));
}

}  // namespace calendar
