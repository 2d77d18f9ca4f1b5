#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/Text.h"

namespace calendar {
namespace {

using namespace std::chrono;

TEST(HolidayOn, GivesNameKindAndCause) {
  const auto substitute = HolidayOn(2019y / May / 6);
  ASSERT_TRUE(substitute);
  EXPECT_EQ(substitute->Name, "振替休日");
  EXPECT_EQ(substitute->EnglishName, "Substitute Holiday");
  EXPECT_EQ(substitute->Kind, THolidayKind::Substitute);
  EXPECT_EQ(substitute->SubstituteFor, 2019y / May / 5);

  const auto extended = HolidayOn(2009y / May / 6);  // Sunday May 3 moves past 4 and 5
  ASSERT_TRUE(extended);
  EXPECT_EQ(extended->SubstituteFor, 2009y / May / 3);

  const auto citizens = HolidayOn(2026y / September / 22);
  ASSERT_TRUE(citizens);
  EXPECT_EQ(citizens->Name, "国民の休日");
  EXPECT_EQ(citizens->Kind, THolidayKind::Citizens);
  EXPECT_FALSE(citizens->SubstituteFor);

  const auto national = HolidayOn(2055y / March / 20, efPrevious);
  ASSERT_TRUE(national);
  EXPECT_EQ(national->Name, "春分の日");
  EXPECT_EQ(national->Kind, THolidayKind::National);
  EXPECT_FALSE(HolidayOn(2055y / March / 20, efNew));
  EXPECT_FALSE(HolidayOn(2026y / May / 7));
}

TEST(HolidayOn, NamesAreTheNamesIsHolidayGives) {
  for (sys_days day = 2019y / January / 1; day <= 2021y / December / 31; day += days{1}) {
    std::u16string name;
    const bool isHoliday = IsHoliday(efEphemeris, ToDateTime(day), name);
    const auto holiday = HolidayOn(year_month_day{day});
    ASSERT_EQ(isHoliday, holiday.has_value()) << FormatIsoDate(year_month_day{day});
    if (holiday) {
      EXPECT_EQ(holiday->Name, ToUtf8(name));
      EXPECT_EQ(holiday->EnglishName, names::EnglishName(name));
      EXPECT_EQ(holiday->Date, year_month_day{day});
    }
  }
}

TEST(HolidayOn, BadDatesThrow) {
  const struct {
    const char* tag;
    year_month_day day;
    const char* message;
  } cases[] = {
      {"February 30", 2019y / February / 30, "2019-02-30"},
      {"month 13", year{2019} / month{13} / 1, "2019-13-01"},
      {"year 0", year{0} / January / 1, "0000-01-01"},
      {"year 10000", year{10000} / January / 1, "10000-01-01"},
  };
  for (const auto& c : cases) {
    try {
      HolidayOn(c.day);
      ADD_FAILURE() << c.tag << ": no exception";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.tag << ": " << e.what();
    }
  }
  // A year whose formula fails throws as IsHoliday does.
  EXPECT_THROW(HolidayOn(4652y / March / 1, efNew), EConvertError);
  EXPECT_NO_THROW(HolidayOn(4652y / March / 1, efPrevious));
  // So does a March or September day past the ephemeris, the default; the
  // other months answer.
  try {
    HolidayOn(2301y / March / 20);
    ADD_FAILURE() << "2301-03-20: no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(),
                 "no ephemeris equinox day for 2301: the ephemeris table covers 1800-2300; the "
                 "new formulas reach further");
  }
  EXPECT_THROW(HolidaysIn(2301y), EConvertError);
  EXPECT_THROW(NextHoliday(2301y / February / 27), EConvertError);
  EXPECT_EQ(NextHoliday(2301y / February / 27, efNew)->Date, 2301y / March / 19);
  EXPECT_EQ(HolidayOn(2301y / May / 3)->Name, "憲法記念日");
}

// Once the days are known, a date that does not exist still throws, under
// every source: its slot would lie past its month's end.
TEST(HolidayOn, BadDatesThrowOnceTheDaysAreKnown) {
  const year_month_day notDates[] = {2026y / February / 29, 2024y / February / 30,
                                     2026y / February / 31, 2026y / April / 31,
                                     2026y / May / 0,       2026y / May / 32,
                                     2026y / month{0} / 1,  2026y / month{13} / 1};
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    ASSERT_TRUE(HolidayOn(2026y / May / 6, f));
    ASSERT_FALSE(HolidayOn(2026y / May / 7, f));
    for (const year_month_day day : notDates) {
      EXPECT_THROW(HolidayOn(day, f), EConvertError) << FormatIsoDate(day);
    }
  }
}

