// Writes business-day cases for business_oracle.py to check against numpy:
// for each calendar, its weekmask, every closed day of 1949..2150 that is no
// weekend day, and counts and offsets with our answers. A calendar with its
// institution's Saturdays by date has Sunday alone as numpy's weekmask, and
// its closed Saturdays among the closed days.
//
//   calendar <tag> <weekmask Monday..Sunday>
//   closed YYYY-MM-DD
//   count FROM TO ANSWER       BusinessDaysBetween(FROM, TO)
//   offset DAY N ANSWER        Advance(DAY, N, TRoll::Following)
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calendar/HolidayCalendar.h"

namespace {

using namespace std::chrono;

std::string Iso(year_month_day Day) { return calendar::FormatIsoDate(Day); }

}  // namespace

int main() {
  struct TCase {
    const char* Tag;
    calendar::TEquinoxFormula Formula;
    std::vector<weekday> Weekend;  // set with SetWeekend, unless SaturdaysByDate
    calendar::TInstitution Institution;
    bool SaturdaysByDate = false;  // the institution's own weekend
  };
  using enum calendar::TInstitution;
  const TCase cases[] = {
      {"new-formulas", calendar::efNew, {Saturday, Sunday}, National},
      {"previous-formulas-banks", calendar::efPrevious, {Saturday, Sunday}, Banks},
      {"friday-weekend-banks", calendar::efNew, {Friday}, Banks},
      {"no-weekend", calendar::efPrevious, {}, National},
      {"banks-saturdays-by-date", calendar::efPrevious, {Sunday}, Banks, true},
      {"government-saturdays-by-date", calendar::efNew, {Sunday}, Government, true},
      {"exchange-saturdays-by-date", calendar::efEphemeris, {Sunday}, Exchange, true},
  };
  std::mt19937 random(1949);
  const sys_days first = 1949y / January / 1, last = 2150y / December / 31;
  std::uniform_int_distribution<int> anyDay(0, (last - first).count());
  std::uniform_int_distribution<int> inner((sys_days{1952y / January / 1} - first).count(),
                                           (sys_days{2147y / December / 31} - first).count());
  std::uniform_int_distribution<int> count(-800, 800);
  for (const TCase& c : cases) {
    calendar::TBusinessCalendar calendar(c.Formula);
    if (!c.SaturdaysByDate) calendar.SetWeekend(c.Weekend);
    calendar.SetInstitution(c.Institution);
    std::string mask = "1111111";
    for (const weekday w : c.Weekend) mask[(w.c_encoding() + 6) % 7] = '0';  // Monday first
    std::printf("calendar %s %s\n", c.Tag, mask.c_str());
    for (sys_days d = first; d <= last; d += days{1}) {
      const bool weekend = mask[(weekday{d}.c_encoding() + 6) % 7] == '0';
      if (!weekend && !calendar.IsBusinessDay(year_month_day{d})) {
        std::printf("closed %s\n", Iso(year_month_day{d}).c_str());
      }
    }
    for (int i = 0; i < 3000; ++i) {
      const year_month_day from{first + days{anyDay(random)}}, to{first + days{anyDay(random)}};
      if (sys_days{to} < sys_days{from}) continue;  // numpy's reversed convention changed in 1.25
      std::printf("count %s %s %lld\n", Iso(from).c_str(), Iso(to).c_str(),
                  static_cast<long long>(calendar.BusinessDaysBetween(from, to)));
      const year_month_day day{first + days{inner(random)}};
      const int n = count(random);
      std::printf("offset %s %d %s\n", Iso(day).c_str(), n, Iso(calendar.Advance(day, n)).c_str());
    }
  }
  return 0;
}
