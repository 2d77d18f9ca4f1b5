#include "listing/EquinoxChartData.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calendar/HolidayNames.h"
#include "listing/EquinoxComparison.h"

namespace listing {

double ChartHours(std::uint16_t Year, std::uint16_t Month, double JulianDateUT) {
  using namespace std::chrono;
  const sys_days origin{year{Year} / month{Month} / day{kChartOriginDay}};
  const double originJulianDateUT =
      astronomy::kUnixEpochJulianDate + origin.time_since_epoch().count();
  return (JulianDateUT - originJulianDateUT) * 24.0 + astronomy::kJstOffsetHours;
}

std::vector<TEquinoxChartPoint> EquinoxChartData(std::uint16_t Month) {
  if (Month != 3 && Month != 9) {
    throw std::invalid_argument("no equinox chart for month " + std::to_string(Month));
  }
  const std::u16string_view name =
      Month == 3 ? calendar::names::VernalEquinoxDay : calendar::names::AutumnalEquinoxDay;
  std::vector<TEquinoxChartPoint> points;
  points.reserve(kLastYear - kFirstYear + 1);
  for (std::uint16_t year = kFirstYear; year <= kLastYear; ++year) {
    TEquinoxChartPoint point;
    point.Year = year;
    point.PrevDay = FindEquinoxDay(calendar::efPrevious, year, Month, name);
    point.NewDay = FindEquinoxDay(calendar::efNew, year, Month, name);
    const astronomy::TEquinoxInstant instant = astronomy::FindEquinox(year, Month);
    point.Note = AnnotateEquinox(instant, point.PrevDay, point.NewDay);
    point.Hours = ChartHours(year, Month, instant.JulianDateUT);
    points.push_back(point);
  }
  return points;
}

}  // namespace listing
