#pragma once
// Fixtures and oracles shared by the close-out tests: running orders with their runs on the demo
// data, the ledger invariant, and a dump of every table to prove that a failed save wrote nothing.
#include <QSqlRecord>
#include <QStringList>

#include "TestSupport.h"
#include "rules/production/RunCloseOut.h"
#include "data/ModDB.h"

namespace mes::test {

// Rows of the ledger whose balance differs from the running sum of its product's receipts less
// issues, ordered by date, then by row number.
inline int ledgerBreaks(Env& env, const QString& table) {
  return env
      .scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT JEGO_SU, SUM(COALESCE(IPGO_SU,0) - "
                  "COALESCE(CULGO_SU,0)) OVER (PARTITION BY PRODUCT_CODE ORDER BY REG_DATE, idx) "
                  "AS expected FROM %1) WHERE JEGO_SU IS NULL OR ABS(JEGO_SU - expected) > 1e-9")
                  .arg(table))
      .toInt();
}

// Every row of every table, as text: equal before and after means nothing was written.
inline QStringList dumpDatabase() {
  QStringList out;
  test::Query tables;
  tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
  while (tables.next()) {
    const QString name = tables.value(0).toString();
    test::Query rows;
    rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name));
    while (rows.next()) {
      QStringList cells{name};
      for (int i = 0; i < rows.columns(); ++i)
        cells << (rows.value(i).isNull() ? QStringLiteral("<null>") : rows.value(i).toString());
      out << cells.join(QLatin1Char('|'));
    }
  }
  return out;
}

// Triggers that count every row written to these tables (inserted, updated or deleted) and
// abort the write numbered FAULT_AT.at: "UPDATE FAULT_AT SET n = 0, at = k" arms the k-th.
inline QStringList faultTriggersSql(const QStringList& tables) {
  QStringList out{"CREATE TABLE FAULT_AT (n INTEGER, at INTEGER)",
                  "INSERT INTO FAULT_AT VALUES (0, 0)"};
  for (const QString& table : tables)
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
      out << QStringLiteral("CREATE TRIGGER fault_%1_%2 BEFORE %2 ON %1 BEGIN "
                            "UPDATE FAULT_AT SET n = n + 1; "
                            "SELECT RAISE(ABORT, 'injected fault') "
                            "WHERE (SELECT n FROM FAULT_AT) = (SELECT at FROM FAULT_AT); END")
                 .arg(table, QLatin1String(op));
  return out;
}

// One demo work order set running, with its run, as the start leaves them.
struct DemoRun {
  QString orderSeq;
  QString runNo;
  QString product;
  QString process;
  QString equipment;
  QString productType;
  QString inspectionFlag;
  QString productName;
};

// 사출 of SF-1001 (a part), 조립 of FG-1001 (finished, needs inspection) and of FG-1002
// (finished, no inspection), all on the demo day 2026-12-12.
inline const DemoRun kPartRun{"20261212001001", "20261212011001", "SF-1001", "P10",
                              "E101",           "반제품",         "0",       "도어 트림 패널 (LH)"};
inline const DemoRun kInspectedRun{
    "20261212003001", "20261212013001", "FG-1001", "P30",
    "E301",           "완제품",         "1",       "도어 트림 ASSY (LH)"};
inline const DemoRun kFinishedRun{
    "20261212004001", "20261212014001", "FG-1002", "P30",
    "E302",           "완제품",         "0",       "도어 트림 ASSY (RH)"};

inline QStringList startRunSql(const DemoRun& r) {
  return {
      QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE seq = '%1'").arg(r.orderSeq),
      QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, "
                     "Process_Code, Equipment_Code, Product_Code, JisiQty, Sdate, Stime, "
                     "JISI_DATE, jakup_Date, employee_Su, employee_No) VALUES ('%1', '%2', "
                     "'%3', '%4', '%5', '%6', '%7', 50, '2026-12-12', '08:05', '2026-12-12', "
                     "'2026-12-12', 1, '1002')")
          .arg(r.orderSeq.left(11), r.orderSeq, r.runNo.left(11), r.runNo, r.process, r.equipment,
               r.product)};
}

