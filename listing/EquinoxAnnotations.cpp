#include "listing/EquinoxAnnotations.h"

#include <stdexcept>
#include <string>

#include "listing/EquinoxComparison.h"

namespace listing {

std::vector<astronomy::TEquinoxAnnotation> AnnotateComparison(std::uint16_t Month) {
  if (Month != 3 && Month != 9) {
    throw std::invalid_argument("no equinox listing for month " + std::to_string(Month));
  }
  const std::u16string_view name =
      Month == 3 ? calendar::names::VernalEquinoxDay : calendar::names::AutumnalEquinoxDay;
  std::vector<astronomy::TEquinoxAnnotation> annotations;
  annotations.reserve(kLastYear - kFirstYear + 1);
  for (std::uint16_t year = kFirstYear; year <= kLastYear; ++year) {
    annotations.push_back(astronomy::AnnotateEquinox(
        year, Month, FindEquinoxDay(calendar::efPrevious, year, Month, name),
        FindEquinoxDay(calendar::efNew, year, Month, name)));
  }
  return annotations;
}

}  // namespace listing
