#include "app/EquinoxChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QHelpEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/EquinoxTexts.h"
#include "app/WholeFile.h"
#include "listing/EquinoxComparison.h"

namespace {

using listing::TEquinoxChartPoint;

const QColor kAgreeColour(0x2f, 0x6d, 0xb5);     // both sets give the same day
const QColor kDisagreeColour(0xe6, 0x7e, 0x00);  // the sets disagree
const QColor kCloseColour(0xd6, 0x27, 0x28);     // ring of a close call
const QColor kMidnightColour(0x20, 0x20, 0x20);
const QColor kGridColour(0xd8, 0xd8, 0xd8);
const QColor kBandColour(0xf2, 0xf4, 0xf7);
const QColor kTextColour(0x20, 0x20, 0x20);
const QColor kDayNameColour(0x70, 0x70, 0x70);
const QColor kLabelBackColour(255, 255, 255, 235);
const QColor kSawtoothColour(0xa8, 0xb8, 0xcc);

constexpr int kYearTickStep = 25;  // labelled years: 1950, 1975, ...
constexpr int kHourTickStep = 6;   // labelled times: 00:00, 06:00, ...

QString MonthTitle(std::uint16_t Month) {
  return Month == 3
             ? TEquinoxChart::tr("Vernal Equinox Day: the March equinox in JST, 1949–2150")
             : TEquinoxChart::tr("Autumnal Equinox Day: the September equinox in JST, 1949–2150");
}

// The day of Month that Hours on the chart's scale fall on.
int DayAt(int Hours) {
  return listing::kChartOriginDay + static_cast<int>(std::floor(Hours / 24.0));
}

// "Mar 20 06:00" ("20日 06:00" in Japanese) for 6 hours on the chart's scale.
QString TimeLabel(std::uint16_t Month, int Hours) {
  const int day = DayAt(Hours);
  const int hour = Hours - (day - listing::kChartOriginDay) * 24;  // [0, 23]
  return QStringLiteral("%1 %2:00")
      .arg(TEquinoxTexts::DayOfMonth(Month, day))
      .arg(hour, 2, 10, QLatin1Char('0'));
}

QFont ChartFont(double Pixels, bool Bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QString(kCjkFontFamily)});
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(Pixels))));
  font.setBold(Bold);
  return font;
}

// Where the time and year scales put things inside the plot.
struct TScale {
  QRectF Plot;
  int FirstHour = 0;  // the bottom of the plot, a multiple of kHourTickStep
  int LastHour = 0;   // the top

  double X(double Year) const {
    return Plot.left() + (Year - listing::kFirstYear + 0.5) * Plot.width() /
                             (listing::kLastYear - listing::kFirstYear + 1);
  }
  double Y(double Hours) const {
    return Plot.bottom() - (Hours - FirstHour) * Plot.height() / (LastHour - FirstHour);
  }
  QPointF At(const TEquinoxChartPoint& Point) const { return {X(Point.Year), Y(Point.Hours)}; }
};

// The legend's entries.
enum class TKey { Agree, Disagree, Close, Midnight };

struct TLegendItem {
  TKey Key;
  QString Text;
  QRectF Box;  // the key's marker and the text
};

// Sizes and places of the chart's parts, worked out before anything is
// painted; the widget also finds the point under the mouse with them.
struct TChartLayout {
  std::uint16_t Month = 3;
  QRectF Area;
  double FontPixels = 0;  // the labels' size; the rest scales with it
  double Unit = 0;        // marker radius and line widths
  double Pad = 0;
  QFont TitleFont, LegendFont, LabelFont, BoldLabelFont;
  QRectF TitleBox;
  std::vector<TLegendItem> Legend;
  double KeyWidth = 0;        // of a legend item's marker
  double TimeLabelWidth = 0;  // of the widest time label, bold
  double DayNameWidth = 0;    // of the widest day's name with its margins
  QRectF YTitleBox;           // the rotated y-axis title, before rotation
  TScale Scale;
};

// The marker of a point: its fill, and a ring for a close call.
void SetMarkerStyle(QPainter& Painter, bool Disagree, bool Close, double Unit) {
  Painter.setBrush(Disagree ? kDisagreeColour : kAgreeColour);
  if (Close)
    Painter.setPen(QPen(kCloseColour, 0.7 * Unit));
  else if (Disagree)
    Painter.setPen(QPen(kTextColour, 0.25 * Unit));
  else
    Painter.setPen(Qt::NoPen);
}

