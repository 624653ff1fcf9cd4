// The end, stop and cancel of a run on the demo data: the checks before the question, the
// statements of the end for a finished product, a part and a product that waits for inspection,
// all-or-nothing at every statement, status compare-and-set against another terminal.
#include <QTest>

#include "RunFixture.h"
#include "TestSupport.h"
#include "rules/production/ProductionTexts.h"
#include "rules/production/RunCloseOut.h"
#include "rules/production/StockPosting.h"

using namespace mes;
using namespace mes::closeout;
using mes::stock::MaterialRow;

namespace {

QStringList rowsOf(const QString& sql, const QVariantList& binds = {}) {
  mes::test::Query q;
  q.prepare(sql);
  for (const QVariant& v : binds) q.addBindValue(v);
  q.exec();
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

// Ledger rows of a run: kind|product|received|issued|lot|balance, in posting order.
QStringList ledgerRowsOf(const QString& table, const QString& run) {
  return rowsOf(QStringLiteral("SELECT CULGO_TYPE || '|' || PRODUCT_CODE || '|' || IPGO_SU || '|' "
                               "|| CULGO_SU || '|' || lot_no || '|' || JEGO_SU FROM %1 "
                               "WHERE ? IN (IPGO_NO_SUB, CULGO_NO_SUB) ORDER BY idx")
                    .arg(table),
                {run});
}

RunOnScreen screenOfVariant(int variant) {
  switch (variant) {
    case 0: return test::finishedScreen();
    case 1: return test::partScreen();
    default: return test::inspectedScreen();
  }
}

Outcome save(const QString& command, const RunOnScreen& s) {
  if (command == "end") return saveEnd(s);
  if (command == "stop") return saveStop(s);
  return saveCancel(s);
}

// Every product the three runs post gets one row dated after the demo day, so that every shift
// of the end moves exactly one row; then each statement of the end writes exactly one row.
QStringList futureRowsSql() {
  QStringList out;
  const QList<std::pair<QString, QString>> rows = {
      {"S_PRODUCT_STORE", "FG-1001"}, {"S_PRODUCT_STORE", "FG-1002"}, {"S_PRODUCT_STORE", "SF-1001"},
      {"S_PRODUCT_STORE", "SF-1002"}, {"S_PRODUCT_STORE", "RM-1001"}, {"S_PRODUCT_STORE", "RM-1002"},
      {"S_PRODUCT_STORE", "RM-3001"}, {"S_PRODUCT_STORE", "RM-3002"}, {"P_PRODUCT_STORE", "FG-1002"}};
  for (const auto& [table, product] : rows)
    out << QStringLiteral("INSERT INTO %1 (IPGO_SU, CULGO_SU, PRODUCT_CODE, CULGO_TYPE, lot_no, "
                          "JEGO_SU, REG_DATE) SELECT 1, 0, '%2', '자재입고', 'LATER', "
                          "COALESCE((SELECT JEGO_SU FROM %1 WHERE PRODUCT_CODE = '%2' "
                          "ORDER BY REG_DATE DESC, idx DESC LIMIT 1), 0) + 1, '2026-12-31'")
               .arg(table, product);
  return out;
}

}  // namespace

class TstRunCloseOut : public QObject {
  Q_OBJECT
 private slots:
  void endChecks_data();
  void endChecks();
  void stopAndCancelChecks_data();
  void stopAndCancelChecks();
  void endPostsTheRun_data();
  void endPostsTheRun();
  void endEdgeCases_data();
  void endEdgeCases();
  void endStoresTheRunsStoredDefects_data();
  void endStoresTheRunsStoredDefects();
  void issuesAreCutAfterRounding_data();
  void issuesAreCutAfterRounding();
  void faultAtEveryStatementLeavesDatabaseAsBefore_data();
  void faultAtEveryStatementLeavesDatabaseAsBefore();
  void saveFailsWhole_data();
  void saveFailsWhole();
  void endRefusesAbsurdQuantities_data();
  void endRefusesAbsurdQuantities();
  void stopKeepsMinutesOnly();
  void cancelDeletesTheRunAndReopensTheOrder();
};

void TstRunCloseOut::endChecks_data() {
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("produced");
  QTest::addColumn<QList<MaterialRow>>("materials");
  QTest::addColumn<bool>("emptyScreen");
  QTest::addColumn<int>("next");
  QTest::addColumn<QString>("text");
  const QList<MaterialRow> ok{{"M-1", 10, "A"}, {"M-2", 2.5, "B"}};
  const int notice = int(Next::Notice);
  QTest::newRow("no run on the screen") << "" << "" << ok << true << int(Next::Nothing) << "";
  QTest::newRow("done") << "완료" << "10" << ok << false << notice << production::text::kAlreadyDone;
  QTest::newRow("awaiting inspection") << "검사대기" << "10" << ok << false << notice
                                       << production::text::kAlreadyDone;
  QTest::newRow("nothing produced") << "진행중" << "0" << ok << false << notice
                                    << production::text::kNoProduction;
  QTest::newRow("production not counted yet") << "진행중" << "" << ok << false << notice
                                               << production::text::kNoProduction;
  QTest::newRow("row 2 without input")
      << "진행중" << "10" << QList<MaterialRow>{{"M-1", 10, "A"}, {"M-2", 0, "B"}} << false
      << notice << "2행의 투입수량이 0입니다 확인부탁드립니다.";
  QTest::newRow("lot short") << "진행중" << "10"
                             << QList<MaterialRow>{{"M-1", 10, "LOT재고부족"}} << false << notice
                             << "올바르지 않은 LOT NO 입니다.";
  QTest::newRow("no lot chosen") << "진행중" << "10" << QList<MaterialRow>{{"M-1", 10, "0"}}
                                 << false << notice << "LOT NO를 입력하지 않았습니다.";
  QTest::newRow("input checked before lot") << "진행중" << "10"
                                            << QList<MaterialRow>{{"M-1", 0, "0"}} << false
                                            << notice << "1행의 투입수량이 0입니다 확인부탁드립니다.";
  QTest::newRow("rows in order") << "진행중" << "10"
                                 << QList<MaterialRow>{{"M-1", 3, "0"}, {"M-2", 0, "B"}} << false
                                 << notice << production::text::kNoLot;
  QTest::newRow("no materials") << "진행중" << "10" << QList<MaterialRow>{} << false
                                << int(Next::Ask) << "작업완료 시 삭제 불가능합니다. 진행하시겠습니까?";
  QTest::newRow("started") << "미완료" << "1" << ok << false << int(Next::Ask) << production::text::kAskEnd;
  QTest::newRow("resumed") << "작업중단" << "1" << ok << false << int(Next::Ask)
                           << production::text::kAskEnd;
}

void TstRunCloseOut::endChecks() {
  QFETCH(QString, status);
  QFETCH(QString, produced);
  QFETCH(QList<MaterialRow>, materials);
  QFETCH(bool, emptyScreen);
  QFETCH(int, next);
  QFETCH(QString, text);
  RunOnScreen s = test::screenOf(test::kFinishedRun, 1, 0, materials);
  s.statusText = status;
  s.productionQty = produced;
  if (emptyScreen) s.orderDate = s.shiftText = s.runNo = s.productName = QString();
  const Verdict v = checkEnd(s);
  QCOMPARE(int(v.next), next);
  QCOMPARE(v.text, text);
  // A save without its question's consent never writes: it answers with the same refusal.
  if (v.next != Next::Ask) {
    const Outcome o = saveEnd(s);
    QVERIFY(!o.saved);
    QCOMPARE(o.message, text);
  }
}

void TstRunCloseOut::stopAndCancelChecks_data() {
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("stop");
  QTest::addColumn<QString>("cancel");
  QTest::newRow("미완료") << "미완료" << "진행중인 작업을 중단합니다." << "진행중인 작업을 취소합니다";
  QTest::newRow("진행중") << "진행중" << production::text::kAskStop << production::text::kAskCancel;
  QTest::newRow("작업중단") << "작업중단" << production::text::kAskStop << production::text::kAskCancel;
  // Its material issues are posted: cancelling would consume them twice after a restart.
  QTest::newRow("검사대기") << "검사대기" << production::text::kAlreadyDone << production::text::kCancelFailed;
  QTest::newRow("완료") << "완료" << production::text::kAlreadyDone << production::text::kAlreadyDone;
}

void TstRunCloseOut::stopAndCancelChecks() {
  QFETCH(QString, status);
  QFETCH(QString, stop);
  QFETCH(QString, cancel);
  RunOnScreen s = test::finishedScreen();
  s.statusText = status;
  const Verdict vs = checkStop(s);
  const Verdict vc = checkCancel(s);
  QCOMPARE(vs.text, stop);
  QCOMPARE(vc.text, cancel);
  QCOMPARE(vs.next, stop.startsWith("진행중") ? Next::Ask : Next::Notice);
  QCOMPARE(vc.next, cancel.startsWith("진행중") ? Next::Ask : Next::Notice);
}

void TstRunCloseOut::endPostsTheRun_data() {
  QTest::addColumn<int>("variant");
  QTest::addColumn<int>("statements");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QStringList>("wip");
  QTest::addColumn<QStringList>("finished");
  // 10 + 3N statements: lot, receipt (2), N x (issue (2) + history), finished goods (5), 2 updates.
  QTest::newRow("finished product") << 0 << 10 + 3 * 4 << "4"
      << QStringList{"재공품추가|FG-1002|50|0|LOT-1212-A|50",
                     "재공품소모|SF-1002|0|52|DPR-261209|108",
                     "재공품소모|RM-3001|0|200|CL-261115-01|3000",
                     "재공품소모|RM-3001|0|112|CL-261201-02|2888",
                     "재공품소모|RM-3002|0|208|SC-261101-01|9792",
                     "제품투입|FG-1002|0|50|LOT-1212-A|0"}
      << QStringList{"제품입고|FG-1002|50|0|LOT-1212-A|50"};
  // 5 + 3N: no finished-goods receipt for a part.
  QTest::newRow("part") << 1 << 5 + 3 * 2 << "4"
      << QStringList{"재공품추가|SF-1001|100|0|LOT-1212-A|300",
                     "재공품소모|RM-1001|0|45|PP-261105-01|1205",
                     "재공품소모|RM-1002|0|1|MB-261101-01|44"}
      << QStringList{};
  // 3 + 3N: only the materials; the inspection posts the receipts later.
  QTest::newRow("needs inspection") << 2 << 3 + 3 * 4 << "3"
      << QStringList{"재공품소모|SF-1001|0|50|DPL-261208|150",
                     "재공품소모|RM-3001|0|200|CL-261115-01|3000",
                     "재공품소모|RM-3001|0|100|CL-261201-02|2900",
                     "재공품소모|RM-3002|0|200|SC-261101-01|9800"}
      << QStringList{};
}

void TstRunCloseOut::endPostsTheRun() {
  QFETCH(int, variant);
  QFETCH(int, statements);
  QFETCH(QString, status);
  QFETCH(QStringList, wip);
  QFETCH(QStringList, finished);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::allRunsSql()));
  // Ended the day after its order, with a start time and a worker other than the start's, so
  // that the movement date, the run's start date and every written column tell their source.
  env.clock.set(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5)));
  RunOnScreen s = screenOfVariant(variant);
  s.startTime = "08:12";
  s.workerNo = "1009";
  const QString doc = s.runNo.left(11);

  QCOMPARE(checkEnd(s).next, Next::Ask);
  QCOMPARE(endStatements(s, 2)->size(), statements);
  const QString serverBefore = env.scalar("SELECT strftime('%H%M%S', 'now', 'localtime')").toString();
  const Outcome o = saveEnd(s);
  const QString serverAfter = env.scalar("SELECT strftime('%H%M%S', 'now', 'localtime')").toString();
  QVERIFY(o.saved);
  QCOMPARE(o.message, production::text::kSaved);
  QCOMPARE(o.runLot, QString("LOT-1212-A"));
  QVERIFY(env.prompts.asked.isEmpty());

  QCOMPARE(ledgerRowsOf("S_PRODUCT_STORE", s.runNo), wip);
  QCOMPARE(ledgerRowsOf("P_PRODUCT_STORE", s.runNo), finished);
  // Every movement of the run: its document number, the terminal's day as movement date, the
  // server's date and clock as last date and time, empty text as user.
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM (SELECT IPGO_NO AS d, REG_DATE, last_date, last_time, "
                      "user_id FROM S_PRODUCT_STORE WHERE IPGO_NO_SUB = ?1 UNION ALL SELECT "
                      "CULGO_NO, REG_DATE, last_date, last_time, user_id FROM S_PRODUCT_STORE "
                      "WHERE CULGO_NO_SUB = ?1 UNION ALL SELECT IPGO_NO, REG_DATE, last_date, "
                      "last_time, user_id FROM P_PRODUCT_STORE WHERE IPGO_NO_SUB = ?1) "
                      "WHERE d <> ?2 OR REG_DATE <> '2026-12-13' OR user_id IS NOT '' OR "
                      "last_date <> strftime('%Y-%m-%d', 'now', 'localtime') OR "
                      "(?3 <= ?4 AND last_time NOT BETWEEN ?3 AND ?4)",
                      {s.runNo, doc, serverBefore, serverAfter})
               .toInt(),
           0);
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
  QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);

  // One lot-history row per material row, tying the run lot to the material lot.
  const QStringList history = rowsOf(
      "SELECT ipgo_no_sub || '|' || ipgo_product_code || '|' || culgo_no_sub || '|' || "
      "culgo_product_code || '|' || lot_no || '|' || culgo_lot_no || '|' || process_code || '|' "
      "|| equipment_code || '|' || reg_date FROM S_LOT_HISTORY WHERE ipgo_no_sub = ? ORDER BY rowid",
      {s.runNo});
  QCOMPARE(history.size(), s.materials.size());
  const MaterialRow& first = s.materials.first();
  QCOMPARE(history.first(), QStringList({s.runNo, s.productCode, "", first.productCode,
                                         "LOT-1212-A", first.lot, s.processCode,
                                         s.equipmentCode, "2026-12-13"})
                                .join('|'));

  const QStringList receipts = rowsOf(
      "SELECT ipgo_no || '|' || ipgo_no_sub || '|' || ipgo_date || '|' || product_code || '|' || "
      "lot_no || '|' || operation_no_sub || '|' || ipgo_su || '|' || palette_su || '|' || "
      "ipgo_price || '|' || ipgo_price_sum || '|' || bigo || '|' || employee_no || '|' || "
      "last_date || '|' || last_time || '|' || user_id FROM P_PRODUCT_IPGO");
  if (finished.isEmpty())
    QVERIFY(receipts.isEmpty());
  else
    QCOMPARE(receipts, QStringList{doc + "|" + s.runNo + "|2026-12-13|FG-1002|LOT-1212-A|" +
                                   s.runNo + "|50|0|0|0|||2026-12-13|093005|"});

  // The order's quantities are replaced by the run's; the run gets its results, its bad quantity
  // as its stored defect rows hold it (the finished product's 2).
  const QString bad = variant == 0 ? "2" : "0";
  QCOMPARE(rowsOf("SELECT end_yn || '|' || Qty || '|' || Bad_Qty FROM B_JAKUPJISI_MASTER "
                  "WHERE seq = ?", {s.orderSeq}),
           QStringList{status + "|" + s.goodQty + "|" + bad});
  mes::test::Query run;
  run.prepare("SELECT Qty, Bad_Qty, EDATE, ETIME, SDATE, STIME, Min, employee_Su, employee_No, "
              "lot_no, Sangsan_Bigo, Equipment_History, Equipment_bigo, Temperature, Humidity, "
              "DewPoint, Last_date, Last_time, User_id FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?");
  run.addBindValue(s.runNo);
  QVERIFY(run.exec() && run.next());
  QStringList got;
  for (int i = 0; i < 19; ++i) got << run.value(i).toString();
  // EDATE and ETIME the clock at saving; SDATE the order's date; STIME as on the screen.
  QCOMPARE(got, QStringList({s.goodQty, bad, "2026-12-13", "09:30", "2026-12-12", "08:12",
                             "85", "2", "1009", "LOT-1212-A", s.productionRemark,
                             s.equipmentHistory, "", s.temperature, s.humidity, s.dewPoint,
                             "2026-12-13", "093005", ""}));
}

