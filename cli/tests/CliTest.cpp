// In-process tests of what the end-to-end table cannot reach: the clock,
// standard input and file seams, the parsers at their limits, the message
// escaping, the ics folding, running out of memory and a failing output.
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <optional>
#include <streambuf>
#include <system_error>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CliInternal.h"

namespace {

using namespace std::chrono;

sys_seconds Utc(year_month_day Date, int Hour, int Minute, int Second) {
  return sys_days{Date} + hours{Hour} + minutes{Minute} + seconds{Second};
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
  EXPECT_EQ(monday.Out, "2019-05-06\tMon\tSubstitute Holiday\n");

  const TRun sunday = RunArgs({"day"}, ClockAt(Utc(2019y / 5 / 5, 14, 59, 59)));
  EXPECT_EQ(sunday.Status, cli::kExitOk);
  EXPECT_EQ(sunday.Out, "2019-05-05\tSun\tこどもの日\n");

  const TRun weekday = RunArgs({"day", "--lang", "en"}, ClockAt(Utc(2019y / 5 / 7, 3, 0, 0)));
  EXPECT_EQ(weekday.Status, cli::kExitNoHoliday);
  EXPECT_EQ(weekday.Out, "2019-05-07\tTue\tno holiday\n");
}

struct TClockCase {
  const char* Tag;
  std::vector<std::string> Args;
  std::string Out;
};

void PrintTo(const TClockCase& Case, std::ostream* Os) { *Os << Case.Tag; }

class TodayTest : public testing::TestWithParam<TClockCase> {};

// 2019-12-31 15:00 UTC is already 2020-01-01 in Japan: every form of "today"
// and "this year" or "this month" takes Japan's day from the clock.
TEST_P(TodayTest, IsTheDayInJapanAtTheClocksInstant) {
  const TRun run = RunArgs(GetParam().Args, ClockAt(Utc(2019y / 12 / 31, 15, 0, 0)));
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out, GetParam().Out);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TodayTest,
    testing::Values(
        TClockCase{"day_today", {"day", "today"}, "2020-01-01\tWed\t元日\n"},
        TClockCase{"today_among_many", {"day", "2019-05-06", "today", "--lang", "en"},
                   "2019-05-06\tMon\tSubstitute Holiday\n2020-01-01\tWed\tNew Year's Day\n"},
        TClockCase{"next_without_date", {"next", "--lang", "en"}, "2020-01-13\tMon\tComing of Age Day\n"},
        TClockCase{"range_from_today", {"range", "today", "2020-01-13", "--lang", "en"},
                   "2020-01-01\tWed\tNew Year's Day\n2020-01-13\tMon\tComing of Age Day\n"},
        TClockCase{"business_is_today", {"business", "is", "today", "--lang", "en"},
                   "2020-01-01\tWed\tno business day: New Year's Day\n"},
        TClockCase{"month_is_2020_01", {"month", "--lang", "en"},
                   "2020-01-01\tWed\tNew Year's Day\n2020-01-13\tMon\tComing of Age Day\n"}),
    [](const testing::TestParamInfo<TClockCase>& Info) { return std::string(Info.param.Tag); });

TEST(Today, YearWithoutYearIsThisYearInJapan) {
  const TRun run = RunArgs({"year"}, ClockAt(Utc(2019y / 12 / 31, 15, 0, 0)));
  EXPECT_TRUE(run.Out.starts_with("2020-01-01\t")) << run.Out;
  EXPECT_NE(run.Out.find("2020-11-23\tMon\t勤労感謝の日\n"), std::string::npos) << run.Out;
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
                  "malformed date '02019-05-01': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"short_year", "819-05-01", std::nullopt,
                  "malformed date '819-05-01': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"one_digit_month", "2019-5-01", std::nullopt,
                  "malformed date '2019-5-01': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"trailing_text", "2019-05-011", std::nullopt,
                  "malformed date '2019-05-011': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"signed_month", "2019-+5-01", std::nullopt,
                  "malformed date '2019-+5-01': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"control_bytes_stay_on_one_line", "2019\n05\x7f", std::nullopt,
                  "malformed date '2019\\x0a05\\x7f': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        // With slashes, as the government's lists write dates: one or two digits.
        TDateCase{"slashes", "2019/05/06", 2019y / 5 / 6, ""},
        TDateCase{"slashes_one_digit", "2027/1/1", 2027y / 1 / 1, ""},
        TDateCase{"slashes_mixed_widths", "2027/12/3", 2027y / 12 / 3, ""},
        TDateCase{"slashes_last_day", "9999/12/31", 9999y / 12 / 31, ""},
        TDateCase{"slashes_empty_day", "2027/1/", std::nullopt,
                  "malformed date '2027/1/': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"slashes_three_digit_month", "2027/001/1", std::nullopt,
                  "malformed date '2027/001/1': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"slashes_short_year", "27/1/1", std::nullopt,
                  "malformed date '27/1/1': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"slashes_padded_year", "02027/1/1", std::nullopt,
                  "malformed date '02027/1/1': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"slashes_and_a_dash", "2027/1-1", std::nullopt,
                  "malformed date '2027/1-1': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"slashes_four_fields", "2027/1/1/1", std::nullopt,
                  "malformed date '2027/1/1/1': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDateCase{"slashes_day_zero", "2027/1/0", std::nullopt, "invalid date '2027/1/0': there is no day 0"},
        TDateCase{"slashes_year_zero", "0000/1/1", std::nullopt,
                  "invalid date '0000/1/1': the year is outside 1..9999"},
        TDateCase{"slashes_leap_day", "2100/2/29", std::nullopt,
                  "invalid date '2100/2/29': February 2100 has 28 days"},
        // "today" is a word of the command line, not of files or standard input.
        TDateCase{"today_is_no_date_here", "today", std::nullopt,
                  "malformed date 'today': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"}),
    [](const testing::TestParamInfo<TDateCase>& Info) { return std::string(Info.param.Tag); });

