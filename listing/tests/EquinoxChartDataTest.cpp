#include "listing/EquinoxChartData.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "listing/EquinoxAnnotations.h"

namespace {

using listing::TEquinoxChartPoint;

struct TMonthCase {
  const char* Tag;
  std::uint16_t Month;
  std::vector<int> DisagreeYears;
};

class EquinoxChartDataTest : public testing::TestWithParam<TMonthCase> {};

// Every point says what the listing and its annotation say for that year: the
// same two days and annotation, and an instant on the annotation's day
// at the annotation's time (HH:MM, truncated).
TEST_P(EquinoxChartDataTest, EveryPointMatchesItsListingLineAndAnnotation) {
  const TMonthCase& testCase = GetParam();
  const std::vector<TEquinoxChartPoint> points = listing::EquinoxChartData(testCase.Month);
  const auto notes = listing::AnnotateComparison(testCase.Month);
  ASSERT_EQ(points.size(), 202u);
  ASSERT_EQ(notes.size(), 202u);
  std::vector<int> disagree;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TEquinoxChartPoint& point = points[i];
    SCOPED_TRACE(point.Year);
    EXPECT_EQ(point.Year, 1949 + i);
    EXPECT_EQ(point.Note.Verdict, notes[i].Verdict);
    EXPECT_EQ(point.Note.Close, notes[i].Close);
    EXPECT_EQ(point.Note.UncertaintySeconds, notes[i].UncertaintySeconds);
    EXPECT_EQ(point.Note.Day, notes[i].Day);
    EXPECT_EQ(point.Note.Time, notes[i].Time);
    const double minutes = std::floor(point.Hours * 60.0);  // floor: the 19th is below 0
    const int day = listing::kChartOriginDay + static_cast<int>(std::floor(minutes / 1440.0));
    const int minuteOfDay = static_cast<int>(minutes - (day - listing::kChartOriginDay) * 1440.0);
    char hhmm[16];
    std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
    EXPECT_EQ(day, notes[i].Day);
    EXPECT_EQ(hhmm, notes[i].Time);
    // The verdict names the set whose day is the astronomical day.
    EXPECT_EQ(point.Note.Verdict == listing::TVerdict::Both ||
                  point.Note.Verdict == listing::TVerdict::Previous,
              point.PrevDay == day);
    EXPECT_EQ(point.Note.Verdict == listing::TVerdict::Both ||
                  point.Note.Verdict == listing::TVerdict::New,
              point.NewDay == day);
    if (point.Disagree()) disagree.push_back(point.Year);
    // No wrap: a year moves the instant about 6 hours on, a leap day 24 back.
    if (i > 0) {
      EXPECT_LT(std::abs(point.Hours - points[i - 1].Hours), 20.0);
    }
  }
  EXPECT_EQ(disagree, testCase.DisagreeYears);
}

INSTANTIATE_TEST_SUITE_P(Months, EquinoxChartDataTest,
                         testing::Values(TMonthCase{"March", 3, {2055, 2088, 2121}},
                                         TMonthCase{"September", 9, {2074, 2107}}),
                         [](const testing::TestParamInfo<TMonthCase>& Info) {
                           return std::string(Info.param.Tag);
                         });

// The scale runs on across midnight: the 19th lies below 0, the 21st above 24.
TEST(ChartHours, OneScaleAcrossTheDays) {
  // 2024-03-20 03:06:00 UT is 12:06 JST on the 20th.
  const double julianDate = 2460389.5 + (3.0 + 6.0 / 60.0) / 24.0;
  EXPECT_NEAR(listing::ChartHours(2024, 3, julianDate), 12.1, 1e-6);
  EXPECT_NEAR(listing::ChartHours(2024, 3, julianDate - 13.0 / 24.0), -0.9, 1e-6);
  EXPECT_NEAR(listing::ChartHours(2024, 3, julianDate + 12.0 / 24.0), 24.1, 1e-6);
  // September 2107 is 23:36 JST on the 23rd.
  EXPECT_NEAR(listing::ChartHours(2107, 9, 2490890.5 + (14.0 + 36.0 / 60.0) / 24.0), 3 * 24 + 23.6,
              1e-6);
}

TEST(EquinoxChartData, OtherMonthsThrow) {
  EXPECT_THROW(listing::EquinoxChartData(4), std::invalid_argument);
  EXPECT_THROW(listing::EquinoxChartData(0), std::invalid_argument);
}

}  // namespace
