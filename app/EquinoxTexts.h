// The window's own texts about the equinoxes, in the window's language: the
// tooltips of the listing's lines and of the chart's points, and the chart's
// names of days and verdicts. The source texts are English; the Japanese
// translation comes from shunshu_ja.ts (see TApplication::SelectLanguage).
#pragma once

#include <cstdint>

#include <QCoreApplication>
#include <QString>

#include "listing/EquinoxAnnotations.h"
#include "listing/EquinoxChartData.h"

class TEquinoxTexts {
  Q_DECLARE_TR_FUNCTIONS(TEquinoxTexts)

 public:
  // The tooltip of the listing line for Year in Month (3 or 9) with the
  // annotation Note. In English, for March 2055:
  //   Astronomical vernal equinox: 2055-03-21 00:28 JST (±1 min).
  //   Only the new formulas give this day.
  // and a third line for a close call.
  static QString LineTooltip(std::uint16_t Year, std::uint16_t Month,
                             const listing::TEquinoxAnnotation& Note);

  // The tooltip of the chart's point for Point in Month: the year, the line's
  // tooltip, and the days of both formula sets.
  static QString PointTooltip(std::uint16_t Month, const listing::TEquinoxChartPoint& Point);

  // Day of Month (3 or 9): "Mar 20" in English, "20日" in Japanese.
  static QString DayOfMonth(std::uint16_t Month, int Day);

  // The formula set a verdict names, as the chart labels a year: "new",
  // "previous", "both" or "neither" in English.
  static QString VerdictLabel(listing::TVerdict Verdict);
};