TEST(RunCli, ReportsAnOutputThatCannotBeWritten) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  const std::vector<std::string> args{"year", "2019"};
  EXPECT_EQ(cli::RunCli(args, out, err, {}), cli::kExitWrite);
  EXPECT_EQ(err.str(), "shunshu-cli: cannot write the output\n");
}

// A disk that fills after Room bytes.
class TFullAfter : public std::streambuf {
 public:
  explicit TFullAfter(std::size_t Room) : Room(Room) {}
  std::size_t Taken = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize Count) override {
    const auto take = std::min<std::size_t>(static_cast<std::size_t>(Count), Room - Taken);
    Taken += take;
    return static_cast<std::streamsize>(take);
  }
  int_type overflow(int_type C) override {
    if (Taken == Room) return traits_type::eof();
    ++Taken;
    return traits_type::not_eof(C);
  }

 private:
  std::size_t Room;
};

// A long answer goes out in pieces as it is written: a disk that fills part
// way through it still gives exit status 3 and one line.
TEST(RunCli, StopsALongAnswerWhenTheOutputFails) {
  for (const char* command : {"range", "next", "previous", "list", "closed"}) {
    TFullAfter full(100'000);
    std::ostream out(&full);
    std::ostringstream err;
    std::vector<std::string> args{"range", "0001-01-01", "9999-12-31", "--formula", "previous",
                                  "--format", "json"};
    if (std::string_view(command) == "next") args = {"next", "0001-01-01", "--count", "1000000",
                                                     "--formula", "previous", "--format", "json"};
    if (std::string_view(command) == "previous")
      args = {"previous", "9999-12-31", "--count", "1000000", "--formula", "previous"};
    if (std::string_view(command) == "list" || std::string_view(command) == "closed")
      args = {"business", command, "0001-01-01", "9999-12-31", "--formula", "previous"};
    EXPECT_EQ(cli::RunCli(args, out, err, {}), cli::kExitWrite) << command;
    EXPECT_EQ(err.str(), "shunshu-cli: cannot write the output\n") << command;
    EXPECT_EQ(full.Taken, 100'000u) << command;
  }
}

// --bom puts the byte order mark first and once, also where the answer goes
// out in many pieces, and the rest is the csv without it.
TEST(RunCli, ByteOrderMarkComesOnceBeforeTheCsv) {
  constexpr std::string_view kBom = "\xef\xbb\xbf";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"range", "0001-01-01", "9999-12-31", "--formula", "previous", "--format", "csv"},
           {"next", "2019-01-01", "--count", "20000", "--formula", "previous", "--format", "csv"},
           {"previous", "2019-01-01", "--count", "20", "--format", "csv"},
           {"month", "2019-05", "--format", "csv"},
           {"business", "closed", "2019-01-01", "2019-12-31", "--banks", "--format", "csv"},
           {"business", "closed", "0001-01-01", "9999-12-31", "--formula", "previous", "--format",
            "csv"},
           {"business", "list", "0001-01-01", "9999-12-31", "--formula", "previous", "--format",
            "csv"},
           {"business", "is", "2019-05-07", "--format", "csv"},
           {"business", "list", "2019-01-01", "2019-02-01", "--format", "csv"},
           {"business", "add", "2019-05-07", "3", "--format", "csv"},
           {"business", "count", "2019-01-01", "2019-02-01", "--format", "csv"}}) {
    std::vector<std::string> withBom = args;
    withBom.emplace_back("--bom");
    const TRun plain = RunArgs(args), marked = RunArgs(withBom);
    ASSERT_EQ(marked.Status, plain.Status) << args[0] << marked.Err;
    ASSERT_TRUE(marked.Out.starts_with(kBom)) << args[0];
    EXPECT_EQ(marked.Out.substr(kBom.size()), plain.Out) << args[0];
    EXPECT_EQ(plain.Out.find(kBom), std::string::npos) << args[0];
  }
}

