#pragma once
// What the work-order list hands the production entry screen (dayreport::kFormName) when the
// worker starts, resumes or opens a run: the row as the list shows it and the run it found or
// started. The fields keep the names of the screen's labels that hold them.
#include <QString>

#include "rules/production/DayReportData.h"

namespace mes::dayreport {

struct RunHandOver {
  QString lblOp_seq_sub;     // the run; empty when the row has none (the screen then clears)
  QString lblseq;            // the work order's seq
  QString lblProcess_code;   // the row's process: the worker picker's
  QString lvEquipment_code;  // the row's equipment: the run is loaded on it, and the title
  QString lblEnd_Yn;         // the row's status text before the start ("미완료", "작업중단", ...)
  QString lblGongJung;       // "1" when the product needs process inspection
};

}  // namespace mes::dayreport