// The screen as it stands when the worker presses a close-out button of that run.
inline closeout::RunOnScreen screenOf(const DemoRun& r, int good, int bad,
                                      QList<stock::MaterialRow> materials) {
  closeout::RunOnScreen s;
  s.runNo = r.runNo;
  s.orderSeq = r.orderSeq;
  s.statusText = order_status::kRegisteredText;
  s.orderDate = QStringLiteral("2026-12-12");
  s.shiftText = QStringLiteral("주간");
  s.productName = r.productName;
  s.productionQty = QString::number(good + bad);
  s.goodQty = QString::number(good);
  s.minutes = QStringLiteral("85분");
  s.startTime = QStringLiteral("08:05");
  s.crewSize = QStringLiteral("2");
  s.workerNo = QStringLiteral("1002");
  s.inspectionFlag = r.inspectionFlag;
  s.productCode = r.product;
  s.processCode = r.process;
  s.productType = r.productType;
  s.equipmentCode = r.equipment;
  s.lotText = QStringLiteral("LOT-1212-A");
  s.productionRemark = QStringLiteral("금형 점검 후 재가동 -- O'Neil; x', Qty=0");
  s.equipmentHistory = QStringLiteral("히터 교체");
  s.equipmentRemark = QStringLiteral("");
  s.temperature = QStringLiteral("23.5, 41%");
  s.humidity = QStringLiteral("18");
  s.dewPoint = QStringLiteral("9.7");
  s.materials = std::move(materials);
  return s;
}

// The runs' material grids as the worker leaves them: the FG-1002 run of 50 good and 2 bad
// (52 x 1 panel, 52 x 6 clips split over two lots, 52 x 4 screws), the FG-1001 run of 50 good
// (the clips split again) and the SF-1001 run of 100 good (100 x 0.45 kg resin, 100 x 0.01 kg
// master batch).
inline closeout::RunOnScreen finishedScreen() {
  return screenOf(kFinishedRun, 50, 2,
                  {{"SF-1002", 52, "DPR-261209"},
                   {"RM-3001", 200, "CL-261115-01"},
                   {"RM-3001", 112, "CL-261201-02"},
                   {"RM-3002", 208, "SC-261101-01"}});
}
inline closeout::RunOnScreen inspectedScreen() {
  return screenOf(kInspectedRun, 50, 0,
                  {{"SF-1001", 50, "DPL-261208"},
                   {"RM-3001", 200, "CL-261115-01"},
                   {"RM-3001", 100, "CL-261201-02"},
                   {"RM-3002", 200, "SC-261101-01"}});
}
inline closeout::RunOnScreen partScreen() {
  return screenOf(
      kPartRun, 100, 0,
      {{"RM-1001", 100 * 0.45, "PP-261105-01"}, {"RM-1002", 100 * 0.01, "MB-261101-01"}});
}

// A defect row of the run as the defect entry stores it.
inline QString defectSql(const DemoRun& r, const QString& code, int quantity) {
  return QStringLiteral("INSERT INTO P_BADQTY (Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, "
                        "Product_code) VALUES ('%1', '%2', '%3', %4, '%5', '%6')")
      .arg(r.runNo.left(11), r.runNo, code)
      .arg(quantity)
      .arg(r.process, r.product);
}

// The three runs started; the finished product's run holds the 2 bad pieces its screen shows.
inline QStringList allRunsSql() {
  return startRunSql(kPartRun) + startRunSql(kInspectedRun) + startRunSql(kFinishedRun) +
         QStringList{defectSql(kFinishedRun, QStringLiteral("ER007"), 2)};
}

}  // namespace mes::test
