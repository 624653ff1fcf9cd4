#pragma once
// The process inspection screen "자주검사등록": a work order whose runs have ended waits here for
// its inspection. The worker keys the bad quantity found per inspection item and marks items
// done; the good quantity follows. "등     록" saves the inspection with its item prices, releases
// the order and posts the inspected good quantity to stock in one transaction.
//
// The production entry screen hands it an InspectionHandOver at "검사 등록" (open()). The
// hidden labels are plain texts of the same names; everything the worker sees is a widget.
#include <QString>

#include "rules/quality/GongjungTestRules.h"
#include "rules/quality/InspectionHandOver.h"
#include "screens/quality/QualityFrame.h"
#include "toolkit/Navigator.h"

class QDateEdit;
class QLabel;

namespace mes {
class TouchButton;
}  // namespace mes

class frm_S_Gongjung_Test : public QualityFrame, public mes::Receives<mes::inspection::InspectionHandOver> {
  Q_OBJECT
 public:
  // Built by the navigator (and loaded, hidden), as the one screen of inspection::kFormName.
  explicit frm_S_Gongjung_Test(QWidget* parent = nullptr);
  // The one screen, created (and loaded, hidden) on first use.
  static frm_S_Gongjung_Test* instance();
  // True while the screen exists, without creating it.
  static bool isLoaded();
  ~frm_S_Gongjung_Test() override;

  // Takes the order handed over, with the good quantity at the inspected one and nothing bad,
  // lists its product's inspection items and shows the screen.
  void open(const mes::inspection::InspectionHandOver& order) override;
  // Loads the inspection items of lblProduct_code, each with bad quantity 0 and no mark.
  void lsQuery();

  // ---- Hand-over labels, shown.
  QLabel* lbl_seq = nullptr;          // "작업번호": the work order's seq
  QLabel* lblpumbun = nullptr;        // "품    번"
  QLabel* lblproduct_name = nullptr;  // "품    명"
  QLabel* lblcar_name = nullptr;      // "기종명"
  QLabel* lblStTime = nullptr;        // "시작시간": the hand-over's clock "HH:MM"
  QLabel* lblEdTime = nullptr;        // "종료시간": written by nothing
  QLabel* lbl_employee = nullptr;     // "검사자": a touch opens the inspector picker
  QLabel* lblTest_Su = nullptr;       // "검사수량": the order's summed good quantity
  QLabel* lblOk_Cnt = nullptr;        // "합격수량": inspected less bad
  QLabel* lblBad_Cnt = nullptr;       // "불합격 수량": the items' bad quantities
  // ---- Hand-over labels, hidden.
  QString lblemployee_no;    // the inspector's number
  QString lblProduct_code;   // lsQuery's product
  QString lblOp_seq_sub;     // the run open on the production entry screen
  QString lblProduct_Gubun;  // the product's kind: "완제품" posts finished goods too
  QString lblProcess_code;   // the run's process: the lot of the receipt
  QString lblStDate;         // the day of lblStTime, "yyyy-MM-dd": the inspection's minutes count from it

  // ---- Other controls.
  QDateEdit* dtpSt_date = nullptr;    // "작업일자": today, disabled, read by nothing
  QDateEdit* dtpTest_date = nullptr;  // "검사일": today, disabled, read by nothing
  mes::TouchButton* btnExit = nullptr;       // "취      소"
  mes::TouchButton* btn_Savejaju = nullptr;  // "등     록"

  // ---- Commands.
  // Back to the production entry screen; nothing is saved.
  void btnExit_Click();
  // The save; on success the work-order list is refreshed and shown and the screen unloads.
  void btn_Savejaju_Click();
  // The inspector picker.
  void lbl_employee_Click();
  // A touch on a cell of 불량수량 or 검사완료 opens the inspection keypad.
  void ss_Click(int col, int row) override;
  // The inspector picker's choice.
  void setInspector(const QString& employeeName, const QString& employeeNo);

  // What the screen holds for the save.
  mes::inspection::Inspection inspection() const;

 private:
  void lsTestSpreadInit();
  // good = inspected less the bad quantities of every row; with no rows the labels stay.
  void lsTotals();
  void ss_Change(int col, int row) override;
};