// The finished product's end with an empty lot box and no process on the screen, with nothing
// good, and with no material rows. Rows as kind|quantity|lot in posting order.
void TstRunCloseOut::endEdgeCases_data() {
  QTest::addColumn<QString>("lotText");
  QTest::addColumn<QString>("process");
  QTest::addColumn<int>("good");
  QTest::addColumn<bool>("materials");
  QTest::addColumn<QStringList>("wip");
  QTest::addColumn<QString>("finished");  // the P_PRODUCT_STORE row and the receipt row
  QTest::addColumn<QStringList>("history");
  QTest::addColumn<int>("bad");  // the run's stored defects of the codes its process has
  const QStringList issues{"재공품소모|52|DPR-261209", "재공품소모|200|CL-261115-01",
                           "재공품소모|112|CL-261201-02", "재공품소모|208|SC-261101-01"};
  // The run lot "0" everywhere the run's lot goes; the material issues keep their own lots. With
  // no process no stored defect counts, as the defect entry of that screen lists no code.
  QTest::newRow("empty lot box, no process")
      << "" << "" << 50 << true
      << QStringList{"재공품추가|50|0"} + issues + QStringList{"제품투입|50|0"}
      << "제품입고|50|0 / 50|0"
      << QStringList{"0|DPR-261209|Empty", "0|CL-261115-01|Empty", "0|CL-261201-02|Empty",
                     "0|SC-261101-01|Empty"}
      << 0;
  // Two bad pieces only: the production count passes, the receipts carry 0.
  QTest::newRow("nothing good")
      << "L-7" << "P30" << 0 << true
      << QStringList{"재공품추가|0|L-7"} + issues + QStringList{"제품투입|0|L-7"}
      << "제품입고|0|L-7 / 0|L-7"
      << QStringList{"L-7|DPR-261209|P30", "L-7|CL-261115-01|P30", "L-7|CL-261201-02|P30",
                     "L-7|SC-261101-01|P30"}
      << 2;
  QTest::newRow("no material rows")
      << "L-7" << "P30" << 50 << false << QStringList{"재공품추가|50|L-7", "제품투입|50|L-7"}
      << "제품입고|50|L-7 / 50|L-7" << QStringList{} << 2;
}

