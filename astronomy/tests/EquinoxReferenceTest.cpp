#include "astronomy/EquinoxReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/EquinoxComparison.h"
#include "calendar/HolidayNames.h"

namespace {

using namespace std::chrono;
using astronomy::AnnotateEquinox;
using astronomy::FindEquinox;

constexpr double kUnixEpochJd = 2440587.5;  // 1970-01-01 00:00

// The Julian date of a civil date and time (same time scale in and out).
double JulianDate(int Year, unsigned Month, unsigned Day, int Hour, int Minute, int Second = 0) {
  const sys_days Date = year{Year} / Month / Day;
  const double Seconds = (Hour * 60.0 + Minute) * 60.0 + Second;
  return kUnixEpochJd + Date.time_since_epoch().count() + Seconds / 86400.0;
}

// The TT Julian date of a JST civil date and time, with the model's ΔT.
double TTFromJst(int Year, unsigned Month, unsigned Day, int Hour, int Minute, int Second) {
  const double Ut = JulianDate(Year, Month, Day, Hour, Minute, Second) - 9.0 / 24.0;
  const double DecimalYear = 2000.0 + (Ut - 2451545.0) / 365.25;
  return Ut + astronomy::DeltaT(DecimalYear) / 86400.0;
}

// ---------------------------------------------------------------------------
// The instants against published values (UT, rounded to the minute).

struct Published {
  const char* Tag;
  std::uint16_t Year, Month;
  unsigned Day;
  int Hour, Minute;
};

class PublishedInstant : public testing::TestWithParam<Published> {};

TEST_P(PublishedInstant, WithinTwoMinutesAndConsistent) {
  const Published& P = GetParam();
  const astronomy::TEquinoxInstant I = FindEquinox(P.Year, P.Month);

  const double Published = JulianDate(P.Year, P.Month, P.Day, P.Hour, P.Minute);
  EXPECT_LE(std::abs(I.JulianDateUT - Published) * 86400.0, 120.0);

  // The JST fields are the UT instant plus nine hours, truncated to the second.
  const double Jst = JulianDate(I.Year, I.Month, I.Day, I.Hour, I.Minute, I.Second);
  const double Lag = (I.JulianDateUT + 9.0 / 24.0 - Jst) * 86400.0;
  EXPECT_GE(Lag, -0.01);
  EXPECT_LT(Lag, 1.01);
  EXPECT_EQ(I.Month, P.Month);

  const double DeltaT = (I.JulianDateTT - I.JulianDateUT) * 86400.0;
  EXPECT_NEAR(DeltaT, astronomy::DeltaT(P.Year + (P.Month - 0.5) / 12.0), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Almanac, PublishedInstant,
    testing::Values(Published{"March2000", 2000, 3, 20, 7, 35},
                    Published{"March2024", 2024, 3, 20, 3, 6},
                    Published{"September2024", 2024, 9, 22, 12, 44},
                    Published{"March1999_UTDay21", 1999, 3, 21, 1, 46},
                    Published{"September1992", 1992, 9, 22, 18, 43},
                    Published{"September2010_UTDay23", 2010, 9, 23, 3, 9},
                    Published{"March2030", 2030, 3, 20, 13, 52}),
    [](const testing::TestParamInfo<Published>& Info) { return std::string(Info.param.Tag); });

// ---------------------------------------------------------------------------
// The sweep: wherever both formula sets agree, the astronomical day is theirs.

TEST(EquinoxSweep, AstronomicalDayMatchesEveryYearTheSetsAgreeOn) {
  int Disagreements = 0;
  for (const std::uint16_t Month : {std::uint16_t{3}, std::uint16_t{9}}) {
    const std::u16string_view Name =
        Month == 3 ? calendar::names::VernalEquinoxDay : calendar::names::AutumnalEquinoxDay;
    for (std::uint16_t Year = listing::kFirstYear; Year <= listing::kLastYear; ++Year) {
      const int Prev = listing::FindEquinoxDay(calendar::efPrevious, Year, Month, Name);
      const int New = listing::FindEquinoxDay(calendar::efNew, Year, Month, Name);
      if (Prev != New) {
        ++Disagreements;
        continue;
      }
      const astronomy::TEquinoxInstant I = FindEquinox(Year, Month);
      EXPECT_EQ(I.Month, Month) << Year;
      EXPECT_EQ(I.Day, Prev) << Year << "-" << Month << " at " << I.Hour << ":" << I.Minute
                             << " JST";
    }
  }
  EXPECT_EQ(Disagreements, 5);
}

// Every instant 1949..2150 stays within a second (TT) of the instants the
// full IAU 2006/2000A model and a tight secant search gave.
TEST(EquinoxSweep, WithinOneSecondOfTheRecordedModel) {
  std::ifstream file(ASTRONOMY_DATA_DIR "/equinox_tt_1949_2150.txt");
  ASSERT_TRUE(file) << "cannot open the recorded instants";
  int count = 0;
  double worst = 0.0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int year = 0, month = 0;
    double recorded = 0.0;
    ASSERT_TRUE(fields >> year >> month >> recorded) << line;
    const astronomy::TEquinoxInstant I =
        FindEquinox(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month));
    const double error = std::abs(I.JulianDateTT - recorded) * 86400.0;
    EXPECT_LE(error, 1.0) << year << "-" << month;
    worst = std::max(worst, error);
    ++count;
  }
  EXPECT_EQ(count, 2 * (2150 - 1949 + 1));
  RecordProperty("WorstSeconds", std::to_string(worst));
}

