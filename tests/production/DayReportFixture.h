#pragma once
// The production entry screen as the work-order list hands it a run (start, resume or view).
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>

#include "TestSupport.h"
#include "rules/production/RunHandOver.h"
#include "screens/production/frm_S_dayReport.h"
#include "toolkit/Navigator.h"

namespace mes::test {

// The demo's door-trim assembly order, and the run its start on 조립 라인 1호 gives it (the demo
// day's second run).
inline const QString kDoorTrimOrder = QStringLiteral("20261212003001");
inline const QString kDoorTrimRun = QStringLiteral("20261212002001");

// That order started at 09:00, as the start leaves it.
inline const QStringList kStartedDoorTrimRun = {
    "UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE seq = '20261212003001'",
    "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, "
    "Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Stime, Edate, Etime, Min, JISI_DATE, jakup_Date, "
    "employee_Su, employee_No, Last_date, Last_time, User_id) VALUES ('20261212003', "
    "'20261212003001', '20261212002', '20261212002001', 'P30', 'E301', 'FG-1001', '50', '0', '0', "
    "'2026-12-12', '09:00', '', '', '0', '2026-12-12', '2026-12-12', '2', '1004', '2026-12-12', "
    "'090000', '')",
};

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

// The door-trim run (or another of that order) handed over from the list's row of that status.
inline frm_S_dayReport* handOverDoorTrimRun(const QString& statusText = QStringLiteral("미완료"),
                                            const QString& run = kDoorTrimRun,
                                            const QString& equipment = QStringLiteral("E301")) {
  return handOverToDayReport(kDoorTrimOrder, run, QStringLiteral("P30"), equipment, statusText);
}

// The screen's timers at a test's pace: the same timers on the loop (the two ticks and the
// clock's), every 50 ms instead of every one and five seconds, each left running or stopped as
// the screen has it (a stopped totals timer is the keyed-quantity mode). A QTimer keeps real
// time, which the test's clock does not move, and the screen takes no other pace: a test that
// let them keep their own would wait whole seconds for every tick.
inline void paceTimers(frm_S_dayReport* s, std::chrono::milliseconds every = std::chrono::milliseconds(50)) {
  for (QTimer* t : {s->Timer1, s->Timer2, s->clockTimer}) t->setInterval(every);
}

// Both timers of the screen, that many times more.
inline bool ticked(frm_S_dayReport* s, int times) { return fired({s->Timer1, s->Timer2}, times); }

}  // namespace mes::test
