#include "app/EquinoxChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVBoxLayout>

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
  const int Day = listing::kChartOriginDay + static_cast<int>(std::floor(Hours / 24.0));
  const int Hour = Hours - (Day - listing::kChartOriginDay) * 24;  // [0, 23]
  return QStringLiteral("%1日 %2:00").arg(Day).arg(Hour, 2, 10, QLatin1Char('0'));
}

QFont ChartFont(double Pixels, bool Bold = false) {
  QFont Font;
  Font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP")});
  Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Pixels))));
  Font.setBold(Bold);
  return Font;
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
  const QFont Font = ChartFont(FontPixels);
  const QFontMetricsF Metrics(Font);
  Painter.setFont(Font);
  enum class TKey { Agree, Disagree, Close, Midnight };
  const std::array<std::pair<TKey, QString>, 4> Items{{
      {TKey::Agree, QStringLiteral("both formula sets give the same day")},
      {TKey::Disagree, QStringLiteral("the sets disagree: the label names the right one")},
      {TKey::Close, QStringLiteral("close call: the day is uncertain")},
      {TKey::Midnight, QStringLiteral("00:00 JST: the line that decides the day")},
  }};
  const double RowHeight = Metrics.height() * 1.3;
  const double KeyWidth = 3.0 * FontPixels;
  const double Gap = 1.5 * FontPixels;
  double X = TopLeft.x();
  double Y = TopLeft.y();
  for (const auto& [Key, Text] : Items) {
    const double ItemWidth = KeyWidth + Metrics.horizontalAdvance(Text);
    if (X > TopLeft.x() && X + ItemWidth > TopLeft.x() + Width) {
      X = TopLeft.x();
      Y += RowHeight;
    }
    const QPointF Centre(X + KeyWidth / 2 - 0.2 * FontPixels, Y + RowHeight / 2);
    if (Key == TKey::Midnight) {
      Painter.setPen(QPen(kMidnightColour, 0.6 * Unit));
      Painter.drawLine(QPointF(X, Centre.y()), QPointF(X + KeyWidth - 0.6 * FontPixels, Centre.y()));
    } else {
      const bool Disagree = Key == TKey::Disagree;
      SetMarkerStyle(Painter, Disagree, Key == TKey::Close, Unit);
      QPainterPath Marker;
      const double Radius = MarkerRadius(Disagree, Key == TKey::Close, Unit);
      Marker.addEllipse(Centre, Radius, Radius);
      Painter.drawPath(Marker);
    }
    Painter.setPen(kTextColour);
    Painter.drawText(QRectF(X + KeyWidth, Y, ItemWidth, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     Text);
    X += ItemWidth + Gap;
  }
  return Y + RowHeight - TopLeft.y();
}

// A place for the label of the point At: above or below it, as near as it
// goes without covering other points or labels, inside the plot.
QRectF PlaceLabel(const QPointF& At, const QSizeF& Size, const TScale& Scale,
                  const std::vector<TEquinoxChartPoint>& Points, const std::vector<QRectF>& Placed,
                  double Unit) {
  const QRectF& Plot = Scale.Plot;
  QRectF Best;
  int BestCost = -1;
  for (int Step = 0; Step <= 8; ++Step) {
    for (const int Side : {-1, 1}) {
      const double Distance = 2.2 * Unit + Step * Size.height() * 0.75;
      const double Top = Side < 0 ? At.y() - Distance - Size.height() : At.y() + Distance;
      QRectF Box(QPointF(At.x() - Size.width() / 2, Top), Size);
      Box.moveLeft(std::clamp(Box.left(), Plot.left() + 1, Plot.right() - Box.width() - 1));
      if (Box.top() < Plot.top() || Box.bottom() > Plot.bottom()) continue;
      const QRectF Clear = Box.adjusted(-1.5 * Unit, -1.5 * Unit, 1.5 * Unit, 1.5 * Unit);
      int Cost = 0;
      for (const TEquinoxChartPoint& Other : Points)
        if (Clear.contains(Scale.X(Other.Year), Scale.Y(Other.Hours))) ++Cost;
      for (const QRectF& Label : Placed)
        if (Clear.intersects(Label)) Cost += 100;
      if (BestCost < 0 || Cost < BestCost) {
        Best = Box;
        BestCost = Cost;
      }
      if (Cost == 0) return Best;
    }
  }
  return BestCost < 0 ? QRectF(At - QPointF(Size.width() / 2, Size.height() + 2.2 * Unit), Size) : Best;
}

}  // namespace

