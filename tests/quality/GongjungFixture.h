#pragma once
// Orders of the demo data whose runs have ended and which wait for process inspection.
#include <QStringList>

#include "../production/RunFixture.h"

namespace mes::test {

// 도장 of SF-2002, a part that needs process inspection (FG-1001 of kInspectedRun is the
// finished product that does).
inline const DemoRun kPaintedRun{"20261212002001", "20261212012001", "SF-2002", "P20",
                                 "E201",           "반제품",         "1",       "콘솔 커버 (도장)"};

// The order's run has ended: it waits for inspection with 50 good pieces.
inline QStringList waitingSql(const DemoRun& r) {
  return startRunSql(r) +
         QStringList{QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '3', Qty = 50, "
                                    "Bad_Qty = 0 WHERE seq = '%1'")
                         .arg(r.orderSeq),
                     QStringLiteral("UPDATE P_SANGSAN_MASTER SET Qty = 50, Bad_Qty = 0, lot_no = "
                                    "'LOT-1212-A', Edate = '2026-12-12', Etime = '10:00' WHERE "
                                    "Op_Seq_sub = '%1'")
                         .arg(r.runNo)};
}

}  // namespace mes::test
