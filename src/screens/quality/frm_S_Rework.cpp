/*
 * Builds the rework registration screen and carries one rework from the worker's choices to the
 * save. Three windows in front feed it: the type list's chosen signal reaches setReworkType, the
 * search's chosen signal reaches setDefect, and the worker picker reaches setWorker through its
 * receiver. setDefect fills the labels and the grid's single row, and applyGoodQuantity keeps that
 * row and the labels in step whenever a good quantity is keyed or typed. rework() then gathers the
 * labels, the hidden fields and that row for saveRework. Each exit unloads the screen, and Unload
 * first disposes of the windows in front.
 */
#include "screens/quality/frm_S_Rework.h"

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/Quantity.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/quality/QualityParts.h"
#include "screens/quality/frm_S_Rework_List.h"
#include "screens/quality/frm_S_Search_Rework.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "toolkit/Navigator.h"
#include "toolkit/Panel.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::rework;

namespace {

constexpr unsigned kBar = kSystemHighlight;
constexpr unsigned kLightYellow = 0x0080FFFF;

// The decimals a quantity shows: as many as it has, up to the six it is kept to.
int decimalsOf(double value) {
  const QString text = qty::plainNumber(qty::round6(value));
  // For the text "1.25" the dot sits at index 1 of 4 characters, giving 4 - 1 - 1 = 2 decimals; a
  // whole number such as "3" has no dot and gives 0.
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  return dot < 0 ? 0 : int(text.size() - dot - 1);
}

}  // namespace

frm_S_Rework* frm_S_Rework::loaded() {
  // The navigator is asked whether the screen is loaded before the screen is fetched, so a screen
  // that is not loaded yields nullptr.
  return Navigator::isLoaded(kFormName) ? Navigator::screen<frm_S_Rework>(kFormName) : nullptr;
}

frm_S_Rework::~frm_S_Rework() = default;

