#include "app/Unit1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

#include "app/Application.h"
#include "listing/EquinoxComparison.h"
#ifdef SHUNSHU_HAVE_ASTRONOMY
#include "listing/EquinoxAnnotations.h"
#endif
#include "app/ListBoxItems.h"
#include "calendar/HolidayNames.h"

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
  setupUi(this);
  const QRect List = ListBox1->geometry();
  ListBox1Anchors = QMargins(List.left(), List.top(), width() - 1 - List.right(),
                             height() - 1 - List.bottom());
  if (const QScreen* Screen = screen())
    setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size(),
                                    Screen->availableGeometry()));
  FormCreate();
}

void TForm1::FormCreate() {
  // QLabel breaks lines at "\n" alone; a carriage return would show as a glyph.
  Label1->setText(QStringLiteral("左が以前の式による値\n右が新しい式での値"));
  Label1->adjustSize();
}

void TForm1::Button1Click() {
  TApplication::RunHandler([this] {
    TListBoxItems Items(*ListBox1, AstronomicalTipsFor(3));
    listing::BuildEquinoxComparison(3, calendar::names::VernalEquinoxDay, Items);
  });
}

void TForm1::Button2Click() {
  TApplication::RunHandler([this] {
    TListBoxItems Items(*ListBox1, AstronomicalTipsFor(9));
    listing::BuildEquinoxComparison(9, calendar::names::AutumnalEquinoxDay, Items);
  });
}

const QStringList& TForm1::AstronomicalTipsFor([[maybe_unused]] std::uint16_t Month) {
  QStringList& Tips = AstronomicalTips[Month == 3 ? 0 : 1];
#ifdef SHUNSHU_HAVE_ASTRONOMY
  if (Tips.isEmpty()) {
    for (const listing::TEquinoxAnnotation& Note : listing::AnnotateComparison(Month))
      Tips.append(QString::fromStdString(Note.Tooltip));
  }
#endif
  return Tips;
}

void TForm1::CopyActionExecute() {
  TApplication::RunHandler([this] {
    const QString Text = SelectedText(*ListBox1);
    if (!Text.isEmpty()) QGuiApplication::clipboard()->setText(Text);
  });
}

void TForm1::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  ListBox1->setGeometry(rect().marginsRemoved(ListBox1Anchors));
}