// The usage line after a bad option, for each command and the top level:
// single spaces between its words.
TEST(RunCli, UsageLinesHaveSingleSpaces) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--nonsense"}, {"listing", "--nonsense"}, {"day", "--nonsense"},
           {"year", "--nonsense"}, {"month", "--nonsense"}, {"range", "--nonsense"},
           {"next", "--nonsense"}, {"previous", "--nonsense"}, {"business", "--nonsense"},
           {"business", "is", "--nonsense"}, {"verify", "--nonsense"}}) {
    const TRun run = RunArgs(args);
    EXPECT_EQ(run.Status, cli::kExitUsage) << args[0];
    const std::size_t usage = run.Err.find("\nusage: ");
    ASSERT_NE(usage, std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("  ", usage), std::string::npos) << run.Err;
  }
}

TEST(RunCli, ShortensAHugeArgumentInItsMessage) {
  const TRun run = RunArgs({"day", std::string(131'000, '7')});
  EXPECT_EQ(run.Status, cli::kExitUsage);
  EXPECT_LT(run.Err.size(), 300u);
  EXPECT_NE(run.Err.find("'" + std::string(64, '7') + "...'"), std::string::npos) << run.Err;
}

struct TDayFileCase {
  const char* Tag;
  const char* Contents;
  std::vector<cli::TDaySpan> Expected;
  const char* Error;
};

void PrintTo(const TDayFileCase& Case, std::ostream* Os) { *Os << Case.Tag; }

class ParseDayFileTest : public testing::TestWithParam<TDayFileCase> {};

TEST_P(ParseDayFileTest, GivesTheSpansOrNamesTheLine) {
  std::string error;
  const auto spans = cli::ParseDayFile("closed.txt", GetParam().Contents, error);
  EXPECT_EQ(error, GetParam().Error);
  if (*GetParam().Error == '\0') {
    ASSERT_TRUE(spans);
    EXPECT_EQ(*spans, GetParam().Expected);
  } else {
    EXPECT_FALSE(spans);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseDayFileTest,
    testing::Values(
        TDayFileCase{"empty_file", "", {}, ""},
        TDayFileCase{"comments_blanks_and_crlf",
                     "# office\r\n\r\n  2019-05-07 \t# moving\r\n2019-12-30..2020-01-03\r\n",
                     {{2019y / 5 / 7, 2019y / 5 / 7}, {2019y / 12 / 30, 2020y / 1 / 3}}, ""},
        TDayFileCase{"no_newline_at_the_end", "2019-05-07", {{2019y / 5 / 7, 2019y / 5 / 7}}, ""},
        TDayFileCase{"one_day_range", "2019-05-07..2019-05-07", {{2019y / 5 / 7, 2019y / 5 / 7}}, ""},
        TDayFileCase{"whole_calendar", "0001-01-01..9999-12-31", {{1y / 1 / 1, 9999y / 12 / 31}}, ""},
        TDayFileCase{"year_zero_names_its_line", "2019-05-07\n0000-00-00\n", {},
                     "closed.txt:2: invalid date '0000-00-00': the year is outside 1..9999"},
        TDayFileCase{"reversed_range", "\n2019-05-09..2019-05-07", {},
                     "closed.txt:2: reversed range: 2019-05-09 is after 2019-05-07"},
        TDayFileCase{"open_range", "2019-05-07..", {}, "closed.txt:1: empty date: expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDayFileCase{"three_dots", "2019-05-07...2019-05-08", {},
                     "closed.txt:1: malformed date '.2019-05-08': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDayFileCase{"nul_byte_is_escaped", "2019-05-07\n2019\x01", {},
                     "closed.txt:2: malformed date '2019\\x01': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDayFileCase{"byte_order_mark_is_skipped", "\xef\xbb\xbf" "2019-05-07\r\n",
                     {{2019y / 5 / 7, 2019y / 5 / 7}}, ""},
        TDayFileCase{"byte_order_mark_alone", "\xef\xbb\xbf", {}, ""},
        TDayFileCase{"byte_order_mark_later_is_text", "2019-05-07\n\xef\xbb\xbf" "2019-05-08", {},
                     "closed.txt:2: malformed date '\\xef\\xbb\\xbf" "2019-05-08': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
        TDayFileCase{"half_a_byte_order_mark_is_text", "\xef\xbb" "2019-05-07", {},
                     "closed.txt:1: malformed date '\\xef\\xbb" "2019-05-07': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"}),
    [](const testing::TestParamInfo<TDayFileCase>& Info) { return std::string(Info.param.Tag); });

// A file as the environment gives it: its text, or the reason it cannot be read.
struct TFakeFile {
  std::string Text;
  std::optional<std::string> Error = std::nullopt;
};

TEST(ParseDayFile, NamesALineTooLong) {
  std::string error;
  const std::string longest = "2019-05-07 #" + std::string(cli::kMostLineBytes - 12, 'c');
  EXPECT_TRUE(cli::ParseDayFile("f", longest + "\n", error)) << error;
  EXPECT_FALSE(cli::ParseDayFile("f", "2019-05-07\n" + longest + "c", error));
  EXPECT_EQ(error, "f:2: line too long: '2019-05-07 #" + std::string(52, 'c') +
                       "...' goes on past 4096 bytes");
}

// The files a business command reads come through the environment, here
// in pieces of Step bytes.
cli::TCliEnv FilesOf(std::map<std::string, TFakeFile> Files, std::size_t Step = 1 << 16) {
  cli::TCliEnv env;
  env.ReadFile = [Files, Step](const std::string& Path,
                               const cli::TFileSink& Sink) -> std::optional<std::string> {
    const auto found = Files.find(Path);
    if (found == Files.end()) return "no such file";
    const std::string& text = found->second.Text;
    for (std::size_t i = 0; i < text.size(); i += Step)
      if (!Sink(std::string_view(text).substr(i, Step))) return std::nullopt;
    return found->second.Error;
  };
  return env;
}

TEST(Business, ReadsItsFilesThroughTheEnvironment) {
  const cli::TCliEnv env =
      FilesOf({{"closed", {"2019-05-07..2019-05-08\n"}}, {"open", {"2019-05-08\n"}}});
  const TRun run = RunArgs({"business", "list", "2019-05-06", "2019-05-11", "--closed-file",
                            "closed", "--open-file", "open"},
                           env);
  EXPECT_EQ(run.Status, cli::kExitOk);
  EXPECT_EQ(run.Out, "2019-05-08\n2019-05-09\n2019-05-10\n");

  const TRun unreadable = RunArgs({"business", "is", "2019-05-07", "--closed-file", "secret"},
                                  FilesOf({{"secret", {"", "Permission denied"}}}));
  EXPECT_EQ(unreadable.Status, cli::kExitUsage);
  EXPECT_EQ(unreadable.Err, "shunshu-cli: cannot read the closed file 'secret': Permission denied\n");
  EXPECT_EQ(unreadable.Out, "");

  // Good lines, then a read error: the error, and none of the days.
  const TRun cut = RunArgs({"business", "is", "2019-05-07", "--open-file", "disk"},
                           FilesOf({{"disk", {"2019-05-06\n2019-05-07\n", "Input/output error"}}}));
  EXPECT_EQ(cut.Status, cli::kExitUsage);
  EXPECT_EQ(cut.Err, "shunshu-cli: cannot read the open file 'disk': Input/output error\n");
}

// A list that holds far fewer days than the rules in a year: one warning
// line a year on stderr, and the answer from the list.
TEST(Official, AYearFarShortOfTheRulesIsNamedOnceAndTheListAnswers) {
  const cli::TCliEnv env = FilesOf({{"short.csv", {"2029/1/1,元日\n2030/5/10,特別の休日\n"}}});
  const TRun run = RunArgs({"range", "2030-01-01", "2030-12-31", "--official", "short.csv"}, env);
  EXPECT_EQ(run.Status, cli::kExitOk);
  EXPECT_EQ(run.Out, "2030-05-10\tFri\t特別の休日\n");
  EXPECT_EQ(run.Err,
            "shunshu-cli: warning: short.csv: 2029 has 1 day in the list where the rules give 19; "
            "the list's days are that year's holidays\n"
            "shunshu-cli: warning: short.csv: 2030 has 1 day in the list where the rules give 19; "
            "the list's days are that year's holidays\n");
  // verify reports such a list itself, with no warning.
  const TRun verify = RunArgs({"verify", "short.csv"}, env);
  EXPECT_EQ(verify.Status, cli::kExitDiffer);
  EXPECT_EQ(verify.Err, "");
}

// A file read a byte at a time gives the answer it gives read whole: lines,
// comments, CRLF, the byte order mark and the bad line's number all cross
// the pieces' ends.
TEST(Business, AFileInPiecesReadsAsAWholeOne) {
  const std::string text =
      "\xef\xbb\xbf# office\r\n2019-05-07 # moving\r\n\r\n  2019-05-09..2019-05-10\r\n2019-05-13";
  const std::vector<std::string> args{"business", "list", "2019-05-06", "2019-05-15",
                                      "--closed-file", "f"};
  const TRun whole = RunArgs(args, FilesOf({{"f", {text}}}));
  EXPECT_EQ(whole.Status, cli::kExitOk) << whole.Err;
  EXPECT_EQ(whole.Out, "2019-05-08\n2019-05-14\n");  // 05-06 is a substitute holiday
  for (const std::size_t step : {1, 2, 3, 5}) {
    const TRun pieces = RunArgs(args, FilesOf({{"f", {text}}}, step));
    EXPECT_EQ(pieces.Out, whole.Out) << "pieces of " << step;
    EXPECT_EQ(pieces.Status, whole.Status) << "pieces of " << step;
  }
  const TRun bad = RunArgs(args, FilesOf({{"f", {text + "\n2019-13-01\n"}}}, 1));
  EXPECT_EQ(bad.Err, "shunshu-cli: f:6: invalid date '2019-13-01': there is no month 13\n");
}

// A long file takes the same memory as a short one: the set merges what
// overlaps or touches, in any order, short spans and long ones alike, up to
// both ends of the calendar.
TEST(Business, DaySpanSetMergesOverlapsAndNeighbours) {
  cli::detail::TDaySpanSet set;
  for (int round = 0; round < 5'000; ++round) {
    set.Add({2019y / 5 / 10, 2019y / 5 / 12});
    set.Add({2019y / 5 / 1, 2019y / 5 / 3});
    set.Add({2019y / 5 / 4, 2019y / 5 / 4});  // touches 05-03
    set.Add({2019y / 5 / 11, 2019y / 5 / 20});
    set.Add({2020y / 1 / 1, 2020y / 1 / 1});
    set.Add({2020y / 1 / 2, 9999y / 12 / 31});  // long, touches 2020-01-01
    set.Add({1y / 1 / 1, 2019y / 4 / 30});     // long, touches 2019-05-01
    set.Add({1y / 1 / 1 + years{round % 100}, 1800y / 1 / 1});  // long, inside the one above
  }
  const std::vector<cli::TDaySpan> expected{{1y / 1 / 1, 2019y / 5 / 4},
                                            {2019y / 5 / 10, 2019y / 5 / 20},
                                            {2020y / 1 / 1, 9999y / 12 / 31}};
  EXPECT_EQ(set.Spans(), expected);
  EXPECT_EQ(set.Spans(), std::vector<cli::TDaySpan>{});
}

TEST(Business, ReportsAFileTheFileSystemCannotGive) {
  const auto nothing = [](std::string_view) { return true; };
  EXPECT_EQ(cli::ReadFilePieces("/nonexistent/closed.txt", nothing), "no such file");
  EXPECT_EQ(cli::ReadFilePieces("/", nothing), "it is a directory");
}

TEST(ParseYearMonth, ReadsBothFormsAndNamesTheProblem) {
  std::string error;
  EXPECT_EQ(cli::ParseYearMonth("2027-05", error), 2027y / May);
  EXPECT_EQ(cli::ParseYearMonth("2027/5", error), 2027y / May);
  EXPECT_EQ(cli::ParseYearMonth("9999/12", error), 9999y / December);
  EXPECT_EQ(error, "");
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"2027-5", "malformed month '2027-5': expected YYYY-MM, YYYY/MM or YYYY/M"},
           {"2027/123", "malformed month '2027/123': expected YYYY-MM, YYYY/MM or YYYY/M"},
           {"", "malformed month '': expected YYYY-MM, YYYY/MM or YYYY/M"},
           {"2027-00", "invalid month '2027-00': there is no month 0"},
           {"10000-01", "invalid month '10000-01': the year is outside 1..9999"}}) {
    EXPECT_FALSE(cli::ParseYearMonth(text, error)) << text;
    EXPECT_EQ(error, message);
  }
}

// The lines of Text, without their newlines.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// business closed and business list split every day between them, and each
// closed day has a reason: the reasons, worked out beside the calendar, agree
// with the calendar's own verdict, whatever the weekend, bank days and files.
TEST(Business, ClosedAndListSplitEveryDayAndEachClosedDayHasAReason) {
  const cli::TCliEnv env =
      FilesOf({{"closed", {"2026-12-28..2027-01-08\n2027-03-01\n2027-03-01..2027-03-02\n"}},
               {"open", {"2027-01-02\n2027-01-11\n2027-03-02\n"}}});
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--banks"}, {"--weekend", "fri,sat", "--banks"},
        {"--weekend=", "--closed-file", "closed"},
        {"--banks", "--closed-file", "closed", "--open-file", "open", "--weekend", "sun"}}) {
    std::vector<std::string> closedArgs{"business", "closed", "2026-12-01", "2027-04-01", "--lang", "en"};
    std::vector<std::string> listArgs{"business", "list", "2026-12-01", "2027-04-01"};
    closedArgs.insert(closedArgs.end(), options.begin(), options.end());
    listArgs.insert(listArgs.end(), options.begin(), options.end());
    const TRun closed = RunArgs(closedArgs, env), open = RunArgs(listArgs, env);
    ASSERT_EQ(closed.Status, cli::kExitOk) << closed.Err;
    ASSERT_EQ(open.Status, cli::kExitOk) << open.Err;
    std::map<std::string, std::string> days;  // date: the reasons, or "" for a business day
    for (const std::string& line : Lines(open.Out)) days[line] = "";
    for (const std::string& line : Lines(closed.Out)) {
      const std::string date = line.substr(0, 10), reasons = line.substr(15);
      EXPECT_FALSE(days.contains(date)) << date << " is both closed and a business day";
      EXPECT_FALSE(reasons.empty()) << line;
      days[date] = reasons;
    }
    EXPECT_EQ(days.size(), 121u);  // 2026-12-01..2027-03-31
    // business is agrees with both, and gives the same reasons.
    for (const auto& [date, reasons] : days) {
      const TRun is = RunArgs(
          [&] {
            std::vector<std::string> args{"business", "is", date, "--lang", "en"};
            args.insert(args.end(), options.begin(), options.end());
            return args;
          }(),
          env);
      EXPECT_EQ(is.Status, reasons.empty() ? cli::kExitOk : cli::kExitNoBusinessDay) << date;
      EXPECT_TRUE(is.Out.ends_with(reasons.empty() ? "\tbusiness day\n"
                                                   : "\tno business day: " + reasons + "\n"))
          << is.Out;
    }
  }
}