// Every rectangle below uses the same design units as the form's 28500 by 15600 size, passed
// through twipsRect.
frm_S_Rework::frm_S_Rework(QWidget* parent) : QualityFrame(kFormName, kCaption, 28500, 15600, parent) {
  const QFont captionFont = designFont(kGulim, 14, true);
  const QFont valueFont = designFont(kGulim, 15, true);

  // Top bar: back to the list, the clock, minimise.
  QFrame* top = colourBand(this, twipsRect(0, 0, 28500, 915), kBar);
  btnJakupJisi = touchButton(top, QStringLiteral("작업지시목록"), twipsRect(495, 120, 2010, 615), 14.25);
  lblDate = colourLabel(top, twipsRect(18600, 120, 2535, 615), 0x0000FFFF, kBar, 21.75);
  lblTime = colourLabel(top, twipsRect(21400, 120, 1935, 615), 0x0000FFFF, kBar, 21.75);
  btnSmall = touchButton(top, QStringLiteral("최소화"), twipsRect(26800, 120, 1215, 615), 14.25);
  btnSmall->setBackColor(kLightYellow);

  using namespace qualityparts;
  const Faces faces{captionFont, valueFont};
  // Every frame button gets the same 2700 by 720 size and 14.25 font, and carries the object name
  // passed in.
  auto frameButton = [&](QWidget* parent, const QString& caption, const char* name, int left, int top) {
    TouchButton* b = touchButton(parent, caption, twipsRect(left, top, 2700, 720), 14.25);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };

  // "제품정보": the rework type and the defect copied from the search.
  QGroupBox* Frame3 = frame(this, QStringLiteral("제품정보"), 120, 1020, 28260, 2160);
  // Only the two touchable labels, 재작업명 and 작업자, get kEntryBack; every other field is display
  // only.
  lblRework_Name = field(Frame3, faces, QStringLiteral("재작업명"), "lblRework_Name", 240, 420, 4200, kEntryBack);
  btnJakup = frameButton(Frame3, QStringLiteral("재작업 검색"), "btnJakup", 6720, 420);
  btnCancel = frameButton(Frame3, QStringLiteral("취소"), "btnCancel", 9600, 420);
  lbl_seq = field(Frame3, faces, QStringLiteral("작업번호"), "lbl_seq", 12600, 420, 3600);
  lblProcess_Name = field(Frame3, faces, QStringLiteral("공정명"), "lblProcess_Name", 18600, 420, 3000);
  lblpumbun = field(Frame3, faces, QStringLiteral("품    번"), "lblpumbun", 240, 1260, 4200);
  lblproduct_name = field(Frame3, faces, QStringLiteral("품    명"), "lblproduct_name", 6720, 1260, 9480);
  lblcar_name = field(Frame3, faces, QStringLiteral("기종명"), "lblcar_name", 18600, 1260, 3000);

  // "재작업": the day, the worker and the quantities.
  QGroupBox* Frame4 = frame(this, QStringLiteral("재작업"), 120, 3300, 28260, 1320);
  dtptest_date = datePicker(Frame4, faces, QStringLiteral("작업일자"), 240, 420);
  lbl_employee = field(Frame4, faces, QStringLiteral("작업자"), "lbl_employee", 5580, 420, 2400, kEntryBack);
  lblTest_Su = field(Frame4, faces, QStringLiteral("재작업 수량"), "lblTest_Su", 10320, 420, 2100);
  lblOk_Cnt = field(Frame4, faces, QStringLiteral("양품수량"), "lblOk_Cnt", 14700, 420, 2100);
  lblBad_Cnt = field(Frame4, faces, QStringLiteral("불합격 수량"), "lblBad_Cnt", 19080, 420, 2100);
  for (QLabel* l : {lblTest_Su, lblOk_Cnt, lblBad_Cnt}) l->setFont(designFont(kGulim, 18, true));
  onTouch(lblRework_Name, [this] { lblRework_Name_Click(); });
  onTouch(lbl_employee, [this] { lbl_employee_Click(); });

  // The grid runs from 4740 down to 13800 (4740 + 9060), which leaves 120 above the bottom band at
  // 13920.
  placeGrid(120, 4740, 28260, 9060);

  // Bottom bar.
  QFrame* bottom = colourBand(this, twipsRect(0, 13920, 28500, 1680), kBar);
  btnExit = touchButton(bottom, QStringLiteral("취      소"), twipsRect(19200, 240, 4200, 1200), 18);
  btn_Savejaju = touchButton(bottom, QStringLiteral("등     록"), twipsRect(23760, 240, 4200, 1200), 18);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  btn_Savejaju->setObjectName(QStringLiteral("btn_Savejaju"));

  connect(btnJakupJisi, &QPushButton::clicked, this, &frm_S_Rework::btnJakupJisi_Click);
  connect(btnSmall, &QPushButton::clicked, this, [this] { showMinimized(); });
  connect(btnJakup, &QPushButton::clicked, this, &frm_S_Rework::btnJakup_Click);
  connect(btnCancel, &QPushButton::clicked, this, &frm_S_Rework::btnCancel_Click);
  connect(btnExit, &QPushButton::clicked, this, &frm_S_Rework::btnExit_Click);
  connect(btn_Savejaju, &QPushButton::clicked, this, &frm_S_Rework::btn_Savejaju_Click);

  // The load: no query runs until the worker searches.
  load({dtptest_date}, [this] { lsReworkSpreadInit(); });
  fillPanel(this);
}

void frm_S_Rework::lsReworkSpreadInit() {
  CS1->SetColumns(reworkColumns(), {.bold = false, .userColAction = true});
}

void frm_S_Rework::Unload() {
  // The windows this screen opened go with it: none may hand a choice to a screen that is gone.
  for (QWidget* w : {static_cast<QWidget*>(typeList_), static_cast<QWidget*>(search_),
                     static_cast<QWidget*>(picker_)})
    if (w) w->deleteLater();
  // deleteLater only schedules the deletion, so the QPointers would still point at the windows
  // until then; clearing them now makes a later touch build new windows.
  typeList_.clear();
  search_.clear();
  picker_.clear();
  // The base unload comes last, after the windows this screen owns have been dealt with.
  QualityFrame::Unload();
}

// ---- The windows in front

void frm_S_Rework::lblRework_Name_Click() {
  if (!typeList_) {
    // The first touch builds the list, and its constructor queries at once; later touches query
    // again so the list is current. Because the list deletes itself on close, the QPointer empties
    // and the next touch builds a new one.
    typeList_ = new frm_S_Rework_List(this);
    connect(typeList_, &frm_S_Rework_List::chosen, this, &frm_S_Rework::setReworkType);
  } else {
    typeList_->lsQuery();
  }
  typeList_->show();
  typeList_->raise();
}

