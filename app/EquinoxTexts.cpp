#include "app/EquinoxTexts.h"

#include <algorithm>

#include <QStringList>

namespace {

using listing::TEquinoxAnnotation;
using listing::TVerdict;

QString TwoDigits(int Value) { return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0')); }

// "Astronomical vernal equinox: 2055-03-21 00:28 JST (±1 min)."
QString InstantLine(std::uint16_t Year, std::uint16_t Month, const TEquinoxAnnotation& Note) {
  const QString date = QStringLiteral("%1-%2-%3")
                           .arg(Year, 4, 10, QLatin1Char('0'))
                           .arg(TwoDigits(Month), TwoDigits(Note.Day));
  const QString uncertainty =
      TEquinoxTexts::tr("±%1 min").arg(listing::MinutesRoundedUp(Note.UncertaintySeconds));
  const QString time = QString::fromStdString(Note.Time);
  return Month == 3 ? TEquinoxTexts::tr("Astronomical vernal equinox: %1 %2 JST (%3).")
                          .arg(date, time, uncertainty)
                    : TEquinoxTexts::tr("Astronomical autumnal equinox: %1 %2 JST (%3).")
                          .arg(date, time, uncertainty);
}

QString VerdictLine(TVerdict Verdict) {
  switch (Verdict) {
    case TVerdict::Both:
      return TEquinoxTexts::tr("Both formula sets give this day.");
    case TVerdict::Previous:
      return TEquinoxTexts::tr("Only the previous formulas give this day.");
    case TVerdict::New:
      return TEquinoxTexts::tr("Only the new formulas give this day.");
    case TVerdict::Neither:
      break;
  }
  return TEquinoxTexts::tr("Neither formula set gives this day.");
}

// The third line of a close call; none otherwise.
QStringList CloseLine(const TEquinoxAnnotation& Note) {
  if (!Note.Close) return {};
  // The margin that made the instant close: its uncertainty, or the fixed
  // margin where that is larger.
  const int minutes =
      listing::MinutesRoundedUp(std::max(listing::kCloseSeconds, Note.UncertaintySeconds));
  return {TEquinoxTexts::tr("The instant is within %1 minutes of midnight JST, so the day is "
                            "uncertain under this model.")
              .arg(minutes)};
}

}  // namespace

QString TEquinoxTexts::LineTooltip(std::uint16_t Year, std::uint16_t Month,
                                   const TEquinoxAnnotation& Note) {
  return (QStringList{InstantLine(Year, Month, Note), VerdictLine(Note.Verdict)} + CloseLine(Note))
      .join(u'\n');
}

QString TEquinoxTexts::PointTooltip(std::uint16_t Month, const listing::TEquinoxChartPoint& Point) {
  const QString days = tr("Previous formulas: %1. New formulas: %2.")
                           .arg(DayOfMonth(Month, Point.PrevDay), DayOfMonth(Month, Point.NewDay));
  return (QStringList{tr("Year %1").arg(Point.Year), InstantLine(Point.Year, Month, Point.Note),
                      days, VerdictLine(Point.Note.Verdict)} +
          CloseLine(Point.Note))
      .join(u'\n');
}

QString TEquinoxTexts::DayOfMonth(std::uint16_t Month, int Day) {
  return Month == 3 ? tr("Mar %1").arg(Day) : tr("Sep %1").arg(Day);
}

QString TEquinoxTexts::VerdictLabel(TVerdict Verdict) {
  switch (Verdict) {
    case TVerdict::Both:
      return tr("both");
    case TVerdict::Previous:
      return tr("previous");
    case TVerdict::New:
      return tr("new");
    case TVerdict::Neither:
      break;
  }
  return tr("neither");
}