// A line counts without its end: 4096 bytes and CRLF is no long line, as
// with LF; one byte more is.
TEST(DayFromInput, ALineCountsWithoutItsEnd) {
  const std::string line(cli::kMostLineBytes, 'x');
  for (const std::string end : {"\n", "\r\n"}) {
    std::istringstream in(line + end + "2019-05-06" + end);
    cli::TCliEnv env;
    env.In = &in;
    const TRun run = RunArgs({"day", "-", "--lang", "en"}, env);
    EXPECT_EQ(run.Out, "2019-05-06\tMon\tSubstitute Holiday\n");
    EXPECT_EQ(run.Err.substr(0, 40), "shunshu-cli: line 1: malformed date 'xxx");
    std::istringstream longer("x" + line + end);
    env.In = &longer;
    EXPECT_EQ(RunArgs({"day", "-"}, env).Err.substr(0, 39), "shunshu-cli: line 1: line too long: 'xx");
  }
}

TEST(DayFromInput, AnswersEachLineInOrderAndNamesTheBadOnes) {
  std::istringstream in("2019-05-06\n2019-13-01\n\n2019-05-07\r\n2019-01-01");
  cli::TCliEnv env;
  env.In = &in;
  const TRun run = RunArgs({"day", "-", "--lang", "en"}, env);
  EXPECT_EQ(run.Status, cli::kExitUsage);
  EXPECT_EQ(run.Out,
            "2019-05-06\tMon\tSubstitute Holiday\n2019-05-07\tTue\tno holiday\n"
            "2019-01-01\tTue\tNew Year's Day\n");
  EXPECT_EQ(run.Err,
            "shunshu-cli: line 2: invalid date '2019-13-01': there is no month 13\n"
            "shunshu-cli: line 3: empty date: expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D\n");
}

