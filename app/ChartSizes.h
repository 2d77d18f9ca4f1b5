// The sizes of the equinox chart, in pixels.
#pragma once

#include <QSize>

// The chart's size when nothing else asks: its window's first size, and the
// export's without --size.
inline constexpr QSize kDefaultChartSize{900, 560};

// The smallest size at which the chart stays legible: its window does not
// shrink below it, and the export refuses smaller sizes.
inline constexpr QSize kSmallestChartSize{600, 400};
