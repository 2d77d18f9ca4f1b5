#include "app/Application.h"

#include <atomic>
#include <exception>
#include <optional>

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Where the window's fonts are missing (they come with Windows), the nearest
// free ones: Liberation Mono has Courier New's metrics, and the Noto CJK
// fonts draw the Japanese text with Japanese glyph forms whatever the locale.
void SubstituteMissingFonts() {
  const struct {
    QString Family;
    QStringList Substitutes;
  } Table[] = {
      {QStringLiteral("メイリオ"), {QStringLiteral("Noto Sans CJK JP")}},
      {QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP")}},
      {QStringLiteral("Courier New"),
       {QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono CJK JP")}},
  };
  for (const auto& Row : Table)
    if (!QFontDatabase::hasFamily(Row.Family)) QFont::insertSubstitutions(Row.Family, Row.Substitutes);
}

QIcon AppIcon() {
  QIcon Icon;
  for (int Size : {16, 24, 32, 48, 64, 128, 256})
    Icon.addFile(QStringLiteral(":/icons/shunshu-%1.png").arg(Size), QSize(Size, Size));
  return Icon;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// While the application object is made, QGuiApplication looks for a file in
// the runtime directory (XDG_RUNTIME_DIR) that marks a sandboxed program.
// With the variable unset, QStandardPaths warns on stderr and makes
// $TMPDIR/runtime-$USER for it, which nobody asked for. The program gets the
// session's own runtime directory, /run/user/UID, where the system made one;
// otherwise the look-up is pointed at a folder that cannot be made, so that
// it finds nothing and makes nothing, and its warnings are dropped.
std::atomic<bool> startingQuietly = false;
QtMessageHandler nextHandler = nullptr;
std::optional<QByteArray> savedTmpDir;

void DropRuntimeDirectoryWarnings(QtMsgType Type, const QMessageLogContext& Context,
                                  const QString& Message) {
  if (Message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
      (startingQuietly && Message.startsWith(QLatin1String("QStandardPaths: "))))
    return;
  nextHandler(Type, Context, Message);
}

bool IsRuntimeDirectory(const QByteArray& Path) {
  struct stat status {};
  return ::lstat(Path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

// Before the application object; returns Argc.
int& BeginQuietStart(int& Argc) {
  if (qEnvironmentVariable("XDG_RUNTIME_DIR").startsWith(u'/')) return Argc;
  const QByteArray sessionDirectory = "/run/user/" + QByteArray::number(::geteuid());
  if (IsRuntimeDirectory(sessionDirectory)) {
    qputenv("XDG_RUNTIME_DIR", sessionDirectory);
    return Argc;
  }
  if (!nextHandler) nextHandler = qInstallMessageHandler(DropRuntimeDirectoryWarnings);
  startingQuietly = true;
  if (qEnvironmentVariableIsSet("TMPDIR")) savedTmpDir = qgetenv("TMPDIR");
  // No folder can be made under /proc/self.
  qputenv("TMPDIR", "/proc/self/no-runtime-directory");
  return Argc;
}

// Once the application object is made.
void EndQuietStart() {
  if (!startingQuietly) return;
  if (savedTmpDir)
    qputenv("TMPDIR", *savedTmpDir);
  else
    qunsetenv("TMPDIR");
  savedTmpDir.reset();
  startingQuietly = false;
}
#else
int& BeginQuietStart(int& Argc) { return Argc; }
void EndQuietStart() {}
#endif

}  // namespace

TApplication::TApplication(int& Argc, char** Argv) : QApplication(BeginQuietStart(Argc), Argv) {
  EndQuietStart();
  setApplicationName(QStringLiteral("shunshu"));
  setDesktopFileName(QStringLiteral("shunshu"));
  SubstituteMissingFonts();
  SelectLanguage(QLocale::system());
}

TApplication::TLanguage TApplication::LanguageFor(const QLocale& Locale) {
  for (const QString& name : Locale.uiLanguages()) {
    switch (QLocale(name).language()) {
      case QLocale::C:
      case QLocale::Japanese:
        return TLanguage::Japanese;
      case QLocale::English:
        return TLanguage::English;
      default:
        break;
    }
  }
  return TLanguage::English;
}

TApplication::TLanguage TApplication::SelectLanguage(const QLocale& Locale) {
  const bool japanese = LanguageFor(Locale) == TLanguage::Japanese;
  if (japanese && !JapaneseInstalled)
    JapaneseInstalled =
        Japanese.load(QStringLiteral(":/i18n/shunshu_ja.qm")) && installTranslator(&Japanese);
  else if (!japanese && JapaneseInstalled)
    JapaneseInstalled = !removeTranslator(&Japanese);
  return JapaneseInstalled ? TLanguage::Japanese : TLanguage::English;
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
  if (!IconScheduled && Event->type() == QEvent::Paint) {
    // The icon's seven sizes are decoded (and, on X11, sent to the display)
    // with the first window that shows; set once its first frame is being
    // painted, they keep out of that frame's way.
    IconScheduled = true;
    QTimer::singleShot(0, this, [this] { setWindowIcon(AppIcon()); });
  }
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    HandleException();
    return false;
  }
}

void TApplication::HandleException() {
  QString Message;
  try {
    throw;
  } catch (const std::exception& Error) {
    Message = QString::fromUtf8(Error.what());
  } catch (...) {
    Message = tr("Unknown exception");
  }
  QMetaObject::invokeMethod(
      qApp, [Message] { QMessageBox::critical(activeWindow(), QStringLiteral("Shunshu"), Message); },
      Qt::QueuedConnection);
}
