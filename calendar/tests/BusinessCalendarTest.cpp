#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "calendar/HolidayCalendar.h"

namespace calendar {
namespace {

using namespace std::chrono;

TEST(BusinessCalendar, ClosesWeekendsAndHolidays) {
  const TBusinessCalendar plain;
  EXPECT_TRUE(plain.IsBusinessDay(2026y / May / 7));
  EXPECT_FALSE(plain.IsBusinessDay(2026y / May / 6));   // substitute holiday
  EXPECT_FALSE(plain.IsBusinessDay(2026y / May / 9));   // Saturday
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

TEST(BusinessCalendar, OpenDaysWin) {
  TBusinessCalendar company;
  company.AddClosed(2026y / August / 10, 2026y / August / 14).AddOpen(2026y / August / 12);
  company.AddOpen(2026y / May / 9);           // a working Saturday
  company.AddOpen(2026y / May / 6);           // open on a holiday
  company.AddClosed(2026y / May / 9);         // added later, still open
  EXPECT_FALSE(company.IsBusinessDay(2026y / August / 10));
  EXPECT_TRUE(company.IsBusinessDay(2026y / August / 12));
  EXPECT_TRUE(company.IsBusinessDay(2026y / May / 9));
  EXPECT_TRUE(company.IsBusinessDay(2026y / May / 6));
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

TEST(BusinessCalendar, Errors) {
  TBusinessCalendar calendar;
  EXPECT_THROW(calendar.IsBusinessDay(2026y / February / 29), EConvertError);
  EXPECT_THROW(calendar.AddClosed(2026y / August / 14, 2026y / August / 10), std::invalid_argument);
  EXPECT_THROW(calendar.Advance(9999y / December / 30, 5), EBusinessDayError);
  EXPECT_THROW(calendar.Advance(2026y / May / 7, 1'000'000'000), EBusinessDayError);

  const std::array<weekday, 7> everyDay{Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday};
  TBusinessCalendar closed;
  closed.SetWeekend(everyDay);
  EXPECT_FALSE(closed.IsBusinessDay(2026y / May / 7));
  EXPECT_THROW(closed.Adjust(2026y / May / 7, TRoll::Following), EBusinessDayError);
  EXPECT_EQ(closed.BusinessDaysBetween(2026y / January / 1, 2027y / January / 1), 0);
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

}  // namespace
}  // namespace calendar
