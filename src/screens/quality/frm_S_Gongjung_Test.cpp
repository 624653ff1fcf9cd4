/*
 * Runs the process inspection screen. open() takes an order handed over by the production side,
 * fills the product and inspection fields, sets good to the inspected quantity and bad to 0, and
 * loads the product's inspection items into the grid. A touch on a defect or completion cell opens
 * the keypad, and every grid change recomputes the good and bad totals from the defect column. A
 * touch on the inspector opens the inspector picker. 등록 gathers the screen into an Inspection and
 * saves it; on success it reopens the work-order list and unloads. 취소 shows the production entry
 * screen again and unloads.
 */
#include "screens/quality/frm_S_Gongjung_Test.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>

#include "screens/quality/QualityParts.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "rules/production/DayReportData.h"
#include "rules/production/RunCloseOut.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"
#include "data/Prompts.h"
#include "toolkit/Panel.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::inspection;

namespace {

const QString kFont = QStringLiteral("NanumGothic");
// The design's size in twips.
constexpr int kWidth = 19200;
constexpr int kHeight = 15000;

}  // namespace

// The navigator creates the screen on first use; isLoaded only asks and never creates it.
frm_S_Gongjung_Test* frm_S_Gongjung_Test::instance() { return Navigator::screen<frm_S_Gongjung_Test>(kFormName); }

bool frm_S_Gongjung_Test::isLoaded() { return Navigator::isLoaded(kFormName); }

frm_S_Gongjung_Test::~frm_S_Gongjung_Test() = default;

frm_S_Gongjung_Test::frm_S_Gongjung_Test(QWidget* parent)
    : QualityFrame(kFormName, kCaption, kWidth, kHeight, parent) {
  const QFont captionFont(kFont, 14, QFont::Bold);
  const QFont valueFont(kFont, 15, QFont::Bold);
  const QFont quantityFont(kFont, 18, QFont::Bold);

  clockAtTop(QFont(kFont, 22, QFont::Bold));

  using namespace qualityparts;
  const Faces faces{captionFont, valueFont};
  // "제품정보": the order and its product.
  QGroupBox* Frame3 = frame(this, QStringLiteral("제품정보"), 120, 1020, 18960, 2160);
  dtpSt_date = datePicker(Frame3, faces, QStringLiteral("작업일자"), 240, 420);
  lbl_seq = field(Frame3, faces, QStringLiteral("작업번호"), "lbl_seq", 5520, 420, 3600);
  lblpumbun = field(Frame3, faces, QStringLiteral("품    번"), "lblpumbun", 240, 1260, 3000);
  lblproduct_name = field(Frame3, faces, QStringLiteral("품    명"), "lblproduct_name", 5520, 1260, 5880);
  lblcar_name = field(Frame3, faces, QStringLiteral("기종명"), "lblcar_name", 13620, 1260, 3000);

  // "판정": the inspection's times, inspector and quantities.
  QGroupBox* Frame4 = frame(this, QStringLiteral("판정"), 120, 3300, 18960, 2160);
  dtpTest_date = datePicker(Frame4, faces, QStringLiteral("검사일"), 240, 420);
  lblStTime = field(Frame4, faces, QStringLiteral("시작시간"), "lblStTime", 5520, 420, 2160, kEntryBack);
  lblEdTime = field(Frame4, faces, QStringLiteral("종료시간"), "lblEdTime", 9900, 420, 2160, kEntryBack);
  lbl_employee = field(Frame4, faces, QStringLiteral("검사자"), "lbl_employee", 14280, 420, 2340, kEntryBack);
  lblTest_Su = field(Frame4, faces, QStringLiteral("검사수량"), "lblTest_Su", 240, 1260, 2940);
  lblOk_Cnt = field(Frame4, faces, QStringLiteral("합격수량"), "lblOk_Cnt", 5520, 1260, 2160, kEntryBack);
  lblBad_Cnt = field(Frame4, faces, QStringLiteral("불합격 수량"), "lblBad_Cnt", 9900, 1260, 2160, kEntryBack);
  lblOk_Cnt->setFont(quantityFont);
  lblBad_Cnt->setFont(quantityFont);
  // Only the inspector field gets a touch handler in this constructor.
  onTouch(lbl_employee, [this] { lbl_employee_Click(); });

  placeGrid(120, 5580, 18960, 7800);

  const QFont commandFont(kFont, 18, QFont::Bold);
  btnExit = commandButton(this, commandFont, QStringLiteral("취      소"), "btnExit", 10200);
  btn_Savejaju = commandButton(this, commandFont, QStringLiteral("등     록"), "btn_Savejaju", 14760);
  connect(btnExit, &QPushButton::clicked, this, &frm_S_Gongjung_Test::btnExit_Click);
  connect(btn_Savejaju, &QPushButton::clicked, this, &frm_S_Gongjung_Test::btn_Savejaju_Click);

  // load must follow placeGrid, since it binds ss to CS1; lsTestSpreadInit then gives the grid its
  // item columns.
  load({dtpSt_date, dtpTest_date}, [this] { lsTestSpreadInit(); });
  fitToPanel(this, kWidth, kHeight);
}

