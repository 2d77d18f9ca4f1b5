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
// same two days, verdict and Close flag, and an instant on the annotation's day
// at the annotation's time (HH:MM, truncated).
TEST_P(EquinoxChartDataTest, EveryPointMatchesItsListingLineAndAnnotation) {
  const TMonthCase& Case = GetParam();
  const std::vector<TEquinoxChartPoint> Points = listing::EquinoxChartData(Case.Month);
  const auto Notes = listing::AnnotateComparison(Case.Month);
  ASSERT_EQ(Points.size(), 202u);
  ASSERT_EQ(Notes.size(), 202u);
  std::vector<int> Disagree;
  for (std::size_t I = 0; I < Points.size(); ++I) {
    const TEquinoxChartPoint& Point = Points[I];
    SCOPED_TRACE(Point.Year);
    EXPECT_EQ(Point.Year, 1949 + I);
    EXPECT_EQ(Point.Verdict, Notes[I].Verdict);
    EXPECT_EQ(Point.Close, Notes[I].Close);
    const double Minutes = std::floor(Point.Hours * 60.0);  // floor: the 19th is below 0
    const int Day = listing::kChartOriginDay + static_cast<int>(std::floor(Minutes / 1440.0));
    const int MinuteOfDay = static_cast<int>(Minutes - (Day - listing::kChartOriginDay) * 1440.0);
    char Time[16];
    std::snprintf(Time, sizeof Time, "%02d:%02d", MinuteOfDay / 60, MinuteOfDay % 60);
    EXPECT_EQ(Day, Notes[I].Day);
    EXPECT_EQ(Time, Notes[I].Time);
    // The verdict names the set whose day is the astronomical day.
    EXPECT_EQ(Point.Verdict == listing::TVerdict::Both || Point.Verdict == listing::TVerdict::Previous,
              Point.PrevDay == Day);
    EXPECT_EQ(Point.Verdict == listing::TVerdict::Both || Point.Verdict == listing::TVerdict::New,
              Point.NewDay == Day);
    if (Point.Disagree()) Disagree.push_back(Point.Year);
    // No wrap: a year moves the instant about 6 hours on, a leap day 24 back.
    if (I > 0) {
      EXPECT_LT(std::abs(Point.Hours - Points[I - 1].Hours), 20.0);
    }
  }
  EXPECT_EQ(Disagree, Case.DisagreeYears);
}

INSTANTIATE_TEST_SUITE_P(
    Months, EquinoxChartDataTest,
    testing::Values(TMonthCase{"March", 3, {2055, 2088, 2121}},
                    TMonthCase{"September", 9, {2074, 2107}}),
    [](const testing::TestParamInfo<TMonthCase>& Info) { return std::string(Info.param.Tag); });

// The scale runs on across midnight: the 19th lies below 0, the 21st above 24.
TEST(ChartHours, OneScaleAcrossTheDays) {
  // 2024-03-20 03:06:00 UT is 12:06 JST on the 20th.
  const double JulianDate = 2460389.5 + (3.0 + 6.0 / 60.0) / 24.0;
  EXPECT_NEAR(listing::ChartHours(2024, 3, JulianDate), 12.1, 1e-6);
  EXPECT_NEAR(listing::ChartHours(2024, 3, JulianDate - 13.0 / 24.0), -0.9, 1e-6);
  EXPECT_NEAR(listing::ChartHours(2024, 3, JulianDate + 12.0 / 24.0), 24.1, 1e-6);
  // September 2107 is 23:36 JST on the 23rd.
  EXPECT_NEAR(listing::ChartHours(2107, 9, 2490890.5 + (14.0 + 36.0 / 60.0) / 24.0), 3 * 24 + 23.6,
              1e-6);
}

TEST(EquinoxChartData, OtherMonthsThrow) {
  EXPECT_THROW(listing::EquinoxChartData(4), std::invalid_argument);
  EXPECT_THROW(listing::EquinoxChartData(0), std::invalid_argument);
}

}  // namespace
