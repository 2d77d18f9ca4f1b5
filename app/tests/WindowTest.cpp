// The main window on the offscreen platform, driven by real clicks and keys.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QAbstractItemModel>
#include <QClipboard>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include "app/Application.h"
#include "app/EquinoxComparison.h"
#include "app/Unit1.h"

namespace {

// The listing's lines for Month, as the window should show them.
QStringList ExpectedListing(std::uint16_t Month, std::u16string_view Name) {
  listing::TStringLines Lines;
  listing::BuildEquinoxComparison(Month, Name, Lines);
  QStringList Result;
  for (const std::u16string& Line : Lines.Lines) Result.append(QString::fromStdU16String(Line));
  return Result;
}

QStringList Items(const QListWidget& List) {
  QStringList Result;
  for (int Row = 0; Row < List.count(); ++Row) Result.append(List.item(Row)->text());
  return Result;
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

  void ClickRow(int Row, Qt::KeyboardModifiers Modifiers = {}) {
    QListWidget* List = Form->ListBox1;
    List->scrollToItem(List->item(Row));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Modifiers,
                      List->visualItemRect(List->item(Row)).center());
  }

 private slots:
  void initTestCase() {
    March = ExpectedListing(3, u"春分の日");
    September = ExpectedListing(9, u"秋分の日");
    QCOMPARE(March.size(), 202);
    QCOMPARE(September.size(), 202);
  }