void PaintEquinoxChart(QPainter& Painter, const QRectF& Area, std::uint16_t Month,
                       const std::vector<TEquinoxChartPoint>& Points) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.fillRect(Area, Qt::white);

  // Everything scales with the smaller of the two proportions.
  const double FontPixels = std::clamp(std::min(Area.width() / 55.0, Area.height() / 34.0), 11.0, 24.0);
  const double Unit = std::max(2.0, FontPixels / 4.0);  // marker radius and line widths
  const double Pad = FontPixels * 0.8;

  // Title and legend.
  const QFont TitleFont = ChartFont(FontPixels * 1.3, true);
  Painter.setFont(TitleFont);
  Painter.setPen(kTextColour);
  const double TitleHeight = QFontMetricsF(TitleFont).height() * 1.2;
  Painter.drawText(QRectF(Area.left(), Area.top() + Pad * 0.5, Area.width(), TitleHeight),
                   Qt::AlignHCenter | Qt::AlignVCenter, MonthTitle(Month));
  const double LegendTop = Area.top() + Pad * 0.5 + TitleHeight;
  const double LegendHeight = PaintLegend(Painter, QPointF(Area.left() + 2 * Pad, LegendTop),
                                          Area.width() - 4 * Pad, FontPixels * 0.95, Unit);

  // The time range: whole multiples of the tick step around the points.
  double Lowest = 0.0, Highest = 24.0;
  if (!Points.empty()) {
    const auto [Low, High] = std::minmax_element(
        Points.begin(), Points.end(),
        [](const TEquinoxChartPoint& A, const TEquinoxChartPoint& B) { return A.Hours < B.Hours; });
    Lowest = Low->Hours;
    Highest = High->Hours;
  }
  TScale Scale;
  Scale.FirstHour = static_cast<int>(std::floor((Lowest - 1.0) / kHourTickStep)) * kHourTickStep;
  Scale.LastHour = static_cast<int>(std::ceil((Highest + 1.0) / kHourTickStep)) * kHourTickStep;

  const QFont LabelFont = ChartFont(FontPixels);
  const QFontMetricsF LabelMetrics(LabelFont);
  const double LabelWidth = LabelMetrics.horizontalAdvance(TimeLabel(Scale.FirstHour + 24));
  const double Left = Area.left() + Pad + LabelMetrics.height() * 1.4 + LabelWidth + Pad * 0.6;
  const double Top = LegendTop + LegendHeight + Pad;
  const double Right = Area.right() - Pad * 1.5;
  const double Bottom = Area.bottom() - Pad * 0.6 - LabelMetrics.height() * 2.6;
  Scale.Plot = QRectF(QPointF(Left, Top), QPointF(Right, std::max(Top + 1.0, Bottom)));
  const QRectF& Plot = Scale.Plot;

  // A band for every other day, named at its right end.
  Painter.setFont(LabelFont);
  for (int DayStart = static_cast<int>(std::floor(Scale.FirstHour / 24.0)) * 24;
       DayStart < Scale.LastHour; DayStart += 24) {
    const double From = std::max(DayStart, Scale.FirstHour);
    const double To = std::min(DayStart + 24, Scale.LastHour);
    const QRectF Band(QPointF(Plot.left(), Scale.Y(To)), QPointF(Plot.right(), Scale.Y(From)));
    const int Day = listing::kChartOriginDay + DayStart / 24;  // DayStart is a multiple of 24
    if (Day % 2 == 0) Painter.fillRect(Band, kBandColour);
    Painter.setPen(QColor(0x70, 0x70, 0x70));
    Painter.drawText(Band.adjusted(0, Pad * 0.3, -Pad * 0.5, 0), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("%1日").arg(Day));
  }

  // Grid and time labels; the midnights drawn strong.
  for (int Hours = Scale.FirstHour; Hours <= Scale.LastHour; Hours += kHourTickStep) {
    const double Y = Scale.Y(Hours);
    const bool Midnight = Hours % 24 == 0;
    Painter.setPen(Midnight ? QPen(kMidnightColour, 0.6 * Unit) : QPen(kGridColour, 1.0));
    Painter.drawLine(QPointF(Plot.left(), Y), QPointF(Plot.right(), Y));
    QFont Font = LabelFont;
    Font.setBold(Midnight);
    Painter.setFont(Font);
    Painter.setPen(kTextColour);
    Painter.drawText(QRectF(Plot.left() - LabelWidth * 1.2 - Pad * 0.6, Y - FontPixels,
                            LabelWidth * 1.2, 2 * FontPixels),
                     Qt::AlignRight | Qt::AlignVCenter, TimeLabel(Hours));
  }
  for (int Year = 1950; Year <= listing::kLastYear; Year += 5) {
    const double X = Scale.X(Year);
    const bool Labelled = Year % kYearTickStep == 0;
    Painter.setPen(QPen(kTextColour, 1.0));
    Painter.drawLine(QPointF(X, Plot.bottom()), QPointF(X, Plot.bottom() + (Labelled ? 0.5 : 0.25) * FontPixels));
    if (Labelled) {
      Painter.setPen(kGridColour);
      Painter.drawLine(QPointF(X, Plot.top()), QPointF(X, Plot.bottom()));
      Painter.setPen(kTextColour);
      Painter.setFont(LabelFont);
      Painter.drawText(QRectF(X - 3 * FontPixels, Plot.bottom() + 0.5 * FontPixels, 6 * FontPixels,
                              LabelMetrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, QString::number(Year));
    }
  }
  Painter.setPen(QPen(kTextColour, 1.0));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawRect(Plot);

  // Axis titles.
  Painter.setFont(LabelFont);
  Painter.drawText(QRectF(Plot.left(), Area.bottom() - Pad * 0.4 - LabelMetrics.height() * 1.2,
                          Plot.width(), LabelMetrics.height() * 1.2),
                   Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("year"));
  Painter.save();
  Painter.translate(Area.left() + Pad + LabelMetrics.height() * 0.6, Plot.center().y());
  Painter.rotate(-90);
  Painter.drawText(QRectF(-Plot.height() / 2, -LabelMetrics.height() * 0.6, Plot.height(),
                          LabelMetrics.height() * 1.2),
                   Qt::AlignCenter, QStringLiteral("equinox instant, day and time in JST"));
  Painter.restore();

  // The sawtooth: each year on, the instant moves about 6 hours later, and
  // every leap day takes it a day back.
  QPolygonF Line;
  for (const TEquinoxChartPoint& Point : Points) Line << QPointF(Scale.X(Point.Year), Scale.Y(Point.Hours));
  Painter.setPen(QPen(kSawtoothColour, 0.3 * Unit));
  Painter.drawPolyline(Line);

  // The points, one circle each: the close calls over the others, and the
  // disagreeing years on top, labelled.
  const auto Layer = [](const TEquinoxChartPoint& Point) { return Point.Disagree() ? 2 : Point.Close ? 1 : 0; };
  for (const int Drawn : {0, 1, 2}) {
    for (const TEquinoxChartPoint& Point : Points) {
      if (Layer(Point) != Drawn) continue;
      SetMarkerStyle(Painter, Point.Disagree(), Point.Close, Unit);
      const double Radius = MarkerRadius(Point.Disagree(), Point.Close, Unit);
      Painter.drawEllipse(QPointF(Scale.X(Point.Year), Scale.Y(Point.Hours)), Radius, Radius);
    }
  }
  const QFont MarkFont = ChartFont(FontPixels, true);
  const QFontMetricsF MarkMetrics(MarkFont);
  Painter.setFont(MarkFont);
  std::vector<QRectF> Placed;
  for (const TEquinoxChartPoint& Point : Points) {
    if (!Point.Disagree()) continue;
    const QString Text = QStringLiteral("%1 %2").arg(Point.Year).arg(
        QString::fromLatin1(listing::VerdictName(Point.Verdict)));
    const QPointF At(Scale.X(Point.Year), Scale.Y(Point.Hours));
    const QRectF Box = PlaceLabel(At, QSizeF(MarkMetrics.horizontalAdvance(Text) + 0.6 * FontPixels,
                                             MarkMetrics.height()),
                                  Scale, Points, Placed, Unit);
    Placed.push_back(Box);
    Painter.setPen(QPen(kDisagreeColour, 0.4 * Unit));
    const QPointF Anchor(Box.center().x(), Box.center().y() < At.y() ? Box.bottom() : Box.top());
    if (QLineF(At, Anchor).length() > 3 * Unit) Painter.drawLine(At, Anchor);
    Painter.setBrush(QColor(255, 255, 255, 235));
    Painter.drawRect(Box);
    Painter.setPen(kTextColour);
    Painter.drawText(Box, Qt::AlignCenter, Text);
  }
  Painter.restore();
}

