#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "calendar/DateUtils.h"

namespace calendar {
namespace {

TEST(DateUtils, AnchorDays) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(1, 1, 1), kMinDateTime);
  EXPECT_EQ(EncodeDate(9999, 12, 31), kMaxDateTime);
  EXPECT_EQ(DayOfWeek(EncodeDate(2018, 1, 1)), 2);  // a Monday
  EXPECT_EQ(DayOfWeek(0.0), 7);                     // 1899-12-30, a Saturday
}

// Every day the calendar can encode: decoding undoes encoding, consecutive
// days differ by exactly one, and the weekday advances by one.
TEST(DateUtils, EveryDayRoundTripsAndAdvancesByOne) {
  TDateTime previous = kMinDateTime - 1;
  int previousWeekday = DayOfWeek(kMinDateTime) == 1 ? 7 : DayOfWeek(kMinDateTime) - 1;
  std::uint16_t y = 0, m = 0, d = 0;
  for (std::uint16_t year = 1; year <= 9999; ++year) {
    for (std::uint16_t month = 1; month <= 12; ++month) {
      for (std::uint16_t day = 1; day <= 31; ++day) {
        TDateTime value;
        try {
          value = EncodeDate(year, month, day);
        } catch (const EConvertError&) {
          ASSERT_GE(day, 29) << year << '-' << month << '-' << day;
          break;
        }
        ASSERT_EQ(value, previous + 1) << year << '-' << month << '-' << day;
        DecodeDate(value, y, m, d);
        ASSERT_TRUE(y == year && m == month && d == day) << year << '-' << month << '-' << day;
        const int weekday = DayOfWeek(value);
        ASSERT_EQ(weekday, previousWeekday % 7 + 1) << year << '-' << month << '-' << day;
        previous = value;
        previousWeekday = weekday;
      }
    }
  }
  EXPECT_EQ(previous, kMaxDateTime);
}

TEST(DateUtils, EncodeDateRejectsDatesThatDoNotExist) {
  struct Case {
    std::uint16_t y, m, d;
    const char* message;
  };
  const Case cases[] = {
      {2019, 2, 29, "invalid date 2019-02-29 (day past the end of the month)"},
      {2019, 2, 30, "invalid date 2019-02-30 (day past the end of the month)"},
      {1900, 2, 29, "invalid date 1900-02-29 (day past the end of the month)"},
      {2019, 4, 31, "invalid date 2019-04-31 (day past the end of the month)"},
      {2019, 1, 257, "invalid date 2019-01-257 (day past the end of the month)"},
      {4652, 3, 0, "invalid date 4652-03-00 (day 0)"},
      {2019, 0, 1, "invalid date 2019-00-01 (month outside 1..12)"},
      {2019, 13, 1, "invalid date 2019-13-01 (month outside 1..12)"},
      {2019, 269, 1, "invalid date 2019-269-01 (month outside 1..12)"},
      {0, 1, 1, "invalid date 0000-01-01 (year outside 1..9999)"},
      {10000, 1, 1, "invalid date 10000-01-01 (year outside 1..9999)"},
      {65535, 65535, 65535, "invalid date 65535-65535-65535 (year outside 1..9999)"},
  };
  for (const Case& c : cases) {
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
}

// Any double is a valid argument: outside the calendar's days it decodes to
// 0, 0, 0; a time of day counts as the day it falls in.
TEST(DateUtils, DecodeDateOfAnyValue) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* tag;
    TDateTime value;
    std::uint16_t y, m, d;
  };
  const Case cases[] = {
      {"noon", EncodeDate(2023, 1, 1) + 0.5, 2023, 1, 1},
      {"just before midnight", EncodeDate(2023, 1, 1) + 0.999999, 2023, 1, 1},
      {"half a day before day 0", -0.5, 1899, 12, 30},
      {"a day and a half before day 0", -1.5, 1899, 12, 29},
      {"first day, with a time", kMinDateTime - 0.5, 1, 1, 1},
      {"last day, with a time", kMaxDateTime + 0.5, 9999, 12, 31},
      {"the day before 0001-01-01", kMinDateTime - 1, 0, 0, 0},
      {"the day after 9999-12-31", kMaxDateTime + 1, 0, 0, 0},
      {"huge", 1e300, 0, 0, 0},
      {"huge negative", -1e300, 0, 0, 0},
      {"infinity", inf, 0, 0, 0},
      {"minus infinity", -inf, 0, 0, 0},
      {"NaN", std::nan(""), 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::uint16_t y = 99, m = 99, d = 99;
    DecodeDate(c.value, y, m, d);
    EXPECT_TRUE(y == c.y && m == c.m && d == c.d) << c.tag << ": " << y << '-' << m << '-' << d;
  }
}

