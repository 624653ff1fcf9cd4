#pragma once
// The first, middle and last article inspection "자주검사등록": the items of the product's
// inspection standards with their limits, three readings per item keyed on the inspection
// keypad and judged as they are keyed, the overall verdict, the product's picture, and the save
// and the delete of the inspection.
//
// A screen opens it with an ArticleInspectionHandOver (open()), which fills the labels and runs
// lsQuery. Every answer of the yes/no question also lands in lbldelete_type, as the plant's
// screens have always had it; that builds this screen hidden when it is not loaded, and nothing
// else: the picture share is connected only when a picture is first needed.
#include <QImage>
#include <QString>

#include "rules/quality/ArticleInspectionHandOver.h"
#include "rules/quality/JajuTestRules.h"
#include "screens/quality/QualityFrame.h"
#include "toolkit/Navigator.h"

class QButtonGroup;
class QDateEdit;
class QLabel;
class QRadioButton;

namespace mes {
class TouchButton;
}  // namespace mes

class frm_S_jajutest : public QualityFrame, public mes::Receives<mes::jaju::ArticleInspectionHandOver> {
  Q_OBJECT
 public:
  // Built by the navigator (loaded, hidden), as the one screen of jaju::kFormName.
  explicit frm_S_jajutest(QWidget* parent = nullptr);
  ~frm_S_jajutest() override;

  // Takes the labels handed over, lists the items and shows the screen.
  void open(const mes::jaju::ArticleInspectionHandOver& in) override;
  // Lists the items for the product, shift and work order line in the labels, loads the
  // picture, sets the inspector labels and optCheck, and chooses the stored overall verdict.
  void lsQuery();
  // The roll-up: any failing row selects optNotpass, otherwise optPass.
  void lsJudge_Sum();

  // ---- Input labels, shown.
  QLabel* lbl_seq = nullptr;          // "작업번호"
  QLabel* lbltest_num = nullptr;      // "기준서번호"
  QLabel* lbl_jaju_num = nullptr;     // "초중종검사번호"
  QLabel* lbljuya = nullptr;          // "주/야"
  QLabel* lblpumbun = nullptr;        // "품    번"
  QLabel* lblproduct_name = nullptr;  // "품    명"
  QLabel* lbl_employee = nullptr;     // "검사자": a touch opens the inspector picker
  // ---- Input labels, hidden.
  QString lblProduct_code;
  QString lblipha_su;      // the inspected quantity
  QString lblemployee_no;  // the inspector's number
  // The yes/no question's last answer: "OK" for yes, empty for no.
  QString lbldelete_type;

  // ---- Other controls.
  QDateEdit* dtpSt_date = nullptr;    // "작업일자": today, disabled
  QDateEdit* dtptest_date = nullptr;  // "검사일": today, disabled; the day of the save
  QLabel* imgProduct = nullptr;
  QRadioButton* optPass = nullptr;
  QRadioButton* optNotpass = nullptr;
  QRadioButton* optCheck = nullptr;  // "입력완료"
  mes::TouchButton* btn_Savejaju = nullptr;    // "등     록"
  mes::TouchButton* btnExit = nullptr;         // "취      소"
  mes::TouchButton* btn_deletejaju = nullptr;  // "초중종검사삭제", hidden

  // ---- Commands.
  void btn_Savejaju_Click();
  void btn_deletejaju_Click();
  void btnExit_Click();
  void lbl_employee_Click();
  void imgProduct_Click();
  // A touch on a reading or check cell opens the inspection keypad.
  void ss_Click(int col, int row) override;
  // The judgement of a change at (col, row): the row's verdict and colours, optCheck, the row
  // mark and the roll-up. Changes left of x1 or right of x9 are not judged.
  void ss_Change(int col, int row) override;

  // What the screen holds for the save.
  mes::jaju::Inspection inspection() const;
  // True while a picture load of the last lsQuery has not ended.
  bool pictureLoading() const { return pictureLoading_; }

 private:
  void lsJajuSpreadInit();
  void lsLoadImage(const QString& standardNo);
  void pictureLoaded(quint64 serial, const QImage& image);
  void pictureFailed(quint64 serial);
  void setOverall(bool pass);
  void clearOverall();
  void lsReloadForm();

  QButtonGroup* overall_ = nullptr;
  quint64 pictureSerial_ = 0;
  bool pictureLoading_ = false;
};
