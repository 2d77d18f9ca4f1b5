// The main window on the offscreen platform, driven by real clicks and keys.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QAbstractItemModel>
#include <QBuffer>
#include <QClipboard>
#include <QFontInfo>
#include <QImage>
#include <QGlyphRun>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QXmlStreamReader>
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include <QPainter>
#include <QSvgGenerator>
#endif

#include "app/Application.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "app/EquinoxChart.h"
#endif
#include "listing/EquinoxComparison.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "listing/EquinoxAnnotations.h"
#endif
#include "app/Unit1.h"
#include "app/WholeFile.h"

namespace {

// The listing's lines for Month, as the window should show them.
QStringList ExpectedListing(std::uint16_t Month, std::u16string_view Name) {
  listing::TStringLines lines;
  listing::BuildEquinoxComparison(Month, Name, lines);
  QStringList result;
  for (const std::u16string& line : lines.Lines) result.append(QString::fromStdU16String(line));
  return result;
}

QStringList Items(const QListWidget& List) {
  QStringList result;
  for (int row = 0; row < List.count(); ++row) result.append(List.item(row)->text());
  return result;
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget& Widget) { Widget.installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

// Closes each message box that opens, and keeps its text.
class TMessageBoxWatcher {
 public:
  TMessageBoxWatcher() {
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts.append(Box->text());
        Box->close();
      }
    });
    Timer.start(10);
  }
  QStringList Texts;

 private:
  QTimer Timer;
};

TApplication& App() { return *static_cast<TApplication*>(QCoreApplication::instance()); }

// The locales of the rows that run the window in a language.
QLocale JapaneseLocale() { return QLocale(QLocale::Japanese, QLocale::Japan); }
QLocale EnglishLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

#ifdef SHUNSHU_HAVE_ASTRONOMY
// The texts of the chart of Month painted at Size, joined in the order they
// are painted (an SVG splits a Japanese line where the script changes).
QString PaintedChartText(std::uint16_t Month, const QSize& Size) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(Size);
  {
    QPainter painter(&svg);
    PaintEquinoxChart(painter, QRectF(QPointF(0, 0), QSizeF(Size)), Month, ChartPointsFor(Month));
  }
  QXmlStreamReader reader(buffer.data());
  QString text;
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"text")
      text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
  return text;
}
#endif

class TThrowingObject : public QObject {
 protected:
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::User) throw std::runtime_error("the event handler fails");
    return QObject::event(Event);
  }
};

}  // namespace

class TWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> Form;
  QStringList March;
  QStringList September;

  void Click(QWidget* Widget) { QTest::mouseClick(Widget, Qt::LeftButton); }

  // A new main window, in the language of Locale.
  void Reopen(const QLocale& Locale) {
    Form.reset();
    App().SelectLanguage(Locale);
    Form = std::make_unique<TForm1>();
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  void ClickRow(int Row, Qt::KeyboardModifiers Modifiers = {}) {
    QListWidget* list = Form->ListBox1;
    list->scrollToItem(list->item(Row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Modifiers,
                      list->visualItemRect(list->item(Row)).center());
  }

 private slots:
  void initTestCase() {
    March = ExpectedListing(3, u"春分の日");
    September = ExpectedListing(9, u"秋分の日");
    QCOMPARE(March.size(), 202);
    QCOMPARE(September.size(), 202);
  }

  // Each test starts in the language of the C locale, Japanese, whatever the
  // locale it runs under.
  void init() { Reopen(QLocale::c()); }

  void cleanup() {
    Form.reset();
    App().SelectLanguage(QLocale::c());
  }

  void startsWithEmptyListAndBothLabelLines() {
    QCOMPARE(Form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(Form->ListBox1->count(), 0);
    QCOMPARE(Form->Label1->text(), QStringLiteral("左が以前の式による値\n右が新しい式での値"));
    // The label has grown to show both lines.
    const QFontMetrics metrics(Form->Label1->font());
    QVERIFY(Form->Label1->height() >= 2 * metrics.height());
    QVERIFY(Form->Label1->width() >= metrics.horizontalAdvance(QStringLiteral("左が以前の式による値")));
    QVERIFY(Form->Label1->geometry().bottom() < Form->ListBox1->y());
  }

  void layout_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("fontPixels");
    QTest::newRow("form: client area 284 x 424, Tahoma 11 px") << "Form1" << QRect(0, 0, 284, 424) << 11;
    QTest::newRow("Label1 at 101,9, メイリオ 12 px") << "Label1" << QRect(101, 9, -1, -1) << 12;
    QTest::newRow("Button1 at 6,4, 75 x 25, Tahoma 11 px") << "Button1" << QRect(6, 4, 75, 25) << 11;
    QTest::newRow("Button2 at 6,29, 75 x 25, Tahoma 11 px") << "Button2" << QRect(6, 29, 75, 25) << 11;
    QTest::newRow("ListBox1 at 0,56, 284 x 368, Courier New 15 px")
        << "ListBox1" << QRect(0, 56, 284, 368) << 15;
  }

  void layout() {
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(int, fontPixels);
    QWidget* widget = control == "Form1" ? Form.get() : Form->findChild<QWidget*>(control);
    QVERIFY(widget);
    const QRect actual = widget == Form.get() ? Form->rect() : widget->geometry();
    QCOMPARE(actual.topLeft(), geometry.topLeft());
    if (geometry.isValid()) QCOMPARE(actual.size(), geometry.size());
    QCOMPARE(QFontInfo(widget->font()).pixelSize(), fontPixels);
  }

  // Without the Windows fonts the substitutes take over: a monospace face
  // for the list, and Japanese glyph forms for the Japanese text even where
  // fontconfig prefers Chinese ones (the test runs with FC_LANG=zh-cn).
  void fontsResolveToFitFaces_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1: メイリオ") << "Label1" << "左が以前の式による値";
    QTest::newRow("Button1: Tahoma") << "Button1" << "春分の日";
    QTest::newRow("ListBox1: Courier New") << "ListBox1" << "2055年 : 20日  21日  Not";
  }

  void fontsResolveToFitFaces() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    const QFont font = Form->findChild<QWidget*>(control)->font();
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool japaneseFace = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      const QString family = run.rawFont().familyName();
      if (family.contains(QStringLiteral("CJK"), Qt::CaseInsensitive))
        QVERIFY2(family.endsWith(QStringLiteral(" JP"), Qt::CaseInsensitive), qPrintable(family));
      japaneseFace = japaneseFace || family.endsWith(QStringLiteral(" JP"), Qt::CaseInsensitive);
    }
    QVERIFY(japaneseFace);
    if (control == "ListBox1") QVERIFY(QFontInfo(font).fixedPitch());
  }

  // The icon is set once the first frame is painted.
  void iconComesFromTheResources() {
    QTRY_VERIFY(!Form->windowIcon().isNull());
    const QList<QSize> sizes = Form->windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(256, 256)));
  }

  void centredOnScreen() {
    const QRect screen = Form->screen()->availableGeometry();
    QVERIFY2(qAbs(Form->geometry().center().x() - screen.center().x()) <= 1, "not centred across");
    QVERIFY2(qAbs(Form->geometry().center().y() - screen.center().y()) <= 1, "not centred down");
  }

  void focusStartsOnButton1AndTabsInOrder() {
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    QCOMPARE(QApplication::focusWidget(), Form->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form->Button2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form->ListBox1);
  }

  // The message loop ends when the window closes (exit code 0), not when
  // the fallback timer gives up (exit code 1), also with the chart open.
  void closingTheWindowEndsTheMessageLoop_data() {
    QTest::addColumn<bool>("chartOpen");
    QTest::newRow("the main window alone") << false;
    QTest::newRow("with the chart's window open") << true;
  }

  void closingTheWindowEndsTheMessageLoop() {
    QFETCH(bool, chartOpen);
    if (chartOpen) {
#ifdef SHUNSHU_HAVE_ASTRONOMY
      Form->ChartAction->trigger();
      QVERIFY(Form->ChartWindow() && Form->ChartWindow()->isVisible());
#else
      QSKIP("built without the astronomical reference");
#endif
    }
    QTimer::singleShot(0, Form.get(), &QWidget::close);
    QTimer fallback;
    fallback.setSingleShot(true);
    connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(5000);
    QCOMPARE(QApplication::exec(), 0);
  }

  void buttonsShowTheirListings() {
    Click(Form->Button1);
    QCOMPARE(Items(*Form->ListBox1), March);
    Click(Form->Button2);
    QCOMPARE(Items(*Form->ListBox1), September);
    Click(Form->Button2);
    QCOMPARE(Items(*Form->ListBox1), September);
    Click(Form->Button1);
    Click(Form->Button1);
    QCOMPARE(Items(*Form->ListBox1), March);
  }

  // Each line carries the astronomical reference as its tooltip, in the
  // window's language; its text stays as it is. The tooltips are worked out
  // once the first frame is painted; a press before it gets them all the
  // same.
  void tooltipsOfMarkedLines_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("beforeFirstFrame");
    QTest::newRow("English, March 2019: both formula sets' day")
        << EnglishLocale() << 1 << 2019
        << "Astronomical vernal equinox: 2019-03-21 06:58 JST (±1 min).\n"
           "Both formula sets give this day." << false;
    QTest::newRow("English, March 2055: the new formulas' day")
        << EnglishLocale() << 1 << 2055
        << "Astronomical vernal equinox: 2055-03-21 00:28 JST (±1 min).\n"
           "Only the new formulas give this day." << false;
    QTest::newRow("English, September 2074: close to midnight")
        << EnglishLocale() << 2 << 2074
        << "Astronomical autumnal equinox: 2074-09-23 00:04 JST (±1 min).\n"
           "Only the new formulas give this day.\n"
           "The instant is within 10 minutes of midnight JST, so the day is uncertain "
           "under this model." << false;
    QTest::newRow("English, September 2107: the previous formulas' day")
        << EnglishLocale() << 2 << 2107
        << "Astronomical autumnal equinox: 2107-09-23 23:39 JST (±2 min).\n"
           "Only the previous formulas give this day." << false;
    QTest::newRow("Japanese, March 2019: both formula sets' day")
        << JapaneseLocale() << 1 << 2019
        << "天文計算による春分: 2019-03-21 06:58 JST (±1分)。\n"
           "両方の式がこの日になります。" << false;
    QTest::newRow("Japanese, March 2055: the new formulas' day")
        << JapaneseLocale() << 1 << 2055
        << "天文計算による春分: 2055-03-21 00:28 JST (±1分)。\n"
           "新しい式だけがこの日になります。" << false;
    QTest::newRow("Japanese, September 2074: close to midnight")
        << JapaneseLocale() << 2 << 2074
        << "天文計算による秋分: 2074-09-23 00:04 JST (±1分)。\n"
           "新しい式だけがこの日になります。\n"
           "瞬間が日本時間の0時から10分以内のため、このモデルでは日付が確定しません。" << false;
    QTest::newRow("Japanese, September 2107: the previous formulas' day")
        << JapaneseLocale() << 2 << 2107
        << "天文計算による秋分: 2107-09-23 23:39 JST (±2分)。\n"
           "以前の式だけがこの日になります。" << false;
    QTest::newRow("English, September 2107, pressed before the first frame")
        << EnglishLocale() << 2 << 2107
        << "Astronomical autumnal equinox: 2107-09-23 23:39 JST (±2 min).\n"
           "Only the previous formulas give this day." << true;
    QTest::newRow("Japanese, March 2055, pressed before the first frame")
        << JapaneseLocale() << 1 << 2055
        << "天文計算による春分: 2055-03-21 00:28 JST (±1分)。\n"
           "新しい式だけがこの日になります。" << true;
  }

  void tooltipsOfMarkedLines() {
    QFETCH(QLocale, locale);
    QFETCH(int, button);
    QFETCH(int, year);
    QFETCH(QString, tooltip);
    QFETCH(bool, beforeFirstFrame);
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QSKIP("built without the astronomical reference");
#endif
    // A window of its own in the row's language, to press before its first
    // frame, or once the work on the tooltips has started after it.
    Form.reset();
    App().SelectLanguage(locale);
    Form = std::make_unique<TForm1>();
    TPaintCounter paints(*Form);
    Form->show();
    const auto letTheWorkStart = [&] {
      QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
      QTRY_VERIFY(paints.Count > 0);
      QTest::qWait(20);  // the zero timer after the first paint
    };
    if (!beforeFirstFrame) letTheWorkStart();
    QPushButton* own = button == 1 ? Form->Button1 : Form->Button2;
    QPushButton* other = button == 1 ? Form->Button2 : Form->Button1;
    // This listing on its own first, then after the other one: the other's
    // tooltips must not linger.
    for (QPushButton* press : {own, other, own}) Click(press);
    if (beforeFirstFrame) QCOMPARE(paints.Count, 0);
    const QListWidgetItem* item = Form->ListBox1->item(year - 1949);
    QVERIFY(item->text().startsWith(QString::number(year) + "年"));
    QCOMPARE(item->toolTip(), tooltip);
    if (beforeFirstFrame) {
      // The work that starts after the first frame finds nothing left to do.
      letTheWorkStart();
      Click(other);
      Click(own);
      QCOMPARE(Form->ListBox1->item(year - 1949)->toolTip(), tooltip);
    }
  }

  // Each of the 404 lines has the tooltip of its own year, in English: the
  // listing's day, time and uncertainty first, then its verdict, and a third
  // line (whose text tooltipsOfMarkedLines checks) exactly where the day is
  // uncertain.
  void englishTooltipOfEveryLine() {
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QSKIP("built without the astronomical reference");
#else
    const QString verdicts[] = {"Both formula sets give this day.",
                                "Only the previous formulas give this day.",
                                "Only the new formulas give this day.",
                                "Neither formula set gives this day."};
    Reopen(EnglishLocale());
    for (const std::uint16_t month : {std::uint16_t{3}, std::uint16_t{9}}) {
      Click(month == 3 ? Form->Button1 : Form->Button2);
      const std::vector<listing::TEquinoxAnnotation> notes = listing::AnnotateComparison(month);
      QCOMPARE(static_cast<std::size_t>(Form->ListBox1->count()), notes.size());
      for (int row = 0; row < Form->ListBox1->count(); ++row) {
        const listing::TEquinoxAnnotation& note = notes[static_cast<std::size_t>(row)];
        const QString instant =
            QStringLiteral("Astronomical %1 equinox: %2-%3-%4 %5 JST (%6).")
                .arg(month == 3 ? "vernal" : "autumnal")
                .arg(1949 + row)
                .arg(month, 2, 10, QLatin1Char('0'))
                .arg(note.Day, 2, 10, QLatin1Char('0'))
                .arg(QString::fromStdString(note.Time),
                     QString::fromStdString(listing::FormatUncertainty(note.UncertaintySeconds)));
        const QStringList lines = Form->ListBox1->item(row)->toolTip().split(u'\n');
        QCOMPARE(lines.value(0), instant);
        QCOMPARE(lines.value(1), verdicts[static_cast<int>(note.Verdict)]);
        QCOMPARE(lines.size(), note.Close ? 3 : 2);
      }
    }
#endif
  }

  // The texts the window adds speak the language of the locale; the
  // original texts (captions, label, listing) stay as they are in every one.
  void translatedWindow_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("japanese");
    QTest::newRow("ja_JP: Japanese") << JapaneseLocale() << true;
    QTest::newRow("C: Japanese") << QLocale::c() << true;
    QTest::newRow("en_US: English") << EnglishLocale() << false;
    QTest::newRow("en_GB: English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << false;
    QTest::newRow("de_DE, neither Japanese nor English: English")
        << QLocale(QLocale::German, QLocale::Germany) << false;
  }

  void translatedWindow() {
    QFETCH(QLocale, locale);
    QFETCH(bool, japanese);
    QCOMPARE(TApplication::LanguageFor(locale),
             japanese ? TApplication::TLanguage::Japanese : TApplication::TLanguage::English);
    Reopen(locale);
    const auto pick = [japanese](const char* Japanese, const char* English) {
      return QString::fromUtf8(japanese ? Japanese : English);
    };
    QCOMPARE(Form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(Form->Button1->text(), QStringLiteral("春分の日"));
    QCOMPARE(Form->Button2->text(), QStringLiteral("秋分の日"));
    QCOMPARE(Form->Label1->text(), QStringLiteral("左が以前の式による値\n右が新しい式での値"));
    QCOMPARE(Form->CopyAction->text(), pick("コピー", "Copy"));
    QCOMPARE(Form->ChartAction->text(), pick("グラフ", "Chart"));
    QCOMPARE(Form->CopyAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(Form->ChartAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    Click(Form->Button2);
    QCOMPARE(Items(*Form->ListBox1), September);
    Click(Form->Button1);
    QCOMPARE(Items(*Form->ListBox1), March);
#ifdef SHUNSHU_HAVE_ASTRONOMY
    QVERIFY(Form->ListBox1->item(0)->toolTip().startsWith(
        pick("天文計算による春分: 1949-03-21 ", "Astronomical vernal equinox: 1949-03-21 ")));
    Form->ChartAction->trigger();
    QCOMPARE(Form->ChartWindow()->windowTitle(),
             pick("グラフ: 春分の日", "Chart: Vernal Equinox Day"));
    const QString painted = PaintedChartText(3, QSize(900, 560));
    const QStringList expected =
        japanese ? QStringList{"春分の日: 3月の春分の瞬間 (JST)、1949–2150年",
                               "両方の式で同じ日",
                               "式が食い違う年: ラベルは正しい方の式",
                               "際どい年: 日付が確定しない",
                               "00:00 JST: 日付を分ける線",
                               "20日 00:00",
                               "2055 新しい式",
                               "分点の瞬間 (JSTの日と時刻)"}
                 : QStringList{"Vernal Equinox Day: the March equinox in JST, 1949–2150",
                               "both formula sets give the same day",
                               "the sets disagree: the label names the right one",
                               "close call: the day is uncertain",
                               "00:00 JST: the line that decides the day",
                               "Mar 20 00:00",
                               "2055 new",
                               "equinox instant, day and time in JST"};
    for (const QString& text : expected) QVERIFY2(painted.contains(text), qPrintable(text));
    QVERIFY2(!painted.contains(pick("formula", "式")), qPrintable(painted));
#endif
  }

  void rowsAre17PixelsHigh() {
    Click(Form->Button1);
    QListWidget* list = Form->ListBox1;
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    QCOMPARE(first.height(), 17);
    QCOMPARE(second.top() - first.top(), 17);
  }

  // Events delivered between the additions (here forced after each one)
  // find the list's repainting suspended; the list repaints once after.
  void listingRepaintsTheListOnce() {
    QListWidget* list = Form->ListBox1;
    Click(Form->Button2);
    QTest::qWait(50);
    TPaintCounter paints(*list->viewport());
    int paintsDuringAdds = 0;
    QObject hook;
    connect(list->model(), &QAbstractItemModel::rowsInserted, &hook, [&] {
      QCoreApplication::processEvents();
      list->viewport()->repaint();
      paintsDuringAdds = paints.Count;
    });
    Click(Form->Button1);
    QCOMPARE(paintsDuringAdds, 0);
    QVERIFY(list->updatesEnabled());
    QTRY_COMPARE(paints.Count, 1);
    QTest::qWait(50);
    QCOMPARE(paints.Count, 1);
  }

  void resize_data() {
    QTest::addColumn<QSize>("clientSize");
    QTest::newRow("taller and wider: 400 x 600") << QSize(400, 600);
    QTest::newRow("narrower and shorter: 200 x 150") << QSize(200, 150);
    QTest::newRow("only taller: 284 x 700") << QSize(284, 700);
  }

  void resize() {
    QFETCH(QSize, clientSize);
    Form->resize(clientSize);
    QCOMPARE(Form->size(), clientSize);
    QCOMPARE(Form->ListBox1->geometry(),
             QRect(0, 56, clientSize.width(), clientSize.height() - 56));
    Form->resize(284, 424);
    QCOMPARE(Form->ListBox1->geometry(), QRect(0, 56, 284, 368));
  }

  // A click handler that throws: the list refuses its first line. The
  // message is shown, and the window goes on working.
  void exceptionFromClickHandlerIsShown() {
    QListWidget* list = Form->ListBox1;
    TMessageBoxWatcher boxes;
    auto hook = std::make_unique<QObject>();
    connect(list->model(), &QAbstractItemModel::rowsInserted, hook.get(),
            [] { throw std::runtime_error("the list refuses its line"); });

    Click(Form->Button1);
    QTRY_COMPARE(boxes.Texts, QStringList{"the list refuses its line"});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(Form->isVisible());
    QVERIFY(list->updatesEnabled());
    QVERIFY(!Form->Button1->isDown());

    hook.reset();
    Click(Form->Button1);
    QCOMPARE(Items(*list), March);
    Click(Form->Button2);
    QCOMPARE(Items(*list), September);
    QCOMPARE(boxes.Texts.size(), 1);
  }

  // An event handler that throws reaches the application object's notify.
  void exceptionFromEventHandlerIsShown() {
    TMessageBoxWatcher boxes;
    TThrowingObject thrower;
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    QTRY_COMPARE(boxes.Texts, QStringList{"the event handler fails"});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Click(Form->Button2);
    QCOMPARE(Items(*Form->ListBox1), September);
  }

  // Ctrl+G and the list's context menu entry "グラフ" open the chart of the
  // month on show, March before any listing, in one window of its own.
  void chartOpensForTheMonthOnShow_data() {
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<bool>("fromContextMenu");
    QTest::addColumn<int>("month");
    QTest::newRow("before any listing, Ctrl+G: March") << QList<int>{} << false << 3;
    QTest::newRow("before any listing, context menu: March") << QList<int>{} << true << 3;
    QTest::newRow("春分の日, Ctrl+G: March") << QList<int>{1} << false << 3;
    QTest::newRow("秋分の日, Ctrl+G: September") << QList<int>{2} << false << 9;
    QTest::newRow("秋分の日, context menu: September") << QList<int>{2} << true << 9;
    QTest::newRow("秋分の日 then 春分の日: March") << QList<int>{2, 1} << false << 3;
  }

  void chartOpensForTheMonthOnShow() {
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QVERIFY(!Form->ChartAction->isEnabled());
    QSKIP("built without the astronomical reference: no chart");
#else
    QFETCH(QList<int>, buttons);
    QFETCH(bool, fromContextMenu);
    QFETCH(int, month);
    QCOMPARE(Form->ListBox1->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(Form->ListBox1->actions().contains(Form->ChartAction));
    QCOMPARE(Form->ChartAction->text(), QStringLiteral("グラフ"));
    QVERIFY(!Form->ChartWindow());
    for (int button : buttons) Click(button == 1 ? Form->Button1 : Form->Button2);
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    if (fromContextMenu)
      Form->ChartAction->trigger();
    else
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);

    TEquinoxChartWindow* chart = Form->ChartWindow();
    QVERIFY(chart);
    QVERIFY(chart->isWindow());
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->Chart->Month(), month);
    QCOMPARE(chart->windowTitle(),
             month == 3 ? QStringLiteral("グラフ: 春分の日") : QStringLiteral("グラフ: 秋分の日"));
    // The main form keeps its layout.
    QCOMPARE(Form->size(), QSize(284, 424));
    QCOMPARE(Form->ListBox1->geometry(), QRect(0, 56, 284, 368));

    // One window, which follows the listing on show while it is open.
    const int other = month == 3 ? 9 : 3;
    Click(other == 9 ? Form->Button2 : Form->Button1);
    QCOMPARE(chart->Chart->Month(), other);
    chart->close();
    Click(other == 9 ? Form->Button1 : Form->Button2);
    QCOMPARE(chart->Chart->Month(), other);
    Form->ChartAction->trigger();
    QCOMPARE(Form->ChartWindow(), chart);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->Chart->Month(), month);
#endif
  }

  // The chart fills its window at any size down to the smallest legible
  // one, below which the window does not shrink, and paints more than a blank.
  void chartScalesWithItsWindow_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("the smallest legible: 600 x 400") << QSize(600, 400) << QSize(600, 400);
    QTest::newRow("large: 1400 x 900") << QSize(1400, 900) << QSize(1400, 900);
    QTest::newRow("too small, 300 x 200: stays 600 x 400") << QSize(300, 200) << QSize(600, 400);
    QTest::newRow("too low, 1000 x 250: 1000 x 400") << QSize(1000, 250) << QSize(1000, 400);
  }

  void chartScalesWithItsWindow() {
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QSKIP("built without the astronomical reference");
#else
    QFETCH(QSize, asked);
    QFETCH(QSize, windowSize);
    Form->ChartAction->trigger();
    TEquinoxChartWindow* chart = Form->ChartWindow();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    QCOMPARE(chart->minimumSizeHint(), kSmallestChartSize);
    chart->resize(asked);
    QCOMPARE(chart->size(), windowSize);
    QCOMPARE(chart->Chart->size(), windowSize);
    const QImage image = chart->Chart->grab().toImage();
    QCOMPARE(image.size(), windowSize * chart->devicePixelRatioF());
    // The orange of the disagreeing years is there.
    int orange = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(0xe6, 0x7e, 0x00)) ++orange;
    QVERIFY2(orange > 20, qPrintable(QString::number(orange)));