TEST(DateUtils, DayOfWeekOfAnyValueIsAWeekday) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (double v : {1e300, -1e300, inf, -inf, std::nan(""), -1.0, -7.5, 4e18}) {
    const int w = DayOfWeek(v);
    EXPECT_TRUE(w >= 1 && w <= 7) << v;
  }
  EXPECT_EQ(DayOfWeek(-1.0), 6);  // 1899-12-29, a Friday
  EXPECT_EQ(DayOfWeek(EncodeDate(2018, 1, 1) + 0.75), 2);
}

TEST(DateUtils, FloorAndTrunc) {
  EXPECT_EQ(Floor(-0.25), -1);
  EXPECT_EQ(Floor(2.75), 2);
  EXPECT_EQ(Trunc(-0.75), 0);
  EXPECT_EQ(Trunc(2.75), 2);
  EXPECT_EQ(Floor(-2147483648.0), std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(Floor(2147483648.0), EConvertError);
  EXPECT_THROW(Floor(std::nan("")), EConvertError);
  EXPECT_THROW(Trunc(9.3e18), EConvertError);
  EXPECT_THROW(Trunc(-std::numeric_limits<double>::infinity()), EConvertError);
}

TEST(DateUtils, IsLeapYear) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2019));
  EXPECT_FALSE(IsLeapYear(65500));  // past the years std::chrono::year holds
}

TEST(DateUtils, NthWeekdayOfMonth) {
  constexpr std::uint8_t kMonday = 2;
  EXPECT_EQ(NthWeekdayOfMonth(2018, 1, 2, kMonday), EncodeDate(2018, 1, 8));  // starts on Monday
  EXPECT_EQ(NthWeekdayOfMonth(2019, 1, 2, kMonday), EncodeDate(2019, 1, 14));  // on Tuesday
  EXPECT_EQ(NthWeekdayOfMonth(2019, 7, 3, kMonday), EncodeDate(2019, 7, 15));
  EXPECT_EQ(NthWeekdayOfMonth(2018, 9, 3, kMonday), EncodeDate(2018, 9, 17));
  EXPECT_EQ(NthWeekdayOfMonth(2019, 6, 5, 1), EncodeDate(2019, 6, 30));  // fifth Sunday
  EXPECT_THROW(NthWeekdayOfMonth(2019, 2, 5, kMonday), EConvertError);
  EXPECT_THROW(NthWeekdayOfMonth(2018, 1, 0, kMonday), EConvertError);
  EXPECT_THROW(NthWeekdayOfMonth(2019, 1, 0, kMonday), EConvertError);
  EXPECT_THROW(NthWeekdayOfMonth(2019, 1, 1, 8), EConvertError);
  EXPECT_THROW(NthWeekdayOfMonth(2019, 13, 1, kMonday), EConvertError);
}

TEST(DateUtils, CountLeapYears) {
  EXPECT_EQ(CountLeapYears(1940, 1940), 1);
  EXPECT_EQ(CountLeapYears(1940, 1939), 0);
  EXPECT_EQ(CountLeapYears(1940, 2018), 20);
  EXPECT_EQ(CountLeapYears(1940, 2099), 40);
  EXPECT_EQ(CountLeapYears(1940, 2100), 40);
  EXPECT_EQ(CountLeapYears(1940, 2150), 52);
}