void TstRunCloseOut::endEdgeCases() {
  QFETCH(QString, lotText);
  QFETCH(QString, process);
  QFETCH(int, good);
  QFETCH(bool, materials);
  QFETCH(QStringList, wip);
  QFETCH(QString, finished);
  QFETCH(QStringList, history);
  QFETCH(int, bad);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::allRunsSql()));
  RunOnScreen s = test::finishedScreen();
  s.lotText = lotText;
  s.processCode = process;
  s.goodQty = QString::number(good);
  s.productionQty = QString::number(good + 2);
  if (!materials) s.materials.clear();
  QCOMPARE(checkEnd(s).next, Next::Ask);
  QCOMPARE(endStatements(s, 2)->size(), 10 + 3 * int(s.materials.size()));
  const Outcome o = saveEnd(s);
  QVERIFY(o.saved);
  const QString runLot = lotText.isEmpty() ? QString("0") : lotText;
  QCOMPARE(o.runLot, runLot);

  const QString row = "CULGO_TYPE || '|' || (COALESCE(IPGO_SU, 0) + COALESCE(CULGO_SU, 0)) || '|' || lot_no";
  QCOMPARE(rowsOf("SELECT " + row + " FROM S_PRODUCT_STORE WHERE ? IN (IPGO_NO_SUB, CULGO_NO_SUB) "
                  "ORDER BY idx", {s.runNo}),
           wip);
  QCOMPARE(rowsOf("SELECT " + row + " FROM P_PRODUCT_STORE WHERE IPGO_NO_SUB = ?", {s.runNo})
                   .join(',') + " / " +
               rowsOf("SELECT ipgo_su || '|' || lot_no FROM P_PRODUCT_IPGO WHERE operation_no_sub = ?",
                      {s.runNo})
                   .join(','),
           finished);
  QCOMPARE(rowsOf("SELECT lot_no || '|' || culgo_lot_no || '|' || process_code FROM S_LOT_HISTORY "
                  "WHERE ipgo_no_sub = ? ORDER BY rowid", {s.runNo}),
           history);
  QCOMPARE(env.scalar("SELECT lot_no FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {s.runNo}).toString(),
           runLot);
  QCOMPARE(rowsOf("SELECT Qty || '|' || Bad_Qty FROM B_JAKUPJISI_MASTER WHERE seq = ?", {s.orderSeq}),
           QStringList{QString::number(good) + "|" + QString::number(bad)});
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
  QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);
}

