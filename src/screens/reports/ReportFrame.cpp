/*
 * Builds the frame shared by the report screens and runs its refresh and process filter. A
 * subclass's lsListQuery calls lsProcessButtons first, which refills the process buttons from the
 * button day's work orders, and then binds its rows through CS1. btnFind_Click and processClicked
 * each move the chosen mark, set the title from the touched button's caption and set or clear
 * lvProcessFilter before the query reads it; listReloaded always runs last, once the rows are in.
 * open shows the screen, brings it in front and runs the same refresh.
 */
#include "screens/reports/ReportFrame.h"

#include <QFrame>
#include <QLabel>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/ModIP.h"
#include "rules/production/RunHandOver.h"
#include "rules/reports/MoveTicket.h"
#include "rules/reports/ReportLists.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/Panel.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;

namespace {

constexpr unsigned kTitleBack = rgbColor(71, 121, 252);
constexpr unsigned kLightYellow = rgbColor(255, 255, 128);
constexpr unsigned kYellow = rgbColor(255, 255, 0);

// The frame's size in twips. Every band spans kWidth, and fitPanel hands both values to
// fitToPanel.
constexpr int kWidth = 19200;
constexpr int kHeight = 15360;

QFrame* band(QWidget* parent, int y, int height, unsigned back) {
  return colourBand(parent, twipsRect(0, y, kWidth, height), back);
}

// Brings a screen that stays loaded in front of the others.
void toFront(QWidget* w) {
  w->raise();
  w->activateWindow();
}

}  // namespace

ReportFrame::ReportFrame(const QString& formName, const QString& findCaption, QWidget* parent)
    : QWidget(parent) {
  Navigator::adopt(formName, this);
  setObjectName(formName);
  setWindowTitle(reports::kListCaption);
  setWindowFlag(Qt::FramelessWindowHint);
  // Narrower than the main screen, so that it stands in front of it; fitPanel() places it.
  setGeometry(windowRect(0, 0, kWidth, kHeight));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("ReportFrame { background-color: white; }"));

  // The bands stack without gaps: 0+855 = 855 starts the title, 855+1110 = 1965 starts the grid,
  // 1965+11235 = 13200 starts the bottom bar, 13200+1095 = 14295 starts the process bar, and
  // 14295+1065 = 15360, the full kHeight.
  Frame1 = band(this, 0, 855, kSystemHighlight);
  Frame2 = band(this, 855, 1110, kSystemHighlight);
  ss = new spread::SpreadView(this);
  ss->setGeometry(twipsRect(2, 1965, 19076, 11235));
  Frame3 = band(this, 13200, 1095, kSystemHighlight);
  Frame4 = band(this, 14295, 1065, kSystemTooltipBack);

  buildNavigationBar();
  lblWC_name = colourLabel(Frame2, twipsRect(0, 187, kWidth, 735), kLightYellow, kTitleBack, 26.25);

  btnFind = touchButton(Frame3, findCaption, twipsRect(360, 120, 4215, 855), 14.25);
  connect(btnFind, &QPushButton::clicked, this, [this] { btnFind_Click(); });

  // Each process button starts 2640 twips after the one before it, and its width of 2535 leaves
  // 105 between neighbours. The table must hold an entry for every index below kProcessButtons.
  static constexpr int kColumnX[] = {360, 3000, 5640, 8280, 10920, 13560, 16200};
  for (int i = 0; i < reports::kProcessButtons; ++i) {
    TouchButton* b = touchButton(Frame4, QString(), twipsRect(kColumnX[i], 120, 2535, 615), 12);
    // Hidden until lsProcessButtons gives it a process.
    b->hide();
    // i is captured by value, so each button reports its own position to processClicked.
    connect(b, &QPushButton::clicked, this, [this, i] { processClicked(i); });
    btnEquipment.append(b);
  }

  // startClock receives the date and time labels made by buildNavigationBar, so that call must
  // come first.
  Timer1 = startClock(this, lblDate, lblTime);
  // The subclass constructors call CS1 only after this line, when they set their columns and bind
  // their rows.
  CS1.Spr(ss);
}

ReportFrame::~ReportFrame() = default;