const std::vector<TEquinoxChartPoint>& ChartPointsFor(std::uint16_t Month) {
  static std::array<std::optional<std::vector<TEquinoxChartPoint>>, 2> Cache;
  if (Month != 3 && Month != 9)
    throw std::invalid_argument("no equinox chart for month " + std::to_string(Month));
  std::optional<std::vector<TEquinoxChartPoint>>& Entry = Cache[Month == 3 ? 0 : 1];
  if (!Entry) Entry = listing::EquinoxChartData(Month);
  return *Entry;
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
  QPainter Painter(this);
  PaintEquinoxChart(Painter, rect(), ShownMonth, ChartPointsFor(ShownMonth));
}

TEquinoxChartWindow::TEquinoxChartWindow(QWidget* Parent)
    : QWidget(Parent, Qt::Window), Chart(new TEquinoxChart(this)) {
  setObjectName(QStringLiteral("ChartWindow"));
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Chart);
  resize(Chart->sizeHint());
}

void TEquinoxChartWindow::ShowMonth(std::uint16_t Month) {
  Chart->SetMonth(Month);
  setWindowTitle(Month == 3 ? QStringLiteral("グラフ: 春分の日") : QStringLiteral("グラフ: 秋分の日"));
  show();
  raise();
  activateWindow();
}

