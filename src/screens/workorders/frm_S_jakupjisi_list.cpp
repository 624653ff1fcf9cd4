/*
 * Builds the work-order main screen in twips on one panel, then loads it: the clock, the list
 * grid's columns, the terminal's process buttons and the full list. A process press sets the list
 * filter, fills the equipment buttons for that process and reloads the list. An equipment press
 * narrows the filter to that equipment under whichever process button is coloured. A row click
 * only recolours the buttons to the row's process and equipment, leaving the filter and the
 * lvJakup_* codes as the last presses set them. The bottom-bar actions read the active row, check
 * it against the rules and hand over to the registration or production screen.
 */
#include "screens/workorders/frm_S_jakupjisi_list.h"

#include <QFrame>
#include <QLabel>
#include <QWindow>

#include "rules/production/RunHandOver.h"
#include "rules/quality/ReworkHandOver.h"
#include "rules/reports/ReportHandOver.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/ModFN.h"
#include "data/ModIP.h"
#include "data/Clock.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/Panel.h"
#include "data/Prompts.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;
using namespace mes::workorders;

namespace {

// The design's system colours, fixed as the plant's panels have always shown them.
constexpr unsigned kHighlight = kSystemHighlight;
constexpr unsigned kTooltipBack = kSystemTooltipBack;
constexpr unsigned kTitleBack = 0x00FC7947;
constexpr unsigned kLightYellow = 0x0080FFFF;
constexpr unsigned kYellow = 0x0000FFFF;

const QString kTitle = QStringLiteral("작업지시목록");
// The band every frame spans, inside the panel that holds the controls.
constexpr int kBandX = 2;
constexpr int kBandWidth = 28376;

// Every frame shares kBandX and kBandWidth, so only its top and height vary; all sizes are twips,
// turned into pixels by twipsRect.
QFrame* band(QWidget* parent, int y, int height, unsigned back) {
  return colourBand(parent, twipsRect(kBandX, y, kBandWidth, height), back);
}

void setAll(const QList<TouchButton*>& buttons, unsigned colour) {
  for (TouchButton* b : buttons) b->setBackColor(colour);
}

}  // namespace

frm_S_jakupjisi_list::frm_S_jakupjisi_list(QWidget* parent) : QWidget(parent) {
  Navigator::adopt(kListScreen, this);
  setObjectName(kListScreen);
  setWindowTitle(kTitle);
  setWindowFlag(Qt::FramelessWindowHint);
  setGeometry(twipsRect(0, 0, 28635, 15600));
  paintBackground(this, kScreenBack);

  auto* sizer = new QWidget(this);  // holds every control; stretched with the screen by fillPanel
  sizer->setGeometry(twipsRect(120, 0, 28500, 15540));
  // The bands stack edge to edge: 2+913 = 915, 915+1425 = 2340, 2340+3810 = 6150 where the grid
  // starts, 6150+6210 = 12360 where Frame4 starts, 12360+1740 = 14100 for Frame3.
  Frame1 = band(sizer, 2, 913, kHighlight);
  Frame2 = band(sizer, 915, 1425, kHighlight);
  Frame5 = band(sizer, 2340, 3810, kTooltipBack);
  ss = new spread::SpreadView(sizer);
  ss->setGeometry(twipsRect(kBandX, 6150, kBandWidth, 6210));
  Frame4 = band(sizer, 12360, 1740, kTooltipBack);
  Frame3 = band(sizer, 14100, 1318, kHighlight);
  // The order matters: the top bar makes lblDate and lblTime for startClock, and the title makes
  // lblWC_name that btnFind_Click writes. The grid already exists when buildButtonArrays connects
  // its Click.
  buildTopBar();
  buildTitle();
  buildButtonArrays();
  buildBottomBar();

  // The load. (The design's idle timer, a screen saver per part number, is never enabled: none
  // is built.)
  Timer1 = startClock(this, lblDate, lblTime);
  // CS1 is bound to the grid before columns are set and before the first query binds rows into it.
  CS1.Spr(ss);
  lsInitListGrid();
  lsLoadProcessButtons();
  // This fills the list with every order the terminal may show and marks btnFind as the chosen
  // view.
  btnFind_Click();
  btnJakupJisi->setChosen(true);  // the current screen, for the screen's whole life
  fillPanel(this);
}

frm_S_jakupjisi_list::~frm_S_jakupjisi_list() = default;

frm_S_jakupjisi_list* frm_S_jakupjisi_list::instance() {
  return Navigator::screen<frm_S_jakupjisi_list>(kListScreen);
}

