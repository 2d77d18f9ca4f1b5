#include "listing/EquinoxAnnotations.h"

#include <stdexcept>
#include <string>

#include "listing/EquinoxComparison.h"

namespace listing {

std::vector<astronomy::TEquinoxAnnotation> AnnotateComparison(std::uint16_t Month) {
  if (Month != 3 && Month != 9) {
    throw std::invalid_argument("no equinox listing for month " + std::to_string(Month));
  }
  const std::u16string_view Name =
      Month == 3 ? calendar::names::VernalEquinoxDay : calendar::names::AutumnalEquinoxDay;
  std::vector<astronomy::TEquinoxAnnotation> Annotations;
  Annotations.reserve(kLastYear - kFirstYear + 1);
  for (std::uint16_t Year = kFirstYear; Year <= kLastYear; ++Year) {
    Annotations.push_back(astronomy::AnnotateEquinox(
        Year, Month, FindEquinoxDay(calendar::efPrevious, Year, Month, Name),
        FindEquinoxDay(calendar::efNew, Year, Month, Name)));
  }
  return Annotations;
}

}  // namespace listing
