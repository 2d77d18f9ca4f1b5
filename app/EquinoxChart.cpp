#include "app/EquinoxChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>
#include <QVBoxLayout>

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
const QColor kSawtoothColour(0xa8, 0xb8, 0xcc);

constexpr int kYearTickStep = 25;  // labelled years: 1950, 1975, ...
constexpr int kHourTickStep = 6;   // labelled times: 00:00, 06:00, ...

QString MonthTitle(std::uint16_t Month) {
  return Month == 3 ? QStringLiteral("春分の日: the March equinox in JST, 1949–2150")
                    : QStringLiteral("秋分の日: the September equinox in JST, 1949–2150");
}

// "20日 06:00" for 6 hours on the chart's scale.
QString TimeLabel(int Hours) {
  const int day = listing::kChartOriginDay + static_cast<int>(std::floor(Hours / 24.0));
  const int hour = Hours - (day - listing::kChartOriginDay) * 24;  // [0, 23]
  return QStringLiteral("%1日 %2:00").arg(day).arg(hour, 2, 10, QLatin1Char('0'));
}

QFont ChartFont(double Pixels, bool Bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP")});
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

// The legend, flowed into rows across Width from TopLeft; returns its height.
// Its markers are paths, not ellipses: only the points are ellipses.
double PaintLegend(QPainter& Painter, const QPointF& TopLeft, double Width, double FontPixels,
                   double Unit) {
  const QFont font = ChartFont(FontPixels);
  const QFontMetricsF metrics(font);
  Painter.setFont(font);
  enum class TKey { Agree, Disagree, Close, Midnight };
  const std::array<std::pair<TKey, QString>, 4> items{{
      {TKey::Agree, QStringLiteral("both formula sets give the same day")},
      {TKey::Disagree, QStringLiteral("the sets disagree: the label names the right one")},
      {TKey::Close, QStringLiteral("close call: the day is uncertain")},
      {TKey::Midnight, QStringLiteral("00:00 JST: the line that decides the day")},
  }};
  const double rowHeight = metrics.height() * 1.3;
  const double keyWidth = 3.0 * FontPixels;
  const double gap = 1.5 * FontPixels;
  double x = TopLeft.x();
  double y = TopLeft.y();
  for (const auto& [key, text] : items) {
    const double itemWidth = keyWidth + metrics.horizontalAdvance(text);
    if (x > TopLeft.x() && x + itemWidth > TopLeft.x() + Width) {
      x = TopLeft.x();
      y += rowHeight;
    }
    const QPointF centre(x + keyWidth / 2 - 0.2 * FontPixels, y + rowHeight / 2);
    if (key == TKey::Midnight) {
      Painter.setPen(QPen(kMidnightColour, 0.6 * Unit));
      Painter.drawLine(QPointF(x, centre.y()),
                       QPointF(x + keyWidth - 0.6 * FontPixels, centre.y()));
    } else {
      const bool disagree = key == TKey::Disagree;
      SetMarkerStyle(Painter, disagree, key == TKey::Close, Unit);
      QPainterPath marker;
      const double radius = MarkerRadius(disagree, key == TKey::Close, Unit);
      marker.addEllipse(centre, radius, radius);
      Painter.drawPath(marker);
    }
    Painter.setPen(kTextColour);
    Painter.drawText(QRectF(x + keyWidth, y, itemWidth, rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    x += itemWidth + gap;
  }
  return y + rowHeight - TopLeft.y();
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
        if (clear.contains(Scale.X(other.Year), Scale.Y(other.Hours))) ++cost;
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

}  // namespace

void PaintEquinoxChart(QPainter& Painter, const QRectF& Area, std::uint16_t Month,
                       const std::vector<TEquinoxChartPoint>& Points) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.fillRect(Area, Qt::white);

  // Everything scales with the smaller of the two proportions.
  const double fontPixels =
      std::clamp(std::min(Area.width() / 55.0, Area.height() / 34.0), 11.0, 24.0);
  const double unit = std::max(2.0, fontPixels / 4.0);  // marker radius and line widths
  const double pad = fontPixels * 0.8;

  // Title and legend.
  const QFont titleFont = ChartFont(fontPixels * 1.3, true);
  Painter.setFont(titleFont);
  Painter.setPen(kTextColour);
  const double titleHeight = QFontMetricsF(titleFont).height() * 1.2;
  Painter.drawText(QRectF(Area.left(), Area.top() + pad * 0.5, Area.width(), titleHeight),
                   Qt::AlignHCenter | Qt::AlignVCenter, MonthTitle(Month));
  const double legendTop = Area.top() + pad * 0.5 + titleHeight;
  const double legendHeight = PaintLegend(Painter, QPointF(Area.left() + 2 * pad, legendTop),
                                          Area.width() - 4 * pad, fontPixels * 0.95, unit);

  // The time range: whole multiples of the tick step around the points.
  double lowest = 0.0, highest = 24.0;
  if (!Points.empty()) {
    const auto [low, high] = std::minmax_element(
        Points.begin(), Points.end(),
        [](const TEquinoxChartPoint& A, const TEquinoxChartPoint& B) { return A.Hours < B.Hours; });
    lowest = low->Hours;
    highest = high->Hours;
  }
  TScale scale;
  scale.FirstHour = static_cast<int>(std::floor((lowest - 1.0) / kHourTickStep)) * kHourTickStep;
  scale.LastHour = static_cast<int>(std::ceil((highest + 1.0) / kHourTickStep)) * kHourTickStep;

  const QFont labelFont = ChartFont(fontPixels);
  const QFontMetricsF labelMetrics(labelFont);
  const double labelWidth = labelMetrics.horizontalAdvance(TimeLabel(scale.FirstHour + 24));
  const double left = Area.left() + pad + labelMetrics.height() * 1.4 + labelWidth + pad * 0.6;
  const double top = legendTop + legendHeight + pad;
  const double right = Area.right() - pad * 1.5;
  const double bottom = Area.bottom() - pad * 0.6 - labelMetrics.height() * 2.6;
  scale.Plot = QRectF(QPointF(left, top), QPointF(right, std::max(top + 1.0, bottom)));
  const QRectF& plot = scale.Plot;

  // A band for every other day, named at its right end.
  Painter.setFont(labelFont);
  for (int dayStart = static_cast<int>(std::floor(scale.FirstHour / 24.0)) * 24;
       dayStart < scale.LastHour; dayStart += 24) {
    const double from = std::max(dayStart, scale.FirstHour);
    const double to = std::min(dayStart + 24, scale.LastHour);
    const QRectF band(QPointF(plot.left(), scale.Y(to)), QPointF(plot.right(), scale.Y(from)));
    const int day = listing::kChartOriginDay + dayStart / 24;  // dayStart is a multiple of 24
    if (day % 2 == 0) Painter.fillRect(band, kBandColour);
    Painter.setPen(QColor(0x70, 0x70, 0x70));
    Painter.drawText(band.adjusted(0, pad * 0.3, -pad * 0.5, 0), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("%1日").arg(day));
  }

  // Grid and time labels; the midnights drawn strong.
  for (int hours = scale.FirstHour; hours <= scale.LastHour; hours += kHourTickStep) {
    const double y = scale.Y(hours);
    const bool midnight = hours % 24 == 0;
    Painter.setPen(midnight ? QPen(kMidnightColour, 0.6 * unit) : QPen(kGridColour, 1.0));
    Painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    QFont font = labelFont;
    font.setBold(midnight);
    Painter.setFont(font);
    Painter.setPen(kTextColour);
    Painter.drawText(QRectF(plot.left() - labelWidth * 1.2 - pad * 0.6, y - fontPixels,
                            labelWidth * 1.2, 2 * fontPixels),
                     Qt::AlignRight | Qt::AlignVCenter, TimeLabel(hours));
  }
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
      Painter.setFont(labelFont);
      Painter.drawText(QRectF(x - 3 * fontPixels, plot.bottom() + 0.5 * fontPixels, 6 * fontPixels,
                              labelMetrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, QString::number(year));
    }
  }
  Painter.setPen(QPen(kTextColour, 1.0));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawRect(plot);

  // Axis titles.
  Painter.setFont(labelFont);
  Painter.drawText(QRectF(plot.left(), Area.bottom() - pad * 0.4 - labelMetrics.height() * 1.2,
                          plot.width(), labelMetrics.height() * 1.2),
                   Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("year"));
  Painter.save();
  Painter.translate(Area.left() + pad + labelMetrics.height() * 0.6, plot.center().y());
  Painter.rotate(-90);
  Painter.drawText(QRectF(-plot.height() / 2, -labelMetrics.height() * 0.6, plot.height(),
                          labelMetrics.height() * 1.2),
                   Qt::AlignCenter, QStringLiteral("equinox instant, day and time in JST"));
  Painter.restore();

  // The sawtooth: each year on, the instant moves about 6 hours later, and
  // every leap day takes it a day back.
  QPolygonF line;
  for (const TEquinoxChartPoint& point : Points)
    line << QPointF(scale.X(point.Year), scale.Y(point.Hours));
  Painter.setPen(QPen(kSawtoothColour, 0.3 * unit));
  Painter.drawPolyline(line);

  // The points, one circle each: the close calls over the others, and the
  // disagreeing years on top, labelled.
  const auto layer = [](const TEquinoxChartPoint& point) {
    return point.Disagree() ? 2 : point.Close ? 1 : 0;
  };
  for (const int drawn : {0, 1, 2}) {
    for (const TEquinoxChartPoint& point : Points) {
      if (layer(point) != drawn) continue;
      SetMarkerStyle(Painter, point.Disagree(), point.Close, unit);
      const double radius = MarkerRadius(point.Disagree(), point.Close, unit);
      Painter.drawEllipse(QPointF(scale.X(point.Year), scale.Y(point.Hours)), radius, radius);
    }
  }
  const QFont markFont = ChartFont(fontPixels, true);
  const QFontMetricsF markMetrics(markFont);
  Painter.setFont(markFont);
  std::vector<QRectF> placed;
  for (const TEquinoxChartPoint& point : Points) {
    if (!point.Disagree()) continue;
    const QString text = QStringLiteral("%1 %2")
                             .arg(point.Year)
                             .arg(QString::fromLatin1(listing::VerdictName(point.Verdict)));
    const QPointF at(scale.X(point.Year), scale.Y(point.Hours));
    const QRectF box = PlaceLabel(
        at, QSizeF(markMetrics.horizontalAdvance(text) + 0.6 * fontPixels, markMetrics.height()),
        scale, Points, placed, unit);
    placed.push_back(box);
    Painter.setPen(QPen(kDisagreeColour, 0.4 * unit));
    const QPointF anchor(box.center().x(), box.center().y() < at.y() ? box.bottom() : box.top());
    if (QLineF(at, anchor).length() > 3 * unit) Painter.drawLine(at, anchor);
    Painter.setBrush(QColor(255, 255, 255, 235));
    Painter.drawRect(box);
    Painter.setPen(kTextColour);
    Painter.drawText(box, Qt::AlignCenter, text);
  }
  Painter.restore();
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
}

void TEquinoxChart::SetMonth(std::uint16_t Month) {
  ChartPointsFor(Month);  // throws for a month without a chart
  ShownMonth = Month;
  update();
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
  setWindowTitle(Month == 3 ? QStringLiteral("グラフ: 春分の日")
                            : QStringLiteral("グラフ: 秋分の日"));
}

void TEquinoxChartWindow::ShowMonth(std::uint16_t Month) {
  SetMonth(Month);
  show();
  raise();
  activateWindow();
}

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
  if (Size.width() < 1 || Size.height() < 1)
    throw EChartExport("the chart size must be at least 1x1 pixels");
  const std::vector<TEquinoxChartPoint>& points = ChartPointsFor(Month);
  const QRectF area(QPointF(0, 0), QSizeF(Size));
  if (Format == TChartFormat::Svg) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(Size);
    svg.setViewBox(area);
    svg.setTitle(MonthTitle(Month));
    svg.setDescription(QStringLiteral("Shunshu: one ellipse per year, 1949–2150"));
    QPainter painter;
    if (!painter.begin(&svg)) throw EChartExport("cannot paint the chart as SVG");
    PaintEquinoxChart(painter, area, Month, points);
    painter.end();
    return bytes;
  }
  // The chart is opaque: without an alpha channel the PNG is smaller and
  // quicker to encode.
  QImage image(Size, QImage::Format_RGB32);
  if (image.isNull()) throw EChartExport("the chart size is too large for an image");
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintEquinoxChart(painter, area, Month, points);
  }
  return EncodeChartPng(image);
}

void ExportEquinoxChart(std::uint16_t Month, const QString& Path, const QSize& Size) {
  const QString suffix = QFileInfo(Path).suffix().toLower();
  if (suffix != QLatin1String("svg") && suffix != QLatin1String("png"))
    throw EChartExport("unknown chart format for '" + EscapeForMessage(Path).toStdString() +
                       "': the file name must end in .svg or .png");
  const QByteArray bytes = EncodeEquinoxChart(
      Month, suffix == QLatin1String("svg") ? TChartFormat::Svg : TChartFormat::Png, Size);
  try {
    WriteWholeFile(Path, bytes);
  } catch (const EFileWrite& error) {
    throw EChartExport(error.what());
  }
}
