#pragma once
// The downtime list: the downtime rows of this terminal's equipment dated today, narrowed to
// the process of their run by the process buttons.
#include "screens/reports/ReportFrame.h"

class frm_S_Report_bigadong : public ReportFrame {
  Q_OBJECT
 public:
  explicit frm_S_Report_bigadong(QWidget* parent = nullptr);

 protected:
  void lsListQuery() override;
};
