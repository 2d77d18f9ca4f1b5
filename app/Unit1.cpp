#include "app/Unit1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

#include "app/Application.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "app/EquinoxChart.h"
#include "app/EquinoxTexts.h"
#endif
#include "app/ListBoxItems.h"
#include "calendar/HolidayNames.h"
#include "listing/EquinoxComparison.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "listing/EquinoxAnnotations.h"
#endif

namespace {

#ifdef SHUNSHU_HAVE_ASTRONOMY
// The tooltips of the listing for Month, one per line, in the window's language.
QStringList WorkOutTips(std::uint16_t Month) {
  QStringList tips;
  std::uint16_t year = listing::kFirstYear;
  for (const listing::TEquinoxAnnotation& note : listing::AnnotateComparison(Month))
    tips.append(TEquinoxTexts::LineTooltip(year++, Month, note));
  return tips;
}
#endif

}  // namespace

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
#ifdef SHUNSHU_HAVE_ASTRONOMY
  // A first press would spend more than a frame on the tooltips. With both
  // policies the work runs on a thread of its own, or on the first press
  // where no thread can be had.
  for (const std::uint16_t month : {std::uint16_t{3}, std::uint16_t{9}})
    PendingTips[month == 3 ? 0 : 1] =
        std::async(std::launch::async | std::launch::deferred, WorkOutTips, month);
#endif
  setupUi(this);
  const QRect list = ListBox1->geometry();
  ListBox1Anchors = QMargins(list.left(), list.top(), width() - 1 - list.right(),
                             height() - 1 - list.bottom());
  if (const QScreen* onScreen = screen())
    setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size(),
                                    onScreen->availableGeometry()));
#ifndef SHUNSHU_HAVE_ASTRONOMY
  ChartAction->setEnabled(false);
#endif
  FormCreate();
}

void TForm1::FormCreate() {
  // QLabel breaks lines at "\n" alone; a carriage return would show as a glyph.
  Label1->setText(QStringLiteral("左が以前の式による値\n右が新しい式での値"));
  Label1->adjustSize();
}

void TForm1::Button1Click() {
  TApplication::RunHandler([this] {
    TListBoxItems items(*ListBox1, AstronomicalTipsFor(3));
    ShownMonth = 3;
    listing::BuildEquinoxComparison(3, calendar::names::VernalEquinoxDay, items);
    FollowListing();
  });
}

void TForm1::Button2Click() {
  TApplication::RunHandler([this] {
    TListBoxItems items(*ListBox1, AstronomicalTipsFor(9));
    ShownMonth = 9;
    listing::BuildEquinoxComparison(9, calendar::names::AutumnalEquinoxDay, items);
    FollowListing();
  });
}

const QStringList& TForm1::AstronomicalTipsFor(std::uint16_t Month) {
  const std::size_t index = Month == 3 ? 0 : 1;
  // get() hands over the tips, or rethrows what stopped them, once.
  if (PendingTips[index].valid()) AstronomicalTips[index] = PendingTips[index].get();
  return AstronomicalTips[index];
}

void TForm1::CopyActionExecute() {
  TApplication::RunHandler([this] {
    const QString text = SelectedText(*ListBox1);
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
  });
}

void TForm1::ChartActionExecute() {
#ifdef SHUNSHU_HAVE_ASTRONOMY
  TApplication::RunHandler([this] {
    if (!Chart) Chart = new TEquinoxChartWindow(this);
    Chart->ShowMonth(ShownMonth);
  });
#endif
}

void TForm1::FollowListing() {
#ifdef SHUNSHU_HAVE_ASTRONOMY
  if (Chart && Chart->isVisible()) Chart->SetMonth(ShownMonth);
#endif
}

void TForm1::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  ListBox1->setGeometry(rect().marginsRemoved(ListBox1Anchors));
}
