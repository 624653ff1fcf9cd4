#pragma once
// The production entry screen as the work-order list hands it a run (start, resume or view).
#include <QPlainTextEdit>
#include <QString>

#include "screens/production/frm_S_dayReport.h"

namespace mes::test {

// Shows the screen, writes what the list writes from its row and calls lsQuery.
inline frm_S_dayReport* handOverToDayReport(const QString& order, const QString& run,
                                            const QString& process, const QString& equipment,
                                            const QString& statusText,
                                            const QString& inspectionFlag = QStringLiteral("1")) {
  frm_S_dayReport* s = frm_S_dayReport::instance();
  s->show();
  s->lvSerchSQL = QStringLiteral("AND B_PR.process_code = '%1'").arg(process);
  s->lvEquipment_code = equipment;
  s->lblseq = order;
  s->lblEnd_Yn = statusText;
  s->lblGongJung = inspectionFlag;
  s->lblOp_seq_sub = run;
  s->lblProcess_code = process;
  for (QPlainTextEdit* box : {s->TxtSangsan_Bigo, s->TxtEquipment_History, s->TxtEquipment_bigo,
                              s->txtTemperature, s->txtHumidity, s->txtDewPoint})
    box->clear();
  s->lsQuery();
  return s;
}

}  // namespace mes::test