// Reads the dynamic "Tag" property the load functions set; a button never given one yields an
// empty string.
QString frm_S_jakupjisi_list::tagOf(const TouchButton* b) { return b->property("Tag").toString(); }

void frm_S_jakupjisi_list::buildTopBar() {
  auto top = [&](const QString& caption, int x, int width) {
    // All top-bar buttons share the top 120, the height 615 and the font 14.25; only caption, x
    // and width differ.
    return touchButton(Frame1, caption, twipsRect(x, 120, width, 615), 14.25);
  };
  btnJakupJisi = top(kTitle, 495, 2010);
  btnDayReport = top(QStringLiteral("생산작업현황"), 2760, 1995);
  btnBadList = top(QStringLiteral("재작업"), 5000, 1995);
  btnBigadongList = top(QStringLiteral("비가동내역"), 7250, 1995);
  btnJakupList = top(QStringLiteral("실적내역"), 9500, 1995);
  btnSmall = top(QStringLiteral("최소화"), 25000, 1215);
  btnExit = top(QStringLiteral("종료"), 26500, 1215);
  btnSmall->setBackColor(kLightYellow);
  btnExit->setBackColor(kLightYellow);
  btnBigadongList->hide();
  btnJakupList->hide();
  lblDate = colourLabel(Frame1, twipsRect(20000, 120, 2535, 615), kYellow, kHighlight, 21.75);
  lblTime = colourLabel(Frame1, twipsRect(23000, 120, 1935, 615), kYellow, kHighlight, 21.75);

  // Pressing the current screen's own button only shows it again; nothing is reloaded.
  connect(btnJakupJisi, &QPushButton::clicked, this, [this] { show(); });
  connect(btnDayReport, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnDayReport_Click);
  // "재작업" shows the rework screen and gives way to it; the rework screen brings this one back
  // on every way out. The two hidden list buttons bring the downtime and production lists in
  // front of this screen, which stays shown behind them.
  connect(btnBadList, &QPushButton::clicked, this, [this] {
    Navigator::show(rework::kFormName);
    hide();
  });
  connect(btnBigadongList, &QPushButton::clicked, this,
          [] { Navigator::open(reports::kBigadongScreen, reports::ListOpen{}); });
  connect(btnJakupList, &QPushButton::clicked, this,
          [] { Navigator::open(reports::kSangsanScreen, reports::ListOpen{}); });
  connect(btnSmall, &QPushButton::clicked, this, [this] { showMinimized(); });
  connect(btnExit, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnExit_Click);
}

void frm_S_jakupjisi_list::buildTitle() {
  // The title band: as much of the design's shape as its frame shows.
  Shape1 = colourLabel(Frame2, twipsRect(360, 0, 27500, 855), kTitleBack, kTitleBack, 9);
  // Created after Shape1 in the same frame, so as the later sibling it is stacked above it.
  lblWC_name = colourLabel(Frame2, twipsRect(8000, 0, 10000, 855), kLightYellow, kTitleBack, 26.25);
}

void frm_S_jakupjisi_list::buildButtonArrays() {
  // Button i sits in column i % 7 and row i / 7; button 9, for example, lands at x 5640, y 960.
  // Five process rows hold the 35 processes, and two equipment rows hold the 14 equipment buttons.
  static constexpr int kColumnX[] = {360, 3000, 5640, 8280, 10920, 13560, 16200};
  static constexpr int kProcessRowY[] = {150, 960, 1680, 2400, 3120};
  static constexpr int kEquipmentRowY[] = {150, 960};
  for (int i = 0; i < kProcessButtons; ++i) {
    TouchButton* b = touchButton(Frame5, QStringLiteral("설비명"),
                            twipsRect(kColumnX[i % 7], kProcessRowY[i / 7], 2535, 615), 12);
    // Buttons stay hidden until a load gives them a caption and a Tag.
    b->hide();
    // Each lambda captures its own index, so one handler serves the whole array.
    connect(b, &QPushButton::clicked, this, [this, i] { btnEquipment_Click(i); });
    btnEquipment.append(b);
  }
  for (int i = 0; i < kEquipmentButtons; ++i) {
    TouchButton* b = touchButton(Frame4, QStringLiteral("설비명2"),
                            twipsRect(kColumnX[i % 7], kEquipmentRowY[i / 7], 2535, 615), 12);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, i] { btnEquipment2_Click(i); });
    btnEquipment2.append(b);
  }
  // The click's cell is ignored: ss_Click reads the grid's active row itself.
  connect(ss, &spread::SpreadView::Click, this, [this] { ss_Click(); });
}