void frm_S_Gongjung_Test::lsTestSpreadInit() {
  // The columns must follow lsQuery's field order, because the query fills the grid by position.
  CS1->SetColumns(itemColumns(), {.bold = false, .userColAction = true});
}

void frm_S_Gongjung_Test::open(const InspectionHandOver& order) {
  lbl_seq->setText(order.lbl_seq);
  lblTest_Su->setText(order.lblTest_Su);
  lblProduct_code = order.lblProduct_code;
  lblpumbun->setText(order.lblpumbun);
  lblcar_name->setText(order.lblcar_name);
  lblproduct_name->setText(order.lblproduct_name);
  lbl_employee->setText(order.lbl_employee);
  lblemployee_no = order.lblemployee_no;
  lblOp_seq_sub = order.lblOp_seq_sub;
  lblStTime->setText(order.lblStTime);
  lblStDate = order.lblStDate;
  lblProduct_Gubun = order.lblProduct_Gubun;
  // Good starts at the whole inspected quantity and bad at 0. For example, 120 inspected shows 120
  // and 0 until a defect count is keyed.
  lblOk_Cnt->setText(order.lblTest_Su);
  lblBad_Cnt->setText(QStringLiteral("0"));
  lblProcess_code = order.lblProcess_code;
  // The grid is filled before show(), so the items are already there when the screen appears.
  lsQuery();
  show();
}

// Loads every inspection item defined for lblProduct_code, sorted by kind and item name. Each item
// starts with a defect count of '0' and an empty completion mark, and the single ? takes the
// product code.
void frm_S_Gongjung_Test::lsQuery() {
  // The query's columns fill the grid by position, in the grid's column order.
  const SqlStatement st(QStringLiteral(
                            "\nSELECT B_PT.idx AS [idx],"
                            "\n    B_PT.testlist_type_code AS [검사구분코드],"
                            "\n    B_TT.testlist_type_name AS [검사구분],"
                            "\n    B_PT.testlist_code AS [검사항목코드],"
                            "\n    B_T.testlist_name AS [검사항목],"
                            "\n    B_PT.TestList_Price AS [검사단가],"
                            "\n    '0' AS [불량수량],"
                            "\n    '' AS [완료],"
                            "\n    B_PT.last_date AS [등록일자],"
                            "\n    B_PT.user_id AS [등록자사번],"
                            "\n    B_EMP.employee_name AS [등록자이름]"
                            "\nFROM B_PRODUCT_TESTLIST B_PT"
                            "\nJOIN B_PRODUCT_MASTER B_PM ON B_PT.product_code = B_PM.product_code"
                            "\nJOIN B_TESTLIST_TYPE B_TT ON B_PT.testlist_type_code = B_TT.testlist_type_code"
                            "\nJOIN B_TESTLIST B_T ON B_PT.testlist_code = B_T.testlist_code"
                            "\nLEFT JOIN B_EMPLOYEE B_EMP ON B_PT.user_id = B_EMP.employee_no"
                            "\nWHERE B_PT.product_code = ?"
                            "\nORDER BY [검사구분], [검사항목]"),
                        {lblProduct_code});
  // The grid's bind result goes into the shared gBindResult and is not checked in this method.
  gBindResult = CS1->SetbindRS(st, kCaption);
}

