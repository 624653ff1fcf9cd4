/*
 * Shows one production run of one piece of equipment and closes it out. open() takes the run's
 * keys from a hand-over, and lsQuery loads the run into labels and rebuilds the material grid,
 * which the material and auto-lot rules reach only through the SpreadMaterialGrid adapter. Timer1
 * refreshes the stored and elapsed minutes and keeps the good and production quantities in step.
 * Timer2 reads the order's good and bad totals, and whether it is running decides which of those
 * two quantities Timer1 derives. Touch labels and box buttons write single values to the run,
 * while end, stop and cancel pass a snapshot of the screen through a check and then a save before
 * returning to the work-order list.
 */
#include "screens/production/frm_S_dayReport.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <limits>

#include "rules/production/AutoLot.h"
#include "rules/production/DayReportRules.h"
#include "rules/production/EntryGrids.h"
#include "rules/production/MaterialGrid.h"
#include "screens/production/ProductionDialogs.h"
#include "rules/production/RunCloseOut.h"
#include "rules/production/TimeEntry.h"
#include "screens/production/TimePickers.h"
#include "screens/production/frm_S_employee.h"
#include "screens/production/frm_S_lot_select.h"
#include "rules/quality/InspectionHandOver.h"
#include "rules/reports/ReportHandOver.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"
#include "data/Prompts.h"
#include "toolkit/LengthLimit.h"
#include "toolkit/Panel.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"
#include "rules/production/ProductionTexts.h"

using namespace mes;
using namespace mes::dayreport;
namespace sp = mes::spread;

namespace {

// The six remark and reading fields, the run column each one saves and that column's length.
enum Field { fSangsanBigo, fEquipmentHistory, fEquipmentBigo, fTemperature, fHumidity, fDewPoint, kFieldCount };
// One entry per remark or reading box: name is the run column that saveField and clearField
// update, and length is the most text the box accepts.
struct FieldColumn {
  const char* name;
  int length;
};
// Kept in Field order. fieldBox and the saves and clears arrays in buildLayout list their widgets
// in the same order, so a button at index f writes the column at index f.
const FieldColumn kFieldColumn[kFieldCount] = {
    {"Sangsan_Bigo", kRemarkLength}, {"Equipment_History", kRemarkLength}, {"Equipment_bigo", kRemarkLength},
    {"Temperature", kReadingLength}, {"Humidity", kReadingLength},          {"DewPoint", kReadingLength}};

// The exit question's answer that ends the program.
const QString kExit = QStringLiteral("Exit");
// The defect entry answers the total of the defects it saved, empty text when it was closed
// without saving; the downtime entry's answer means nothing here.
const QString& kDefectEntry = entry::defects::kWindow;
const QString& kDowntimeEntry = entry::downtime::kWindow;

constexpr unsigned kBackGrey = 0x00E0E0E0;

// Elapsed minutes as lblMin shows them and the close-out reads them: "45분".
QString minutesText(qint64 minutes) { return QString::number(minutes) + QStringLiteral("분"); }

// The material grid rules on the screen's grid wrapper.
class SpreadMaterialGrid : public material::Grid {
 public:
  // Adapts the screen's grid for the material rules. It holds the two pointers without deleting
  // either: s_ reads and writes cells by column ID, and v_ gives the row count and column lookups.
  SpreadMaterialGrid(clsSpread* s, sp::SpreadView* v) : s_(s), v_(v) {}
  int rowCount() const override { return v_->MaxRows(); }
  // A column exists when GetColFromID gives a positive column number.
  bool hasColumn(const QString& c) const override { return v_->GetColFromID(c) > 0; }
  QString text(const QString& c, int r) const override { return s_->TextWithColID(c, r); }
  // The cell's value is parsed through labelNumber, so a blank or unparsable cell counts as 0.0,
  // the same as a real zero.
  double value(const QString& c, int r) const override {
    return labelNumber(s_->ValueWithColID(c, r)).value_or(0.0);
  }
  void setText(const QString& c, int r, const QString& t) override { s_->TextWithColID(c, r, t); }
  void setValue(const QString& c, int r, double v) override { s_->ValueWithColID(c, r, v); }
  // Makes row r the active row, copies it with the column of blank as the copy's argument, and
  // then rewrites the three quantity cells of row r + 1 from row r's values.
  void copyRowBelow(int r, const QString& blank) override {
    v_->SetActiveCell(1, r);
    s_->CopyRow(r, v_->GetColFromID(blank));
    // The wrapper copies what the cells show; the quantities must keep their fractions.
    for (const QString& c : {material::kLotStock, material::kInput, material::kComputed})
      setValue(c, r + 1, value(c, r));
  }