double MarkerRadius(bool Disagree, bool Close, double Unit) {
  return (Disagree || Close ? 1.5 : 1.0) * Unit;
}

// The legend's items, flowed into rows across Width from TopLeft.
std::vector<TLegendItem> LayOutLegend(const QPointF& TopLeft, double Width, const QFont& Font,
                                      double KeyWidth) {
  std::vector<TLegendItem> items{
      {TKey::Agree, TEquinoxChart::tr("both formula sets give the same day"), {}},
      {TKey::Disagree, TEquinoxChart::tr("the sets disagree: the label names the right one"), {}},
      {TKey::Close, TEquinoxChart::tr("close call: the day is uncertain"), {}},
      {TKey::Midnight, TEquinoxChart::tr("00:00 JST: the line that decides the day"), {}},
  };
  const QFontMetricsF metrics(Font);
  const double rowHeight = metrics.height() * 1.3;
  const double gap = KeyWidth / 2;
  double x = TopLeft.x();
  double y = TopLeft.y();
  for (TLegendItem& item : items) {
    const double itemWidth = KeyWidth + metrics.horizontalAdvance(item.Text);
    if (x > TopLeft.x() && x + itemWidth > TopLeft.x() + Width) {
      x = TopLeft.x();
      y += rowHeight;
    }
    item.Box = QRectF(x, y, itemWidth, rowHeight);
    x += itemWidth + gap;
  }
  return items;
}

TChartLayout LayOutChart(const QRectF& Area, std::uint16_t Month,
                         const std::vector<TEquinoxChartPoint>& Points) {
  TChartLayout layout;
  layout.Month = Month;
  layout.Area = Area;
  // Everything scales with the smaller of the two proportions.
  layout.FontPixels = std::clamp(std::min(Area.width() / 55.0, Area.height() / 34.0), 11.0, 24.0);
  const double fontPixels = layout.FontPixels;
  layout.Unit = std::max(2.0, fontPixels / 4.0);
  layout.Pad = fontPixels * 0.8;
  const double pad = layout.Pad;
  layout.TitleFont = ChartFont(fontPixels * 1.3, true);
  layout.LegendFont = ChartFont(fontPixels * 0.95);
  layout.LabelFont = ChartFont(fontPixels);
  layout.BoldLabelFont = ChartFont(fontPixels, true);

  // The title, and the legend under it.
  const double titleHeight = QFontMetricsF(layout.TitleFont).height() * 1.2;
  layout.TitleBox = QRectF(Area.left(), Area.top() + pad * 0.5, Area.width(), titleHeight);
  layout.KeyWidth = 3.0 * fontPixels * 0.95;
  layout.Legend = LayOutLegend(QPointF(Area.left() + 2 * pad, layout.TitleBox.bottom()),
                               Area.width() - 4 * pad, layout.LegendFont, layout.KeyWidth);
  const double legendBottom =
      layout.Legend.empty() ? layout.TitleBox.bottom() : layout.Legend.back().Box.bottom();

  // The time range: whole multiples of the tick step around the points.
  double lowest = 0.0, highest = 24.0;
  if (!Points.empty()) {
    const auto [low, high] = std::minmax_element(
        Points.begin(), Points.end(),
        [](const TEquinoxChartPoint& A, const TEquinoxChartPoint& B) { return A.Hours < B.Hours; });
    lowest = low->Hours;
    highest = high->Hours;
  }
  TScale& scale = layout.Scale;
  scale.FirstHour = static_cast<int>(std::floor((lowest - 1.0) / kHourTickStep)) * kHourTickStep;
  scale.LastHour = static_cast<int>(std::ceil((highest + 1.0) / kHourTickStep)) * kHourTickStep;

  // From the left: the rotated y-axis title, a gap, the time labels (the
  // midnights' are bold, so all are measured bold), and the plot.
  const QFontMetricsF boldMetrics(layout.BoldLabelFont);
  for (int hours = scale.FirstHour; hours <= scale.LastHour; hours += kHourTickStep)
    layout.TimeLabelWidth =
        std::max(layout.TimeLabelWidth, boldMetrics.horizontalAdvance(TimeLabel(Month, hours)));
  const double lineHeight = QFontMetricsF(layout.LabelFont).height();
  const double yTitleLeft = Area.left() + pad;
  const double left = yTitleLeft + lineHeight + pad + layout.TimeLabelWidth + pad * 0.6;
  const double top = legendBottom + pad;
  // Right of the plot, the margin for the days' names, clear of the points.
  const QFontMetricsF labelMetrics(layout.LabelFont);
  for (int hours = scale.FirstHour; hours < scale.LastHour; hours += 24)
    layout.DayNameWidth =
        std::max(layout.DayNameWidth,
                 labelMetrics.horizontalAdvance(TEquinoxTexts::DayOfMonth(Month, DayAt(hours))) +
                     pad * 0.5);
  const double right = Area.right() - pad * 0.5 - layout.DayNameWidth - pad * 0.3;
  const double bottom = Area.bottom() - pad * 0.6 - lineHeight * 2.6;
  scale.Plot = QRectF(QPointF(left, top), QPointF(right, std::max(top + 1.0, bottom)));
  layout.YTitleBox = QRectF(yTitleLeft, scale.Plot.top(), lineHeight, scale.Plot.height());
  return layout;
}