  void init() {
    Form = std::make_unique<TForm1>();
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  void cleanup() { Form.reset(); }

  void startsWithEmptyListAndBothLabelLines() {
    QCOMPARE(Form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(Form->ListBox1->count(), 0);
    QCOMPARE(Form->Label1->text(), QStringLiteral("左が以前の式による値\n右が新しい式での値"));
    // The label has grown to show both lines.
    const QFontMetrics Metrics(Form->Label1->font());
    QVERIFY(Form->Label1->height() >= 2 * Metrics.height());
    QVERIFY(Form->Label1->width() >= Metrics.horizontalAdvance(QStringLiteral("左が以前の式による値")));
    QVERIFY(Form->Label1->geometry().bottom() < Form->ListBox1->y());
  }

  void layout_data() {
    QTest::addColumn<QString>("Control");
    QTest::addColumn<QRect>("Geometry");
    QTest::addColumn<int>("FontPixels");
    QTest::newRow("form: client area 284 x 424, Tahoma 11 px") << "Form1" << QRect(0, 0, 284, 424) << 11;
    QTest::newRow("Label1 at 101,9, メイリオ 12 px") << "Label1" << QRect(101, 9, -1, -1) << 12;
    QTest::newRow("Button1 at 6,4, 75 x 25, Tahoma 11 px") << "Button1" << QRect(6, 4, 75, 25) << 11;
    QTest::newRow("Button2 at 6,29, 75 x 25, Tahoma 11 px") << "Button2" << QRect(6, 29, 75, 25) << 11;
    QTest::newRow("ListBox1 at 0,56, 284 x 368, Courier New 15 px")
        << "ListBox1" << QRect(0, 56, 284, 368) << 15;
  }

  void layout() {
    QFETCH(QString, Control);
    QFETCH(QRect, Geometry);
    QFETCH(int, FontPixels);
    QWidget* Widget = Control == "Form1" ? Form.get() : Form->findChild<QWidget*>(Control);
    QVERIFY(Widget);
    const QRect Actual = Widget == Form.get() ? Form->rect() : Widget->geometry();
    QCOMPARE(Actual.topLeft(), Geometry.topLeft());
    if (Geometry.isValid()) QCOMPARE(Actual.size(), Geometry.size());
    QCOMPARE(QFontInfo(Widget->font()).pixelSize(), FontPixels);
  }

  // Without the Windows fonts the substitutes take over: a monospace face
  // for the list, and Japanese glyph forms for the Japanese text even where
  // fontconfig prefers Chinese ones (the test runs with FC_LANG=zh-cn).
  void fontsResolveToFitFaces_data() {
    QTest::addColumn<QString>("Control");
    QTest::addColumn<QString>("Text");
    QTest::newRow("Label1: メイリオ") << "Label1" << "左が以前の式による値";
    QTest::newRow("Button1: Tahoma") << "Button1" << "春分の日";
    QTest::newRow("ListBox1: Courier New") << "ListBox1" << "2055年 : 20日  21日  Not";
  }

  void fontsResolveToFitFaces() {
    QFETCH(QString, Control);
    QFETCH(QString, Text);
    const QFont Font = Form->findChild<QWidget*>(Control)->font();
    QTextLayout Layout(Text, Font);
    Layout.beginLayout();
    Layout.createLine();
    Layout.endLayout();
    bool JapaneseFace = false;
    for (const QGlyphRun& Run : Layout.glyphRuns()) {
      const QString Family = Run.rawFont().familyName();
      if (Family.contains(QStringLiteral("CJK"), Qt::CaseInsensitive))
        QVERIFY2(Family.endsWith(QStringLiteral(" JP"), Qt::CaseInsensitive), qPrintable(Family));
      JapaneseFace = JapaneseFace || Family.endsWith(QStringLiteral(" JP"), Qt::CaseInsensitive);
    }
    QVERIFY(JapaneseFace);
    if (Control == "ListBox1") QVERIFY(QFontInfo(Font).fixedPitch());
  }

  void iconComesFromTheResources() {
    const QList<QSize> Sizes = Form->windowIcon().availableSizes();
    QVERIFY(Sizes.contains(QSize(16, 16)));
    QVERIFY(Sizes.contains(QSize(256, 256)));
  }

  void centredOnScreen() {
    const QRect Screen = Form->screen()->availableGeometry();
    QVERIFY2(qAbs(Form->geometry().center().x() - Screen.center().x()) <= 1, "not centred across");
    QVERIFY2(qAbs(Form->geometry().center().y() - Screen.center().y()) <= 1, "not centred down");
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
  // the fallback timer gives up (exit code 1).
  void closingTheWindowEndsTheMessageLoop() {
    QTimer::singleShot(0, Form.get(), &QWidget::close);
    QTimer Fallback;
    Fallback.setSingleShot(true);
    connect(&Fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    Fallback.start(5000);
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

  // Each line carries the astronomical reference as its tooltip; its text stays as it is.
  void tooltipsOfMarkedLines_data() {
    QTest::addColumn<int>("Button");
    QTest::addColumn<int>("Year");
    QTest::addColumn<QString>("Tooltip");
    QTest::newRow("March 2055: the new formulas' day")
        << 1 << 2055
        << "Astronomical vernal equinox: 2055-03-21 00:28 JST.\n"
           "Only the new formulas give this day.";
    QTest::newRow("September 2074: close to midnight")
        << 2 << 2074
        << "Astronomical autumnal equinox: 2074-09-23 00:04 JST.\n"
           "Only the new formulas give this day.\n"
           "The instant is within 10 minutes of midnight JST, so the day is uncertain "
           "under this model.";
    QTest::newRow("September 2107: the previous formulas' day")
        << 2 << 2107
        << "Astronomical autumnal equinox: 2107-09-23 23:39 JST.\n"
           "Only the previous formulas give this day.";
  }

  void tooltipsOfMarkedLines() {
    QFETCH(int, Button);
    QFETCH(int, Year);
    QFETCH(QString, Tooltip);
#ifndef SHUNSHU_HAVE_ASTRONOMY
    QSKIP("built without the astronomical reference");
#endif
    // The other listing first: its tooltips must not linger.
    Click(Button == 1 ? Form->Button2 : Form->Button1);
    Click(Button == 1 ? Form->Button1 : Form->Button2);
    const QListWidgetItem* Item = Form->ListBox1->item(Year - 1949);
    QVERIFY(Item->text().startsWith(QString::number(Year) + "年"));
    QCOMPARE(Item->toolTip(), Tooltip);
  }

  void rowsAre17PixelsHigh() {
    Click(Form->Button1);
    QListWidget* List = Form->ListBox1;
    const QRect First = List->visualItemRect(List->item(0));
    const QRect Second = List->visualItemRect(List->item(1));
    QCOMPARE(First.height(), 17);
    QCOMPARE(Second.top() - First.top(), 17);
  }

  // Events delivered between the additions (here forced after each one)
  // find the list's repainting suspended; the list repaints once after.
  void listingRepaintsTheListOnce() {
    QListWidget* List = Form->ListBox1;
    Click(Form->Button2);
    QTest::qWait(50);
    TPaintCounter Paints(*List->viewport());
    int PaintsDuringAdds = 0;
    QObject Hook;
    connect(List->model(), &QAbstractItemModel::rowsInserted, &Hook, [&] {
      QCoreApplication::processEvents();
      List->viewport()->repaint();
      PaintsDuringAdds = Paints.Count;
    });
    Click(Form->Button1);
    QCOMPARE(PaintsDuringAdds, 0);
    QVERIFY(List->updatesEnabled());
    QTRY_COMPARE(Paints.Count, 1);
    QTest::qWait(50);
    QCOMPARE(Paints.Count, 1);
  }

  void resize_data() {
    QTest::addColumn<QSize>("ClientSize");
    QTest::newRow("taller and wider: 400 x 600") << QSize(400, 600);
    QTest::newRow("narrower and shorter: 200 x 150") << QSize(200, 150);
    QTest::newRow("only taller: 284 x 700") << QSize(284, 700);
  }

  void resize() {
    QFETCH(QSize, ClientSize);
    Form->resize(ClientSize);
    QCOMPARE(Form->size(), ClientSize);
    QCOMPARE(Form->ListBox1->geometry(),
             QRect(0, 56, ClientSize.width(), ClientSize.height() - 56));
    Form->resize(284, 424);
    QCOMPARE(Form->ListBox1->geometry(), QRect(0, 56, 284, 368));
  }

  // A click handler that throws: the list refuses its first line. The
  // message is shown, and the window goes on working.
  void exceptionFromClickHandlerIsShown() {
    QListWidget* List = Form->ListBox1;
    TMessageBoxWatcher Boxes;
    auto Hook = std::make_unique<QObject>();
    connect(List->model(), &QAbstractItemModel::rowsInserted, Hook.get(),
            [] { throw std::runtime_error("the list refuses its line"); });

    Click(Form->Button1);
    QTRY_COMPARE(Boxes.Texts, QStringList{"the list refuses its line"});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(Form->isVisible());
    QVERIFY(List->updatesEnabled());
    QVERIFY(!Form->Button1->isDown());

    Hook.reset();
    Click(Form->Button1);
    QCOMPARE(Items(*List), March);
    Click(Form->Button2);
    QCOMPARE(Items(*List), September);
    QCOMPARE(Boxes.Texts.size(), 1);
  }

  // An event handler that throws reaches the application object's notify.
  void exceptionFromEventHandlerIsShown() {
    TMessageBoxWatcher Boxes;
    TThrowingObject Thrower;
    QEvent Event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&Thrower, &Event));
    QTRY_COMPARE(Boxes.Texts, QStringList{"the event handler fails"});
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Click(Form->Button2);
    QCOMPARE(Items(*Form->ListBox1), September);
  }

  void copySelectedLinesAndSelectAll() {
    Click(Form->Button1);
    QListWidget* List = Form->ListBox1;
    List->setFocus();
    const int Row2055 = 2055 - 1949;
    ClickRow(Row2055);
    ClickRow(0, Qt::ControlModifier);
    ClickRow(2, Qt::ControlModifier);
    QTest::keyClick(List, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringList({March[0], March[2], March[Row2055]}).join('\n'));
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("2055年 : 20日  21日  Not")));

    QTest::keyClick(List, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(List->selectedItems().size(), 202);
    QTest::keyClick(List, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), March.join('\n'));
  }
};

int main(int argc, char* argv[]) {
  TApplication Application(argc, argv);
  TWindowTest Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "WindowTest.moc"