 private:
  clsSpread* s_;
  sp::SpreadView* v_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation, layout, load

frm_S_dayReport* frm_S_dayReport::instance() { return Navigator::screen<frm_S_dayReport>(kFormName); }

bool frm_S_dayReport::isLoaded() { return Navigator::isLoaded(kFormName); }

// Stops every timer this screen starts before handing itself to Navigator, so no tick runs against
// an unloaded screen.
void frm_S_dayReport::Unload() {
  clockTimer->stop();
  Timer1->stop();
  Timer2->stop();
  Navigator::unload(this);
}

frm_S_dayReport::~frm_S_dayReport() = default;

// The order matters. buildLayout creates every widget and the three ticking timers before the
// lines below connect them, and CS1 is bound to ss before grid_ wraps both and lsSpreadInit sets
// the columns.
frm_S_dayReport::frm_S_dayReport(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
  Navigator::adopt(kFormName, this);
  setObjectName(kFormName);
  setWindowTitle(kCaption);
  buildLayout();

  // The load.
  clockTimer = startClock(this, lblDate, lblTime);
  // Each clock tick also redraws the elapsed minutes, so lblMin keeps moving between Timer1 ticks.
  connect(clockTimer, &QTimer::timeout, this, &frm_S_dayReport::showMinutes);
  CS1 = new clsSpread(this);
  CS1->Spr(ss);
  // The material rules see the grid only through grid_. It must exist before any call to
  // rebuildMaterials, chooseLot or the auto-lot methods.
  grid_ = std::make_unique<SpreadMaterialGrid>(CS1, ss);
  lsSpreadInit();
  btnDayReport->setChosen(true);
  connect(Timer1, &QTimer::timeout, this, &frm_S_dayReport::Timer1_Timer);
  connect(Timer2, &QTimer::timeout, this, &frm_S_dayReport::Timer2_Timer);
  // Timer1 ticks every second.
  Timer1->start(1000);
  // Timer2 ticks from the load on; without a run its ticks do nothing.
  Timer2->start(5000);
  fillPanel(this);
}

void frm_S_dayReport::buildLayout() {
  // The whole screen is laid out in twips, converted by twipsRect: 28500 by 15600 twips here.
  setGeometry(twipsRect(0, 0, 28500, 15600));
  paintBackground(this, kBackGrey);

  const QFont captionFont = designFont(kGulim, 12, true);
  const QFont valueFont = designFont(kGulim, 16, true);
  const QFont& buttonFont = valueFont;

  // Makes a large touch button in the value font at a twips rectangle.
  auto touch = [&](const QString& caption, int left, int top, int width, int height) {
    auto* b = new TouchButton(caption, this);
    b->setFont(buttonFont);
    b->setGeometry(twipsRect(left, top, width, height));
    return b;
  };
  // A caption strip is always 480 twips tall, dark blue with white text.
  auto caption = [&](const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, this);
    l->setFont(captionFont);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: #2f4f7f; color: white; border: 1px solid #203050;"));
    l->setGeometry(twipsRect(left, top, width, 480));
    return l;
  };
  // A caption above a value label: a 480-twip strip at top, then a 720-twip label at top + 480.
  // Each block is 1200 twips tall, so the row tops 2160 and 3480 leave a 120-twip gap (2160 + 1200
  // = 3360).
  auto value = [&](const QString& cap, const char* name, int left, int top, int width) {
    caption(cap, left, top, width);
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(valueFont);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: white; border: 1px solid #203050;"));
    l->setGeometry(twipsRect(left, top + 480, width, 720));
    return l;
  };

  // 1. Navigation bar.
  btnJakupJisi = touch(QStringLiteral("작업지시목록"), 120, 120, 2700, 960);
  btnDayReport = touch(QStringLiteral("생산작업현황"), 2880, 120, 2700, 960);
  btnBadList = touch(QStringLiteral("불량내역"), 5640, 120, 2700, 960);
  btnBigadongList = touch(QStringLiteral("비가동내역"), 8400, 120, 2700, 960);
  btnJakupList = touch(QStringLiteral("실적내역"), 11160, 120, 2700, 960);
  // The report screens these three show are reached by no path: the buttons stay hidden.
  btnBadList->hide();
  btnBigadongList->hide();
  btnJakupList->hide();
  lblDate = new QLabel(this);
  lblDate->setFont(valueFont);
  lblDate->setAlignment(Qt::AlignCenter);
  lblDate->setGeometry(twipsRect(17400, 120, 2700, 960));
  lblTime = new QLabel(this);
  lblTime->setFont(valueFont);
  lblTime->setAlignment(Qt::AlignCenter);
  lblTime->setGeometry(twipsRect(20160, 120, 2400, 960));
  btnSmall = touch(QStringLiteral("최소화"), 22860, 120, 2700, 960);
  btnExit = touch(QStringLiteral("종료"), 25620, 120, 2700, 960);
  Timer1 = new QTimer(this);
  Timer3 = new QTimer(this);
  Timer3->setInterval(30000);

  // 2. Title band.
  lblWC_name = new QLabel(this);
  lblWC_name->setFont(designFont(kGulim, 22, true));
  lblWC_name->setAlignment(Qt::AlignCenter);
  lblWC_name->setStyleSheet(QStringLiteral("background: #203050; color: yellow;"));
  lblWC_name->setGeometry(twipsRect(120, 1200, 28260, 840));
  // Timer2 is only created here; the constructor connects it and starts it at 5000 ms.
  Timer2 = new QTimer(this);

  // 3. Run band: two rows of fields, the lot and readings, the material grid.
  int top = 2160;
  lblJakupdate = value(QStringLiteral("지시 일자"), "lblJakupdate", 120, top, 3480);
  lbl_juya = value(QStringLiteral("주간 / 야간"), "lbl_juya", 3660, top, 3480);
  lblEmployee_name = value(QStringLiteral("작업자"), "lblEmployee_name", 7200, top, 3480);
  lblJakupsu = value(QStringLiteral("작업 인원"), "lblJakupsu", 10740, top, 3480);
  lblStDate = value(QStringLiteral("시작일자"), "lblStDate", 14280, top, 3480);
  lblStTime = value(QStringLiteral("시작시간"), "lblStTime", 17820, top, 3480);
  lblEdTime = value(QStringLiteral("종료시간"), "lblEdTime", 21360, top, 3480);
  lblJakup_Num = value(QStringLiteral("작업번호"), "lblJakup_Num", 24900, top, 3480);
  top = 3480;
  lblJisi_Cnt = value(QStringLiteral("지시 수량"), "lblJisi_Cnt", 120, top, 2400);
  lblMin = value(QStringLiteral("경과시간"), "lblMin", 2580, top, 2400);
  lblJakup_Cnt = value(QStringLiteral("생산수량"), "lblJakup_Cnt", 5040, top, 2400);
  lblOk_Cnt = value(QStringLiteral("양품수량"), "lblOk_Cnt", 7500, top, 2400);
  lblBad_Cnt = value(QStringLiteral("불량수량"), "lblBad_Cnt", 9960, top, 2400);
  lblpumbun = value(QStringLiteral("품번"), "lblpumbun", 12420, top, 3900);
  lblproduct_name = value(QStringLiteral("품명"), "lblproduct_name", 16380, top, 6000);
  lblcar_name = value(QStringLiteral("기종"), "lblcar_name", 22440, top, 2940);
  lblstandard = value(QStringLiteral("규격"), "lblstandard", 25440, top, 2940);
  // The values the worker changes by touch stand out.
  const std::pair<QLabel*, void (frm_S_dayReport::*)()> touched[] = {
      {lblEmployee_name, &frm_S_dayReport::lblEmployee_name_Click},
      {lblJakupsu, &frm_S_dayReport::lblJakupsu_Click},
      {lblStTime, &frm_S_dayReport::lblStTime_Click},
      {lblEdTime, &frm_S_dayReport::lblEdTime_Click},
      {lblOk_Cnt, &frm_S_dayReport::lblOk_Cnt_Click},
      {lblBad_Cnt, &frm_S_dayReport::lblBad_Cnt_Click}};
  for (const auto& [l, click] : touched) {
    l->setStyleSheet(QStringLiteral("background: #ffffc0; border: 1px solid #203050;"));
    onTouch(l, [this, click] { (this->*click)(); });
  }

