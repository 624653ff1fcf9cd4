#pragma once
// What the production entry screen hands the process inspection screen (kFormName) at
// "검사 등록": the order waiting for inspection, its product and run, and who and when. The
// fields keep the names of the inspection screen's labels that show or hold them.
#include <QString>

namespace mes::inspection {

inline const QString kFormName = QStringLiteral("frm_S_Gongjung_Test");

struct InspectionHandOver {
  QString lbl_seq;           // the work order's seq
  QString lblTest_Su;        // the inspected quantity: the order's summed good quantity
  QString lblProduct_code;   // whose inspection items are listed
  QString lblpumbun;
  QString lblcar_name;
  QString lblproduct_name;
  QString lbl_employee;      // the worker of the run, the inspector until another is picked
  QString lblemployee_no;
  QString lblOp_seq_sub;     // the run open on the production entry screen
  QString lblStDate;         // the day of the inspection's start, "yyyy-MM-dd"
  QString lblStTime;         // the inspection's start, "HH:MM"
  QString lblProduct_Gubun;  // the product's kind: "완제품" posts finished goods too
  QString lblProcess_code;   // the run's process: the lot of the receipt
};

}  // namespace mes::inspection
