/*
 * Gives the program its name, icon, fonts and language at start, and turns exceptions that leave
 * an event handler into message boxes. The constructor's body runs once the QApplication base
 * exists, which the icon and font lookups rely on. JapaneseInstalled records whether the
 * translator is in place, and SelectLanguage alone changes it.
 */
#include "app/Application.h"

#include <exception>

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <QStringList>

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

}  // namespace

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  setApplicationName(QStringLiteral("shunshu"));
  setDesktopFileName(QStringLiteral("shunshu"));
  setWindowIcon(AppIcon());
  SubstituteMissingFonts();
  SelectLanguage(QLocale::system());
}

TApplication::TLanguage TApplication::LanguageFor(const QLocale& Locale) {
  // The list runs from most to least preferred, so the first Japanese or English entry wins:
  // French, Japanese, English gives Japanese, while French alone falls through to English.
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
  // The flag follows what Qt accepted: asking for the same language twice installs nothing twice,
  // and a failed load leaves it false, so the result is English and the next call tries again.
  if (japanese && !JapaneseInstalled)
    JapaneseInstalled =
        Japanese.load(QStringLiteral(":/i18n/shunshu_ja.qm")) && installTranslator(&Japanese);
  else if (!japanese && JapaneseInstalled)
    JapaneseInstalled = !removeTranslator(&Japanese);
  return JapaneseInstalled ? TLanguage::Japanese : TLanguage::English;
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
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
    // Rethrows the exception being handled to learn its type; with none in flight this would end
    // the program.
    throw;
  } catch (const std::exception& Error) {
    Message = QString::fromUtf8(Error.what());
  } catch (...) {
    Message = tr("Unknown exception");
  }
  // Message is copied into the queued call because the exception is gone by the time it runs.
  QMetaObject::invokeMethod(
      qApp, [Message] { QMessageBox::critical(activeWindow(), QStringLiteral("Shunshu"), Message); },
      Qt::QueuedConnection);
}