void TstRunCloseOut::endStoresTheRunsStoredDefects_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("meanwhile");  // what the run's defect rows became after the screen loaded
  QTest::addColumn<int>("bad");
  const QString run = test::kFinishedRun.runNo;
  for (const char* d : test::kDrivers) {
    // Another panel booked 3 for rework: the screen still shows the 2 it loaded.
    QTest::addRow("%s: booked elsewhere since the load", d)
        << d << test::defectSql(test::kFinishedRun, "ER999", 3) << 5;
    QTest::addRow("%s: cleared elsewhere since the load", d)
        << d << "DELETE FROM P_BADQTY WHERE Op_seq_sub = '" + run + "'" << 0;
    // A code of the injection process, which the assembly's defect entry neither lists nor counts.
    QTest::addRow("%s: a code the process does not have", d)
        << d << test::defectSql(test::kFinishedRun, "ER001", 4) << 2;
  }
}

// The end stores the bad quantity the run's defect rows hold when it saves, in the run and in the
// order alike, whatever the screen's label showed: one bad count, whichever panel saved last.
void TstRunCloseOut::endStoresTheRunsStoredDefects() {
  QFETCH(QString, driver);
  QFETCH(QString, meanwhile);
  QFETCH(int, bad);
  test::Env env;
  QVERIFY(env.openDb(driver, true, test::allRunsSql()));
  const RunOnScreen s = test::finishedScreen();  // loaded with its 2 bad pieces
  QVERIFY(env.exec(meanwhile));
  QVERIFY(saveEnd(s).saved);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {s.runNo}).toInt(), bad);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM B_JAKUPJISI_MASTER WHERE seq = ?", {s.orderSeq}).toInt(), bad);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstRunCloseOut::issuesAreCutAfterRounding_data() {
  QTest::addColumn<double>("input");
  QTest::addColumn<bool>("inspection");
  QTest::addColumn<int>("issued");
  QTest::newRow("100 x 0.29") << 100 * 0.29 << false << 29;
  QTest::newRow("2.7") << 2.7 << false << 2;
  QTest::newRow("0.21 posts nothing") << 0.21 << false << 0;
  QTest::newRow("with inspection -2.5") << -2.5 << true << 3;
  QTest::newRow("with inspection 3 x 0.1 x 10") << 3 * 0.1 * 10 << true << 3;
}

