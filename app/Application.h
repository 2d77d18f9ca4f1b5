// The application object: reports exceptions that escape the handlers, and
// chooses the language of the window's own texts.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // The language of the texts the window adds to the original ones: its
  // tooltips, menu entries and chart. The original texts (the captions, the
  // label and the listing's lines) are Japanese in every language.
  enum class TLanguage { Japanese, English };

  // Sets the application's name, icon and font substitutes, and selects the
  // language of the system locale.
  TApplication(int& Argc, char** Argv);

  // Japanese for a Japanese or the C locale, English for an English one; for
  // another, the first of these among its languages for the user interface
  // (on Unix, LANGUAGE lists them), and English where none is.
  static TLanguage LanguageFor(const QLocale& Locale);

  // Installs the translation of LanguageFor(Locale), or none for English
  // (the source texts), and returns the language in effect. Windows made
  // afterwards speak it.
  TLanguage SelectLanguage(const QLocale& Locale);

  // Delivers Event; an exception that escapes its event handler is reported
  // by HandleException, and the event counts as not handled.
  bool notify(QObject* Receiver, QEvent* Event) override;

  // Reports the exception being handled (call it inside a catch block): its
  // message goes into a message box over the active window, which opens once
  // the current event is done with.
  static void HandleException();

  // Runs Handler, and reports an exception that escapes it. Slots run their
  // bodies through this: an exception must not unwind through Qt's signal
  // delivery, while an event handler's reaches notify.
  template <typename F>
  static void RunHandler(F&& Handler) {
    try {
      Handler();
    } catch (...) {
      HandleException();
    }
  }

 private:
  QTranslator Japanese;
  bool JapaneseInstalled = false;
};
