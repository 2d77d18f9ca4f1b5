#include "listing/EquinoxAnnotations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace listing {
namespace {

using namespace std::chrono;

// The UT Julian date of a civil date and time in JST.
double UtFromJst(int Year, unsigned Month, unsigned Day, int Hour, int Minute, int Second) {
  constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01 00:00
  const sys_days date = year{Year} / Month / Day;
  const double seconds = ((Hour - 9) * 60.0 + Minute) * 60.0 + Second;
  return kUnixEpochJd + date.time_since_epoch().count() + seconds / 86400.0;
}

// The instant whose JST civil time is the one given: the TT Julian date is
// corrected until the reference's own ΔT maps it there.
astronomy::TEquinoxInstant InstantAtJst(int Year, unsigned Month, unsigned Day, int Hour,
                                        int Minute, int Second) {
  const double ut = UtFromJst(Year, Month, Day, Hour, Minute, Second);
  double tt = ut;
  for (int i = 0; i < 4; ++i) tt += ut - astronomy::InstantAt(tt).JulianDateUT;
  return astronomy::InstantAt(tt);
}

// Day, time, verdict and the uncertainty near midnight, for instants on
// 2030-03-20 JST (hour 24 is the next day).
struct TAnnotationCase {
  const char* Tag;
  int Hour, Minute, Second;
  int PrevDay, NewDay;
  std::uint16_t Day;
  const char* Time;
  const char* Verdict;
  bool Close;
};

class TAnnotation : public testing::TestWithParam<TAnnotationCase> {};

TEST_P(TAnnotation, DayTimeVerdictAndClose) {
  const TAnnotationCase& c = GetParam();
  const astronomy::TEquinoxInstant instant =
      InstantAtJst(2030, 3, 20, c.Hour, c.Minute, c.Second);
  const TEquinoxAnnotation note = AnnotateEquinox(instant, c.PrevDay, c.NewDay);

  EXPECT_EQ(note.Day, c.Day);
  EXPECT_EQ(note.Time, c.Time);
  EXPECT_STREQ(VerdictName(note.Verdict), c.Verdict);
  EXPECT_EQ(note.Close, c.Close);
  EXPECT_EQ(IsClose(instant), c.Close);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TAnnotation,
    testing::Values(
        TAnnotationCase{"Noon_BothSetsGiveIt", 12, 0, 0, 20, 20, 20, "12:00", "both", false},
        TAnnotationCase{"OnlyPreviousGivesIt", 12, 0, 0, 20, 21, 20, "12:00", "previous", false},
        TAnnotationCase{"OnlyNewGivesIt", 12, 0, 0, 19, 20, 20, "12:00", "new", false},
        TAnnotationCase{"NeitherGivesIt", 12, 0, 0, 19, 21, 20, "12:00", "neither", false},
        TAnnotationCase{"Evening_ElevenMinutesBeforeMidnight", 23, 49, 0, 20, 20, 20, "23:49",
                        "both", false},
        TAnnotationCase{"Evening_TenMinutesAndOneSecondBeforeMidnight", 23, 49, 59, 20, 20, 20,
                        "23:49", "both", false},
        TAnnotationCase{"Evening_TenMinutesBeforeMidnight", 23, 50, 0, 20, 20, 20, "23:50",
                        "both", true},
        TAnnotationCase{"Evening_NineMinutesBeforeMidnight", 23, 51, 0, 20, 21, 20, "23:51",
                        "previous", true},
        TAnnotationCase{"LastMinuteStaysOnItsDay", 23, 59, 59, 20, 21, 20, "23:59", "previous",
                        true},
        TAnnotationCase{"AfterMidnight_NextDay", 24, 0, 30, 20, 21, 21, "00:00", "new", true},
        TAnnotationCase{"NineMinutesAfterMidnight", 24, 9, 0, 21, 21, 21, "00:09", "both", true},
        TAnnotationCase{"TenMinutesAfterMidnight", 24, 10, 0, 21, 21, 21, "00:10", "both", true},
        TAnnotationCase{"ElevenMinutesAfterMidnight", 24, 11, 0, 21, 21, 21, "00:11", "both",
                        false}),
    [](const testing::TestParamInfo<TAnnotationCase>& Info) {
      return std::string(Info.param.Tag);
    });

// The lines marked "Not": the reference's day, time, verdict, uncertainty
// and close call, as --astro shows them.
struct TMarkedLine {
  const char* Tag;
  std::uint16_t Year, Month;
  int PrevDay, NewDay;
  TVerdict Verdict;
  const char* Fields;  // AstroFields
};

class TMarkedLineAnnotation : public testing::TestWithParam<TMarkedLine> {};

TEST_P(TMarkedLineAnnotation, VerdictAndFields) {
  const TMarkedLine& line = GetParam();
  const TEquinoxAnnotation note =
      AnnotateEquinox(line.Year, line.Month, line.PrevDay, line.NewDay);
  EXPECT_EQ(note.Verdict, line.Verdict);
  EXPECT_EQ(AstroFields(note), line.Fields);

  // The whole listing's annotation for that year is the same, in the line's place.
  const std::vector<TEquinoxAnnotation> listing = AnnotateComparison(line.Month);
  ASSERT_EQ(listing.size(), 202u);
  EXPECT_EQ(listing.at(line.Year - 1949).Verdict, line.Verdict);
  EXPECT_EQ(AstroFields(listing.at(line.Year - 1949)), line.Fields);
}

INSTANTIATE_TEST_SUITE_P(
    Listing, TMarkedLineAnnotation,
    testing::Values(
        TMarkedLine{"March2055_New", 2055, 3, 20, 21, TVerdict::New, "21\t00:28\tnew\t±1 min"},
        TMarkedLine{"September2074_NewButClose", 2074, 9, 22, 23, TVerdict::New,
                    "23\t00:04\tnew\t±1 min\tclose"},
        TMarkedLine{"September2107_Previous", 2107, 9, 23, 24, TVerdict::Previous,
                    "23\t23:39\tprevious\t±2 min"}),
    [](const testing::TestParamInfo<TMarkedLine>& Info) { return std::string(Info.param.Tag); });

// Where the instant's uncertainty exceeds ten minutes it sets the margin
// around midnight: here instants 20 minutes before and after midnight JST
// (2030-03-20 23:40 and 2030-03-21 00:20) with an uncertainty made up.
struct TMarginCase {
  const char* Tag;
  int Hour, Minute;
  double UncertaintySeconds;
  bool Close;
  const char* Uncertainty;  // as the fields show it
  int MarginMinutes;        // CloseMarginSeconds, rounded up
};

class TCloseMargin : public testing::TestWithParam<TMarginCase> {};

TEST_P(TCloseMargin, UncertaintyWidensTheMargin) {
  const TMarginCase& c = GetParam();
  astronomy::TEquinoxInstant instant = InstantAtJst(2030, 3, 20, c.Hour, c.Minute, 0);
  instant.UncertaintySeconds = c.UncertaintySeconds;
  const TEquinoxAnnotation note = AnnotateEquinox(instant, 20, 21);

  EXPECT_EQ(IsClose(instant), c.Close);
  EXPECT_EQ(note.Close, c.Close);
  EXPECT_EQ(MinutesRoundedUp(CloseMarginSeconds(instant)), c.MarginMinutes);
  const std::string fields = AstroFields(note);
  EXPECT_EQ(fields.substr(fields.find("\t±")), std::string("\t") + c.Uncertainty +
                                                    (c.Close ? "\tclose" : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TCloseMargin,
    testing::Values(
        TMarginCase{"Before_NoUncertainty", 23, 40, 0.0, false, "±0 min", 10},
        TMarginCase{"Before_TenMinutes", 23, 40, 600.0, false, "±10 min", 10},
        TMarginCase{"Before_JustUnderTwentyMinutes", 23, 40, 1199.0, false, "±20 min", 20},
        TMarginCase{"Before_TwentyMinutes", 23, 40, 1200.0, true, "±20 min", 20},
        TMarginCase{"After_TwentyFiveMinutes", 24, 20, 1500.0, true, "±25 min", 25},
        TMarginCase{"After_JustUnderTwentyMinutes", 24, 20, 1199.0, false, "±20 min", 20}),
    [](const testing::TestParamInfo<TMarginCase>& Info) { return std::string(Info.param.Tag); });

TEST(Uncertainty, MinutesRoundedUp) {
  EXPECT_EQ(MinutesRoundedUp(0.0), 0);
  EXPECT_EQ(MinutesRoundedUp(0.001), 1);
  EXPECT_EQ(MinutesRoundedUp(60.0), 1);
  EXPECT_EQ(MinutesRoundedUp(60.001), 2);
  EXPECT_EQ(FormatUncertainty(83.5), "±2 min");
  EXPECT_THROW(MinutesRoundedUp(-1.0), std::invalid_argument);
  EXPECT_THROW(MinutesRoundedUp(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW(MinutesRoundedUp(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

// Each instant of the listing carries the uncertainty of its year: more
// than nothing, and growing after the measured years. (The window's test
// checks that each tooltip shows it.)
TEST(Uncertainty, OfEveryLine) {
  const std::vector<TEquinoxAnnotation> listing = AnnotateComparison(3);
  for (std::size_t i = 0; i < listing.size(); ++i)
    EXPECT_GT(listing[i].UncertaintySeconds, 0.0) << 1949 + i;
  EXPECT_LT(listing.front().UncertaintySeconds, listing.back().UncertaintySeconds);
}

TEST(EquinoxAnnotationErrors, MonthWithoutEquinox) {
  EXPECT_THROW(AnnotateEquinox(2024, 12, 21, 21), std::invalid_argument);
  EXPECT_THROW(AnnotateComparison(4), std::invalid_argument);
}

}  // namespace
}  // namespace listing