// ---------------------------------------------------------------------------
// The annotation: day, time, verdict and the uncertainty near midnight.

struct AnnotationCase {
  const char* Tag;
  int Hour, Minute, Second;  // JST on 2030-03-20
  int PrevDay, NewDay;
  std::uint16_t Day;
  const char* Time;
  const char* Verdict;
  bool Close;
};

class Annotation : public testing::TestWithParam<AnnotationCase> {};

TEST_P(Annotation, DayTimeVerdictAndClose) {
  const AnnotationCase& C = GetParam();
  const astronomy::TEquinoxInstant I =
      astronomy::InstantAt(TTFromJst(2030, 3, 20, C.Hour, C.Minute, C.Second));
  const astronomy::TEquinoxAnnotation Note = AnnotateEquinox(I, C.PrevDay, C.NewDay);

  EXPECT_EQ(Note.Day, C.Day);
  EXPECT_EQ(Note.Time, C.Time);
  EXPECT_STREQ(astronomy::VerdictName(Note.Verdict), C.Verdict);
  EXPECT_EQ(Note.Close, C.Close);
  EXPECT_EQ(I.Close, C.Close);

  const std::string Date = C.Day == 20 ? "2030-03-20 " : "2030-03-21 ";
  EXPECT_NE(Note.Tooltip.find("vernal equinox: " + Date + C.Time + " JST"), std::string::npos)
      << Note.Tooltip;
  EXPECT_EQ(Note.Tooltip.find("uncertain") != std::string::npos, C.Close) << Note.Tooltip;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Annotation,
    testing::Values(
        AnnotationCase{"Noon_BothSetsGiveIt", 12, 0, 0, 20, 20, 20, "12:00", "both", false},
        AnnotationCase{"OnlyPreviousGivesIt", 12, 0, 0, 20, 21, 20, "12:00", "previous", false},
        AnnotationCase{"OnlyNewGivesIt", 12, 0, 0, 19, 20, 20, "12:00", "new", false},
        AnnotationCase{"NeitherGivesIt", 12, 0, 0, 19, 21, 20, "12:00", "neither", false},
        AnnotationCase{"Evening_ElevenMinutesBeforeMidnight", 23, 49, 0, 20, 20, 20, "23:49",
                       "both", false},
        AnnotationCase{"Evening_NineMinutesBeforeMidnight", 23, 51, 0, 20, 21, 20, "23:51",
                       "previous", true},
        AnnotationCase{"LastMinuteStaysOnItsDay", 23, 59, 59, 20, 21, 20, "23:59", "previous",
                       true},
        AnnotationCase{"AfterMidnight_NextDay", 24, 0, 30, 20, 21, 21, "00:00", "new", true},
        AnnotationCase{"NineMinutesAfterMidnight", 24, 9, 0, 21, 21, 21, "00:09", "both", true},
        AnnotationCase{"ElevenMinutesAfterMidnight", 24, 11, 0, 21, 21, 21, "00:11", "both",
                       false}),
    [](const testing::TestParamInfo<AnnotationCase>& Info) {
      return std::string(Info.param.Tag);
    });