void ExportEquinoxChart(std::uint16_t Month, const QString& Path, const QSize& Size) {
  if (Month != 3 && Month != 9)
    throw EChartExport("no equinox chart for month " + std::to_string(Month) +
                       ": expected 3 (march) or 9 (september)");
  const QString Suffix = QFileInfo(Path).suffix().toLower();
  if (Suffix != QLatin1String("svg") && Suffix != QLatin1String("png"))
    throw EChartExport("unknown chart format for '" + Path.toStdString() +
                       "': the file name must end in .svg or .png");
  if (Size.width() < 1 || Size.height() < 1)
    throw EChartExport("the chart size must be at least 1x1 pixels");
  const std::vector<TEquinoxChartPoint>& Points = ChartPointsFor(Month);

  QSaveFile File(Path);
  const auto Fail = [&File, &Path] {
    return EChartExport("cannot write '" + Path.toStdString() + "': " + File.errorString().toStdString());
  };
  if (!File.open(QIODevice::WriteOnly)) throw Fail();
  const QRectF Area(QPointF(0, 0), QSizeF(Size));
  if (Suffix == QLatin1String("svg")) {
    QSvgGenerator Svg;
    Svg.setOutputDevice(&File);
    Svg.setSize(Size);
    Svg.setViewBox(Area);
    Svg.setTitle(MonthTitle(Month));
    Svg.setDescription(QStringLiteral("Shunshu: one ellipse per year, 1949–2150"));
    QPainter Painter;
    if (!Painter.begin(&Svg)) throw Fail();
    PaintEquinoxChart(Painter, Area, Month, Points);
    Painter.end();
  } else {
    QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
    if (Image.isNull()) throw EChartExport("the chart size is too large for an image");
    Image.fill(Qt::white);
    {
      QPainter Painter(&Image);
      PaintEquinoxChart(Painter, Area, Month, Points);
    }
    if (!Image.save(&File, "PNG")) throw Fail();
  }
  if (!File.commit()) throw Fail();
}
