#pragma once
// The rework-type list: every rework type of the master. The rework screen shows it without
// waiting; "등록" hands the touched type to that screen (chosen) and closes, "닫기" closes.
#include "rules/quality/ReworkHandOver.h"
#include "toolkit/GridDialog.h"

class frm_S_Rework_List : public mes::GridDialog {
  Q_OBJECT
 public:
  explicit frm_S_Rework_List(QWidget* parent = nullptr);
  // Lists every rework type (again).
  void lsQuery();

 signals:
  void chosen(const mes::rework::ReworkType& type);

 protected:
  // With no row touched nothing happens and the list stays open.
  bool save() override;
};