void TstRunCloseOut::issuesAreCutAfterRounding() {
  QFETCH(double, input);
  QFETCH(bool, inspection);
  QFETCH(int, issued);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::allRunsSql()));
  RunOnScreen s = inspection ? test::inspectedScreen() : test::finishedScreen();
  s.materials = {{"RM-3002", input, "SC-261101-01"}};
  QVERIFY(saveEnd(s).saved);
  QCOMPARE(rowsOf("SELECT CULGO_SU FROM S_PRODUCT_STORE WHERE CULGO_NO_SUB = ? AND "
                  "PRODUCT_CODE = 'RM-3002'", {s.runNo}),
           QStringList{QString::number(issued)});
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
}

void TstRunCloseOut::faultAtEveryStatementLeavesDatabaseAsBefore_data() {
  QTest::addColumn<int>("variant");
  QTest::addColumn<int>("at");
  QTest::addColumn<int>("statements");
  const QList<std::tuple<const char*, int, int>> variants = {
      {"finished", 0, 22}, {"part", 1, 11}, {"inspection", 2, 15}};
  for (const auto& [name, variant, count] : variants)
    // Position 0 injects nothing: the end saves and has written exactly one row per statement,
    // which makes position k the k-th statement.
    for (int at = 0; at <= count; ++at)
      QTest::addRow("%s, statement %d", name, at) << variant << at << count;
}