#endif
  }

  // Left of the plot, over most of its height, the rotated y-axis title and the
  // time labels stand apart: between the first ink from the left (the
  // title) and the next (the labels) runs a clear gap.
  void chartAxisTitleClearsTheTimeLabels_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("month");
    QTest::addColumn<QSize>("size");
    QTest::newRow("English, March, 600 x 400") << EnglishLocale() << 3 << QSize(600, 400);
    QTest::newRow("English, September, 900 x 560") << EnglishLocale() << 9 << QSize(900, 560);
    QTest::newRow("Japanese, September, 900 x 560") << JapaneseLocale() << 9 << QSize(900, 560);
    QTest::newRow("Japanese, March, 1400 x 900") << JapaneseLocale() << 3 << QSize(1400, 900);
  }

  void chartAxisTitleClearsTheTimeLabels() {
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QSKIP("built without the astronomical reference");
#else
    QFETCH(QLocale, locale);
    QFETCH(int, month);
    QFETCH(QSize, size);
    App().SelectLanguage(locale);
    QImage image(size, QImage::Format_ARGB32);
    {
      QPainter painter(&image);
      PaintEquinoxChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), month, ChartPointsFor(month));
    }
    // The columns with ink, dark pixels, between a fifth and four fifths down.
    const auto inked = [&image](int X) {
      for (int y = image.height() / 5; y < image.height() * 4 / 5; ++y)
        if (qGray(image.pixel(X, y)) < 160) return true;
      return false;
    };
    int x = 0;
    while (x < image.width() && !inked(x)) ++x;  // up to the title
    const int titleStart = x;
    while (x < image.width() && inked(x)) ++x;  // across it
    const int titleEnd = x;
    while (x < image.width() && !inked(x)) ++x;  // across the gap
    const int gap = x - titleEnd;
    QVERIFY2(titleEnd - titleStart >= 6 && titleEnd - titleStart < size.width() / 20,
             qPrintable(QStringLiteral("title %1..%2").arg(titleStart).arg(titleEnd)));
    QVERIFY2(gap >= 6,
             qPrintable(QStringLiteral("gap %1 px after the title at %2").arg(gap).arg(titleEnd)));
