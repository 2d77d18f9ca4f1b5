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

class TEquinoxChartWindow;

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Builds the window from Unit1.ui, centred on its screen, and runs FormCreate.
  explicit TForm1(QWidget* Parent = nullptr);

  // The month of the listing on show, which the chart opens with.
  std::uint16_t MonthOnShow() const { return ShownMonth; }
  // The chart's window; null until the chart is first opened.
  TEquinoxChartWindow* ChartWindow() const { return Chart; }

 public slots:
  // Fills Label1 with the two lines that say which formula each column uses.
  void FormCreate();
  // Lists the vernal equinox days ("春分の日") of both formula sets.
  void Button1Click();
  // Lists the autumnal equinox days ("秋分の日") of both formula sets.
  void Button2Click();
  // Puts the selected lines of ListBox1 on the clipboard, one per line.
  void CopyActionExecute();
  // Opens the equinox chart of the month on show (March before any listing)
  // in its own window, one window for both months, which follows the
  // listing while it is open. A build without the
  // astronomical reference has no chart, and the action is disabled.
  void ChartActionExecute();

 protected:
  // After the first paint, once its frame is flushed, StartTipWork runs.
  bool event(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  // The tooltips of the lines of the listing for Month: the astronomical
  // reference, taken on the first listing of each month from the work that
  // StartTipWork started, or worked out then and there when that work has
  // not started yet; none when the build has no astronomical reference.
  const QStringList& AstronomicalTipsFor(std::uint16_t Month);
  // Starts working out the tooltips of each month not yet taken, each on a
  // thread of its own at a lower priority, so that the work keeps out of
  // the way of the window's start-up and of a press; without threads, the
  // first press of each month does it. Runs once the first frame is painted,
  // and only once.
  void StartTipWork();
  // An open chart window follows the listing on show.
  void FollowListing();

  // ListBox1's distances from the client area's edges, kept on resize.
  QMargins ListBox1Anchors;
  // The tooltips of the March and the September lines while they are being
  // worked out, then once taken.
  std::array<std::future<QStringList>, 2> PendingTips;
  std::array<QStringList, 2> AstronomicalTips;
  std::array<bool, 2> TipsTaken{};
  bool TipWorkScheduled = false;
  bool TipWorkStarted = false;
  // The month of the listing on show; March before any.
  std::uint16_t ShownMonth = 3;
  // The chart's window, made when first asked for; a child window of the form.
  TEquinoxChartWindow* Chart = nullptr;
};