// The closed form equals the year-by-year count.
TEST(DateUtils, CountLeapYearsEqualsYearByYearCount) {
  for (int first : {0, 1, 4, 100, 1940, 2000, 9999, 65500}) {
    int count = 0;
    for (int last = first; last <= 65535; ++last) {
      if (last % 4 == 0 && IsLeapYear(static_cast<std::uint16_t>(last))) ++count;
      ASSERT_EQ(CountLeapYears(static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last)),
                count)
          << first << ".." << last;
    }
  }
  EXPECT_EQ(CountLeapYears(65535, 65535), 0);
}

TEST(DateUtils, IntToStr) {
  EXPECT_EQ(IntToStr(2055), u"2055");
  EXPECT_EQ(IntToStr(0), u"0");
  EXPECT_EQ(IntToStr(-40), u"-40");
}

std::chrono::sys_seconds Utc(std::chrono::year_month_day Date, int Hour, int Minute, int Second) {
  using namespace std::chrono;
  return sys_days{Date} + hours{Hour} + minutes{Minute} + seconds{Second};
}

struct TJapanDateCase {
  const char* Tag;
  std::chrono::sys_seconds Now;
  std::chrono::year_month_day Expected;
};

void PrintTo(const TJapanDateCase& Case, std::ostream* Os) { *Os << Case.Tag; }

class JapanDateTest : public testing::TestWithParam<TJapanDateCase> {};

TEST_P(JapanDateTest, IsTheDateAtUtcPlusNine) {
  EXPECT_EQ(JapanDate(GetParam().Now), GetParam().Expected);
}

using namespace std::chrono_literals;

INSTANTIATE_TEST_SUITE_P(
    Instants, JapanDateTest,
    testing::Values(
        TJapanDateCase{"utc_14_59_59_is_the_same_day", Utc(2019y / 12 / 31, 14, 59, 59), 2019y / 12 / 31},
        TJapanDateCase{"utc_15_00_is_the_next_day_and_year", Utc(2019y / 12 / 31, 15, 0, 0), 2020y / 1 / 1},
        TJapanDateCase{"utc_15_00_on_leap_day_eve", Utc(2020y / 2 / 28, 15, 0, 0), 2020y / 2 / 29},
        // Before 1970 the count is negative: rounding toward zero would give the wrong day.
        TJapanDateCase{"before_the_epoch_late", Utc(1969y / 12 / 31, 15, 0, 0), 1970y / 1 / 1},
        TJapanDateCase{"before_the_epoch_early", Utc(1969y / 12 / 31, 14, 0, 0), 1969y / 12 / 31}),
    [](const testing::TestParamInfo<TJapanDateCase>& Info) { return std::string(Info.param.Tag); });

// The clock's last instant, 2262-04-11 23:47 UTC: nine hours more must not
// overflow its count of nanoseconds (UBSan reports it where it does).
TEST(JapanDate, AtTheClocksFirstAndLastInstant) {
  using std::chrono::system_clock;
  EXPECT_EQ(JapanDate(system_clock::time_point::max()), 2262y / 4 / 12);
  EXPECT_EQ(JapanDate(system_clock::time_point::min()), 1677y / 9 / 21);
}

TEST(JapanDate, TodayIsTheDateNowOrTheDayAfter) {
  // Midnight in Japan may pass between the two calls.
  const auto before = JapanDate(std::chrono::system_clock::now());
  const auto today = TodayInJapan();
  EXPECT_TRUE(today == before ||
              today == std::chrono::year_month_day{std::chrono::sys_days{before} + std::chrono::days{1}});
}

// The forms and every message are tested through the command line's
// wrapper (cli/tests); here, who writes the quoted text.
TEST(ParseDate, QuotesTheTextPlainlyOrAsTheCallerAsks) {
  std::string error;
  EXPECT_EQ(ParseDate("2027/1/1", error), 2027y / 1 / 1);
  EXPECT_EQ(ParseDate("2019-02-30", error), std::nullopt);
  EXPECT_EQ(error, "invalid date '2019-02-30': February 2019 has 28 days");
  const TQuoteText brackets = [](std::string_view Text) { return "<" + std::string(Text) + ">"; };
  EXPECT_EQ(ParseDate("2019-13-01", error, brackets), std::nullopt);
  EXPECT_EQ(error, "invalid date <2019-13-01>: there is no month 13");
}

}  // namespace
}  // namespace calendar