void PaintTitle(QPainter& Painter, const TChartLayout& Layout) {
  Painter.setFont(Layout.TitleFont);
  Painter.setPen(kTextColour);
  Painter.drawText(Layout.TitleBox, Qt::AlignHCenter | Qt::AlignVCenter, MonthTitle(Layout.Month));
}

// The legend's markers are paths, not ellipses: only the points are ellipses.
void PaintLegend(QPainter& Painter, const TChartLayout& Layout) {
  Painter.setFont(Layout.LegendFont);
  const double unit = Layout.Unit;
  for (const TLegendItem& item : Layout.Legend) {
    const QRectF& box = item.Box;
    const QPointF centre(box.left() + Layout.KeyWidth / 2 - 0.2 * Layout.FontPixels,
                         box.center().y());
    if (item.Key == TKey::Midnight) {
      Painter.setPen(QPen(kMidnightColour, 0.6 * unit));
      Painter.drawLine(QPointF(box.left(), centre.y()),
                       QPointF(box.left() + Layout.KeyWidth - 0.6 * Layout.FontPixels, centre.y()));
    } else {
      const bool disagree = item.Key == TKey::Disagree;
      const bool close = item.Key == TKey::Close;
      SetMarkerStyle(Painter, disagree, close, unit);
      const double radius = MarkerRadius(disagree, close, unit);
      QPainterPath marker;
      marker.addEllipse(centre, radius, radius);
      Painter.drawPath(marker);
    }
    Painter.setPen(kTextColour);
    Painter.drawText(box.adjusted(Layout.KeyWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     item.Text);
  }
}

// Calls Visit(day, band) for each day the plot spans, band being its part of the plot.
template <typename F>
void ForEachDay(const TScale& Scale, F&& Visit) {
  for (int dayStart = static_cast<int>(std::floor(Scale.FirstHour / 24.0)) * 24;
       dayStart < Scale.LastHour; dayStart += 24) {
    const double from = std::max(dayStart, Scale.FirstHour);
    const double to = std::min(dayStart + 24, Scale.LastHour);
    Visit(DayAt(dayStart), QRectF(QPointF(Scale.Plot.left(), Scale.Y(to)),
                                  QPointF(Scale.Plot.right(), Scale.Y(from))));
  }
}

// A band for every other day.
void PaintBands(QPainter& Painter, const TChartLayout& Layout) {
  ForEachDay(Layout.Scale, [&Painter](int Day, const QRectF& Band) {
    if (Day % 2 == 0) Painter.fillRect(Band, kBandColour);
  });
}

// The grid, the ticks and their labels, the frame and the axis titles; the
// midnights drawn strong.
void PaintAxes(QPainter& Painter, const TChartLayout& Layout) {
  const TScale& scale = Layout.Scale;
  const QRectF& plot = scale.Plot;
  const double fontPixels = Layout.FontPixels;
  const double lineHeight = QFontMetricsF(Layout.LabelFont).height();
  for (int hours = scale.FirstHour; hours <= scale.LastHour; hours += kHourTickStep) {
    const double y = scale.Y(hours);
    const bool midnight = hours % 24 == 0;
    Painter.setPen(midnight ? QPen(kMidnightColour, 0.6 * Layout.Unit) : QPen(kGridColour, 1.0));
    Painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    Painter.setFont(midnight ? Layout.BoldLabelFont : Layout.LabelFont);
    Painter.setPen(kTextColour);
    const double labelRight = plot.left() - Layout.Pad * 0.6;
    Painter.drawText(QRectF(labelRight - Layout.TimeLabelWidth, y - fontPixels,
                            Layout.TimeLabelWidth, 2 * fontPixels),
                     Qt::AlignRight | Qt::AlignVCenter, TimeLabel(Layout.Month, hours));
  }
  Painter.setFont(Layout.LabelFont);
  for (int year = 1950; year <= listing::kLastYear; year += 5) {
    const double x = scale.X(year);
    const bool labelled = year % kYearTickStep == 0;
    Painter.setPen(QPen(kTextColour, 1.0));
    Painter.drawLine(QPointF(x, plot.bottom()),
                     QPointF(x, plot.bottom() + (labelled ? 0.5 : 0.25) * fontPixels));
    if (labelled) {
      Painter.setPen(kGridColour);
      Painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      Painter.setPen(kTextColour);
      Painter.drawText(
          QRectF(x - 3 * fontPixels, plot.bottom() + 0.5 * fontPixels, 6 * fontPixels, lineHeight),
          Qt::AlignHCenter | Qt::AlignTop, QString::number(year));
    }
  }
  Painter.setPen(QPen(kTextColour, 1.0));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawRect(plot);

  Painter.drawText(QRectF(plot.left(), Layout.Area.bottom() - Layout.Pad * 0.4 - lineHeight * 1.2,
                          plot.width(), lineHeight * 1.2),
                   Qt::AlignHCenter | Qt::AlignVCenter, TEquinoxChart::tr("year"));
  const QRectF& yTitle = Layout.YTitleBox;
  Painter.save();
  Painter.translate(yTitle.center());
  Painter.rotate(-90);
  Painter.drawText(
      QRectF(-yTitle.height() / 2, -yTitle.width() / 2, yTitle.height(), yTitle.width()),
      Qt::AlignCenter, TEquinoxChart::tr("equinox instant, day and time in JST"));
  Painter.restore();
}

// The sawtooth, then the points, one circle each: the close calls over the
// others, and the disagreeing years on top. Each year on, the instant moves
// about 6 hours later, and every leap day takes it a day back.
void PaintPoints(QPainter& Painter, const TChartLayout& Layout,
                 const std::vector<TEquinoxChartPoint>& Points) {
  QPolygonF line;
  for (const TEquinoxChartPoint& point : Points) line << Layout.Scale.At(point);
  Painter.setPen(QPen(kSawtoothColour, 0.3 * Layout.Unit));
  Painter.drawPolyline(line);

  const auto layer = [](const TEquinoxChartPoint& point) {
    return point.Disagree() ? 2 : point.Note.Close ? 1 : 0;
  };
  for (const int drawn : {0, 1, 2}) {
    for (const TEquinoxChartPoint& point : Points) {
      if (layer(point) != drawn) continue;
      SetMarkerStyle(Painter, point.Disagree(), point.Note.Close, Layout.Unit);
      const double radius = MarkerRadius(point.Disagree(), point.Note.Close, Layout.Unit);
      Painter.drawEllipse(Layout.Scale.At(point), radius, radius);
    }
  }
}

// Calls Visit(day, name, box) for each day the plot spans whose band has
// room for its name: the box stands in the margin right of the plot, at the
// top of the band, where the band ends.
template <typename F>
void ForEachDayName(const TChartLayout& Layout, F&& Visit) {
  const QFontMetricsF metrics(Layout.LabelFont);
  const double pad = Layout.Pad;
  ForEachDay(Layout.Scale, [&](int Day, const QRectF& Band) {
    const QString text = TEquinoxTexts::DayOfMonth(Layout.Month, Day);
    const QRectF box(QPointF(Band.right() + pad * 0.3, Band.top() + pad * 0.3),
                     QSizeF(metrics.horizontalAdvance(text) + pad * 0.5, metrics.height()));
    if (box.bottom() > Band.bottom()) return;  // a sliver of a day has no room for its name
    Visit(Day, text, box);
  });
}

// A place for the label of the point At: above or below it, as near as it
// goes without covering other points or labels, inside the plot.
QRectF PlaceLabel(const QPointF& At, const QSizeF& Size, const TScale& Scale,
                  const std::vector<TEquinoxChartPoint>& Points, const std::vector<QRectF>& Placed,
                  double Unit) {
  const QRectF& plot = Scale.Plot;
  QRectF best;
  int bestCost = -1;
  for (int step = 0; step <= 8; ++step) {
    for (const int side : {-1, 1}) {
      const double distance = 2.2 * Unit + step * Size.height() * 0.75;
      const double top = side < 0 ? At.y() - distance - Size.height() : At.y() + distance;
      QRectF box(QPointF(At.x() - Size.width() / 2, top), Size);
      box.moveLeft(std::clamp(box.left(), plot.left() + 1, plot.right() - box.width() - 1));
      if (box.top() < plot.top() || box.bottom() > plot.bottom()) continue;
      const QRectF clear = box.adjusted(-1.5 * Unit, -1.5 * Unit, 1.5 * Unit, 1.5 * Unit);
      int cost = 0;
      for (const TEquinoxChartPoint& other : Points)
        if (clear.contains(Scale.At(other))) ++cost;
      for (const QRectF& label : Placed)
        if (clear.intersects(label)) cost += 100;
      if (bestCost < 0 || cost < bestCost) {
        best = box;
        bestCost = cost;
      }
      if (cost == 0) return best;
    }
  }
  return bestCost < 0 ? QRectF(At - QPointF(Size.width() / 2, Size.height() + 2.2 * Unit), Size)
                      : best;
}

// Over the points: the names of the days in the margin right of the plot,
// then the disagreeing years, each labelled with the set that is right.
void PaintLabels(QPainter& Painter, const TChartLayout& Layout,
                 const std::vector<TEquinoxChartPoint>& Points) {
  Painter.setFont(Layout.LabelFont);
  std::vector<QRectF> placed;
  ForEachDayName(Layout, [&](int Day, const QString& Text, const QRectF& Box) {
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Day % 2 == 0 ? kBandColour : QColor(Qt::white));
    Painter.drawRect(Box);
    Painter.setPen(kDayNameColour);
    Painter.drawText(Box, Qt::AlignLeft | Qt::AlignVCenter, Text);
    placed.push_back(Box);
  });

  const QFontMetricsF markMetrics(Layout.BoldLabelFont);
  Painter.setFont(Layout.BoldLabelFont);
  const double unit = Layout.Unit;
  for (const TEquinoxChartPoint& point : Points) {
    if (!point.Disagree()) continue;
    const QString text = QStringLiteral("%1 %2")
                             .arg(point.Year)
                             .arg(TEquinoxTexts::VerdictLabel(point.Note.Verdict));
    const QPointF at = Layout.Scale.At(point);
    const QRectF box = PlaceLabel(
        at,
        QSizeF(markMetrics.horizontalAdvance(text) + 0.6 * Layout.FontPixels, markMetrics.height()),
        Layout.Scale, Points, placed, unit);
    placed.push_back(box);
    Painter.setPen(QPen(kDisagreeColour, 0.4 * unit));
    const QPointF anchor(box.center().x(), box.center().y() < at.y() ? box.bottom() : box.top());
    if (QLineF(at, anchor).length() > 3 * unit) Painter.drawLine(at, anchor);
    Painter.setBrush(kLabelBackColour);
    Painter.drawRect(box);
    Painter.setPen(kTextColour);
    Painter.drawText(box, Qt::AlignCenter, text);
  }
}

}  // namespace