void frm_S_Rework::btnJakup_Click() {
  // The search filters by lblRework_Code, so without a chosen type it could list nothing useful.
  if (lblRework_Code.isEmpty()) {
    notice(text::kChooseRework);
    return;
  }
  if (!search_) {
    search_ = new frm_S_Search_Rework(this);
    connect(search_, &frm_S_Search_Rework::chosen, this, &frm_S_Rework::setDefect);
  }
  search_->show();
  search_->raise();
  // The code is set after the search exists and before lsQuery. The search's own query in its
  // constructor ran with an empty code.
  search_->lblRework_Code = lblRework_Code;
  search_->lsQuery();
}

void frm_S_Rework::lbl_employee_Click() {
  if (!picker_) {
    // Its choice reaches this screen through the picker's rework receiver (registerScreens).
    picker_ = new frm_S_jaju_employee(this);
    picker_->setModal(false);
    // Closing deletes the picker, which empties picker_, so the next touch creates a fresh one.
    picker_->setAttribute(Qt::WA_DeleteOnClose);
  }
  picker_->show();
  picker_->raise();
  // This is set on every showing, so the picker's choice is always routed to the rework receiver.
  picker_->lblRework = inspectorpicker::kRework;
}

void frm_S_Rework::setReworkType(const ReworkType& type) {
  lblRework_Code = type.code;
  lblRework_Name->setText(type.name);
}

void frm_S_Rework::setWorker(const QString& employeeName, const QString& employeeNo) {
  lbl_employee->setText(employeeName);
  lblemployee_no = employeeNo;
}

void frm_S_Rework::setDefect(const ReworkDefect& d) {
  // The good quantity starts at the whole rework quantity with nothing bad; for a rework quantity
  // of 12 the labels read 12, 12 and 0.
  const QString reworkQty = qty::plainNumber(d.reworkQty);
  lblOp_seq_sub = d.runNo;
  lbl_seq->setText(d.runNo);
  lblProduct_code = d.productCode;
  lblRe_Product_Code = d.reProductCode;
  lblcar_name->setText(d.carName);
  lblpumbun->setText(d.pumbun);
  lblproduct_name->setText(d.productName);
  lblProcess_Name->setText(d.processName);
  lblTest_Su->setText(reworkQty);
  lblOk_Cnt->setText(reworkQty);
  lblBad_Cnt->setText(QStringLiteral("0"));

  // The grid holds this defect alone.
  ss->setMaxRows(0);
  // Shrinking to zero rows and then growing to one leaves the grid with a single row, row 1, which
  // every write below targets.
  ss->setMaxRows(1);
  const QList<std::pair<QString, QString>> texts = {
      {col::kRunNo, d.runNo},           {col::kProductCode, d.productCode},
      {col::kCarName, d.carName},       {col::kPumbun, d.pumbun},
      {col::kProductName, d.productName}, {col::kProcessCode, d.processCode},
      {col::kProcessName, d.processName}, {col::kReworkCode, d.reworkCode},
      {col::kReworkName, d.reworkName}, {col::kReProductCode, d.reProductCode},
      {col::kReProductKind, d.reProductKind}, {col::kReCarName, d.reCarName},
      {col::kRePumbun, d.rePumbun},     {col::kReProductName, d.reProductName},
      {col::kLot, proposedLot(d)},      {col::kRunLot, d.runLot}};
  for (const auto& [id, value] : texts) CS1->ValueWithColID(id, 1, value);
  setNumber(col::kReworkQty, 1, d.reworkQty);
  setNumber(col::kGoodQty, 1, d.reworkQty);
  setNumber(col::kBadQty, 1, 0);
  setNumber(col::kUsage, 1, d.usage);
  // The receipt is the rework quantity times the usage, kept to six decimals; for example, 12 ×
  // 0.5 gives 6.
  setNumber(col::kReceiptQty, 1, qty::round6(d.reworkQty * d.usage));
}

void frm_S_Rework::setNumber(const QString& colId, int row, double value) {
  const int c = ss->GetColFromID(colId);
  // The cell's decimal places are set from the value before it is written, so 0.125 shows three
  // decimals and 4 shows none.
  ss->sheet()->setProp(spread::Prop::DecPlaces, c, row, decimalsOf(value));
  CS1->ValueWithColID(colId, row, qty::plainNumber(qty::round6(value)));
}

