#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>
#include <string>

#include "calendar/HolidayCalendar.h"

namespace calendar {
namespace {

using namespace std::chrono;

TEST(BusinessCalendar, ClosesWeekendsAndHolidays) {
  const TBusinessCalendar plain;
  EXPECT_TRUE(plain.IsBusinessDay(2026y / May / 7));
  EXPECT_FALSE(plain.IsBusinessDay(2026y / May / 6));  // substitute holiday
  EXPECT_FALSE(plain.IsBusinessDay(2026y / May / 9));  // Saturday
  EXPECT_TRUE(plain.IsBusinessDay(2026y / January / 2));
  // The formula set decides the equinox days: Sunday 2055-03-21 is one under efNew only.
  EXPECT_FALSE(TBusinessCalendar(efNew).IsBusinessDay(2055y / March / 22));
  EXPECT_TRUE(TBusinessCalendar(efPrevious).IsBusinessDay(2055y / March / 22));
  // By default the ephemeris: Friday 2107-09-23 is the equinox, which efNew puts on Saturday.
  EXPECT_FALSE(plain.IsBusinessDay(2107y / September / 23));
  EXPECT_TRUE(TBusinessCalendar(efNew).IsBusinessDay(2107y / September / 23));

  TBusinessCalendar banks;
  banks.SetBankHolidays(true);
  EXPECT_FALSE(banks.IsBusinessDay(2026y / January / 2));
  EXPECT_FALSE(banks.IsBusinessDay(2025y / December / 31));
  EXPECT_TRUE(banks.IsBusinessDay(2025y / December / 30));
}

// IsBankHoliday names exactly the days that SetBankHolidays(true) closes.
TEST(BusinessCalendar, IsBankHolidayAgreesWithTheCalendar) {
  const std::array<weekday, 0> noWeekend{};
  TBusinessCalendar plain, banks;
  plain.SetWeekend(noWeekend);
  banks.SetWeekend(noWeekend).SetBankHolidays(true);
  for (sys_days day{2015y / January / 1}; day <= sys_days{2030y / December / 31}; day += days{1}) {
    const year_month_day date{day};
    if (!plain.IsBusinessDay(date)) continue;  // a holiday
    EXPECT_EQ(IsBankHoliday(date), !banks.IsBusinessDay(date)) << FormatIsoDate(date);
  }
  static_assert(IsBankHoliday(2026y / December / 31) && !IsBankHoliday(2026y / January / 1));
}

TEST(BusinessCalendar, OpenDaysWin) {
  TBusinessCalendar company;
  company.AddClosed(2026y / August / 10, 2026y / August / 14).AddOpen(2026y / August / 12);
  company.AddOpen(2026y / May / 9);    // a working Saturday
  company.AddOpen(2026y / May / 6);    // open on a holiday
  company.AddClosed(2026y / May / 9);  // added later, still open
  EXPECT_FALSE(company.IsBusinessDay(2026y / August / 10));
  EXPECT_TRUE(company.IsBusinessDay(2026y / August / 12));
  EXPECT_TRUE(company.IsBusinessDay(2026y / May / 9));
  EXPECT_TRUE(company.IsBusinessDay(2026y / May / 6));
}

// A day listed again inside a range, or a shorter range from the same day,
// leaves the range whole, for closed days and open ones alike.
TEST(BusinessCalendar, RangeListedAgainKeepsItsEnd) {
  TBusinessCalendar closed;
  closed.AddClosed(2026y / August / 10, 2026y / August / 21).AddClosed(2026y / August / 12);
  closed.AddClosed(2026y / August / 10, 2026y / August / 11);
  EXPECT_FALSE(closed.IsBusinessDay(2026y / August / 20));
  EXPECT_TRUE(closed.IsBusinessDay(2026y / August / 24));
  EXPECT_EQ(closed.BusinessDaysBetween(2026y / August / 1, 2026y / September / 1), 11);

  TBusinessCalendar open;
  open.AddOpen(2026y / August / 1, 2026y / August / 31).AddOpen(2026y / August / 8);
  open.AddOpen(2026y / August / 1, 2026y / August / 2);
  EXPECT_TRUE(open.IsBusinessDay(2026y / August / 23));  // a Sunday
  EXPECT_EQ(open.BusinessDaysBetween(2026y / August / 1, 2026y / September / 1), 31);
}

// Many ranges in one call, as a file of closing days gives them: the same
// calendar as one call each, and a bad range anywhere adds none of them.
TEST(BusinessCalendar, RangesAtOnce) {
  const TDateRange summer[] = {{2026y / August / 10, 2026y / August / 14},
                               {2026y / December / 28, 2026y / December / 30},
                               {2026y / July / 1, 2026y / July / 1}};
  TBusinessCalendar atOnce, oneByOne;
  atOnce.AddClosed(summer);
  for (const TDateRange& range : summer) oneByOne.AddClosed(range.First, range.Last);
  EXPECT_EQ(atOnce.BusinessDaysBetween(2026y / January / 1, 2027y / January / 1),
            oneByOne.BusinessDaysBetween(2026y / January / 1, 2027y / January / 1));
  EXPECT_FALSE(atOnce.IsBusinessDay(2026y / July / 1));

  const TDateRange withBadOne[] = {{2026y / May / 7, 2026y / May / 7},
                                   {2026y / May / 12, 2026y / May / 11}};
  TBusinessCalendar kept;
  EXPECT_THROW(kept.AddClosed(withBadOne), std::invalid_argument);
  EXPECT_TRUE(kept.IsBusinessDay(2026y / May / 7));
  const TDateRange notADate[] = {{2026y / May / 7, 2026y / May / 7},
                                 {2026y / February / 30, 2026y / March / 2}};
  EXPECT_THROW(kept.AddOpen(notADate), EConvertError);
}

TEST(BusinessCalendar, AdjustAdvanceCount) {
  const TBusinessCalendar plain;
  EXPECT_EQ(plain.Adjust(2026y / May / 2, TRoll::Following), 2026y / May / 7);
  EXPECT_EQ(plain.Adjust(2026y / May / 2, TRoll::Preceding), 2026y / May / 1);
  EXPECT_EQ(plain.Advance(2026y / April / 30, 1), 2026y / May / 1);
  EXPECT_EQ(plain.Advance(2026y / April / 30, 2), 2026y / May / 7);
  EXPECT_EQ(plain.Advance(2026y / May / 7, -2), 2026y / April / 30);
  EXPECT_EQ(plain.Advance(2026y / May / 3, 0), 2026y / May / 7);
  EXPECT_EQ(plain.BusinessDaysBetween(2026y / May / 1, 2026y / May / 8), 2);
  EXPECT_EQ(plain.BusinessDaysBetween(2026y / May / 8, 2026y / May / 1), -2);
  EXPECT_EQ(plain.BusinessDaysBetween(2026y / May / 1, 2026y / May / 1), 0);
}

// The roll conventions where they differ: at a month's ends.
TEST(BusinessCalendar, RollConventions) {
  TBusinessCalendar banks;
  banks.SetBankHolidays(true);
  const struct {
    const char* tag;
    year_month_day day;
    TRoll roll;
    year_month_day expected;
  } cases[] = {
      {"a business day stays", 2026y / May / 7, TRoll::ModifiedPreceding, 2026y / May / 7},
      {"Saturday 2026-01-31 following", 2026y / January / 31, TRoll::Following,
       2026y / February / 2},
      {"Saturday 2026-01-31 modified following", 2026y / January / 31, TRoll::ModifiedFollowing,
       2026y / January / 30},
      {"Saturday 2026-01-31 preceding", 2026y / January / 31, TRoll::Preceding,
       2026y / January / 30},
      {"Sunday 2026-03-01 preceding", 2026y / March / 1, TRoll::Preceding, 2026y / February / 27},
      {"Sunday 2026-03-01 modified preceding", 2026y / March / 1, TRoll::ModifiedPreceding,
       2026y / March / 2},
      {"New Year's Day, banks, modified preceding", 2027y / January / 1, TRoll::ModifiedPreceding,
       2027y / January / 4},
      {"New Year's Day, banks, preceding", 2027y / January / 1, TRoll::Preceding,
       2026y / December / 30},
      {"bank day 12-31 modified following", 2026y / December / 31, TRoll::ModifiedFollowing,
       2026y / December / 30},
      {"Sunday 2026-05-03 modified following inside the month", 2026y / May / 3,
       TRoll::ModifiedFollowing, 2026y / May / 7},
  };
  for (const auto& c : cases) EXPECT_EQ(banks.Adjust(c.day, c.roll), c.expected) << c.tag;

  // A month with no business day at all: a modified roll leaves it the other way.
  TBusinessCalendar august;
  august.AddClosed(2026y / August / 1, 2026y / August / 31);
  EXPECT_EQ(august.Adjust(2026y / August / 10, TRoll::ModifiedFollowing), 2026y / July / 31);
  EXPECT_EQ(august.Adjust(2026y / August / 10, TRoll::ModifiedPreceding), 2026y / September / 1);
  // Advance rolls first, then moves.
  EXPECT_EQ(august.Advance(2026y / August / 10, 1, TRoll::Preceding), 2026y / September / 1);
  EXPECT_EQ(august.Advance(2026y / August / 10, -1, TRoll::Following), 2026y / July / 31);
}

// A closure of more than a year: the day a modified roll finds lies in the
// same month of another year, which is another month.
TEST(BusinessCalendar, ModifiedRollAcrossAYearLongClosure) {
  TBusinessCalendar closure;
  closure.AddClosed(2026y / May / 10, 2027y / May / 20);
  EXPECT_EQ(closure.Adjust(2026y / May / 15, TRoll::ModifiedFollowing), 2026y / May / 8);
  EXPECT_EQ(closure.Adjust(2027y / May / 19, TRoll::ModifiedPreceding), 2027y / May / 21);
  EXPECT_EQ(closure.Adjust(2026y / May / 15, TRoll::Following), 2027y / May / 21);
}

TEST(BusinessCalendar, EmptyWeekend) {
  TBusinessCalendar everyDay;
  everyDay.SetWeekend({});
  EXPECT_TRUE(everyDay.IsBusinessDay(2026y / May / 9));
  EXPECT_FALSE(everyDay.IsBusinessDay(2026y / May / 5));
  EXPECT_EQ(everyDay.BusinessDaysBetween(2026y / January / 1, 2027y / January / 1), 365 - 18);
  EXPECT_EQ(everyDay.Advance(2026y / May / 2, 1), 2026y / May / 7);
}

TEST(BusinessCalendar, CopiesAreIndependent) {
  TBusinessCalendar base;
  TBusinessCalendar company = base;
  company.AddClosed(2026y / August / 12);
  EXPECT_TRUE(base.IsBusinessDay(2026y / August / 12));
  EXPECT_FALSE(company.IsBusinessDay(2026y / August / 12));
}

TEST(BusinessCalendar, Errors) {
  TBusinessCalendar calendar;
  EXPECT_THROW(calendar.IsBusinessDay(2026y / February / 29), EConvertError);
  EXPECT_THROW(calendar.AddClosed(2026y / August / 14, 2026y / August / 10), std::invalid_argument);
  EXPECT_THROW(calendar.Advance(9999y / December / 30, 5), EBusinessDayError);
  EXPECT_THROW(calendar.Advance(2026y / May / 7, 1'000'000'000), EBusinessDayError);
  const auto message = [&](auto Call) {
    try {
      Call();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(message([&] { calendar.AddOpen(2026y / August / 14, 2026y / August / 10); }),
            "open range 2026-08-14..2026-08-10 ends before it begins");
  EXPECT_EQ(message([&] { calendar.Advance(year{1} / January / 3, -3); }),
            "advancing -3 business days from 0001-01-03 finds no business day within "
            "0001-01-01..9999-12-31");
  EXPECT_EQ(message([&] { calendar.Advance(year{1} / January / 1, -1); }),
            "advancing -1 business day from 0001-01-01 finds no business day within "
            "0001-01-01..9999-12-31");
  EXPECT_EQ(message([&] { calendar.Advance(9999y / December / 31, 1); }),
            "advancing 1 business day from 9999-12-31 finds no business day within "
            "0001-01-01..9999-12-31");
  EXPECT_EQ(message([&] { calendar.BusinessDaysBetween(2026y / May / 7, 2026y / June / 31); }),
            "invalid date 2026-06-31");

  const std::array<weekday, 7> everyDay{Sunday,   Monday, Tuesday, Wednesday,
                                        Thursday, Friday, Saturday};
  TBusinessCalendar closed;
  closed.SetWeekend(everyDay);
  EXPECT_FALSE(closed.IsBusinessDay(2026y / May / 7));
  EXPECT_THROW(closed.Adjust(2026y / May / 7, TRoll::Following), EBusinessDayError);
  EXPECT_EQ(closed.BusinessDaysBetween(2026y / January / 1, 2027y / January / 1), 0);

  // The error says which bound stopped the search.
  const auto limit = [](auto Call) {
    try {
      Call();
    } catch (const EBusinessDayError& e) {
      return static_cast<int>(e.Limit());
    }
    return -1;
  };
  EXPECT_EQ(limit([&] { closed.Adjust(2026y / May / 7, TRoll::Following); }),
            static_cast<int>(TBusinessDayLimit::NoBusinessDays));
  EXPECT_EQ(limit([&] { calendar.Advance(9999y / December / 30, 5); }),
            static_cast<int>(TBusinessDayLimit::LastDay));
  EXPECT_EQ(limit([&] { calendar.Advance(year{1} / January / 3, -3); }),
            static_cast<int>(TBusinessDayLimit::FirstDay));
  EXPECT_EQ(limit([&] { calendar.Advance(2026y / May / 7, -1'000'000'000); }),
            static_cast<int>(TBusinessDayLimit::FirstDay));
}

// Once a calendar has built its words for 1949..2150, a date that does not
// exist still throws from every query, not a lookup past its month.
TEST(BusinessCalendar, BadDatesThrowOnceTheWordsAreBuilt) {
  TBusinessCalendar calendar;
  for (int i = 0; i < 20; ++i) calendar.Advance(2026y / May / 7, i);
  ASSERT_EQ(calendar.Advance(2026y / May / 7, 1), 2026y / May / 8);
  const year_month_day notDates[] = {2026y / February / 29, 2026y / February / 30,
                                     2026y / April / 31,    2026y / May / 0,
                                     2026y / May / 32,      2026y / month{13} / 5,
                                     2026y / month{0} / 5};
  for (const year_month_day day : notDates) {
    EXPECT_THROW(calendar.Advance(day, 1), EConvertError) << FormatIsoDate(day);
    EXPECT_THROW(calendar.IsBusinessDay(day), EConvertError) << FormatIsoDate(day);
    EXPECT_THROW(calendar.BusinessDaysBetween(day, 2026y / June / 1), EConvertError);
    EXPECT_THROW(calendar.Adjust(day, TRoll::Following), EConvertError) << FormatIsoDate(day);
  }
  EXPECT_EQ(calendar.Advance(2026y / May / 31, 0), 2026y / June / 1);  // a Sunday, rolled
  EXPECT_EQ(calendar.Advance(2026y / April / 30, 1), 2026y / May / 1);
}

// Counts and offsets over the whole calendar answer or throw without a long walk.
TEST(BusinessCalendar, WholeRangeIsBounded) {
  constexpr year_month_day kFirst = year{1} / January / 1, kLast = 9999y / December / 31;
  TBusinessCalendar shut(efPrevious);
  shut.AddClosed(kFirst, kLast);
  EXPECT_EQ(shut.BusinessDaysBetween(kFirst, kLast), 0);
  EXPECT_FALSE(shut.IsBusinessDay(2026y / May / 7));
  EXPECT_THROW(shut.Adjust(2026y / May / 7, TRoll::ModifiedFollowing), EBusinessDayError);
  shut.AddOpen(5000y / March / 3);
  EXPECT_EQ(shut.Adjust(2026y / May / 7, TRoll::Following), 5000y / March / 3);
  EXPECT_EQ(shut.Advance(year{1} / January / 1, 0), 5000y / March / 3);  // rolled
  EXPECT_THROW(shut.Advance(year{1} / January / 1, 1), EBusinessDayError);
  EXPECT_EQ(shut.BusinessDaysBetween(kFirst, kLast), 1);

  const TBusinessCalendar previous(efPrevious);
  const std::int64_t all = previous.BusinessDaysBetween(kFirst, kLast);
  EXPECT_GT(all, 2'400'000);
  EXPECT_EQ(previous.BusinessDaysBetween(kLast, kFirst), -all);
  EXPECT_EQ(previous.Advance(kFirst, all), kLast);  // 9999-12-31 is a Friday
  EXPECT_THROW(previous.Advance(kFirst, all + 1), EBusinessDayError);
  EXPECT_THROW(previous.Advance(kLast, -1'000'000'000), EBusinessDayError);
  // The new formulas fail in 4652: a count across it throws as IsHoliday does.
  EXPECT_THROW(TBusinessCalendar(efNew).BusinessDaysBetween(kFirst, kLast), EConvertError);
}

// A calendar that has built its dense days, by asking about 1949..2150 often.
TBusinessCalendar Warmed(TBusinessCalendar Calendar) {
  for (int i = 0; i < 16; ++i) (void)Calendar.IsBusinessDay(2000y / January / (i + 1));
  return Calendar;
}

// Any int64 count answers or throws EBusinessDayError, also with the dense
// days built (where the rank lookup adds the count), and a count that
// reaches exactly the first or the last day of the calendar answers.
TEST(BusinessCalendar, AdvanceTakesAnyCount) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  for (const TBusinessCalendar& calendar : {TBusinessCalendar(), Warmed(TBusinessCalendar())}) {
    for (const std::int64_t count : {kMost, kMost - 1, kLeast, kLeast + 1}) {
      for (const year_month_day day : {2026y / May / 7, 1949y / January / 4, 2150y / December / 31}) {
        EXPECT_THROW(calendar.Advance(day, count), EBusinessDayError) << count;
        EXPECT_THROW(calendar.Advance(day, count, TRoll::Preceding), EBusinessDayError) << count;
      }
    }
  }
  const TBusinessCalendar previous(efPrevious);
  EXPECT_EQ(previous.Advance(9999y / December / 30, 1), 9999y / December / 31);
  EXPECT_EQ(previous.Advance(year{1} / January / 2, -1), year{1} / January / 1);
  EXPECT_THROW(previous.Advance(9999y / December / 31, 1), EBusinessDayError);
  EXPECT_THROW(previous.Advance(year{1} / January / 1, -1), EBusinessDayError);
}

// Advance from every business day of the dense days' last month, with the
// dense days built and without: the rank lookup must not read past them.
TEST(BusinessCalendar, AdvanceAtTheEndOfTheDenseDays) {
  for (const TEquinoxFormula formula : {efEphemeris, efPrevious}) {
    for (const bool banks : {false, true}) {
      // Each calendar built anew has bits of its own: asked once, it walks
      // without the dense days.
      const auto fresh = [&] {
        TBusinessCalendar calendar(formula);
        return calendar.SetBankHolidays(banks);
      };
      const TBusinessCalendar warmed = Warmed(fresh());
      for (unsigned d = 1; d <= 31; ++d) {
        const year_month_day day = 2150y / December / d;
        if (!fresh().IsBusinessDay(day)) continue;
        for (std::int64_t n = 1; n <= 20; ++n) {
          EXPECT_EQ(warmed.Advance(day, n), fresh().Advance(day, n)) << FormatIsoDate(day) << " + " << n;
          EXPECT_EQ(warmed.Advance(day, -n), fresh().Advance(day, -n))
              << FormatIsoDate(day) << " - " << n;
        }
      }
    }
  }
}

// IsBusinessDay, Advance with each roll from business days and others, and
// counts either way, with the dense days built and without, at both ends of the dense days and
// around a month that a closed range empties, with an open day in it.
TEST(BusinessCalendar, RollsInTheDenseDaysAgreeWithTheWalk) {
  const auto fresh = [] {
    TBusinessCalendar calendar;
    calendar.SetBankHolidays(true);
    calendar.AddClosed(2026y / August / 1, 2026y / August / 31);
    return calendar.AddOpen(2026y / September / 5);  // a Saturday
  };
  const TBusinessCalendar warmed = Warmed(fresh());
  const sys_days starts[] = {1948y / December / 20, 2026y / July / 25, 2150y / December / 10};
  for (const sys_days start : starts) {
    for (sys_days d = start; d < start + days{45}; d += days{1}) {
      const year_month_day day{d};
      EXPECT_EQ(warmed.IsBusinessDay(day), fresh().IsBusinessDay(day)) << FormatIsoDate(day);
      for (const TRoll roll : {TRoll::Following, TRoll::Preceding, TRoll::ModifiedFollowing,
                               TRoll::ModifiedPreceding}) {
        for (const std::int64_t n : {0, 1, -1, 250, -250}) {
          EXPECT_EQ(warmed.Advance(day, n, roll), fresh().Advance(day, n, roll))
              << FormatIsoDate(day) << " roll " << static_cast<int>(roll) << " + " << n;
        }
      }
      for (const int n : {0, 1, -1, 40, -40, 365}) {
        const year_month_day other{d + days{n}};
        EXPECT_EQ(warmed.BusinessDaysBetween(day, other), fresh().BusinessDaysBetween(day, other))
            << FormatIsoDate(day) << " to " << FormatIsoDate(other);
        EXPECT_EQ(warmed.BusinessDaysBetween(other, day), fresh().BusinessDaysBetween(other, day))
            << FormatIsoDate(other) << " to " << FormatIsoDate(day);
      }
    }
  }
}

}  // namespace
}  // namespace calendar