void ReportFrame::buildNavigationBar() {
  auto bar = [&](const QString& caption, int x, int width) {
    return touchButton(Frame1, caption, twipsRect(x, 120, width, 615), 14.25);
  };
  btnJakupJisi = bar(QStringLiteral("작업지시목록"), 120, 2000);
  btnDayReport = bar(QStringLiteral("생산작업현황"), 2280, 1995);
  btnBadList = bar(QStringLiteral("불량내역"), 4440, 1995);
  btnBigadongList = bar(QStringLiteral("비가동내역"), 6600, 1995);
  btnJakupList = bar(QStringLiteral("실적내역"), 8760, 1995);
  btnExit = bar(QStringLiteral("종료"), 17880, 855);
  // The day stands clear of the clock: side by side they read as one figure on a small panel.
  lblDate = colourLabel(Frame1, twipsRect(13080, 120, 2535, 615), kYellow, kSystemHighlight, 21.75);
  lblTime = colourLabel(Frame1, twipsRect(15840, 120, 1935, 615), kYellow, kSystemHighlight, 21.75);

  connect(btnJakupJisi, &QPushButton::clicked, this,
          [] { toFront(Navigator::open(workorders::kListScreen, workorders::ListReload{})); });
  // The production screen as it stands, without a reload.
  connect(btnDayReport, &QPushButton::clicked, this, [] { toFront(Navigator::show(dayreport::kFormName)); });
  // The screen's own list button does nothing.
  const auto list = [this](mes::TouchButton* button, const QString& key) {
    connect(button, &QPushButton::clicked, this, [this, key] {
      if (key != objectName()) toFront(Navigator::open(key, reports::ListOpen{}));
    });
  };
  list(btnBadList, reports::kBadqtyScreen);
  list(btnBigadongList, reports::kBigadongScreen);
  list(btnJakupList, reports::kSangsanScreen);
  connect(btnExit, &QPushButton::clicked, this, &ReportFrame::btnExit_Click);
}

// Empty when the button has never had a process set.
QString ReportFrame::tagOf(const TouchButton* b) { return b->property("Tag").toString(); }

QString ReportFrame::address() { return gfGetLocalIP(); }

// Today by the clock. The production list overrides this with its picker's day.
QDate ReportFrame::buttonDay() const { return mes::clock().now().date(); }

void ReportFrame::markOwnButton(TouchButton* own) { own->setChosen(true); }

void ReportFrame::fitPanel() { fitToPanel(this, kWidth, kHeight); }

void ReportFrame::lsProcessButtons() {
  const QList<workorders::TerminalButton> processes = reports::loadProcessButtons(address(), buttonDay());
  // Room for seven: the first seven by name get a button.
  const int n = std::min<int>(int(processes.size()), reports::kProcessButtons);
  for (int i = 0; i < n; ++i) {
    btnEquipment[i]->setText(processes[i].name);
    btnEquipment[i]->setProperty("Tag", processes[i].code);
    btnEquipment[i]->show();
  }
  // Hides the buttons left over from an earlier, longer load. lvProcessFilter is not touched here,
  // so it can keep a code that no shown button carries.
  for (int i = n; i < reports::kProcessButtons; ++i) btnEquipment[i]->hide();
}

void ReportFrame::btnFind_Click() {
  // The filter is cleared before the query reads it, which makes the refresh list every process.
  lsClearFilter();
  lsListQuery();
  btnFind->setChosen(true);
  for (TouchButton* b : btnEquipment) b->setChosen(false);
  lblWC_name->setText(btnFind->text());
  listReloaded();
}

// Every opening lands here, so each opening starts unfiltered with freshly loaded rows.
void ReportFrame::open(const reports::ListOpen&) {
  show();
  toFront(this);
  btnFind_Click();
}

void ReportFrame::processClicked(int i) {
  // Returns early for an index outside the buttons built in the constructor.
  if (i < 0 || i >= btnEquipment.size()) return;
  TouchButton* clicked = btnEquipment[i];
  for (TouchButton* b : btnEquipment) b->setChosen(false);
  btnFind->setChosen(false);
  clicked->setChosen(true);
  lblWC_name->setText(clicked->text());
  // The filter must be set before lsListQuery, which reads it when it binds the rows.
  lvProcessFilter = tagOf(clicked);
  lsListQuery();
  listReloaded();
}

void ReportFrame::btnExit_Click() {
  exitIfConfirmed();
}