void TstRunCloseOut::faultAtEveryStatementLeavesDatabaseAsBefore() {
  QFETCH(int, variant);
  QFETCH(int, at);
  QFETCH(int, statements);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::allRunsSql() + futureRowsSql() +
                         test::faultTriggersSql({"P_SANGSAN_MASTER", "S_PRODUCT_STORE", "P_PRODUCT_STORE",
                                                 "P_PRODUCT_IPGO", "S_LOT_HISTORY", "B_JAKUPJISI_MASTER"})));
  QVERIFY(env.exec(QStringLiteral("UPDATE FAULT_AT SET at = %1").arg(at)));
  const RunOnScreen s = screenOfVariant(variant);
  const QStringList before = test::dumpDatabase();

  const Outcome o = saveEnd(s);
  if (at == 0) {
    QVERIFY(o.saved);
    QCOMPARE(env.scalar("SELECT n FROM FAULT_AT").toInt(), statements);
    QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
    QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);
    return;
  }
  QVERIFY(!o.saved);
  QCOMPARE(o.message, production::text::kSaveFailed);
  QCOMPARE(o.runLot, QString("LOT-1212-A"));  // lblLotno is set whether or not it saved
  QCOMPARE(test::dumpDatabase(), before);
  QCOMPARE(env.prompts.asked.size(), 1);  // the database's error, then the screen's notice
  QVERIFY(env.prompts.asked[0].text.contains("injected fault"));
}