void PaintEquinoxChart(QPainter& Painter, const QRectF& Area, std::uint16_t Month,
                       const std::vector<TEquinoxChartPoint>& Points) {
  const TChartLayout layout = LayOutChart(Area, Month, Points);
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.fillRect(Area, Qt::white);
  PaintTitle(Painter, layout);
  PaintLegend(Painter, layout);
  PaintBands(Painter, layout);
  PaintAxes(Painter, layout);
  PaintPoints(Painter, layout, Points);
  PaintLabels(Painter, layout, Points);
  Painter.restore();
}

TEquinoxChartBoxes EquinoxChartBoxes(const QRectF& Area, std::uint16_t Month,
                                     const std::vector<TEquinoxChartPoint>& Points) {
  const TChartLayout layout = LayOutChart(Area, Month, Points);
  TEquinoxChartBoxes boxes;
  ForEachDayName(layout, [&boxes](int, const QString&, const QRectF& Box) {
    boxes.DayNames.push_back(Box);
  });
  for (const TEquinoxChartPoint& point : Points) {
    const bool disagree = point.Disagree(), close = point.Note.Close;
    // The ring of a close call is drawn with a pen 0.7 units wide around the radius.
    const double reach =
        MarkerRadius(disagree, close, layout.Unit) + (close ? 0.35 : 0.125) * layout.Unit;
    const QPointF at = layout.Scale.At(point);
    boxes.Points.emplace_back(at - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
  }
  return boxes;
}

const std::vector<TEquinoxChartPoint>& ChartPointsFor(std::uint16_t Month) {
  static std::array<std::optional<std::vector<TEquinoxChartPoint>>, 2> cache;
  if (Month != 3 && Month != 9)
    throw std::invalid_argument("no equinox chart for month " + std::to_string(Month));
  std::optional<std::vector<TEquinoxChartPoint>>& entry = cache[Month == 3 ? 0 : 1];
  if (!entry) entry = listing::EquinoxChartData(Month);
  return *entry;
}

TEquinoxChart::TEquinoxChart(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(kSmallestChartSize);
}

void TEquinoxChart::SetMonth(std::uint16_t Month) {
  ChartPointsFor(Month);  // throws for a month without a chart
  ShownMonth = Month;
  update();
}

QPointF TEquinoxChart::PointCentre(std::uint16_t Year) const {
  for (const TEquinoxChartPoint& point : ChartPointsFor(ShownMonth))
    if (point.Year == Year)
      return LayOutChart(rect(), ShownMonth, ChartPointsFor(ShownMonth)).Scale.At(point);
  return {};
}

const TEquinoxChartPoint* TEquinoxChart::PointNear(const QPointF& Position) const {
  const std::vector<TEquinoxChartPoint>& points = ChartPointsFor(ShownMonth);
  const TChartLayout layout = LayOutChart(rect(), ShownMonth, points);
  // Within reach: a little beyond the largest marker, and never under 6 pixels.
  const double reach = std::max(6.0, 2.5 * layout.Unit);
  const TEquinoxChartPoint* nearest = nullptr;
  double nearestDistance = reach;
  for (const TEquinoxChartPoint& point : points) {
    const double distance = QLineF(layout.Scale.At(point), Position).length();
    if (distance <= nearestDistance) {
      nearest = &point;
      nearestDistance = distance;
    }
  }
  return nearest;
}

QString TEquinoxChart::ToolTipAt(const QPointF& Position) const {
  const TEquinoxChartPoint* point = PointNear(Position);
  return point ? TEquinoxTexts::PointTooltip(ShownMonth, *point) : QString();
}

bool TEquinoxChart::event(QEvent* Event) {
  if (Event->type() != QEvent::ToolTip) return QWidget::event(Event);
  const auto* help = static_cast<QHelpEvent*>(Event);
  const QString text = ToolTipAt(help->pos());
  if (text.isEmpty()) {
    QToolTip::hideText();
    Event->ignore();
  } else {
    // The tooltip stays while the pointer stays near the point.
    QToolTip::showText(help->globalPos(), text, this,
                       QRect(help->pos() - QPoint(4, 4), QSize(9, 9)));
  }
  return true;
}

void TEquinoxChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintEquinoxChart(painter, rect(), ShownMonth, ChartPointsFor(ShownMonth));
}

