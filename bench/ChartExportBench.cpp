// The chart's PNG export: painting, and encoding at the export's compression
// level against Qt's default one, in the same binary. Each encoding reports
// the file's size as the counter "bytes".
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "app/EquinoxChart.h"

namespace {

QImage PaintedChart(const QSize& Size) {
  QImage image(Size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintEquinoxChart(painter, QRectF(QPointF(0, 0), QSizeF(Size)), 3, ChartPointsFor(3));
  return image;
}

QSize SizeOf(const benchmark::State& State) {
  return {static_cast<int>(State.range(0)), static_cast<int>(State.range(1))};
}

// The image as the export wrote it before: ARGB, Qt's default level.
void BM_PngDefaultLevel(benchmark::State& State) {
  const QImage image =
      PaintedChart(SizeOf(State)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  qsizetype size = 0;
  for (auto _ : State) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  State.counters["bytes"] = static_cast<double>(size);
}

// The export's encoding: RGB, the export's level.
void BM_PngExportLevel(benchmark::State& State) {
  const QImage image = PaintedChart(SizeOf(State));
  qsizetype size = 0;
  for (auto _ : State) {
    const QByteArray bytes = EncodeChartPng(image);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  State.counters["bytes"] = static_cast<double>(size);
}

// Each zlib level on the export's image, to choose from.
void BM_PngLevel(benchmark::State& State) {
  const QImage image = PaintedChart({900, 560});
  const int level = static_cast<int>(State.range(0));
  qsizetype size = 0;
  for (auto _ : State) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(100 - (level * 91 + 8) / 9);  // Qt: level = (100 - quality) * 9 / 91
    writer.write(image);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  State.counters["bytes"] = static_cast<double>(size);
}

// Painting alone, which the encoding adds to.
void BM_PaintChart(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(PaintedChart(SizeOf(State)).constBits());
}

// The whole export short of the file: paint and encode.
void BM_EncodeEquinoxChartPng(benchmark::State& State) {
  for (auto _ : State)
    benchmark::DoNotOptimize(EncodeEquinoxChart(3, TChartFormat::Png, SizeOf(State)).data());
}

void Sizes(benchmark::internal::Benchmark* Bench) {
  Bench->Args({900, 560})->Args({2400, 1600})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PngDefaultLevel)->Apply(Sizes);
BENCHMARK(BM_PngExportLevel)->Apply(Sizes);
BENCHMARK(BM_PaintChart)->Apply(Sizes);
BENCHMARK(BM_EncodeEquinoxChartPng)->Apply(Sizes);
BENCHMARK(BM_PngLevel)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
