// The data of the equinox chart: for every year of the comparison listing,
// the instant of the astronomical equinox on one continuous time scale, the
// days the two formula sets give, and the annotation's verdict and Close flag.
//
// Qt-free; the window draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "listing/EquinoxAnnotations.h"

namespace listing {

// The chart's time origin: 00:00 JST on this day of the month.
inline constexpr int kChartOriginDay = 20;

// One year of the chart.
struct TEquinoxChartPoint {
  std::uint16_t Year = 0;
  // The instant in hours after 00:00 JST on kChartOriginDay of the month:
  // 12.5 is the 20th at 12:30 JST, -0.5 the 19th at 23:30, 24.25 the 21st
  // at 00:15. One scale for every year, so the points never wrap at midnight.
  double Hours = 0.0;
  int PrevDay = 0;  // the day the previous formulas give
  int NewDay = 0;   // the day the new formulas give
  // The annotation of the year's listing line: the astronomical day and time,
  // the verdict, the uncertainty and the Close flag.
  TEquinoxAnnotation Note;

  bool Disagree() const { return PrevDay != NewDay; }
};

// The 202 points of Month (3 or 9), years 1949..2150 in order, each matching
// the line and the annotation of the comparison listing for that year.
// Throws std::invalid_argument for another Month.
std::vector<TEquinoxChartPoint> EquinoxChartData(std::uint16_t Month);

// Hours after 00:00 JST on kChartOriginDay of Month in Year, for an instant
// given as a UT Julian date.
double ChartHours(std::uint16_t Year, std::uint16_t Month, double JulianDateUT);

}  // namespace listing
