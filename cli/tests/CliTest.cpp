// In-process tests of what the end-to-end table cannot reach: the clock
// seam, the date parsing at its limits, and a failing output stream.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace {

using namespace std::chrono;

sys_seconds Utc(year_month_day Date, int Hour, int Minute, int Second) {
  return sys_days{Date} + hours{Hour} + minutes{Minute} + seconds{Second};
}

struct TTodayCase {
  const char* Tag;
  sys_seconds Now;
  year_month_day Expected;
};

void PrintTo(const TTodayCase& Case, std::ostream* Os) { *Os << Case.Tag; }

class TodayInJapanTest : public testing::TestWithParam<TTodayCase> {};

TEST_P(TodayInJapanTest, IsTheDateAtUtcPlusNine) {
  EXPECT_EQ(cli::TodayInJapan(GetParam().Now), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Instants, TodayInJapanTest,
    testing::Values(
        TTodayCase{"utc_14_59_59_is_the_same_day", Utc(2019y / 12 / 31, 14, 59, 59), 2019y / 12 / 31},
        TTodayCase{"utc_15_00_is_the_next_day_and_year", Utc(2019y / 12 / 31, 15, 0, 0), 2020y / 1 / 1},
        TTodayCase{"utc_15_00_on_leap_day_eve", Utc(2020y / 2 / 28, 15, 0, 0), 2020y / 2 / 29},
        // Before 1970 the count is negative: rounding toward zero would give the wrong day.
        TTodayCase{"before_the_epoch_late", Utc(1969y / 12 / 31, 15, 0, 0), 1970y / 1 / 1},
        TTodayCase{"before_the_epoch_early", Utc(1969y / 12 / 31, 14, 0, 0), 1969y / 12 / 31}),
    [](const testing::TestParamInfo<TTodayCase>& Info) { return std::string(Info.param.Tag); });

// The clock's last instant, 2262-04-11 23:47 UTC: nine hours more must not
// overflow its count of nanoseconds (UBSan reports it where it does).
TEST(TodayInJapan, AtTheClocksLastInstant) {
  EXPECT_EQ(cli::TodayInJapan(system_clock::time_point::max()), 2262y / 4 / 12);
  EXPECT_EQ(cli::TodayInJapan(system_clock::time_point::min()), 1677y / 9 / 21);
}

struct TRun {
  int Status;
  std::string Out, Err;
};

TRun RunArgs(std::vector<std::string> Args, cli::TCliEnv Env = {}) {
  std::ostringstream out, err;
  const int status = cli::RunCli(Args, out, err, Env);
  return {status, out.str(), err.str()};
}

cli::TCliEnv ClockAt(sys_seconds Now) {
  cli::TCliEnv env;
  env.Now = [Now] { return system_clock::time_point{Now}; };
  return env;
}

TEST(DayWithoutDate, AsksTheClockForTheDayInJapan) {
  // 2019-05-05 15:00 UTC is already Monday 2019-05-06 in Japan: a substitute holiday.
  const TRun monday = RunArgs({"day", "--lang", "en"}, ClockAt(Utc(2019y / 5 / 5, 15, 0, 0)));
  EXPECT_EQ(monday.Status, cli::kExitOk);
  EXPECT_EQ(monday.Out, "2019-05-06\tSubstitute Holiday\n");

  const TRun sunday = RunArgs({"day"}, ClockAt(Utc(2019y / 5 / 5, 14, 59, 59)));
  EXPECT_EQ(sunday.Status, cli::kExitOk);
  EXPECT_EQ(sunday.Out, "2019-05-05\tこどもの日\n");

  const TRun weekday = RunArgs({"day"}, ClockAt(Utc(2019y / 5 / 7, 3, 0, 0)));
  EXPECT_EQ(weekday.Status, cli::kExitNoHoliday);
  EXPECT_EQ(weekday.Out, "2019-05-07\tno holiday\n");
}

struct TDateCase {
  const char* Tag;
  const char* Text;
  std::optional<year_month_day> Expected;
  const char* Error;
};

void PrintTo(const TDateCase& Case, std::ostream* Os) { *Os << Case.Tag; }

class ParseDateTest : public testing::TestWithParam<TDateCase> {};

TEST_P(ParseDateTest, GivesTheDateOrNamesTheProblem) {
  std::string error;
  const auto date = cli::ParseDate(GetParam().Text, error);
  EXPECT_EQ(date, GetParam().Expected);
  EXPECT_EQ(error, GetParam().Error);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTest,
    testing::Values(
        TDateCase{"first_day", "0001-01-01", 1y / 1 / 1, ""},
        TDateCase{"last_day", "9999-12-31", 9999y / 12 / 31, ""},
        TDateCase{"leap_day_of_a_leap_century", "2000-02-29", 2000y / 2 / 29, ""},
        TDateCase{"no_leap_day_in_a_plain_century", "1900-02-29", std::nullopt,
                  "invalid date '1900-02-29': February 1900 has 28 days"},
        TDateCase{"april_has_30_days", "2019-04-31", std::nullopt,
                  "invalid date '2019-04-31': April 2019 has 30 days"},
        TDateCase{"day_zero", "2019-05-00", std::nullopt, "invalid date '2019-05-00': there is no day 0"},
        TDateCase{"month_zero", "2019-00-10", std::nullopt,
                  "invalid date '2019-00-10': there is no month 0"},
        TDateCase{"year_zero", "0000-12-31", std::nullopt,
                  "invalid date '0000-12-31': the year is outside 1..9999"},
        TDateCase{"five_digit_year", "10000-01-01", std::nullopt,
                  "invalid date '10000-01-01': the year is outside 1..9999"},
        TDateCase{"huge_year_does_not_overflow", "99999999999999999999-01-01", std::nullopt,
                  "invalid date '99999999999999999999-01-01': the year is outside 1..9999"},
        TDateCase{"padded_year", "02019-05-01", std::nullopt,
                  "malformed date '02019-05-01': expected YYYY-MM-DD"},
        TDateCase{"short_year", "819-05-01", std::nullopt,
                  "malformed date '819-05-01': expected YYYY-MM-DD"},
        TDateCase{"one_digit_month", "2019-5-01", std::nullopt,
                  "malformed date '2019-5-01': expected YYYY-MM-DD"},
        TDateCase{"trailing_text", "2019-05-011", std::nullopt,
                  "malformed date '2019-05-011': expected YYYY-MM-DD"},
        TDateCase{"signed_month", "2019-+5-01", std::nullopt,
                  "malformed date '2019-+5-01': expected YYYY-MM-DD"},
        TDateCase{"control_bytes_stay_on_one_line", "2019\n05\x7f", std::nullopt,
                  "malformed date '2019\\x0a05\\x7f': expected YYYY-MM-DD"}),
    [](const testing::TestParamInfo<TDateCase>& Info) { return std::string(Info.param.Tag); });

TEST(RunCli, ReportsAnOutputThatCannotBeWritten) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  const std::vector<std::string> args{"year", "2019"};
  EXPECT_EQ(cli::RunCli(args, out, err, {}), cli::kExitWrite);
  EXPECT_EQ(err.str(), "shunshu-cli: cannot write the output\n");
}

}  // namespace
