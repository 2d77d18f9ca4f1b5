#include "app/CommandLine.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <string_view>

#include <QRegularExpression>
#include <QString>

#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "app/EquinoxChart.h"
#endif

namespace {

constexpr int kExitUsage = 2;
constexpr int kMaxChartSide = 8192;

const char* const kUsage = "usage: shunshu [--export-chart MONTH FILE [--size WIDTHxHEIGHT]]";

int Fail(const QString& Message) {
  std::cerr << "shunshu: " << Message.toStdString() << '\n';
  return kExitUsage;
}

std::optional<std::uint16_t> ParseMonth(const QString& Text) {
  const QString Word = Text.toLower();
  if (Word == "3" || Word == "03" || Word == "march") return 3;
  if (Word == "9" || Word == "09" || Word == "september") return 9;
  return std::nullopt;
}

std::optional<QSize> ParseSize(const QString& Text) {
  static const QRegularExpression Pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
  const QRegularExpressionMatch Match = Pattern.match(Text);
  if (!Match.hasMatch()) return std::nullopt;
  const QSize Size(Match.captured(1).toInt(), Match.captured(2).toInt());
  if (Size.width() < 1 || Size.height() < 1 || Size.width() > kMaxChartSide ||
      Size.height() > kMaxChartSide)
    return std::nullopt;
  return Size;
}

int ExportChart(const QStringList& Arguments) {
  if (Arguments.size() != 2 && Arguments.size() != 4)
    return Fail(QStringLiteral("--export-chart needs MONTH and FILE; ") + kUsage);
  const std::optional<std::uint16_t> Month = ParseMonth(Arguments[0]);
  if (!Month)
    return Fail(QStringLiteral("unknown month '%1' for --export-chart: expected 3, 9, march or september")
                    .arg(Arguments[0]));
  QSize Size = kDefaultChartSize;
  if (Arguments.size() == 4) {
    if (Arguments[2] != QLatin1String("--size"))
      return Fail(QStringLiteral("unknown argument '%1'; ").arg(Arguments[2]) + kUsage);
    const std::optional<QSize> Asked = ParseSize(Arguments[3]);
    if (!Asked)
      return Fail(QStringLiteral("bad size '%1' for --size: expected WIDTHxHEIGHT, each 1..%2")
                      .arg(Arguments[3])
                      .arg(kMaxChartSide));
    Size = *Asked;
  }
#ifdef SHUNSHU_HAVE_ASTRONOMY
  try {
    ExportEquinoxChart(*Month, Arguments[1], Size);
  } catch (const std::exception& Error) {
    return Fail(QString::fromUtf8(Error.what()));
  }
  return 0;
#else
  return Fail(QStringLiteral("this build has no astronomical reference, so no equinox chart"));
#endif
}

}  // namespace

bool IsChartExport(int Argc, char** Argv) {
  return Argc > 1 && std::string_view(Argv[1]) == "--export-chart";
}

std::optional<int> RunCommandLine(const QStringList& Arguments) {
  if (Arguments.isEmpty()) return std::nullopt;
  if (Arguments[0] == QLatin1String("--export-chart")) return ExportChart(Arguments.mid(1));
  return Fail(QStringLiteral("unknown argument '%1'; ").arg(Arguments[0]) + kUsage);
}