void TstRunCloseOut::saveFailsWhole_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("otherTerminal");
  QTest::addColumn<QString>("screenStatus");
  QTest::addColumn<QString>("material");
  QTest::addColumn<QString>("minutes");
  QTest::addColumn<QString>("message");
  const QString order = "UPDATE B_JAKUPJISI_MASTER SET end_yn = '%1' WHERE seq = '20261212004001'";
  const QString cancelled = "DELETE FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212014001'";
  const QString failed = production::text::kSaveFailed;
  for (const char* cmd : {"end", "stop"}) {
    QTest::addRow("%s after an end elsewhere", cmd) << cmd << order.arg('4') << "진행중" << ""
                                                    << "85분" << failed;
    QTest::addRow("%s while waiting for inspection", cmd) << cmd << order.arg('3') << "진행중"
                                                          << "" << "85분" << failed;
    QTest::addRow("%s after a stop elsewhere", cmd) << cmd << order.arg('5') << "진행중" << ""
                                                    << "85분" << failed;
    QTest::addRow("%s after a cancel elsewhere", cmd)
        << cmd << cancelled + ";" + order.arg('1') << "진행중" << "" << "85분" << failed;
    QTest::addRow("%s of a run gone, order running", cmd) << cmd << cancelled << "진행중" << ""
                                                          << "85분" << failed;
    QTest::addRow("%s before the minutes count", cmd) << cmd << "" << "진행중" << "" << ""
                                                      << failed;
    QTest::addRow("%s with minutes without unit", cmd) << cmd << "" << "진행중" << "" << "85"
                                                       << failed;
  }
  // A screen loaded before the run's end elsewhere, after which a further run of the order set it
  // running again: the run is not ended, nor posted, twice.
  QTest::newRow("end of a run ended elsewhere, its order running again")
      << "end" << "UPDATE P_SANGSAN_MASTER SET Edate = '2026-12-12', Etime = '09:40' WHERE Op_Seq_sub = '20261212014001'"
      << "진행중" << "" << "85분" << failed;
  QTest::newRow("end of a material the master lacks") << "end" << "" << "진행중" << "RM-9999"
                                                      << "85분" << failed;
  QTest::newRow("end of a product the master lacks")
      << "end" << "DELETE FROM B_PRODUCT_MASTER WHERE product_code = 'FG-1002'" << "진행중" << ""
      << "85분" << failed;
  const QString cancelFailed = production::text::kCancelFailed;
  QTest::newRow("cancel after an end elsewhere") << "cancel" << order.arg('4') << "진행중" << ""
                                                 << "85분" << cancelFailed;
  // The screen still shows the run as running, but its order waits for inspection.
  QTest::newRow("cancel while waiting for inspection") << "cancel" << order.arg('3') << "진행중"
                                                       << "" << "85분" << cancelFailed;
  QTest::newRow("cancel shown as waiting for inspection") << "cancel" << "" << "검사대기" << ""
                                                          << "85분" << cancelFailed;
  QTest::newRow("cancel of a run gone") << "cancel" << cancelled << "진행중" << "" << "85분"
                                        << cancelFailed;
}

void TstRunCloseOut::saveFailsWhole() {
  QFETCH(QString, command);
  QFETCH(QString, otherTerminal);
  QFETCH(QString, screenStatus);
  QFETCH(QString, material);
  QFETCH(QString, minutes);
  QFETCH(QString, message);
  test::Env env;
  QStringList setup = test::allRunsSql();
  if (!otherTerminal.isEmpty()) setup += otherTerminal.split(';');
  QVERIFY(env.openDb("QSQLITE", true, setup));
  RunOnScreen s = test::finishedScreen();
  s.statusText = screenStatus;
  s.minutes = minutes;
  if (!material.isEmpty()) s.materials[1].productCode = material;
  const QStringList before = test::dumpDatabase();
  const Outcome o = save(command, s);
  QVERIFY(!o.saved);
  QCOMPARE(o.message, message);
  QCOMPARE(test::dumpDatabase(), before);
}

