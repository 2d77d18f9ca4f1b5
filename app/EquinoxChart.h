// The equinox chart: for every year 1949..2150, the instant of the
// astronomical equinox in JST, with the midnights that decide the day, the
// years in which the formula sets disagree (labelled with the set that is
// right) and the close calls.
//
// One painting routine serves the window, SVG (QSvgGenerator) and PNG
// (QImage).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include "app/ChartSizes.h"
#include "app/WholeFile.h"
#include "listing/EquinoxChartData.h"

class QImage;
class QPainter;

// The font family the chart's text falls back on for its Japanese.
inline constexpr char kCjkFontFamily[] = "Noto Sans CJK JP";

// Paints the chart of Points (one month's EquinoxChartData) for Month (3 or
// 9) into Area, in layers, each over the ones before: the background, the
// title and the legend, the bands of the days, the axes with the grid, the
// points, and the labels (the days' names and the years in which the sets
// disagree). Each point is one circle (QPainter::drawEllipse), and nothing
// else is drawn with drawEllipse, so an SVG of the chart holds exactly one
// <circle> per year. Text and lines scale with Area; the texts are in the
// window's language (see TEquinoxTexts).
void PaintEquinoxChart(QPainter& Painter, const QRectF& Area, std::uint16_t Month,
                       const std::vector<listing::TEquinoxChartPoint>& Points);

// Where PaintEquinoxChart(Painter, Area, Month, Points) puts the names of
// the days ("Mar 20", "22日") and the points' markers (each with its ring or
// outline). The names stand in the margin right of the plot, each at the end
// of its day's band, where no point is.
struct TEquinoxChartBoxes {
  std::vector<QRectF> DayNames;
  std::vector<QRectF> Points;
};
TEquinoxChartBoxes EquinoxChartBoxes(const QRectF& Area, std::uint16_t Month,
                                     const std::vector<listing::TEquinoxChartPoint>& Points);

// The chart's data for Month (3 or 9), worked out once per month and kept.
const std::vector<listing::TEquinoxChartPoint>& ChartPointsFor(std::uint16_t Month);

// The chart of one month, drawn to the widget's size.
class TEquinoxChart : public QWidget {
  Q_OBJECT

 public:
  explicit TEquinoxChart(QWidget* Parent = nullptr);

  // Shows the chart of Month (3 or 9); other months throw std::invalid_argument.
  void SetMonth(std::uint16_t Month);
  std::uint16_t Month() const { return ShownMonth; }

  QSize sizeHint() const override { return kDefaultChartSize; }
  QSize minimumSizeHint() const override { return kSmallestChartSize; }

  // The centre of Year's point on the widget; a null point for a year the
  // chart does not show.
  QPointF PointCentre(std::uint16_t Year) const;
  // The tooltip for the pointer at Position: for the point nearest it, within
  // reach, its year, the astronomical instant with its uncertainty, the days
  // of both formula sets and the verdict; empty away from the points.
  QString ToolTipAt(const QPointF& Position) const;

 protected:
  bool event(QEvent* Event) override;  // shows ToolTipAt on a tooltip event
  void paintEvent(QPaintEvent* Event) override;

 private:
  const listing::TEquinoxChartPoint* PointNear(const QPointF& Position) const;

  std::uint16_t ShownMonth = 3;
};

// The chart's own top-level window: one chart that fills it and scales with it.
class TEquinoxChartWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own; with a Parent it closes with it and stays above it.
  explicit TEquinoxChartWindow(QWidget* Parent = nullptr);

  // Shows the chart of Month, titled with its holiday's name.
  void SetMonth(std::uint16_t Month);
  // SetMonth, then brings the window up and activates it.
  void ShowMonth(std::uint16_t Month);

  TEquinoxChart* Chart;
};

// A chart that cannot be written: bad month, unknown file extension, a size
// below kSmallestChartSize, or a file that cannot be created or written.
class EChartExport : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file formats of an exported chart.
enum class TChartFormat { Svg, Png };

// The PNG writer's quality, which Qt maps to zlib's compression level:
// (100 - quality) * 9 / 91, so 75 is level 2. The chart's flat colours
// compress nearly as well at level 2 as at zlib's default of 6, in about half
// the time (bench/chart_export_bench).
inline constexpr int kChartPngQuality = 75;

// The chart of Month (3 or 9) at Size pixels, as the bytes of an SVG or a PNG
// file, as ExportEquinoxChart writes them. Throws EChartExport for a month
// without a chart or a size below kSmallestChartSize or too large for an
// image.
QByteArray EncodeEquinoxChart(std::uint16_t Month, TChartFormat Format, const QSize& Size);

// Image as the bytes of a PNG file, as the export encodes it.
QByteArray EncodeChartPng(const QImage& Image);

// Writes the chart of Month (3 or 9) to Path, as SVG or PNG by its extension
// (.svg, .png, any case), at Size pixels, at least kSmallestChartSize; an SVG
// declares its size in pixels and names kCjkFontFamily after the first font
// family. The file goes through WriteWholeFile: it appears whole or not at
// all, and Path must be a regular file of its own or nothing yet (no symbolic
// link, no other hard links). Throws EChartExport, with a message naming the
// problem (and the file as NativeForMessage writes it), otherwise.
void ExportEquinoxChart(std::uint16_t Month, const TNativeString& Path, const QSize& Size);