#endif
  }

  // The names of the days ("Mar 20", "22日") stand where no point is, in
  // the chart and so in every export, and inside the chart's area.
  void chartDayNamesClearThePoints_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("month");
    QTest::addColumn<QSize>("size");
    for (const QSize& size : {QSize(900, 560), QSize(600, 400)})
      for (const int month : {3, 9})
        for (const bool japanese : {false, true})
          QTest::addRow("%s, %s, %d x %d", japanese ? "Japanese" : "English",
                        month == 3 ? "March" : "September", size.width(), size.height())
              << (japanese ? JapaneseLocale() : EnglishLocale()) << month << size;
  }

  void chartDayNamesClearThePoints() {
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QSKIP("built without the astronomical reference");
#else
    QFETCH(QLocale, locale);
    QFETCH(int, month);
    QFETCH(QSize, size);
    App().SelectLanguage(locale);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const TEquinoxChartBoxes boxes = EquinoxChartBoxes(area, month, ChartPointsFor(month));
    QVERIFY(boxes.DayNames.size() >= 3);
    QCOMPARE(boxes.Points.size(), ChartPointsFor(month).size());
    for (const QRectF& name : boxes.DayNames) {
      QVERIFY2(area.contains(name), qPrintable(QStringLiteral("a day's name leaves the chart")));
      for (const QRectF& point : boxes.Points)
        QVERIFY2(!name.intersects(point),
                 qPrintable(QStringLiteral("a day's name at (%1, %2) meets the point at (%3, %4)")
                                .arg(name.x()).arg(name.y())
                                .arg(point.center().x()).arg(point.center().y())));
    }
#endif
  }

  // Hovering a point shows its year, the astronomical instant with its
  // uncertainty, the days of both formula sets and the verdict, in the
  // window's language; away from the points, nothing.
  void chartTooltipOnHover_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("English, March 2055: the new formulas' day")
        << EnglishLocale() << 1 << 2055
        << "Year 2055\n"
           "Astronomical vernal equinox: 2055-03-21 00:28 JST (±1 min).\n"
           "Previous formulas: Mar 20. New formulas: Mar 21.\n"
           "Only the new formulas give this day.";
    QTest::newRow("English, September 1949: both the same")
        << EnglishLocale() << 2 << 1949
        << "Year 1949\n"
           "Astronomical autumnal equinox: 1949-09-23 18:05 JST (±1 min).\n"
           "Previous formulas: Sep 23. New formulas: Sep 23.\n"
           "Both formula sets give this day.";
    QTest::newRow("Japanese, September 2074: close to midnight")
        << JapaneseLocale() << 2 << 2074
        << "2074年\n"
           "天文計算による秋分: 2074-09-23 00:04 JST (±1分)。\n"
           "以前の式: 22日、新しい式: 23日\n"
           "新しい式だけがこの日になります。\n"
           "瞬間が日本時間の0時から10分以内のため、このモデルでは日付が確定しません。";
    QTest::newRow("Japanese, away from the points: none")
        << JapaneseLocale() << 1 << 0 << QString();
  }

  void chartTooltipOnHover() {
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QSKIP("built without the astronomical reference");
#else
    QFETCH(QLocale, locale);
    QFETCH(int, button);
    QFETCH(int, year);
    QFETCH(QString, tooltip);
    Reopen(locale);
    Click(button == 1 ? Form->Button1 : Form->Button2);
    Form->ChartAction->trigger();
    TEquinoxChart* chart = Form->ChartWindow()->Chart;
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    // A point, a little off its centre; or the middle of the title.
    const QPoint at = year ? (chart->PointCentre(year) + QPointF(1.5, -1.5)).toPoint()
                           : QPoint(chart->width() / 2, 12);
    QCOMPARE(chart->ToolTipAt(at), tooltip);
    QHelpEvent event(QEvent::ToolTip, at, chart->mapToGlobal(at));
    QApplication::sendEvent(chart, &event);
    if (tooltip.isEmpty()) {
      QVERIFY(!QToolTip::isVisible());
    } else {
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), tooltip);
    }
    QToolTip::hideText();