TEST(DayFromInput, SkipsAByteOrderMark) {
  std::istringstream in("\xef\xbb\xbf" "2019-05-06\r\n");
  cli::TCliEnv env;
  env.In = &in;
  const TRun run = RunArgs({"day", "-"}, env);
  EXPECT_EQ(run.Status, cli::kExitOk) << run.Err;
  EXPECT_EQ(run.Out, "2019-05-06\tMon\t振替休日\n");
}

// A line past kMostLineBytes ends the reading: what comes after it is no
// list of dates (standard input may be /dev/zero, which never ends a line).
TEST(DayFromInput, ALineTooLongStopsTheReading) {
  std::istringstream in("2019-05-06\n" + std::string(cli::kMostLineBytes + 1, '7') +
                        "\n2019-01-01\n");
  cli::TCliEnv env;
  env.In = &in;
  const TRun run = RunArgs({"day", "-"}, env);
  EXPECT_EQ(run.Status, cli::kExitUsage);
  EXPECT_EQ(run.Out, "2019-05-06\tMon\t振替休日\n");
  EXPECT_EQ(run.Err, "shunshu-cli: line 2: line too long: '" + std::string(64, '7') +
                         "...' goes on past 4096 bytes\n");

  std::istringstream longest(std::string(cli::kMostLineBytes, ' ') + "\n");
  env.In = &longest;
  EXPECT_EQ(RunArgs({"day", "-"}, env).Err,
            "shunshu-cli: line 1: malformed date '" + std::string(64, ' ') +
                "...': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D\n");
}