// The lines marked "Not": the reference's day, verdict and full tooltip.
struct MarkedLine {
  const char* Tag;
  std::uint16_t Year, Month;
  int PrevDay, NewDay;
  astronomy::TVerdict Verdict;
  const char* Tooltip;
};

class MarkedLineAnnotation : public testing::TestWithParam<MarkedLine> {};

TEST_P(MarkedLineAnnotation, Tooltip) {
  const MarkedLine& L = GetParam();
  const astronomy::TEquinoxAnnotation Note = AnnotateEquinox(L.Year, L.Month, L.PrevDay, L.NewDay);
  EXPECT_EQ(Note.Verdict, L.Verdict);
  EXPECT_EQ(Note.Tooltip, L.Tooltip);
}

INSTANTIATE_TEST_SUITE_P(
    Listing, MarkedLineAnnotation,
    testing::Values(
        MarkedLine{"March2055_New", 2055, 3, 20, 21, astronomy::vdNew,
                   "Astronomical vernal equinox: 2055-03-21 00:28 JST.\n"
                   "Only the new formulas give this day."},
        MarkedLine{"September2074_NewButClose", 2074, 9, 22, 23, astronomy::vdNew,
                   "Astronomical autumnal equinox: 2074-09-23 00:04 JST.\n"
                   "Only the new formulas give this day.\n"
                   "The instant is within 10 minutes of midnight JST, so the day is uncertain "
                   "under this model."},
        MarkedLine{"September2107_Previous", 2107, 9, 23, 24, astronomy::vdPrevious,
                   "Astronomical autumnal equinox: 2107-09-23 23:39 JST.\n"
                   "Only the previous formulas give this day."}),
    [](const testing::TestParamInfo<MarkedLine>& Info) { return std::string(Info.param.Tag); });

// ---------------------------------------------------------------------------
// ΔT.

// Published ΔT at the start of a year: the US Naval Observatory's historic
// series (McCarthy and Babcock) for 1960, its monthly Delta T determinations
// (deltat.data, IERS Rapid Service/Prediction Center) from 1973 on.
struct TPublishedDeltaT {
  const char* Tag;
  double Year;
  double Seconds;
};

class PublishedDeltaT : public testing::TestWithParam<TPublishedDeltaT> {};