// ---- The good quantity

void frm_S_Rework::ss_Click(int col, int row) {
  // Only the good-quantity column of an existing row reacts, and an empty keypad answer leaves
  // everything as it was.
  if (col != ss->GetColFromID(col::kGoodQty) || row < 1 || row > ss->MaxRows()) return;
  const QString answer = keypadJaju();
  if (answer.isEmpty()) return;
  applyGoodQuantity(row, answer);
}

void frm_S_Rework::ss_Change(int col, int row) {
  if (col != ss->GetColFromID(col::kGoodQty) || row < 1) return;
  // Typed into the cell: the same rule as on the keypad; what is no good quantity gives way to
  // the one the labels show.
  if (!applyGoodQuantity(row, CS1->ValueWithColID(col::kGoodQty, row)))
    setNumber(col::kGoodQty, row, qty::parseNumber(lblOk_Cnt->text()).value_or(0));
}

bool frm_S_Rework::applyGoodQuantity(int row, const QString& entry) {
  // A missing or unreadable rework quantity or usage in the row counts as 0 when the entry is
  // judged.
  const double reworkQty = qty::parseNumber(CS1->ValueWithColID(col::kReworkQty, row)).value_or(0);
  const double usage = qty::parseNumber(CS1->ValueWithColID(col::kUsage, row)).value_or(0);
  const auto q = keyedGoodQuantity(entry, reworkQty, usage);
  if (!q) return false;
  // keyedGoodQuantity reports when it held the entry back to the rework quantity. The worker is
  // told, and the held value is written.
  if (q->clamped) notice(text::kGoodExceedsRework);
  setNumber(col::kGoodQty, row, q->good);
  setNumber(col::kBadQty, row, q->bad);
  setNumber(col::kReceiptQty, row, q->receipt);
  // The labels take the same values as the row, so rework(), which reads the quantities from the
  // labels, agrees with the grid.
  lblOk_Cnt->setText(qty::plainNumber(q->good));
  lblBad_Cnt->setText(qty::plainNumber(q->bad));
  return true;
}

// ---- Save and the ways out

Rework frm_S_Rework::rework() const {
  // The good, bad and rework quantities come from the labels, while the process, kind, lot, usage
  // and receipt come from this row.
  const int row = ss->MaxRows();  // the one row
  const auto number = [](const QString& text) { return qty::parseNumber(text).value_or(0); };
  Rework r;
  r.runNo = lblOp_seq_sub;
  r.productCode = lblProduct_code;
  r.reProductCode = lblRe_Product_Code;
  r.processCode = CS1->TextWithColID(col::kProcessCode, row);
  r.reworkCode = lblRework_Code;
  r.reProductKind = CS1->TextWithColID(col::kReProductKind, row);
  r.lot = CS1->TextWithColID(col::kLot, row);
  r.workerNo = lblemployee_no;
  r.reworkQty = number(lblTest_Su->text());
  r.good = number(lblOk_Cnt->text());
  r.bad = number(lblBad_Cnt->text());
  r.usage = number(CS1->ValueWithColID(col::kUsage, row));
  r.receipt = number(CS1->ValueWithColID(col::kReceiptQty, row));
  return r;
}

void frm_S_Rework::btn_Savejaju_Click() {
  // With no row in the grid, no defect has been copied in, so there is nothing to save.
  if (ss->MaxRows() < 1) {
    notice(text::kNothingToSave);
    return;
  }
  // When tellSaved returns false, the screen stays as it is with its entries, and the worker can
  // try again.
  if (!tellSaved(saveRework(rework()))) return;
  // The list is opened with ListReload before this screen unloads, so it shows the order state
  // after the save.
  Navigator::open(workorders::kListScreen, workorders::ListReload{});
  Unload();
}

void frm_S_Rework::btnCancel_Click() {
  // A fresh, empty screen in its place; the list stays hidden.
  Unload();
  Navigator::show(kFormName);
}

void frm_S_Rework::btnExit_Click() {
  // Unlike btnJakupJisi_Click, the list is opened with ListReload, so its contents are queried
  // again.
  Navigator::open(workorders::kListScreen, workorders::ListReload{});
  Unload();
}

void frm_S_Rework::btnJakupJisi_Click() {
  // The list is shown as it was left, without ListReload.
  Navigator::show(workorders::kListScreen);
  Unload();
}