TEST(HolidayList, YearsAndRanges) {
  const auto year2026 = HolidaysIn(2026y);
  ASSERT_EQ(year2026.size(), 18u);
  EXPECT_EQ(year2026.front().Date, 2026y / January / 1);
  EXPECT_EQ(year2026.back().Date, 2026y / November / 23);

  const auto goldenWeek = HolidaysBetween(2019y / April / 29, 2019y / May / 6);
  ASSERT_EQ(goldenWeek.size(), 8u);  // every day from 04-29 to 05-06
  EXPECT_EQ(goldenWeek[1].Kind, THolidayKind::Citizens);
  EXPECT_TRUE(HolidaysBetween(2019y / May / 6, 2019y / April / 29).empty());
  EXPECT_EQ(HolidaysBetween(2019y / May / 6, 2019y / May / 6).size(), 1u);
}

// 2151-01-01, the first day after the years 1949..2150, is listed and found
// from either side.
TEST(HolidayList, TheDayAfter2150) {
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    const auto december = HolidaysBetween(2150y / December / 1, 2151y / January / 1, f);
    ASSERT_FALSE(december.empty());
    EXPECT_EQ(december.back().Date, 2151y / January / 1);
    EXPECT_EQ(HolidaysBetween(2151y / January / 1, 2151y / January / 1, f).size(), 1u);
    EXPECT_EQ(NextHoliday(2150y / December / 31, f)->Date, 2151y / January / 1);
    EXPECT_EQ(PreviousHoliday(2151y / January / 2, f)->Date, 2151y / January / 1);
    EXPECT_EQ(PreviousHoliday(2151y / January / 1, f)->Date, 2150y / November / 23);
  }
}

TEST(HolidayList, NextAndPrevious) {
  EXPECT_EQ(NextHoliday(2026y / May / 6)->Date, 2026y / July / 20);
  EXPECT_EQ(NextHoliday(2026y / May / 5)->Date, 2026y / May / 6);  // strictly after
  EXPECT_EQ(PreviousHoliday(2026y / May / 6)->Date, 2026y / May / 5);
  EXPECT_EQ(PreviousHoliday(2026y / January / 1)->Date, 2025y / November / 24);
  EXPECT_FALSE(NextHoliday(9999y / December / 31, efPrevious));
  // The law of 1948-07-20 starts the holidays; the first is the autumnal equinox day.
  EXPECT_FALSE(PreviousHoliday(1948y / September / 23));
  EXPECT_EQ(NextHoliday(year{1} / January / 1)->Date, 1948y / September / 23);
}

