// The main window: two buttons that fill the list with the March or the
// September comparison of the two equinox formula sets.
//
// The layout, fonts, captions and tab order live in Unit1.ui; this class
// holds the behaviour.
#pragma once

#include <array>
#include <cstdint>
#include <future>

#include <QMargins>
#include <QStringList>
#include <QWidget>

#include "ui_Unit1.h"

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Builds the window from Unit1.ui, centred on its screen, and runs FormCreate.
  explicit TForm1(QWidget* Parent = nullptr);

 public slots:
  // Fills Label1 with the two lines that say which formula each column uses.
  void FormCreate();
  // Lists the vernal equinox days ("春分の日") of both formula sets.
  void Button1Click();
  // Lists the autumnal equinox days ("秋分の日") of both formula sets.
  void Button2Click();
  // Puts the selected lines of ListBox1 on the clipboard, one per line.
  void CopyActionExecute();

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The tooltips of the lines of the listing for Month: the astronomical
  // reference, which the constructor starts working out off the window's
  // thread, taken on the first listing of each month; none when the build
  // has no astronomical reference.
  const QStringList& AstronomicalTipsFor(std::uint16_t Month);

  // ListBox1's distances from the client area's edges, kept on resize.
  QMargins ListBox1Anchors;
  // The tooltips of the March and the September lines while they are being
  // worked out, then once taken.
  std::array<std::future<QStringList>, 2> PendingTips;
  std::array<QStringList, 2> AstronomicalTips;
};