void frm_S_jakupjisi_list::buildBottomBar() {
  auto bottom = [&](const QString& caption, int x) {
    return touchButton(Frame3, caption, twipsRect(x, 120, 4215, 855), 14.25);
  };
  btnFind = bottom(QStringLiteral("작업 전체조회"), 360);
  btnJakup = bottom(QStringLiteral("작업등록"), 10000);
  btnCancel = bottom(QStringLiteral("작업취소"), 18000);
  btnStart = bottom(QStringLiteral("작업시작"), 23000);
  connect(btnFind, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnFind_Click);
  connect(btnJakup, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnJakup_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnCancel_Click);
  connect(btnStart, &QPushButton::clicked, this, &frm_S_jakupjisi_list::btnStart_Click);
}

// --- the list

void frm_S_jakupjisi_list::lsInitListGrid() {
  CS1.SetColumns(listColumns());
  // The shift column gets a drop-down of the day and night texts, joined by a tab.
  CS1.SetCboAddList(ss->GetColFromID(col::kShift), spread::kAll,
                    shift::kDayText + QLatin1Char('\t') + shift::kNightText, 1);
}

// Button presses list by CrewFrom::Order; only the full list from btnFind_Click uses
// CrewFrom::RunElseOrder.
void frm_S_jakupjisi_list::lsQueryList() { fillList(CrewFrom::Order); }

void frm_S_jakupjisi_list::lsQueryListAll() { fillList(CrewFrom::RunElseOrder); }

void frm_S_jakupjisi_list::fillList(CrewFrom crew) {
  // The query is built from the current filter, today's date from the app clock and this
  // terminal's IP; the bind result is stored in gBindResult under the screen's name.
  gBindResult = CS1.SetbindRS(listQuery(lvFilterSQL, crew, mes::clock().today(), gfGetLocalIP()),
                              objectName());
  // Rows are 1-based. A row whose status text rowColour maps to a colour is painted across all its
  // columns; the others keep the grid's own colour.
  for (int r = 1; r <= ss->MaxRows(); ++r) {
    const auto colour = rowColour(CS1.TextWithColID(col::kStatus, r));
    if (colour) CS1.SetColor(1, ss->MaxCols(), r, r, *colour);
  }
}

// --- buttons and choice

void frm_S_jakupjisi_list::btnFind_Click() {
  // The filter is cleared before the query so the list is complete. Then every process colour is
  // reset and the equipment buttons are reset and hidden, so anyChosen finds nothing. The
  // lvJakup_* codes stay, but btnJakup_Click refuses until a process and an equipment are pressed
  // again.
  lvFilterSQL = ListFilter::none();
  lsQueryListAll();
  btnFind->setChosen(true);
  lsLoadProcessButtons();
  setAll(btnEquipment, TouchButton::kNormal);
  for (TouchButton* b : btnEquipment2) {
    b->setBackColor(TouchButton::kNormal);
    b->hide();
  }
  lblWC_name->setText(btnFind->text());
}

// The hand-over carries nothing read here; any reload just shows and resets the screen.
void frm_S_jakupjisi_list::open(const ListReload&) {
  show();
  btnFind_Click();
}

void frm_S_jakupjisi_list::lsLoadProcessButtons() {
  const QList<TerminalButton> processes = loadProcessButtons(gfGetLocalIP());
  // The design has room for 35 processes; a terminal that serves more shows the first ones.
  const int n = std::min<int>(processes.size(), kProcessButtons);
  for (int i = 0; i < n; ++i) {
    btnEquipment[i]->setText(processes[i].name);
    btnEquipment[i]->setProperty("Tag", processes[i].code);
    btnEquipment[i]->show();
  }
  // Buttons past the count are hidden but keep their old caption and Tag.
  for (int i = n; i < kProcessButtons; ++i) btnEquipment[i]->hide();
}

void frm_S_jakupjisi_list::fillEquipmentButtons(const QList<TerminalButton>& equipment) {
  const int n = std::min<int>(equipment.size(), kEquipmentButtons);
  // Shown buttons are reset to the normal colour, so a fresh load starts with no equipment chosen.
  for (int i = 0; i < n; ++i) {
    btnEquipment2[i]->setText(equipment[i].name);
    btnEquipment2[i]->setProperty("Tag", equipment[i].code);
    btnEquipment2[i]->show();
    btnEquipment2[i]->setBackColor(TouchButton::kNormal);
  }
  for (int i = n; i < kEquipmentButtons; ++i) btnEquipment2[i]->hide();
}

