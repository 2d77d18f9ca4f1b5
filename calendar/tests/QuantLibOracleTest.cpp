// Business-day counts against QuantLib's Japan calendar, an independent
// implementation. QuantLib closes 12-31, 01-02 and 01-03 too, so ours runs
// with the bank days. Its one known wrong day in these years, 2003-05-06, is
// left out of every span.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include <ql/time/calendars/japan.hpp>

#include "calendar/HolidayCalendar.h"

namespace calendar {
namespace {

using namespace std::chrono;

QuantLib::Date ToQuantLib(sys_days Day) {
  const year_month_day d{Day};
  return {static_cast<QuantLib::Day>(static_cast<unsigned>(d.day())),
          static_cast<QuantLib::Month>(static_cast<unsigned>(d.month())),
          static_cast<QuantLib::Year>(static_cast<int>(d.year()))};
}

TEST(QuantLibOracle, CountsBothWaysOver2000To2099) {
  TBusinessCalendar banks;
  banks.SetBankHolidays(true);
  const QuantLib::Japan japan;
  const sys_days first = 2000y / January / 1, last = 2099y / December / 31;
  const sys_days wrongDay = 2003y / May / 6;
  std::mt19937 random(20030506);
  std::uniform_int_distribution<int> pick(0, (last - first).count());
  int reversed = 0;
  for (int i = 0; i < 4000; ++i) {
    const sys_days a = first + days{pick(random)}, b = first + days{pick(random)};
    if (std::min(a, b) <= wrongDay && wrongDay <= std::max(a, b)) continue;
    reversed += b < a;
    // QuantLib's begin day counts and its end day does not, whichever comes first.
    const auto theirs = japan.businessDaysBetween(ToQuantLib(a), ToQuantLib(b), true, false);
    ASSERT_EQ(banks.BusinessDaysBetween(year_month_day{a}, year_month_day{b}), theirs)
        << FormatIsoDate(year_month_day{a}) << " -> " << FormatIsoDate(year_month_day{b});
  }
  EXPECT_GT(reversed, 1000);
}

// The days next to the span's ends, where the two conventions differ.
TEST(QuantLibOracle, ReversedSpansOfAFewDays) {
  TBusinessCalendar banks;
  banks.SetBankHolidays(true);
  const QuantLib::Japan japan;
  for (sys_days a = 2026y / April / 20; a <= sys_days{2026y / May / 20}; a += days{1}) {
    for (int span = 0; span <= 9; ++span) {
      const sys_days b = a - days{span};
      ASSERT_EQ(banks.BusinessDaysBetween(year_month_day{a}, year_month_day{b}),
                japan.businessDaysBetween(ToQuantLib(a), ToQuantLib(b), true, false))
          << FormatIsoDate(year_month_day{a}) << " -> " << FormatIsoDate(year_month_day{b});
    }
  }
}

}  // namespace
}  // namespace calendar
