// The astronomical reference beside the comparison listing: for each of its
// lines, the day and time of the astronomical equinox in JST and which
// formula sets give that day.
//
// Qt-free, for the window's tooltips and the command line's --astro.
#pragma once

#include <cstdint>
#include <vector>

#include "astronomy/EquinoxReference.h"

namespace listing {

// One annotation per line of BuildEquinoxComparison(Month, ...), in the same
// order (years 1949..2150). Month is 3 or 9; other months throw
// std::invalid_argument.
std::vector<astronomy::TEquinoxAnnotation> AnnotateComparison(std::uint16_t Month);

}  // namespace listing
