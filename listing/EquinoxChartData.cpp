#include "listing/EquinoxChartData.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

#include "listing/EquinoxComparison.h"
#include "calendar/HolidayNames.h"

namespace listing {

namespace {

// The Julian date of 1970-01-01 00:00 UT.
constexpr double kUnixEpochJulianDate = 2440587.5;
// JST is UT + 9 h, all year.
constexpr double kJstOffsetHours = 9.0;

}  // namespace

double ChartHours(std::uint16_t Year, std::uint16_t Month, double JulianDateUT) {
  using namespace std::chrono;
  const sys_days Origin{year{Year} / month{Month} / day{kChartOriginDay}};
  const double OriginJulianDateUT = kUnixEpochJulianDate + Origin.time_since_epoch().count();
  return (JulianDateUT - OriginJulianDateUT) * 24.0 + kJstOffsetHours;
}

std::vector<TEquinoxChartPoint> EquinoxChartData(std::uint16_t Month) {
  if (Month != 3 && Month != 9) {
    throw std::invalid_argument("no equinox chart for month " + std::to_string(Month));
  }
  const std::u16string_view Name =
      Month == 3 ? calendar::names::VernalEquinoxDay : calendar::names::AutumnalEquinoxDay;
  std::vector<TEquinoxChartPoint> Points;
  Points.reserve(kLastYear - kFirstYear + 1);
  for (std::uint16_t Year = kFirstYear; Year <= kLastYear; ++Year) {
    TEquinoxChartPoint Point;
    Point.Year = Year;
    Point.PrevDay = FindEquinoxDay(calendar::efPrevious, Year, Month, Name);
    Point.NewDay = FindEquinoxDay(calendar::efNew, Year, Month, Name);
    const astronomy::TEquinoxInstant Instant = astronomy::FindEquinox(Year, Month);
    const TEquinoxAnnotation Note =
        AnnotateEquinox(Instant, Point.PrevDay, Point.NewDay);
    Point.Hours = ChartHours(Year, Month, Instant.JulianDateUT);
    Point.Verdict = Note.Verdict;
    Point.Close = Note.Close;
    Points.push_back(Point);
  }
  return Points;
}

}  // namespace listing