TEST_P(PublishedDeltaT, TableMatches) {
  const TPublishedDeltaT& p = GetParam();
  EXPECT_NEAR(astronomy::DeltaT(p.Year), p.Seconds, 0.005);
  EXPECT_LE(astronomy::DeltaTUncertainty(p.Year), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Usno, PublishedDeltaT,
                         testing::Values(TPublishedDeltaT{"Historic1960", 1960.0, 33.15},
                                         TPublishedDeltaT{"Monthly1980", 1980.0, 50.5387},
                                         TPublishedDeltaT{"Monthly2000", 2000.0, 63.8285},
                                         TPublishedDeltaT{"Monthly2010", 2010.0, 66.0699},
                                         TPublishedDeltaT{"Monthly2020", 2020.0, 69.3612}),
                         [](const testing::TestParamInfo<TPublishedDeltaT>& Info) {
                           return std::string(Info.param.Tag);
                         });

// Between tabulated years ΔT is interpolated, not stepped.
TEST(DeltaT, MidYearLiesBetweenItsYears) {
  const double start = astronomy::DeltaT(2000.0);
  const double end = astronomy::DeltaT(2001.0);
  EXPECT_NEAR(astronomy::DeltaT(2000.5), (start + end) / 2.0, 1e-9);
  EXPECT_GT(end, start);
}

// No jumps where one source hands over to the next: the polynomials'
// pieces (which join within a fraction of a second; a wrong coefficient
// breaks that), their blend into the table, and the extrapolation after it,
// which also starts at the last measured rate.
TEST(DeltaT, ContinuousWhereSourcesJoin) {
  for (const double bound : {-500.0, 500.0, 1600.0, 1700.0}) {
    EXPECT_NEAR(astronomy::DeltaT(bound - 1e-9), astronomy::DeltaT(bound), 0.5) << bound;
  }
  for (const double bound : {1790.0, 1800.0, 1962.0, 2022.0}) {
    EXPECT_NEAR(astronomy::DeltaT(bound - 1e-9), astronomy::DeltaT(bound), 0.05) << bound;
  }
  const double lastRate = astronomy::DeltaT(2022.0) - astronomy::DeltaT(2021.0);
  EXPECT_NEAR((astronomy::DeltaT(2022.001) - astronomy::DeltaT(2022.0)) / 0.001, lastRate, 0.01);
  EXPECT_NEAR(astronomy::DeltaTUncertainty(2022.0 + 1e-9), astronomy::DeltaTUncertainty(2022.0),
              1e-6);
}

// The uncertainty is small where ΔT is measured and grows beyond.
TEST(DeltaT, UncertaintyGrowsBeyondTheMeasuredYears) {
  EXPECT_LT(astronomy::DeltaTUncertainty(1990.0), 1.0);
  double previous = astronomy::DeltaTUncertainty(2022.0);
  for (const double year : {2023.0, 2030.0, 2050.0, 2100.0, 2150.0, 2300.0}) {
    const double uncertainty = astronomy::DeltaTUncertainty(year);
    EXPECT_GT(uncertainty, previous) << year;
    previous = uncertainty;
  }
  EXPECT_GT(astronomy::DeltaTUncertainty(2100.0), 60.0);
  EXPECT_LT(astronomy::DeltaTUncertainty(2100.0), 120.0);
  EXPECT_GT(astronomy::DeltaTUncertainty(1700.0), astronomy::DeltaTUncertainty(1800.0));
  const astronomy::TEquinoxInstant I = FindEquinox(2100, 3);
  EXPECT_GE(I.UncertaintySeconds, astronomy::DeltaTUncertainty(2100.2));
  EXPECT_LE(I.UncertaintySeconds, astronomy::DeltaTUncertainty(2100.2) + 5.0);
  EXPECT_THROW(astronomy::DeltaTUncertainty(std::numeric_limits<double>::quiet_NaN()),
               std::invalid_argument);
}

// ---------------------------------------------------------------------------
// Errors.

TEST(EquinoxErrors, MonthWithoutEquinox) {
  EXPECT_THROW(FindEquinox(2024, 4), std::invalid_argument);
  EXPECT_THROW(FindEquinox(2024, 0), std::invalid_argument);
  EXPECT_THROW(AnnotateEquinox(2024, 12, 21, 21), std::invalid_argument);
}

TEST(EquinoxErrors, YearsOutsideTheModel) {
  EXPECT_THROW(FindEquinox(astronomy::kFirstYear - 1, 3), std::out_of_range);
  EXPECT_THROW(FindEquinox(astronomy::kLastYear + 1, 9), std::out_of_range);
  EXPECT_EQ(FindEquinox(astronomy::kFirstYear, 3).Year, astronomy::kFirstYear);
  EXPECT_EQ(FindEquinox(astronomy::kLastYear, 9).Year, astronomy::kLastYear);
}

TEST(EquinoxErrors, ValuesThatAreNotFiniteOrOutOfRange) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_THROW(astronomy::DeltaT(kNaN), std::invalid_argument);
  EXPECT_THROW(astronomy::DeltaT(-kInf), std::invalid_argument);
  EXPECT_THROW(astronomy::InstantAt(kNaN), std::invalid_argument);
  EXPECT_THROW(astronomy::InstantAt(1e9), std::out_of_range);
  EXPECT_THROW(astronomy::InstantAt(0.0), std::out_of_range);
}

}  // namespace