void TstRunCloseOut::endRefusesAbsurdQuantities_data() {
  QTest::addColumn<QString>("goodQty");
  QTest::addColumn<double>("materialQty");
  QTest::addColumn<bool>("saved");
  QTest::newRow("twenty keyed digits") << "99999999999999999999" << 10.0 << false;
  QTest::newRow("material beyond any stock") << "50" << 1e19 << false;
  QTest::newRow("largest plausible") << "50" << 1e12 << true;
}

void TstRunCloseOut::endRefusesAbsurdQuantities() {
  QFETCH(QString, goodQty);
  QFETCH(double, materialQty);
  QFETCH(bool, saved);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::allRunsSql()));
  RunOnScreen s = test::finishedScreen();
  s.goodQty = goodQty;
  s.materials[0].inputQty = materialQty;
  const QStringList before = test::dumpDatabase();
  const Outcome o = saveEnd(s);
  QCOMPARE(o.saved, saved);
  if (!saved) {
    QCOMPARE(o.message, production::text::kSaveFailed);
    QCOMPARE(test::dumpDatabase(), before);
  }
}

void TstRunCloseOut::stopKeepsMinutesOnly() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::allRunsSql()));
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(11, 2, 3)));
  RunOnScreen s = test::finishedScreen();
  s.statusText = order_status::kStoppedText;  // a resumed run can be stopped again
  s.minutes = "47분";
  const int ledgerRows = env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE").toInt();
  const Outcome o = saveStop(s);
  QVERIFY(o.saved);
  QCOMPARE(o.message, production::text::kSaved);
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {s.orderSeq})
               .toString(),
           QString("5"));
  // The keyed quantities and texts are not stored; the order's quantities stay NULL.
  QCOMPARE(rowsOf("SELECT COALESCE(Qty, 'null') || '|' || Min || '|' || Last_date || '|' || "
                  "Last_time || '|' || User_id || '|' || COALESCE(Sangsan_Bigo, 'null') || '|' || "
                  "COALESCE(lot_no, 'null') FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?",
                  {s.runNo}),
           QStringList{"null|47|2026-12-12|110203||null|null"});
  QCOMPARE(env.scalar("SELECT COALESCE(Qty, 'null') FROM B_JAKUPJISI_MASTER WHERE seq = ?",
                      {s.orderSeq})
               .toString(),
           QString("null"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE").toInt(), ledgerRows);
}

void TstRunCloseOut::cancelDeletesTheRunAndReopensTheOrder() {
  test::Env env;
  const QString defects = "INSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES "
                          "('%1', 'ER006', 2), ('%1', 'ER999', 1)";
  const QString downtime = "INSERT INTO P_BIGADONG (Op_seq_sub, bigadong_code, Min) VALUES "
                           "('%1', 'BG02', 15)";
  const RunOnScreen s = test::finishedScreen();
  const QString other = test::kPartRun.runNo;
  QVERIFY(env.openDb("QSQLITE", true,
                     test::allRunsSql() + QStringList{defects.arg(s.runNo), defects.arg(other),
                                                      downtime.arg(s.runNo), downtime.arg(other)}));
  const Outcome o = saveCancel(s);
  QVERIFY(o.saved);
  QCOMPARE(o.message, production::text::kCancelled);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {s.runNo})
               .toInt(),
           0);
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {s.orderSeq})
               .toString(),
           QString("1"));
  // The run's defects and downtime go with it; a later run given its number starts clean.
  QCOMPARE(rowsOf("SELECT Op_seq_sub FROM P_BADQTY WHERE Op_seq_sub IN (?, ?) UNION ALL "
                  "SELECT Op_seq_sub FROM P_BIGADONG WHERE Op_seq_sub IN (?, ?)",
                  {s.runNo, other, s.runNo, other}),
           QStringList({other, other, other}));
  // Cancelling again finds no run and no running order.
  const Outcome again = saveCancel(s);
  QVERIFY(!again.saved);
  QCOMPARE(again.message, production::text::kCancelFailed);
}

QTEST_MAIN(TstRunCloseOut)
#include "tst_runcloseout.moc"