#endif
  }

  void copySelectedLinesAndSelectAll() {
    Click(Form->Button1);
    QListWidget* list = Form->ListBox1;
    list->setFocus();
    const int row2055 = 2055 - 1949;
    ClickRow(row2055);
    ClickRow(0, Qt::ControlModifier);
    ClickRow(2, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringList({March[0], March[2], March[row2055]}).join('\n'));
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("2055年 : 20日  21日  Not")));

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 202);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), March.join('\n'));
  }

  // The program's one-line messages escape as shunshu-cli's do
  // (messages/tests has the cases); here the way from UTF-16 to UTF-8 and
  // back: pairs are one character, a surrogate without its partner shows as
  // U+FFFD, and a U+FEFF at the start is escaped, not dropped as a byte order
  // mark.
  void escapeForMessage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Japanese, an en dash and a letter outside the BMP stay")
        << QStringLiteral("春分の日 1949–2150 \U00020BB7") << QStringLiteral("春分の日 1949–2150 \U00020BB7");
    QTest::newRow("C0 controls, DEL and a C1 control (NEL)")
        << QStringLiteral("a\nb\tc\x7f\u0085") << QStringLiteral("a\\x0ab\\x09c\\x7f\\xc2\\x85");
    QTest::newRow("format characters: zero width space, RLO, line separator")
        << QStringLiteral("\u200b\u202e\u2028") << QStringLiteral("\\xe2\\x80\\x8b\\xe2\\x80\\xae\\xe2\\x80\\xa8");
    QTest::newRow("U+FEFF first") << QStringLiteral("\ufeffx") << QStringLiteral("\\xef\\xbb\\xbfx");
    QTest::newRow("U+FEFF alone") << QStringLiteral("\ufeff") << QStringLiteral("\\xef\\xbb\\xbf");
    QTest::newRow("U+FEFF last") << QStringLiteral("x\ufeff") << QStringLiteral("x\\xef\\xbb\\xbf");
    QTest::newRow("a format character outside the BMP (a tag)")
        << QStringLiteral("x\U000E0041") << QStringLiteral("x\\xf3\\xa0\\x81\\x81");
    QTest::newRow("surrogates without their partners")
        << QString(QChar(0xd800)) + u'x' + QChar(0xdfff) + QChar(0xdbff)
        << QStringLiteral("\uFFFDx\uFFFD\uFFFD");
    QTest::newRow("a long path stays whole") << QString(300, u'x') << QString(300, u'x');
    QTest::newRow("empty") << QString() << QString();
  }

  void escapeForMessage() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(EscapeForMessage(text), expected);
  }
};

int main(int argc, char* argv[]) {
  TApplication Application(argc, argv);
  Application.SelectLanguage(QLocale::c());
  TWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