TEquinoxChartWindow::TEquinoxChartWindow(QWidget* Parent)
    : QWidget(Parent, Qt::Window), Chart(new TEquinoxChart(this)) {
  setObjectName(QStringLiteral("ChartWindow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Chart);
  resize(Chart->sizeHint());
}

void TEquinoxChartWindow::SetMonth(std::uint16_t Month) {
  Chart->SetMonth(Month);
  setWindowTitle(Month == 3 ? tr("Chart: Vernal Equinox Day") : tr("Chart: Autumnal Equinox Day"));
}

void TEquinoxChartWindow::ShowMonth(std::uint16_t Month) {
  SetMonth(Month);
  show();
  raise();
  activateWindow();
}

namespace {

// The chart as an SVG document of Size pixels.
QByteArray ChartSvg(std::uint16_t Month, const QSize& Size,
                    const std::vector<TEquinoxChartPoint>& Points) {
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(Size);
  generator.setViewBox(QRectF(QPointF(0, 0), QSizeF(Size)));
  generator.setTitle(MonthTitle(Month));
  generator.setDescription(QStringLiteral("Shunshu: one ellipse per year, 1949–2150"));
  QPainter painter;
  if (!painter.begin(&generator)) throw EChartExport("cannot paint the chart as SVG");
  PaintEquinoxChart(painter, QRectF(QPointF(0, 0), QSizeF(Size)), Month, Points);
  painter.end();

  // QSvgGenerator gives the size in millimetres at its resolution, and one
  // font family; the chart is drawn in pixels, and its Japanese text needs a
  // CJK face where the first family lacks one.
  QString text = QString::fromUtf8(svg);
  static const QRegularExpression sizeAttributes(
      QStringLiteral("^(<svg[^>]*?) width=\"[^\"]*\" height=\"[^\"]*\""),
      QRegularExpression::MultilineOption);
  text.replace(
      sizeAttributes,
      QStringLiteral("\\1 width=\"%1px\" height=\"%2px\"").arg(Size.width()).arg(Size.height()));
  static const QRegularExpression families(QStringLiteral("(\\s)font-family=\"([^\",]*)\""));
  text.replace(families,
               QStringLiteral("\\1font-family=\"'\\2', '%1', sans-serif\"").arg(kCjkFontFamily));
  return text.toUtf8();
}

}  // namespace

QByteArray EncodeChartPng(const QImage& Image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(kChartPngQuality);
  if (!writer.write(Image)) throw EChartExport("cannot encode the chart as PNG: " +
                                               writer.errorString().toStdString());
  return bytes;
}

QByteArray EncodeEquinoxChart(std::uint16_t Month, TChartFormat Format, const QSize& Size) {
  if (Month != 3 && Month != 9)
    throw EChartExport("no equinox chart for month " + std::to_string(Month) +
                       ": expected 3 (march) or 9 (september)");
  if (Size.width() < kSmallestChartSize.width() || Size.height() < kSmallestChartSize.height())
    throw EChartExport(
        QStringLiteral("the chart size %1x%2 is below the smallest legible one, %3x%4")
            .arg(Size.width())
            .arg(Size.height())
            .arg(kSmallestChartSize.width())
            .arg(kSmallestChartSize.height())
            .toStdString());
  const std::vector<TEquinoxChartPoint>& points = ChartPointsFor(Month);
  if (Format == TChartFormat::Svg) return ChartSvg(Month, Size, points);
  // The chart is opaque: without an alpha channel the PNG is smaller and
  // quicker to encode.
  QImage image(Size, QImage::Format_RGB32);
  if (image.isNull()) throw EChartExport("the chart size is too large for an image");
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintEquinoxChart(painter, QRectF(QPointF(0, 0), QSizeF(Size)), Month, points);
  }
  return EncodeChartPng(image);
}

void ExportEquinoxChart(std::uint16_t Month, const TNativeString& Path, const QSize& Size) {
  const QString suffix = QFileInfo(NativeToText(Path)).suffix().toLower();
  if (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))
    throw EChartExport("unknown chart format for '" + NativeForMessage(Path).toStdString() +
                       "': the file name must end in .svg or .png");
  const QByteArray bytes = EncodeEquinoxChart(
      Month, suffix == QLatin1String("svg") ? TChartFormat::Svg : TChartFormat::Png, Size);
  try {
    WriteWholeFile(Path, bytes);
  } catch (const EFileWrite& error) {
    throw EChartExport(error.what());
  }
}