// Standard input as std::cin has it: lines a read at a time, and a read
// error thrown as a file buffer throws it.
class TScriptedInput : public std::streambuf {
 public:
  TScriptedInput(std::vector<std::string> Reads, const std::ostringstream* Tied)
      : Reads(std::move(Reads)), Tied(Tied) {}
  std::vector<std::string> SeenBeforeRead;  // what the tied stream held before each read

 protected:
  int_type underflow() override {
    SeenBeforeRead.push_back(Tied->str());
    if (Next == Reads.size()) return traits_type::eof();
    if (Reads[Next] == "EIO")
      throw std::ios_base::failure("read", std::make_error_code(std::errc::io_error));
    std::string& read = Reads[Next++];
    setg(read.data(), read.data(), read.data() + read.size());
    return traits_type::to_int_type(read[0]);
  }

 private:
  std::vector<std::string> Reads;
  const std::ostringstream* Tied;
  std::size_t Next = 0;
};

TEST(DayFromInput, AnswersEachReadBeforeTheNextAndNamesAReadError) {
  std::ostringstream out, err;
  TScriptedInput buffer({"2019-05-06\n2019-", "05-07\n", "EIO", "2019-01-01\n"}, &out);
  std::istream in(&buffer);
  in.tie(&out);
  cli::TCliEnv env;
  env.In = &in;
  const std::vector<std::string> args{"day", "-", "--lang", "en"};
  EXPECT_EQ(cli::RunCli(args, out, err, env), cli::kExitUsage);
  const std::string first = "2019-05-06\tMon\tSubstitute Holiday\n";
  const std::string second = "2019-05-07\tTue\tno holiday\n";
  EXPECT_EQ(out.str(), first + second);
  EXPECT_EQ(err.str(), "shunshu-cli: cannot read the dates from standard input: " +
                           std::make_error_code(std::errc::io_error).message() + "\n");
  // A terminal has each answer before the program waits for the next line.
  EXPECT_EQ(buffer.SeenBeforeRead, (std::vector<std::string>{"", first, first + second}));
}