bool frm_S_jakupjisi_list::anyChosen(const QList<TouchButton*>& buttons) const {
  // Hidden buttons count too: the colour is the choice.
  return std::any_of(buttons.cbegin(), buttons.cend(),
                     [](const TouchButton* b) { return b->BackColor() != TouchButton::kNormal; });
}

// Clearing every process colour, btnFind's and every equipment colour before colouring the pressed
// button leaves exactly one process chosen and no equipment.
void frm_S_jakupjisi_list::btnEquipment_Click(int k) {
  TouchButton* clicked = btnEquipment[k];
  setAll(btnEquipment, TouchButton::kNormal);
  btnFind->setBackColor(TouchButton::kNormal);
  clicked->setChosen(true);
  lblWC_name->setText(clicked->text());
  lvFilterSQL = ListFilter::process(tagOf(clicked));
  // Kept for the registration hand-over, which reads these rather than the row.
  lvJakup_procode = tagOf(clicked);
  lvJakup_proname = clicked->text();
  setAll(btnEquipment2, TouchButton::kNormal);
  // The equipment buttons come from a query on this terminal's IP and the pressed process's code.
  fillEquipmentButtons(loadEquipmentButtons(processEquipmentQuery(gfGetLocalIP(), tagOf(clicked))));
  lsQueryList();
}

void frm_S_jakupjisi_list::btnEquipment2_Click(int k) {
  TouchButton* clicked = btnEquipment2[k];
  setAll(btnEquipment2, TouchButton::kNormal);
  btnFind->setBackColor(TouchButton::kNormal);
  clicked->setChosen(true);
  // The process is the one the colours show (a row click may have changed it); with none
  // chosen, the first button's stands in.
  int a = 0;
  // The last coloured process button wins: with button 3 coloured a becomes 3, and with none it
  // stays 0.
  for (int i = 0; i < kProcessButtons; ++i)
    if (btnEquipment[i]->BackColor() != TouchButton::kNormal) a = i;
  // The equipment filter carries the process code as well as the equipment's.
  lvFilterSQL = ListFilter::equipment(tagOf(clicked), tagOf(btnEquipment[a]));
  lblWC_name->setText(btnEquipment[a]->text() + QStringLiteral(" (") + clicked->text() + QLatin1Char(')'));
  // Only the equipment half of the registration codes changes here; the process half stays from
  // the last process press.
  lvJakup_equipcode = tagOf(clicked);
  lvJakup_equipname = clicked->text();
  lsQueryList();
}

void frm_S_jakupjisi_list::ss_Click() {
  const OrderRow row = activeRow();
  QString processName;
  // Each process button is coloured by whether its Tag equals the row's process code, and the
  // matching caption becomes the title's process name.
  for (TouchButton* b : btnEquipment) {
    const bool match = tagOf(b) == row.processCode;
    b->setChosen(match);
    if (match) processName = b->text();
  }
  // The equipment buttons are reloaded for the row's process, equipment and order date, then
  // coloured by the row's equipment code.
  fillEquipmentButtons(loadEquipmentButtons(
      rowEquipmentQuery(gfGetLocalIP(), row.processCode, row.equipmentCode, row.orderDate)));
  QString equipmentName;
  bool equipmentFound = false;
  for (TouchButton* b : btnEquipment2) {
    const bool match = tagOf(b) == row.equipmentCode;
    b->setChosen(match);
    if (match) {
      equipmentName = b->text();
      equipmentFound = true;
    }
  }
  // Without the row's equipment among the buttons the title names the process alone.
  lblWC_name->setText(equipmentFound ? processName + QStringLiteral(" (") + equipmentName + QLatin1Char(')')
                                     : processName);
  // With a row chosen the full-list button no longer shows as the current view.
  btnFind->setBackColor(TouchButton::kNormal);
}

OrderRow frm_S_jakupjisi_list::activeRow() const {
  // With no row chosen every cell reads as empty text, as on an empty list.
  const int r = ss->ActiveRow();
  OrderRow row;
  row.status = CS1.TextWithColID(col::kStatus, r);
  row.prodNo = CS1.TextWithColID(col::kOrderNo, r);
  row.seq = CS1.TextWithColID(col::kSeq, r);
  row.processCode = CS1.TextWithColID(col::kProcessCode, r);
  row.equipmentCode = CS1.TextWithColID(col::kEquipmentCode, r);
  row.productCode = CS1.TextWithColID(col::kProductCode, r);
  row.orderDate = CS1.TextWithColID(col::kOrderDate, r);
  row.workerCode = CS1.TextWithColID(col::kWorkerCode, r);
  row.inspection = CS1.TextWithColID(col::kInspection, r);
  row.runKey = CS1.TextWithColID(col::kRunKey, r);
  // Quantity and crew are read as values and converted; a cell that does not convert gives 0.
  row.orderQty = CS1.ValueWithColID(col::kOrderQty, r).toDouble();
  row.crew = CS1.ValueWithColID(col::kCrew, r).toInt();
  return row;
}

