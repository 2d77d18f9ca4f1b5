/*
 * Decides whether the program runs as a command or opens its window, and carries out the commands.
 * StartsOffscreen reads the raw arguments before the application object exists; afterwards
 * NativeArguments gathers what Qt left and RunCommandLine acts on it. Bad arguments and failed
 * exports end in Fail, with one line on stderr and status 2.
 */
#include "app/CommandLine.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <string_view>

#include <QRegularExpression>
#include <QString>

#include "app/ChartSizes.h"
#include "app/WholeFile.h"
#include "listing/EquinoxComparison.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "app/EquinoxChart.h"
#endif

namespace {

constexpr int kExitUsage = 2;
// Inclusive limit for either side. ParseSize applies it, and the help and the bad-size message
// quote it.
constexpr int kMaxChartSide = 8192;

#ifndef SHUNSHU_VERSION
#error "SHUNSHU_VERSION must be defined by the build"
#endif

// Ends the messages about misplaced arguments. Help repeats this line as its first, so change the
// two together.
const char* const kUsage = "usage: shunshu [--export-chart MONTH FILE [--size WIDTHxHEIGHT]]";

// The full help, for --help.
QString Help() {
  // Each arg call fills the lowest-numbered marker left, so the calls must keep this order; the
  // last one fills both places of %5, giving 8192x8192.
  return QStringLiteral(
             "usage: shunshu [--export-chart MONTH FILE [--size WIDTHxHEIGHT]]\n"
             "       shunshu --help | --version\n"
             "\n"
             "Without arguments, opens the window that compares the two sets of\n"
             "equinox formulas of Japan's holiday calendar, 1949-2150. It also takes\n"
             "Qt's own options, such as -platform and -style.\n"
             "\n"
             "  --export-chart MONTH FILE  write the equinox chart of MONTH (3, 9,\n"
             "                             march or september) to FILE, as SVG or PNG\n"
             "                             by its extension, without a display\n"
             "  --size WIDTHxHEIGHT        the chart's size in pixels: %1x%2 unless\n"
             "                             given, at least %3x%4, at most %5x%5\n"
             "  -h, --help                 show this help\n"
             "  --version                  show the version\n"
             "\n"
             "Exit status: 0 on success, 2 for bad arguments, 1 when the window has\n"
             "no display.\n")
      .arg(kDefaultChartSize.width())
      .arg(kDefaultChartSize.height())
      .arg(kSmallestChartSize.width())
      .arg(kSmallestChartSize.height())
      .arg(kMaxChartSide);
}

bool IsHelp(std::string_view Argument) { return Argument == "--help" || Argument == "-h"; }

// The message is one line whatever the arguments it quotes hold.
int Fail(const QString& Message) {
  std::cerr << "shunshu: " << EscapeForMessage(Message).toStdString() << '\n';
  return kExitUsage;
}

// Reads 900x560 as width 900 and height 560. Five digits at most keep toInt within range, and the
// check below drops zero and anything over 8192. A size such as 300x200 passes here and is refused
// later by EncodeEquinoxChart.
std::optional<QSize> ParseSize(const QString& Text) {
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
  const QRegularExpressionMatch match = pattern.match(Text);
  if (!match.hasMatch()) return std::nullopt;
  const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
  if (size.width() < 1 || size.height() < 1 || size.width() > kMaxChartSide ||
      size.height() > kMaxChartSide)
    return std::nullopt;
  return size;
}

int ExportChart(const QList<TNativeString>& Arguments) {
  // Two arguments are MONTH and FILE, four add --size and its value; three would be --size without
  // a value. The fixed indices below depend on this check.
  if (Arguments.size() != 2 && Arguments.size() != 4)
    return Fail(QStringLiteral("--export-chart needs MONTH and FILE; ") + kUsage);
  // The month is compared as text, but the file name in Arguments[1] stays in its native form all
  // the way to the export.
  const std::optional<std::uint16_t> month =
      listing::EquinoxMonth(NativeToText(Arguments[0]).toStdString());
  if (!month)
    return Fail(
        QStringLiteral("unknown month '%1' for --export-chart: expected 3, 9, march or september")
            .arg(NativeForMessage(Arguments[0])));
  QSize size = kDefaultChartSize;
  if (Arguments.size() == 4) {
    if (NativeToText(Arguments[2]) != QLatin1String("--size"))
      return Fail(QStringLiteral("unknown argument '%1'; ").arg(NativeForMessage(Arguments[2])) +
                  kUsage);
    const std::optional<QSize> asked = ParseSize(NativeToText(Arguments[3]));
    if (!asked)
      return Fail(QStringLiteral("bad size '%1' for --size: expected WIDTHxHEIGHT, each 1..%2")
                      .arg(NativeForMessage(Arguments[3]))
                      .arg(kMaxChartSide));
    size = *asked;
  }
#ifdef SHUNSHU_HAVE_ASTRONOMY
  // An unknown extension, a size below the smallest and a failed write all arrive as exceptions,
  // and their text becomes the error line.
  try {
    ExportEquinoxChart(*month, Arguments[1], size);
  } catch (const std::exception& error) {
    return Fail(QString::fromUtf8(error.what()));
  }
  return 0;
#else
  return Fail(QStringLiteral("this build has no astronomical reference, so no equinox chart"));
#endif
}

}  // namespace