// Standard input that goes on for Reads reads of a piece of dates each, as
// "yes 2026-05-06" does for ever.
class TEndlessDates : public std::streambuf {
 public:
  explicit TEndlessDates(std::size_t Reads) : Left(Reads) {
    for (int i = 0; i < 1000; ++i) Piece += "2026-05-06\n";
  }
  std::size_t Taken = 0;  // the reads so far

 protected:
  int_type underflow() override {
    if (Left == 0) return traits_type::eof();
    --Left;
    ++Taken;
    setg(Piece.data(), Piece.data(), Piece.data() + Piece.size());
    return traits_type::to_int_type(Piece[0]);
  }

 private:
  std::string Piece;
  std::size_t Left;
};

// An output that cannot be written (a full disk, a closed stdout) ends the
// reading at once: stdin may never end. Also when it fails part way, and
// with the output tied to the input as std::cout is to std::cin.
TEST(DayFromInput, StopsReadingOnceTheOutputFails) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{30'000}}) {
    for (const bool tied : {false, true}) {
      TFullAfter full(room);
      std::ostream out(&full);
      std::ostringstream err;
      TEndlessDates dates(1000);
      std::istream in(&dates);
      if (tied) in.tie(&out);
      cli::TCliEnv env;
      env.In = &in;
      const std::vector<std::string> args{"day", "-"};
      EXPECT_EQ(cli::RunCli(args, out, err, env), cli::kExitWrite) << room << tied;
      EXPECT_EQ(err.str(), "shunshu-cli: cannot write the output\n") << room << tied;
      // 30,000 bytes are the lines of 2 pieces and some.
      EXPECT_LE(dates.Taken, 3u) << room << tied;
    }
  }
  // Dates in the arguments stop at the first failed write too.
  TFullAfter full(0);
  std::ostream out(&full);
  std::ostringstream err;
  const std::vector<std::string> args{"day", "2026-05-06", "2026-13-01"};
  EXPECT_EQ(cli::RunCli(args, out, err, {}), cli::kExitWrite);
  EXPECT_EQ(err.str(), "shunshu-cli: cannot write the output\n");
}

TEST(DayFromInput, ExitStatusSaysWhetherEveryDateIsAHoliday) {
  std::istringstream holidays("2019-05-06\n2019-01-01\n"), mixed("2019-05-06\n2019-05-07\n"),
      empty("");
  for (auto [in, status] : {std::pair{&holidays, cli::kExitOk}, std::pair{&mixed, cli::kExitNoHoliday},
                            // No date is no holiday, so that a script's "if" stays out.
                            std::pair{&empty, cli::kExitNoHoliday}}) {
    cli::TCliEnv env;
    env.In = in;
    EXPECT_EQ(RunArgs({"day", "-"}, env).Status, status);
  }
}

TEST(RunCli, RunningOutOfMemoryHasAStatusOfItsOwn) {
  cli::TCliEnv clock;
  clock.Now = []() -> system_clock::time_point { throw std::bad_alloc(); };
  const TRun day = RunArgs({"next"}, clock);
  EXPECT_EQ(day.Status, cli::kExitNoMemory);
  EXPECT_EQ(day.Out, "");
  EXPECT_EQ(day.Err, "shunshu-cli: out of memory\n");

  cli::TCliEnv files;
  files.ReadFile = [](const std::string&, const cli::TFileSink&) -> std::optional<std::string> {
    throw std::bad_alloc();
  };
  const TRun business = RunArgs({"business", "is", "2019-05-07", "--closed-file", "x"}, files);
  EXPECT_EQ(business.Status, cli::kExitNoMemory);
  EXPECT_EQ(business.Err, "shunshu-cli: out of memory\n");
}

TEST(Ics, FoldsAt75OctetsWithoutSplittingACharacter) {
  // "SUMMARY:" and 30 three-byte characters: 98 octets.
  std::string summary = "SUMMARY:";
  for (int i = 0; i < 30; ++i) summary += "祝";
  const std::string folded = cli::detail::FoldIcsLine(summary);
  // 8 + 22 * 3 = 74 octets fit the first line, 24 * 3 = 72 the second (after its space).
  std::string first = "SUMMARY:", second = " ";
  for (int i = 0; i < 22; ++i) first += "祝";
  for (int i = 0; i < 8; ++i) second += "祝";
  EXPECT_EQ(folded, first + "\r\n" + second + "\r\n");

  EXPECT_EQ(cli::detail::FoldIcsLine(std::string(75, 'a')), std::string(75, 'a') + "\r\n");
  EXPECT_EQ(cli::detail::FoldIcsLine(std::string(150, 'a')),
            std::string(75, 'a') + "\r\n " + std::string(74, 'a') + "\r\n a\r\n");
  // Bytes that are no UTF-8, a run of continuation bytes: folded all the same.
  EXPECT_EQ(cli::detail::FoldIcsLine(std::string(80, '\x80')),
            std::string(75, '\x80') + "\r\n " + std::string(5, '\x80') + "\r\n");
}

