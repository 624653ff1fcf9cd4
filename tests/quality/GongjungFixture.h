#pragma once
// Orders of the demo data whose runs have ended and which wait for process inspection.
#include <QStringList>

#include "../production/RunFixture.h"
#include "rules/quality/GongjungTestRules.h"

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

// The inspection of the run's order as the screen saves it: inspected by 1004 from 10:05 on the
// demo day, with these items' bad quantities.
inline inspection::Inspection inspectionOf(const DemoRun& r, QList<inspection::Item> items, double inspected = 50) {
  inspection::Inspection in;
  in.seq = r.orderSeq;
  in.runNo = r.runNo;
  in.productCode = r.product;
  in.processCode = r.process;
  in.productKind = r.productType;
  in.inspectorNo = QStringLiteral("1004");
  in.startDate = QStringLiteral("2026-12-12");
  in.startTime = QStringLiteral("10:05");
  in.inspected = inspected;
  QList<double> bads;
  for (const inspection::Item& i : items) bads << i.badQty;
  const inspection::Totals t = inspection::inspectionTotals(inspected, bads);
  in.good = t.good;
  in.bad = t.bad;
  in.items = std::move(items);
  return in;
}

}  // namespace mes::test