void frm_S_Gongjung_Test::lbl_employee_Click() {
  const auto choice = inspectorpicker::ask();
  // A closed picker gives no choice, which leaves the inspector and its number as they were.
  if (choice) setInspector(choice->employeeName, choice->employeeNo);
}

void frm_S_Gongjung_Test::setInspector(const QString& employeeName, const QString& employeeNo) {
  lbl_employee->setText(employeeName);
  lblemployee_no = employeeNo;
}

void frm_S_Gongjung_Test::ss_Click(int col, int row) {
  const int first = ss->GetColFromID(col::kBadQty);
  const int last = ss->GetColFromID(col::kDone);
  // Only a touch on an existing row, from the defect column to the completion column, opens the
  // keypad; rows and columns count from 1.
  if (col < first || col > last || row < 1 || row > ss->MaxRows()) return;
  const QString answer = keypadJaju();
  // An empty keypad answer changes nothing, and the totals are not recomputed.
  if (answer.isEmpty()) return;
  if (col == first) {
    // A number cell takes numbers only: an "OK" or "NG" answer here leaves the cell as it was.
    if (!qty::parseNumber(answer)) return;
    CS1->SetCellText(col::kBadQty, row, answer);
  } else {
    // The completion cell takes the keypad answer through completionMark, the same rule ss_Change
    // applies to typed marks.
    CS1->TextWithColID(col::kDone, row, completionMark(answer));
  }
  lsTotals();
}

void frm_S_Gongjung_Test::ss_Change(int col, int row) {
  // A mark typed into 검사완료 is kept only as "OK"; anything else clears it.
  if (col == ss->GetColFromID(col::kDone) && row >= 1)
    CS1->TextWithColID(col::kDone, row, completionMark(CS1->TextWithColID(col::kDone, row)));
  // Every change, in any column, recomputes the totals.
  lsTotals();
}

void frm_S_Gongjung_Test::lsTotals() {
  // With no rows the labels keep their last values, such as open()'s inspected quantity and 0.
  if (ss->MaxRows() < 1) return;
  QList<double> bads;
  for (int r = 1; r <= ss->MaxRows(); ++r) bads << labelNumber(CS1->ValueWithColID(col::kBadQty, r));
  // inspectionTotals derives good and bad from the inspected quantity and each row's defect count.
  const Totals t = inspectionTotals(labelNumber(lblTest_Su->text()), bads);
  lblOk_Cnt->setText(qty::plainNumber(t.good));
  lblBad_Cnt->setText(qty::plainNumber(t.bad));
}

// Reads the screen as it stands at the call: the hidden keys from open(), the visible labels'
// numbers, and one item per grid row with its code, defect count, rate and completion mark.
Inspection frm_S_Gongjung_Test::inspection() const {
  Inspection in;
  in.seq = lbl_seq->text();
  in.runNo = lblOp_seq_sub;
  in.productCode = lblProduct_code;
  in.processCode = lblProcess_code;
  in.productKind = lblProduct_Gubun;
  in.inspectorNo = lblemployee_no;
  in.startDate = lblStDate;
  in.startTime = lblStTime->text();
  in.inspected = labelNumber(lblTest_Su->text());
  in.good = labelNumber(lblOk_Cnt->text());
  in.bad = labelNumber(lblBad_Cnt->text());
  for (int r = 1; r <= ss->MaxRows(); ++r)
    in.items.append({CS1->TextWithColID(col::kItemCode, r), labelNumber(CS1->ValueWithColID(col::kBadQty, r)),
                     labelNumber(CS1->ValueWithColID(col::kRate, r)), CS1->TextWithColID(col::kDone, r)});
  return in;
}

void frm_S_Gongjung_Test::btn_Savejaju_Click() {
  // On failure tellSaved has already told the worker, and the screen stays open so the entry can
  // be saved again.
  if (!tellSaved(saveInspection(inspection()))) return;
  // The production entry screen stays loaded and hidden until the list hands it a run.
  Navigator::open(workorders::kListScreen, workorders::ListReload{});
  // Unloading after the navigator call stops the clock and drops this instance, so the next
  // inspection builds the screen afresh.
  Unload();
}

void frm_S_Gongjung_Test::btnExit_Click() {
  // The production entry screen is shown before this screen unloads, so the worker goes back to
  // the run.
  Navigator::show(dayreport::kFormName);
  Unload();
}
