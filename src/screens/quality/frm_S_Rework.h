#pragma once
// The rework registration screen "자주검사등록": the worker chooses a rework type (its label
// opens the type list), searches the open rework defects of that type ("재작업 검색") and copies
// one into the screen, keys the good quantity, may type the lot and pick the worker, and
// "등     록" saves the rework with its stock receipt.
//
// The work-order list shows it (rework::kFormName) and hides itself; every way out of this
// screen brings the list back and unloads this one, so every showing starts empty. The type
// list, the search and the worker picker stand in front of it without waiting and give their
// choice back as a value; they close with the screen, so none of them writes into a screen that
// is gone.
#include <QPointer>
#include <QString>

#include "rules/quality/ReworkRules.h"
#include "screens/quality/QualityFrame.h"
#include "screens/quality/frm_S_Rework_List.h"
#include "screens/quality/frm_S_Search_Rework.h"
#include "screens/quality/frm_S_jaju_employee.h"

class QDateEdit;
class QLabel;

namespace mes {
class TouchButton;
}  // namespace mes

class frm_S_Rework : public QualityFrame {
  Q_OBJECT
 public:
  // Built by the navigator as the one screen of rework::kFormName, empty.
  explicit frm_S_Rework(QWidget* parent = nullptr);
  ~frm_S_Rework() override;
  // The loaded screen, or nullptr.
  static frm_S_Rework* loaded();
  // Closes the windows it opened and unloads: the next showing builds it afresh.
  void Unload() override;

  // ---- What the pickers give back.
  void setReworkType(const mes::rework::ReworkType& type);
  // The search's row: the labels and the grid's one row.
  void setDefect(const mes::rework::ReworkDefect& defect);
  void setWorker(const QString& employeeName, const QString& employeeNo);

  // ---- Labels, shown.
  QLabel* lblRework_Name = nullptr;   // "재작업명": a touch opens the type list
  QLabel* lbl_seq = nullptr;          // "작업번호"
  QLabel* lblpumbun = nullptr;        // "품    번"
  QLabel* lblproduct_name = nullptr;  // "품    명"
  QLabel* lblcar_name = nullptr;      // "기종명"
  QLabel* lblProcess_Name = nullptr;  // "공정명"
  QLabel* lbl_employee = nullptr;     // "작업자": a touch opens the worker picker
  QLabel* lblTest_Su = nullptr;       // "재작업 수량"
  QLabel* lblOk_Cnt = nullptr;        // "양품수량"
  QLabel* lblBad_Cnt = nullptr;       // "불합격 수량"
  // ---- Labels, hidden.
  QString lblRework_Code;
  QString lblOp_seq_sub;
  QString lblProduct_code;
  QString lblRe_Product_Code;
  QString lblemployee_no;

  // ---- Other controls.
  QDateEdit* dtptest_date = nullptr;  // "작업일자": today, disabled (the save takes today itself)
  using QualityFrame::CS1;
  mes::TouchButton* btnJakupJisi = nullptr;  // "작업지시목록"
  mes::TouchButton* btnSmall = nullptr;      // "최소화"
  mes::TouchButton* btnJakup = nullptr;      // "재작업 검색"
  mes::TouchButton* btnCancel = nullptr;     // "취소": empties the screen
  mes::TouchButton* btnExit = nullptr;       // "취      소"
  mes::TouchButton* btn_Savejaju = nullptr;  // "등     록"

  // ---- Commands.
  void lblRework_Name_Click();
  void btnJakup_Click();
  void lbl_employee_Click();
  // The good-quantity keypad on a touch of 양품수량.
  void ss_Click(int col, int row) override;
  void btn_Savejaju_Click();
  void btnCancel_Click();
  void btnExit_Click();
  void btnJakupJisi_Click();

  // What the screen holds for the save.
  mes::rework::Rework rework() const;

  // The windows it has open (nullptr when closed).
  frm_S_Rework_List* typeList() const { return typeList_; }
  frm_S_Search_Rework* search() const { return search_; }
  frm_S_jaju_employee* workerPicker() const { return picker_; }

 private:
  void lsReworkSpreadInit();
  void ss_Change(int col, int row) override;
  // The row's good quantity, the labels and the receipt after a good quantity is keyed or typed;
  // false when it was refused (no number), which changes nothing.
  bool applyGoodQuantity(int row, const QString& entry);
  // A number cell showing every decimal of its value.
  void setNumber(const QString& colId, int row, double value);

  QPointer<frm_S_Rework_List> typeList_;
  QPointer<frm_S_Search_Rework> search_;
  QPointer<frm_S_jaju_employee> picker_;
};
