#pragma once
// The defect list: the defects of the runs of this terminal's equipment whose work order is of
// today, narrowed to one process by the process buttons.
#include "screens/reports/ReportFrame.h"

class frm_S_Report_badqty : public ReportFrame {
  Q_OBJECT
 public:
  explicit frm_S_Report_badqty(QWidget* parent = nullptr);

 protected:
  void lsListQuery() override;
};
