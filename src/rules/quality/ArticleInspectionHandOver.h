#pragma once
// What a screen hands the first, middle and last article inspection (kFormName) when it opens
// it: the work order line, the product, its inspection standard and the shift. The fields keep
// the names of the inspection screen's labels that show or hold them.
#include <QString>

namespace mes::jaju {

inline const QString kFormName = QStringLiteral("frm_S_jajutest");

struct ArticleInspectionHandOver {
  QString lbl_seq;          // the work order line
  QString lblProduct_code;  // whose standard items are listed
  QString lbltest_num;      // the standard's number: its picture, the saved header, the delete
  QString lbl_jaju_num;     // the inspection's number; empty draws a new one at the first save
  QString lbljuya;          // the shift: exactly "주간" is the day shift
  QString lblipha_su;       // the inspected quantity
  QString lblpumbun;        // shown only
  QString lblproduct_name;  // shown only
};

}  // namespace mes::jaju