// --- actions

void frm_S_jakupjisi_list::btnJakup_Click() {
  // The checks go by button colour, process first, and each refusal returns before the
  // registration screen is touched.
  if (!anyChosen(btnEquipment)) {
    notice(text::kChooseProcess);
    return;
  }
  if (!anyChosen(btnEquipment2)) {
    notice(text::kChooseEquipment);
    return;
  }
  QWidget* f = Navigator::screen(kRegistrationScreen);
  // Not a child of this screen (it lives and closes on its own), but the window system keeps
  // it in front of this full screen.
  f->winId();
  f->windowHandle()->setTransientParent(window()->windowHandle());
  // The hand-over takes the last pressed buttons' codes and captions, not the active row's.
  Navigator::open(kRegistrationScreen,
                  RegistrationHandOver{lvJakup_procode, lvJakup_proname, lvJakup_equipcode, lvJakup_equipname});
}

void frm_S_jakupjisi_list::btnStart_Click() {
  const OrderRow row = activeRow();
  // The choice records whether a process is coloured, whether the list has rows with one active,
  // and whether an equipment is coloured; startRefusal weighs it with the row and equipmentBusy.
  const StartChoice choice{anyChosen(btnEquipment), ss->MaxRows() > 0 && ss->ActiveRow() > 0,
                           anyChosen(btnEquipment2)};
  const QString refusal = startRefusal(choice, row, equipmentBusy);
  if (!refusal.isEmpty()) {
    notice(refusal);
    return;
  }
  QString runKey;
  // The row's status picks the path. A new run and a resume each yield the key handed on, and a
  // failure returns before any hand-over; HandOverOnly hands over with an empty key.
  switch (startPathOf(row.status)) {
    case StartPath::NewRun: {
      const auto key = startNewRun(row);
      if (!key) {
        // A failed new run shows a critical box with its own title; a failed resume shows only a
        // plain notice.
        prompter().messageBox(text::kNewRunFailed, text::kNewRunFailedTitle, PromptIcon::Critical);
        return;
      }
      runKey = *key;
      break;
    }
    case StartPath::Resume: {
      const auto key = resumeRun(row);
      if (!key) {
        notice(text::kResumeFailed);
        return;
      }
      runKey = *key;
      break;
    }
    case StartPath::HandOverOnly: break;
  }
  handOver(row, runKey);
}

void frm_S_jakupjisi_list::btnCancel_Click() {
  const OrderRow row = activeRow();
  // Only a row whose status is the registered text may be cancelled; any other status, and an
  // empty row, is refused.
  if (row.status != order_status::kRegisteredText) {
    notice(text::kCancelNotAllowed);
    return;
  }
  if (!cancelOrder(row)) {
    notice(text::kCancelFailed);
    return;
  }
  notice(text::kCancelDone);
  // After a cancel the screen resets and reloads the full list as the Find button does.
  btnFind_Click();
}

void frm_S_jakupjisi_list::btnDayReport_Click() {
  const OrderRow row = activeRow();
  // openRefusal checks the row's status alone; a non-empty text stops the hand-over.
  const QString refusal = openRefusal(row.status);
  if (!refusal.isEmpty()) {
    notice(refusal);
    return;
  }
  // Only a run that exists is handed over: an older key left on the production screen would
  // show the worker another order's run.
  handOver(row, runningRunKey(row));
}

void frm_S_jakupjisi_list::handOver(const OrderRow& row, const QString& runKey) {
  dayreport::RunHandOver run;
  // Empty on the HandOverOnly path.
  run.lblOp_seq_sub = runKey;
  run.lblseq = row.seq;
  run.lblProcess_code = row.processCode;
  run.lvEquipment_code = row.equipmentCode;
  run.lblEnd_Yn = row.status;  // the status before the start: "미완료" or "작업중단"
  run.lblGongJung = row.inspection;
  Navigator::open(dayreport::kFormName, run);
  // Hidden last, once the production screen has loaded the run.
  hide();
}

void frm_S_jakupjisi_list::btnExit_Click() {
  exitIfConfirmed();
}