TEST(Ics, DtstampComesFromSourceDateEpoch) {
  cli::TCliEnv env;
  env.SourceDateEpoch = "1700000000";
  const TRun run = RunArgs({"range", "2019-05-06", "2019-05-06", "--format", "ics"}, env);
  EXPECT_EQ(run.Status, cli::kExitOk);
  EXPECT_NE(run.Out.find("\r\nDTSTAMP:20231114T221320Z\r\n"), std::string::npos) << run.Out;
  const TRun unset = RunArgs({"range", "2019-05-06", "2019-05-06", "--format", "ics"});
  EXPECT_NE(unset.Out.find("\r\nDTSTAMP:19700101T000000Z\r\n"), std::string::npos) << unset.Out;
  env.SourceDateEpoch = "-1";
  EXPECT_EQ(RunArgs({"year", "2019", "--format", "ics"}, env).Err,
            "shunshu-cli: SOURCE_DATE_EPOCH '-1' must not be negative\n");
  env.SourceDateEpoch = "253402300800";  // 10000-01-01
  EXPECT_EQ(RunArgs({"year", "2019", "--format", "ics"}, env).Err,
            "shunshu-cli: SOURCE_DATE_EPOCH '253402300800' is outside 0..253402300799\n");
}


struct TLocaleCase {
  const char* Tag;
  const char *LcAll, *LcMessages, *Lang, *Language;
  cli::TLang Want;
};

class LocaleTest : public testing::TestWithParam<TLocaleCase> {};

TEST_P(LocaleTest, ChoosesTheLanguageAsTheWindowDoes) {
  const TLocaleCase& c = GetParam();
  EXPECT_EQ(cli::LangForLocale(c.LcAll, c.LcMessages, c.Lang, c.Language), c.Want);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, LocaleTest,
    testing::Values(
        TLocaleCase{"NothingSetIsTheCLocale", "", "", "", "", cli::TLang::Ja},
        TLocaleCase{"JapaneseLocale", "", "", "ja_JP.UTF-8", "", cli::TLang::Ja},
        TLocaleCase{"CWithACodeset", "", "", "C.UTF-8", "", cli::TLang::Ja},
        TLocaleCase{"Posix", "", "", "POSIX", "en", cli::TLang::Ja},
        TLocaleCase{"EnglishLocale", "", "", "en_US.UTF-8", "", cli::TLang::En},
        TLocaleCase{"EnglishLocaleIgnoresLanguage", "", "", "en_GB.UTF-8", "ja", cli::TLang::En},
        TLocaleCase{"LcAllWinsOverLang", "ja_JP.UTF-8", "", "en_US.UTF-8", "", cli::TLang::Ja},
        TLocaleCase{"LcMessagesWinsOverLang", "", "en_US.UTF-8", "ja_JP.UTF-8", "", cli::TLang::En},
        TLocaleCase{"OtherLocaleTakesLanguagesFirstKnown", "", "", "fr_FR.UTF-8", "fr:de:ja:en",
                    cli::TLang::Ja},
        TLocaleCase{"OtherLocaleWithoutLanguageIsEnglish", "", "", "de_DE.UTF-8", "", cli::TLang::En},
        TLocaleCase{"OtherLocaleWithOnlyOtherLanguagesIsEnglish", "", "", "fr_FR", "fr:de",
                    cli::TLang::En},
        TLocaleCase{"LookAlikeIsNoJapanese", "", "", "jav_ID", "", cli::TLang::En}),
    [](const testing::TestParamInfo<TLocaleCase>& Info) { return std::string(Info.param.Tag); });

TEST(RunCli, TextFollowsTheLocaleAndDataFollowOnlyLang) {
  cli::TCliEnv english;
  english.TextLang = cli::TLang::En;
  english.SourceDateEpoch = "0";
  EXPECT_EQ(RunArgs({"day", "2019-05-07"}, english).Out, "2019-05-07\tTue\tno holiday\n");
  EXPECT_EQ(RunArgs({"day", "2019-05-07", "--lang", "ja"}, english).Out,
            "2019-05-07\tTue\t祝日ではない\n");
  EXPECT_EQ(RunArgs({"day", "2019-05-07", "--lang", "en"}).Out, "2019-05-07\tTue\tno holiday\n");
  EXPECT_EQ(RunArgs({"year", "2019", "--format", "csv"}, english).Out,
            RunArgs({"year", "2019", "--format", "csv", "--lang", "ja"}).Out);
  const std::string ics = RunArgs({"year", "2019", "--format", "ics"}, english).Out;
  EXPECT_NE(ics.find("SUMMARY:元日"), std::string::npos);
  EXPECT_NE(RunArgs({"year", "2019", "--format", "ics", "--lang", "en"}, english).Out, ics);
  EXPECT_NE(RunArgs({"business", "is", "2019-05-06"}, english).Out,
            RunArgs({"business", "is", "2019-05-06"}).Out);
}

}  // namespace
