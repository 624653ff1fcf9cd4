#pragma once
// The production entry screen as the work-order list hands it a run (start, resume or view).
#include <QString>

#include "rules/production/RunHandOver.h"
#include "screens/production/frm_S_dayReport.h"
#include "toolkit/Navigator.h"

namespace mes::test {

// The value the list builds from its row and the run, opened as the list opens it.
inline frm_S_dayReport* handOverToDayReport(const QString& order, const QString& run,
                                            const QString& process, const QString& equipment,
                                            const QString& statusText,
                                            const QString& inspectionFlag = QStringLiteral("1")) {
  dayreport::RunHandOver h;
  h.lblOp_seq_sub = run;
  h.lblseq = order;
  h.lblProcess_code = process;
  h.lvEquipment_code = equipment;
  h.lblEnd_Yn = statusText;
  h.lblGongJung = inspectionFlag;
  return qobject_cast<frm_S_dayReport*>(Navigator::open(dayreport::kFormName, h));
}

}  // namespace mes::test