  top = 4800;
  caption(QStringLiteral("LOT NO"), 120, top, 3480);
  txtLot_No = new QLineEdit(this);
  txtLot_No->setObjectName(QStringLiteral("txtLot_No"));
  txtLot_No->setFont(valueFont);
  txtLot_No->setGeometry(twipsRect(120, top + 480, 3480, 720));
  setMaxLength(txtLot_No, kLotLength);

  // A remark box: its caption at boxTop, a 960-twip text box at boxTop + 480, and two buttons at
  // boxTop + 1500, 60 twips below the box. With width 9000 each button is 4470 wide, at left and
  // at left + 4530.
  auto box = [&](const QString& cap, const char* name, const char* ok, const char* clear, int left,
                 int boxTop, int width, QPushButton*& okButton, QPushButton*& clearButton) {
    caption(cap, left, boxTop, width);
    auto* t = new QPlainTextEdit(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setFont(captionFont);
    t->setGeometry(twipsRect(left, boxTop + 480, width, 960));
    // The box's own buttons read as large as its caption: the program's default font, scaled to
    // a small panel, is too small to read on a touch screen.
    okButton = new QPushButton(QStringLiteral("등록/저장"), this);
    okButton->setObjectName(QString::fromLatin1(ok));
    okButton->setFont(captionFont);
    okButton->setGeometry(twipsRect(left, boxTop + 1500, width / 2 - 30, 540));
    clearButton = new QPushButton(QStringLiteral("취소/삭제"), this);
    clearButton->setObjectName(QString::fromLatin1(clear));
    clearButton->setFont(captionFont);
    clearButton->setGeometry(twipsRect(left + width / 2 + 30, boxTop + 1500, width / 2 - 30, 540));
    return t;
  };
  // Production remark box at the left of the lot row, with the three reading boxes to its right.
  TxtSangsan_Bigo = box(QStringLiteral("비고(생산)"), "TxtSangsan_Bigo", "CmdSangsan_Bigo_OK",
                        "CmdSangsan_Bigo_D", 3660, top, 9000, CmdSangsan_Bigo_OK, CmdSangsan_Bigo_D);
  txtTemperature = box(QStringLiteral("온도,습도"), "txtTemperature", "CmdTemperature_OK",
                       "CmdTemperature_D", 12720, top, 5160, CmdTemperature_OK, CmdTemperature_D);
  txtHumidity = box(QStringLiteral("냉각수"), "txtHumidity", "CmdHumidity_OK", "CmdHumidity_D", 17940,
                    top, 5160, CmdHumidity_OK, CmdHumidity_D);
  txtDewPoint = box(QStringLiteral("이슬점"), "txtDewPoint", "CmdDewPoint_OK", "CmdDewPoint_D", 23160,
                    top, 5220, CmdDewPoint_OK, CmdDewPoint_D);

  CmdChange = new QPushButton(QStringLiteral("작업전환"), this);
  CmdChange->setObjectName(QStringLiteral("CmdChange"));
  CmdChange->setGeometry(twipsRect(120, top + 1260, 3480, 780));
  CmdChange->hide();

  // The material grid; its columns are set by lsSpreadInit and its rows by lsBottomQuery.
  ss = new sp::SpreadView(this);
  ss->setObjectName(QStringLiteral("ss"));
  ss->setGeometry(twipsRect(120, 6960, 28260, 4980));

  // 4. Command bar.
  btnCancel = touch(QStringLiteral("작업취소"), 120, 12060, 3600, 1080);
  btnProcess_test = touch(QStringLiteral("검사 등록"), 3840, 12060, 3600, 1080);
  btnBigadong = touch(QStringLiteral("비가동 등록"), 7560, 12060, 3600, 1080);
  btnBigadong->hide();
  btnStop = touch(QStringLiteral("작업중단"), 21000, 12060, 3600, 1080);
  btnEnd = touch(QStringLiteral("작업종료"), 24780, 12060, 3600, 1080);

  // 5. Equipment band.
  top = 13200;
  TxtEquipment_History =
      box(QStringLiteral("설비이력"), "TxtEquipment_History", "CmdEquipment_History_Ok",
          "CmdEquipment_History_D", 120, top, 14040, CmdEquipment_History_Ok, CmdEquipment_History_D);
  TxtEquipment_bigo = box(QStringLiteral("비고(설비이력)"), "TxtEquipment_bigo", "CmdEquipment_bigo_OK",
                          "CmdEquipment_bigo_D", 14280, top, 14100, CmdEquipment_bigo_OK,
                          CmdEquipment_bigo_D);

  // Commands.
  connect(btnJakupJisi, &QPushButton::clicked, this, &frm_S_dayReport::btnJakupJisi_Click);
  connect(btnSmall, &QPushButton::clicked, this, &frm_S_dayReport::btnSmall_Click);
  connect(btnExit, &QPushButton::clicked, this, &frm_S_dayReport::btnExit_Click);
  // The hidden list buttons bring a report list in front; this screen stays where it is.
  for (const auto& [button, key] : {std::pair{btnBadList, reports::kBadqtyScreen},
                                    std::pair{btnBigadongList, reports::kBigadongScreen},
                                    std::pair{btnJakupList, reports::kSangsanScreen}})
    connect(button, &QPushButton::clicked, this, [key] { Navigator::open(key, reports::ListOpen{}); });
  connect(btnProcess_test, &QPushButton::clicked, this, &frm_S_dayReport::btnProcess_test_Click);
  connect(btnBigadong, &QPushButton::clicked, this, &frm_S_dayReport::btnBigadong_Click);
  connect(CmdChange, &QPushButton::clicked, this, &frm_S_dayReport::CmdChange_Click);
  connect(btnEnd, &QPushButton::clicked, this, &frm_S_dayReport::btnEnd_Click);
  connect(btnStop, &QPushButton::clicked, this, &frm_S_dayReport::btnStop_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frm_S_dayReport::btnCancel_Click);
  // Listed in Field order so that index f matches fieldBox(f) and kFieldColumn[f].
  const QPushButton* const saves[kFieldCount] = {CmdSangsan_Bigo_OK, CmdEquipment_History_Ok,
                                                 CmdEquipment_bigo_OK, CmdTemperature_OK,
                                                 CmdHumidity_OK, CmdDewPoint_OK};
  const QPushButton* const clears[kFieldCount] = {CmdSangsan_Bigo_D, CmdEquipment_History_D,
                                                  CmdEquipment_bigo_D, CmdTemperature_D,
                                                  CmdHumidity_D, CmdDewPoint_D};
  // For each field, the box's length comes from its column, and both buttons pass the field's
  // index to saveField or clearField.
  for (int f = 0; f < kFieldCount; ++f) {
    setMaxLength(fieldBox(f), kFieldColumn[f].length);
    connect(saves[f], &QPushButton::clicked, this, [this, f] { saveField(f); });
    connect(clears[f], &QPushButton::clicked, this, [this, f] { clearField(f); });
  }
  connect(ss, &sp::SpreadView::Click, this, &frm_S_dayReport::ss_Click);
}

void frm_S_dayReport::lsSpreadInit() { CS1->SetColumns(material::columns()); }

mes::material::Grid& frm_S_dayReport::materialGrid() { return *grid_; }

// ---------------------------------------------------------------------------------------------
// Loading a run

void frm_S_dayReport::open(const RunHandOver& run) {
  // Shown first; the list hides itself only after this screen has loaded the run.
  show();
  // Keeps the run's keys from the hand-over; lsQuery reads lblOp_seq_sub and lvEquipment_code to
  // find the run.
  lvEquipment_code = run.lvEquipment_code;
  lblseq = run.lblseq;
  lblEnd_Yn = run.lblEnd_Yn;
  lblGongJung = run.lblGongJung;
  lblOp_seq_sub = run.lblOp_seq_sub;
  lblProcess_code = run.lblProcess_code;
  // Cleared before the load because clearRun leaves the boxes alone. A run that is not found would
  // otherwise show the previous run's text.
  for (QPlainTextEdit* box : {TxtSangsan_Bigo, TxtEquipment_History, TxtEquipment_bigo, txtTemperature,
                              txtHumidity, txtDewPoint})
    box->clear();
  lsQuery();
}

// Loads the run by run number and equipment. When found, it fills the screen, shows the minutes at
// once and restarts the totals. When not found, it blanks the run and stops Timer2. Either way the
// grid is rebuilt and the title reloaded.
void frm_S_dayReport::lsQuery() {
  const std::optional<RunRecord> run = loadRun(lblOp_seq_sub, lvEquipment_code);
  if (run) {
    fill(*run);
    showMinutes();
    resumeTotals();
  } else {
    clearRun();
    Timer2->stop();
  }
  rebuildMaterials();
  // Overwrites the process name that fill placed in the title band.
  lblWC_name->setText(loadTitle(lvEquipment_code));
}

// Both lbl_jakupjisi_num and lblseq take the record's seq. The good and bad quantities are also
// kept in lblOk_Cnt2 and lblBad_Cnt2, and lsTuip_Sum passes lblOk_Cnt2 to the material fill as the
// good quantity as loaded.
void frm_S_dayReport::fill(const RunRecord& r) {
  lbl_jakupjisi_num = r.seq;
  lblseq = r.seq;
  lblJakup_Num->setText(r.jakupNum);
  lblJakupdate->setText(r.jisiDate);
  lblOp_seq_sub = r.opSeqSub;
  lbl_juya->setText(r.juya);
  lblWC_code = r.processCode;
  lblWC_name->setText(r.processName);
  lblequipment_code = r.equipmentCode;
  lblProduct_code = r.productCode;
  lblcar_name->setText(r.carName);
  lblpumbun->setText(r.pumbun);
  lblproduct_name->setText(r.productName);
  lblstandard->setText(r.standard);
  lblJisi_Cnt->setText(r.remaining);
  lblOk_Cnt->setText(r.okQty);
  lblOk_Cnt2 = r.okQty;
  lblBad_Cnt->setText(r.badQty);
  lblBad_Cnt2 = r.badQty;
  lblJakupsu->setText(r.crewSize);
  lblEmployee_name->setText(r.workerName);
  lblemployee_no = r.workerNo;
  lblStDate->setText(r.startDate);
  lblStTime->setText(r.startTime);
  lblStopDate = r.resumeDate;
  lblStopTime = r.resumeTime;
  lblEdTime->setText(r.endTime);
  // A stored-minutes text that is not a whole number counts as 0 minutes.
  storedMinutes_ = labelWhole(r.storedMinutes).value_or(0);
  lblProduct_Gubun = r.productKind;
  lblProduct_type_code = r.productTypeCode;
  TxtSangsan_Bigo->setPlainText(r.sangsanBigo);
  TxtEquipment_History->setPlainText(r.equipmentHistory);
  TxtEquipment_bigo->setPlainText(r.equipmentBigo);
  txtTemperature->setPlainText(r.temperature);
  txtHumidity->setPlainText(r.humidity);
  txtDewPoint->setPlainText(r.dewPoint);
  // The production quantity is not taken from the record; it is derived as good plus bad.
  setProductionFromParts();
}

// Blanks the run's labels and keys after a failed load.
void frm_S_dayReport::clearRun() {
  // The status text, the inspection flag, the list's process, the equipment, the worker's
  // number, the resume moment, the six boxes and the run lot stay as they are.
  for (QLabel* l : {lblJakupdate, lbl_juya, lblEmployee_name, lblJakupsu, lblJakup_Num, lblpumbun,
                    lblproduct_name, lblcar_name, lblstandard, lblStDate, lblStTime, lblMin, lblEdTime})
    l->clear();
  for (QString* s : {&lbl_jakupjisi_num, &lblOp_seq_sub, &lblWC_code, &lblProduct_code, &lblLotno,
                     &lblProduct_Gubun, &lblProduct_type_code, &lblseq})
    s->clear();
  // Quantities become "0", not blank. lsTuip_Sum then takes its fill path rather than its
  // empty-quantity branch, and later parses read 0.
  for (QLabel* l : {lblJisi_Cnt, lblJakup_Cnt, lblBad_Cnt, lblOk_Cnt}) l->setText(QStringLiteral("0"));
  for (QString* s : {&lblBad_Cnt2, &lblOk_Cnt2, &lbl_okcnt2, &lbl_badcnt2}) *s = QStringLiteral("0");
  storedMinutes_ = 0;
}

// Production is good plus bad, set only when both labels parse as whole numbers: good 120 and bad
// 5 give 125. If either is blank or not whole, the label stays as it was.
void frm_S_dayReport::setProductionFromParts() {
  const auto ok = labelWhole(lblOk_Cnt->text());
  const auto bad = labelWhole(lblBad_Cnt->text());
  if (ok && bad) lblJakup_Cnt->setText(QString::number(*ok + *bad));
}

// ---------------------------------------------------------------------------------------------
// Timers

std::optional<qint64> frm_S_dayReport::minutesNow() const {
  // Without a start date there is nothing to count from. Callers then keep lblMin as it is and
  // leave the close-out's minutes at their default.
  if (lblStDate->text().isEmpty()) return std::nullopt;
  RunMoments m;
  m.storedMinutes = storedMinutes_;
  m.startDate = lblStDate->text();
  m.startTime = lblStTime->text();
  m.endTime = lblEdTime->text();
  m.resumeDate = lblStopDate;
  m.resumeTime = lblStopTime;
  // The count combines the stored minutes, the start, end and resume moments, and the clock's
  // current time.
  return elapsedMinutes(m, mes::clock().now());
}

void frm_S_dayReport::showMinutes() {
  if (const auto minutes = minutesNow()) lblMin->setText(minutesText(*minutes));
}

void frm_S_dayReport::Timer1_Timer() {
  // A tick that is still open (its error box is up) is not entered again by the next one, nor
  // does a tick read while another call waits on the database: it skips its turn.
  if (inTimer1_ || databaseBusy()) return;
  const QScopedValueRollback<bool> busy(inTimer1_, true);
  // No run is shown, so there are no minutes to read.
  if (lblStDate->text().isEmpty()) return;

  // A failed read keeps the minutes read before: the run has not lost its stored minutes
  // because the database could not be asked.
  if (const auto stored = readStoredMinutes(ticks_, lblOp_seq_sub)) storedMinutes_ = *stored;
  // The read may have waited, or shown its box for hours: the minutes are the clock's as it
  // stands now.
  showMinutes();

  // Timer2's running state serves as the flag. lblOk_Cnt_Click stops it after a keyed good
  // quantity, and resumeTotals starts it again. While it runs, good is production minus bad: 125 -
  // 5 gives 120.
  if (Timer2->isActive()) {
    // The good quantity follows the production quantity.
    const auto production = labelWhole(lblJakup_Cnt->text());
    const auto bad = labelWhole(lblBad_Cnt->text());
    if (production && bad) lblOk_Cnt->setText(QString::number(*production - *bad));
  } else {
    // A good quantity was keyed: the production quantity follows it.
    setProductionFromParts();
  }
}

// Uses the same re-entry and database guard as Timer1.
void frm_S_dayReport::Timer2_Timer() {
  if (inTimer2_ || databaseBusy()) return;
  const QScopedValueRollback<bool> busy(inTimer2_, true);
  // Empty after clearRun, so no totals are read without a loaded order.
  if (lbl_jakupjisi_num.isEmpty()) return;
  // lbl_okcnt2 holds the order's summed good quantity; the inspection hand-over reads it.
  const OrderTotals t = readOrderTotals(ticks_, lbl_jakupjisi_num);
  lbl_okcnt2 = QString::number(t.good);
  lbl_badcnt2 = QString::number(t.bad);
}

// ---------------------------------------------------------------------------------------------
// Material grid

void frm_S_dayReport::resumeTotals() {
  // Reads the totals at once instead of waiting for the first tick, then restarts Timer2 with the
  // interval it already has.
  Timer2_Timer();
  Timer2->start();
}

// Binding comes first: the input fill works on the rows the bind has just produced.
void frm_S_dayReport::rebuildMaterials() {
  lsBottomQuery();
  lsTuip_Sum();
}

void frm_S_dayReport::lsBottomQuery() {
  // Binds the bill-of-materials rows of the current product to the grid and keeps the bind's
  // result in gBindResult.
  gBindResult = CS1->SetbindRS(material::bomQuery(lblProduct_code), kFormName);
}

void frm_S_dayReport::lsTuip_Sum() {
  // Puts the cursor on the first cell when there are rows.
  if (ss->MaxRows() > 0) ss->SetActiveCell(1, 1);
  // A blank bad quantity becomes "0" so the fill below parses a number.
  if (lblBad_Cnt->text().isEmpty()) lblBad_Cnt->setText(QStringLiteral("0"));
  // Without a production quantity the inputs are not filled.
  if (lblJakup_Cnt->text().isEmpty()) {
    for (int r = 1; r <= ss->MaxRows(); ++r) notice(production::text::kNoQuantity);
    return;
  }
  // Fills each row's input from the current good quantity, the good quantity as loaded and the bad
  // quantity; any unparsable one counts as 0.
  material::fillInputs(*grid_, labelNumber(lblOk_Cnt->text()).value_or(0),
                       labelNumber(lblOk_Cnt2).value_or(0), labelNumber(lblBad_Cnt->text()).value_or(0));
}

// Splits the active row's lot when it is short. chooseLot makes the row it changes the active row
// before calling this.
void frm_S_dayReport::lsChk_Lot() { material::splitShortLot(*grid_, ss->ActiveRow()); }

// Only clicks on a data row of the input or lot column do anything; header and out-of-range clicks
// return. Both columns require a good or bad quantity first: nothingYet is true when both parse as
// 0 or are blank.
void frm_S_dayReport::ss_Click(int col, int row) {
  if (col <= 0 || row <= 0 || row > ss->MaxRows()) return;
  const QString id = CS1->GetColID(col);
  if (id != material::kInput && id != material::kLotNo) return;
  const bool nothingYet = labelNumber(lblOk_Cnt->text()).value_or(0) == 0 &&
                          labelNumber(lblBad_Cnt->text()).value_or(0) == 0;
  const QString first = QStringLiteral("양품수량이나 불량수량을 먼저 입력 하십시오.");
  if (id == material::kInput) {
    if (nothingYet) {
      // The input column refuses with a critical message box; the lot column below refuses with a
      // notice.
      prompter().messageBox(first, QStringLiteral("입력순서 오류"), PromptIcon::Critical);
      return;
    }
    const QString keyed = keypad();
    // An empty keypad answer leaves the cell as it was.
    if (!keyed.isEmpty()) CS1->ValueWithColID(material::kInput, row, keyed);
    return;
  }
  if (nothingYet) {
    notice(first);
    return;
  }
  // Only a row that still shows kNoLot may pick a lot; a row with a lot keeps it.
  if (CS1->TextWithColID(material::kLotNo, row) != material::kNoLot) {
    notice(production::text::kLotFixed);
    return;
  }
  chooseLot(row);
}

// Asks the lot picker for a lot of the row's material, passing its current lot and the run number.
// The picker's answer is parsed into a lot and its stock, and an answer that does not parse ends
// the call.
void frm_S_dayReport::chooseLot(int row) {
  const QString material = CS1->TextWithColID(material::kProductCode, row);
  PromptRequest r;
  r.kind = lotpicker::kKind;
  r.args.insert(lotpicker::kArgMaterial, material);
  r.args.insert(lotpicker::kArgLot, CS1->TextWithColID(material::kLotNo, row));
  r.args.insert(lotpicker::kArgRun, lblOp_seq_sub);
  const auto choice = lotpicker::LotChoice::fromAnswer(prompter().ask(r));
  if (!choice) return;
  // A lot already taken for this material, in any row (a split one too), is refused.
  if (material::findLotRow(*grid_, material, choice->lot) > 0) {
    notice(production::text::kLotTwice);
    return;
  }
  // The lot cell becomes the active cell so that lsChk_Lot acts on this row.
  ss->SetActiveCell(ss->GetColFromID(material::kLotNo), row);
  CS1->TextWithColID(material::kLotNo, row, choice->lot);
  CS1->ValueWithColID(material::kLotStock, row, choice->stock);
  lsChk_Lot();
}

// ---------------------------------------------------------------------------------------------
// Automatic lot assignment

void frm_S_dayReport::lsAutoLot(int& argindex, int&, QString&) {
  // argindex is a 1-based grid row; a row outside 1 to rowCount is ignored.
  if (argindex < 1 || argindex > grid_->rowCount()) return;
  // A failed read has shown its box; the row then takes the path of a material without stock.
  const auto lots = autolot::loadFifoLots(grid_->text(material::kProductCode, argindex), mes::clock().today(), kCaption);
  autolot::autoLot(*grid_, argindex, labelNumber(lblOk_Cnt->text()).value_or(0),
                   labelNumber(lblBad_Cnt->text()).value_or(0), lots.value_or(QList<autolot::LotStock>{}));
}

// Unlike lsAutoLot, a failed lot read here leaves the grid untouched.
void frm_S_dayReport::lsAutoLotCopy(int& argindex, int&, QString&) {
  if (argindex < 1 || argindex > grid_->rowCount()) return;
  const auto lots = autolot::loadFifoLots(grid_->text(material::kProductCode, argindex), mes::clock().today(), kCaption);
  if (!lots) return;
  // Passes lsAutoLotIndex to the copy along with the row and quantities.
  autolot::autoLotCopy(*grid_, argindex, labelNumber(lblOk_Cnt->text()).value_or(0),
                       labelNumber(lblBad_Cnt->text()).value_or(0), *lots, lsAutoLotIndex);
}

// Removes the run's temporary lot records and shows a notice when the delete fails.
void frm_S_dayReport::lsDeleteTempDB() {
  if (!autolot::deleteTempLots(lblOp_seq_sub, kCaption).ok()) notice(production::text::kSaveFailed);
}

void frm_S_dayReport::lsTuip_Redistribute(QString& material) { autolot::redistribute(*grid_, material); }

// True when the grid's inputs do not agree with the production quantity shown.
bool frm_S_dayReport::lsChk_TuipSum() { return autolot::inputsMismatch(*grid_, lblJakup_Cnt->text()); }

// ---------------------------------------------------------------------------------------------
// Commands

QPlainTextEdit* frm_S_dayReport::fieldBox(int field) const {
  QPlainTextEdit* const boxes[kFieldCount] = {TxtSangsan_Bigo, TxtEquipment_History, TxtEquipment_bigo,
                                              txtTemperature,  txtHumidity,          txtDewPoint};
  return boxes[field];
}

// An empty box saves nothing. Otherwise its text goes to its column of the run found by run
// number, and a notice tells the worker whether the save succeeded.
void frm_S_dayReport::saveField(int field) {
  QPlainTextEdit* box = fieldBox(field);
  if (box->toPlainText().isEmpty()) return;
  const bool ok = gfExecSQL(
      runTextUpdate(QString::fromLatin1(kFieldColumn[field].name), box->toPlainText(), lblOp_seq_sub), kCaption);
  notice(ok ? production::text::kStored : production::text::kSaveFailed);
}

// An already empty box does nothing. The box is cleared only after the column is blanked in the
// database, so on failure the screen still shows the stored text.
void frm_S_dayReport::clearField(int field) {
  QPlainTextEdit* box = fieldBox(field);
  if (box->toPlainText().isEmpty()) return;
  if (!gfExecSQL(runTextUpdate(QString::fromLatin1(kFieldColumn[field].name), QString(), lblOp_seq_sub), kCaption)) {
    notice(production::text::kSaveFailed);
    return;
  }
  box->clear();
  notice(production::text::kCleared);
}

// The label shows the keyed text even when it is not saved. The count must be a whole number that
// fits in qint32 ("999999999999" does not), or the save is skipped with a notice.
void frm_S_dayReport::lblJakupsu_Click() {
  if (lblOp_seq_sub.isEmpty()) return;
  const QString keyed = keypad();
  if (keyed.isEmpty()) return;
  lblJakupsu->setText(keyed);
  const auto crew = labelWhole(keyed);
  if (!crew || *crew > std::numeric_limits<qint32>::max() ||
      !gfExecSQL(crewSizeUpdate(*crew, lblOp_seq_sub), kCaption))
    notice(production::text::kSaveFailed);
}

// After a keyed good quantity, production becomes keyed plus bad, the grid is rebuilt from it, and
// Timer2 is stopped so Timer1 keeps production following the good quantity.
void frm_S_dayReport::lblOk_Cnt_Click() {
  if (lblOp_seq_sub.isEmpty()) return;
  const QString keyed = keypad();
  // Whatever the keypad gave, the totals come back; a keyed quantity then stops them again.
  resumeTotals();
  if (keyed.isEmpty()) return;
  lblOk_Cnt->setText(keyed);
  setProductionFromParts();
  rebuildMaterials();
  Timer2->stop();
}

// The keys every entry window receives: run, product, process, equipment and crew size as shown.
entry::RunKeys frm_S_dayReport::entryKeys() const {
  return entry::RunKeys{lblOp_seq_sub, lblProduct_code, lblWC_code, lblequipment_code, lblJakupsu->text()};
}

// Opens the entry window of the given kind with the run's keys and returns its answer.
QString frm_S_dayReport::askEntry(const QString& kind) {
  PromptRequest r;
  r.kind = kind;
  r.args = entryKeys().toArgs();
  return prompter().ask(r);
}

void frm_S_dayReport::lblBad_Cnt_Click() {
  if (lblOp_seq_sub.isEmpty()) return;
  const QString total = askEntry(kDefectEntry);
  // An empty answer, meaning the window closed without saving, keeps the shown defect total.
  if (!total.isEmpty()) lblBad_Cnt->setText(total);
  // Saved or not, the grid is rebuilt from the quantities as they now stand.
  resumeTotals();
  // With good 120 and a new defect total of 8, production becomes 128. Timer2 is running again, so
  // Timer1 then keeps good at 128 - 8 = 120.
  setProductionFromParts();
  rebuildMaterials();
}

// The chosen time is only shown, not saved. minutesNow and runOnScreen read it from the label, and
// an answer that is not a valid time leaves the label unchanged.
void frm_S_dayReport::pickTime(const QString& kind, QLabel* target) {
  if (lblOp_seq_sub.isEmpty()) return;
  PromptRequest r;
  r.kind = kind;
  const QString time = prompter().ask(r);
  if (TimeEntry::isValidTime(time)) target->setText(time);
}

void frm_S_dayReport::lblStTime_Click() { pickTime(TimePicker::startKind().windowName, lblStTime); }
void frm_S_dayReport::lblEdTime_Click() { pickTime(TimePicker::endKind().windowName, lblEdTime); }

void frm_S_dayReport::lblEmployee_name_Click() {
  if (lblOp_seq_sub.isEmpty()) return;
  PromptRequest r;
  r.kind = workerpicker::kKind;
  r.args.insert(workerpicker::kArgRun, lblOp_seq_sub);
  // The picker is given the process from the hand-over, not the process code loaded with the run.
  r.args.insert(workerpicker::kArgProcess, lblProcess_code);
  const auto choice = workerpicker::WorkerChoice::fromAnswer(prompter().ask(r));
  if (!choice) return;
  // The picker has stored the choice in the run already (or told the worker it could not).
  // The screen shows the choice either way; the end stores it again.
  lblEmployee_name->setText(choice->employeeName);
  lblemployee_no = choice->employeeNo;
}

// The list is shown before this screen hides. The screen is not unloaded, so its timers keep
// running.
void frm_S_dayReport::btnJakupJisi_Click() {
  Navigator::show(workorders::kListScreen);
  hide();
}

void frm_S_dayReport::btnSmall_Click() { showMinimized(); }

void frm_S_dayReport::btnExit_Click() {
  exitIfConfirmed();
}

void frm_S_dayReport::btnBigadong_Click() {
  if (lblOp_seq_sub.isEmpty()) return;
  // The downtime window's answer is not used.
  askEntry(kDowntimeEntry);
}

// Shows a notice for any process code other than the one compared here; this button is hidden.
void frm_S_dayReport::CmdChange_Click() {
  if (lblWC_code != QLatin1String("1000"))
    notice(production::text::kChangePressOnly);
}

// The hand-over is built only after every gate passes: a loaded order, a status that is neither
// done nor still running or registered, and an inspection flag of "1". Each gate that fails shows
// its own notice.
void frm_S_dayReport::btnProcess_test_Click() {
  if (lblseq.isEmpty()) return;
  if (lblEnd_Yn == order_status::kDoneText) {
    notice(production::text::kAlreadyDone);
    return;
  }
  if (lblEnd_Yn == order_status::kRunningText || lblEnd_Yn == order_status::kRegisteredText) {
    notice(production::text::kNotEnded);
    return;
  }
  if (lblGongJung != QLatin1String("1")) {
    notice(production::text::kNoInspection);
    return;
  }
  notice(production::text::kToInspection);
  inspection::InspectionHandOver order;
  order.lbl_seq = lblseq;
  // The inspected quantity is the order's summed good quantity as the last totals tick read it.
  order.lblTest_Su = qty::plainNumber(qty::parseNumber(lbl_okcnt2).value_or(0));
  order.lblProduct_code = lblProduct_code;
  order.lblpumbun = lblpumbun->text();
  order.lblcar_name = lblcar_name->text();
  order.lblproduct_name = lblproduct_name->text();
  order.lbl_employee = lblEmployee_name->text();
  order.lblemployee_no = lblemployee_no;
  order.lblOp_seq_sub = lblOp_seq_sub;
  // The start as one reading of the clock, its day with its time.
  const QDateTime now = mes::clock().now();
  order.lblStDate = now.toString(QStringLiteral("yyyy-MM-dd"));
  order.lblStTime = now.toString(QStringLiteral("HH:mm"));
  order.lblProduct_Gubun = lblProduct_Gubun;
  order.lblProcess_code = lblWC_code;
  Navigator::open(inspection::kFormName, order);
  // Hidden, not unloaded: the timers keep running and the inspection's closing button shows
  // this screen again as it was.
  hide();
}

// ---------------------------------------------------------------------------------------------
// Close-out

closeout::RunOnScreen frm_S_dayReport::runOnScreen() const {
  closeout::RunOnScreen r;
  r.runNo = lblOp_seq_sub;
  r.orderSeq = lbl_jakupjisi_num;
  r.statusText = lblEnd_Yn;
  r.orderDate = lblJakupdate->text();
  r.shiftText = lbl_juya->text();
  r.productName = lblproduct_name->text();
  r.productionQty = lblJakup_Cnt->text();
  r.goodQty = lblOk_Cnt->text();
  // The minutes as the clock gives them at this moment, not as a tick last showed them.
  if (const auto minutes = minutesNow()) r.minutes = minutesText(*minutes);
  r.startTime = lblStTime->text();
  r.crewSize = lblJakupsu->text();
  r.workerNo = lblemployee_no;
  r.inspectionFlag = lblGongJung;
  r.productCode = lblProduct_code;
  r.processCode = lblWC_code;
  r.productType = lblProduct_Gubun;
  r.equipmentCode = lvEquipment_code;
  r.lotText = txtLot_No->text();
  r.productionRemark = TxtSangsan_Bigo->toPlainText();
  r.equipmentHistory = TxtEquipment_History->toPlainText();
  r.equipmentRemark = TxtEquipment_bigo->toPlainText();
  r.temperature = txtTemperature->toPlainText();
  r.humidity = txtHumidity->toPlainText();
  r.dewPoint = txtDewPoint->toPlainText();
  for (int row = 1; row <= grid_->rowCount(); ++row)
    r.materials.append({grid_->text(material::kProductCode, row), grid_->value(material::kInput, row),
                        grid_->text(material::kLotNo, row)});
  return r;
}

// Nothing ends the close-out silently and Notice ends it after showing the text. Ask goes on only
// when the answer is kExit.
bool frm_S_dayReport::confirmed(const closeout::Verdict& v) {
  switch (v.next) {
    case closeout::Next::Nothing: return false;
    case closeout::Next::Notice: notice(v.text); return false;
    case closeout::Next::Ask: return askYesNo(v.text) == kExit;
  }
  return false;
}

void frm_S_dayReport::backToList() { Navigator::open(workorders::kListScreen, workorders::ListReload{}); }

// Runs the given check on one snapshot and the given save on a fresh one. It returns true only
// when the save succeeded, after the work-order list has been asked to reload.
bool frm_S_dayReport::closeOut(CloseOutCheck check, CloseOutSave save) {
  if (!confirmed(check(runOnScreen()))) return false;
  // The worker may have taken minutes over the question: the save reads the screen, and the
  // clock, as they stand now.
  const closeout::Outcome done = save(runOnScreen());
  if (!done.runLot.isEmpty()) lblLotno = done.runLot;  // as posted, saved or not
  notice(done.message);
  if (!done.saved) return false;
  backToList();
  return true;
}

// After a saved end or stop, the screen stops its totals and unloads. A refused or failed
// close-out leaves the screen loaded as it was.
void frm_S_dayReport::closeOutAndUnload(CloseOutCheck check, CloseOutSave save) {
  if (!closeOut(check, save)) return;
  Timer2->stop();
  Unload();
}

void frm_S_dayReport::btnEnd_Click() { closeOutAndUnload(closeout::checkEnd, closeout::saveEnd); }

void frm_S_dayReport::btnStop_Click() { closeOutAndUnload(closeout::checkStop, closeout::saveStop); }

void frm_S_dayReport::btnCancel_Click() {
  // Hidden, not unloaded: the screen and its timers stay for the next hand-over.
  if (closeOut(closeout::checkCancel, closeout::saveCancel)) hide();
}