TEST(HolidayOn, ProvisionalMarksEquinoxDaysAndTheirConsequencesAfterTheLastAnnouncedYear) {
  static_assert(kLastAnnouncedYear == 2027, "move the rows below on with the constant");
  const struct {
    const char* Tag;
    year_month_day Day;
    bool Provisional;
  } cases[] = {
      {"2027: vernal equinox, announced", 2027y / March / 21, false},
      {"2027: substitute for the Sunday equinox, announced", 2027y / March / 22, false},
      {"2027: autumnal equinox, announced", 2027y / September / 23, false},
      {"2026: citizens' holiday before the equinox, announced", 2026y / September / 22, false},
      {"2028: the first predicted vernal equinox", 2028y / March / 20, true},
      {"2028: predicted autumnal equinox", 2028y / September / 22, true},
      {"2028: New Year's Day does not depend on an equinox", 2028y / January / 1, false},
      {"2029: substitute for a Sunday equinox", 2029y / September / 24, true},
      {"2029: substitute for a Sunday National Foundation Day", 2029y / February / 12, false},
      {"2032: citizens' holiday before the equinox", 2032y / September / 21, true},
      {"2032: Respect for the Aged Day beside it is fixed by the week", 2032y / September / 20,
       false},
      {"2033: substitute for a Sunday vernal equinox", 2033y / March / 21, true},
  };
  for (const auto& c : cases) {
    for (TEquinoxFormula f : {efEphemeris, efNew, efPrevious}) {
      const auto holiday = HolidayOn(c.Day, f);
      ASSERT_TRUE(holiday) << c.Tag << " under " << FormulaName(f);
      EXPECT_EQ(holiday->Provisional, c.Provisional) << c.Tag << " under " << FormulaName(f);
    }
  }
}

// Up to the last announced year nothing is provisional; after it, in this
// calendar's rules, exactly the March and September holidays other than
// Respect for the Aged Day are: every one of them is an equinox day or comes
// from one.
TEST(HolidayList, ProvisionalDaysOver1949To2150) {
  for (TEquinoxFormula f : {efEphemeris, efNew, efPrevious}) {
    for (int y = 1949; y <= 2150; ++y) {
      for (const THoliday& h : HolidaysIn(year{y}, f)) {
        const unsigned m = static_cast<unsigned>(h.Date.month());
        const bool expected = y > kLastAnnouncedYear && (m == 3 || m == 9) &&
                              h.EnglishName != "Respect for the Aged Day";
        ASSERT_EQ(h.Provisional, expected)
            << FormatIsoDate(h.Date) << " " << h.EnglishName << " under " << FormulaName(f);
      }
    }
  }
}

// Every substitute holiday stands in for a national holiday on a Sunday, with
// only national holidays between; every citizens' holiday lies between two
// national holidays.
TEST(HolidayList, EverySubstituteAndCitizensHolidayHasItsCause) {
  const auto national = [](sys_days Day, TEquinoxFormula F) {
    const auto h = HolidayOn(year_month_day{Day}, F);
    return h && h->Kind == THolidayKind::National;
  };
  for (const TEquinoxFormula f : {efPrevious, efNew, efEphemeris}) {
    int substitutes = 0, citizens = 0;
    for (const THoliday& h : HolidaysBetween(1949y / January / 1, 2150y / December / 31, f)) {
      const sys_days day{h.Date};
      const std::string tag = FormatIsoDate(h.Date) + " under " + FormulaName(f);
      if (h.Kind == THolidayKind::Substitute) {
        ++substitutes;
        ASSERT_TRUE(h.SubstituteFor) << tag;
        const sys_days cause{*h.SubstituteFor};
        EXPECT_EQ(weekday{cause}, Sunday) << tag;
        EXPECT_LT(day - cause, days{7}) << tag;
        for (sys_days d = cause; d < day; d += days{1}) EXPECT_TRUE(national(d, f)) << tag;
      } else if (h.Kind == THolidayKind::Citizens) {
        ++citizens;
        EXPECT_TRUE(national(day - days{1}, f) && national(day + days{1}, f)) << tag;
        EXPECT_NE(weekday{day}, Sunday) << tag;
      } else {
        EXPECT_FALSE(h.SubstituteFor) << tag;
      }
    }
    EXPECT_GT(substitutes, 100) << FormulaName(f);
    EXPECT_GT(citizens, 20) << FormulaName(f);
  }
}

}  // namespace
}  // namespace calendar