bool StartsOffscreen(int Argc, char** Argv) {
  if (Argc >= 2) {
    const std::string_view first(Argv[1]);
    // These need no screen even where there is one, so they are settled before the environment is
    // looked at.
    if (first == "--export-chart" || IsHelp(first) || first == "--version") return true;
  }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // A variable that is set but empty counts as no display.
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return false;
  // An explicit platform may work without either variable, so the choice is left to Qt.
  for (int i = 1; i < Argc; ++i) {
    const std::string_view argument(Argv[i]);
    if (argument == "-platform" || argument == "--platform") return false;
  }
  return true;
#else
  return false;
#endif
}

int NoDisplay() {
  std::cerr << "shunshu: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n";
  return 1;
}

QList<TNativeString> NativeArguments(int Argc, char** Argv, const QStringList& QtArguments) {
#ifdef Q_OS_UNIX
  (void)QtArguments;
  QList<TNativeString> arguments;
  // Starts at 1 to skip the program name; each QByteArray holds its own copy of the bytes.
  for (int i = 1; i < Argc; ++i) arguments.append(QByteArray(Argv[i]));
  return arguments;
#else
  (void)Argc;
  (void)Argv;
  return QtArguments.mid(1);
#endif
}

std::optional<int> RunCommandLine(const QList<TNativeString>& Arguments) {
  if (Arguments.isEmpty()) return std::nullopt;
  const QString first = NativeToText(Arguments[0]);
  if (first == QLatin1String("--export-chart")) return ExportChart(Arguments.mid(1));
  // Computed once, since it also picks the text to print below.
  const bool help = IsHelp(first.toStdString());
  if (help || first == QLatin1String("--version")) {
    // Help and version stand alone: --help --size is refused, naming --size. Both quoted arguments
    // go into one arg call, so a %2 typed in the first is not taken for a marker.
    if (Arguments.size() > 1)
      return Fail(QStringLiteral("unknown argument '%1' after %2; ")
                      .arg(NativeForMessage(Arguments[1]), NativeForMessage(Arguments[0])) +
                  kUsage);
    // The version text is joined from adjacent literals, so SHUNSHU_VERSION must expand to a
    // string literal.
    std::cout << (help ? Help().toStdString() : "shunshu " SHUNSHU_VERSION "\n") << std::flush;
    return 0;
  }
  // Also reached when --size comes before --export-chart, as only the first argument selects the
  // command.
  return Fail(QStringLiteral("unknown argument '%1'; ").arg(NativeForMessage(Arguments[0])) +
              kUsage);
}
