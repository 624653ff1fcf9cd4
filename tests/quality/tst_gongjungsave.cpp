// The process inspection save on the demo database: what it writes for a finished product and
// for a part, that it writes all or nothing, its numbers per day, its refusals, and that it
// releases only an order that waits for inspection.
#include <QTest>

#include "GongjungFixture.h"
#include "TestSupport.h"
#include "rules/quality/GongjungTestRules.h"

using namespace mes;
using namespace mes::inspection;

namespace {

using test::kPaintedRun;
using test::waitingSql;
using test::inspectionOf;

Inspection finishedInspection() {
  return inspectionOf(test::kInspectedRun,
                      {{"A001", 2, 12000, "OK"}, {"D001", 3, 15000, ""}, {"F001", 0, 18000, "OK"}});
}

QString orderStatus(test::Env& env, const QString& seq) {
  return env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {seq}).toString();
}

int count(test::Env& env, const QString& sql, const QVariantList& binds = {}) {
  return env.scalar(sql, binds).toInt();
}

}  // namespace

class TstInspectionSave : public QObject {
  Q_OBJECT
 private slots:
  void postings_data();
  void postings();
  void fractionalGoodQuantity();
  void clockSetBackAcrossMidnight();
  void faultAnywhereWritesNothing();
  void numbersPerDay();
  void numberPastTheLastOfTheDayFailsTheSave();
  void missedRowCountWritesNothing_data();
  void missedRowCountWritesNothing();
  void badBeyondInspectedIsRefused();
};

void TstInspectionSave::postings_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<bool>("finished");
  QTest::newRow("finished product") << "QSQLITE" << true;
  QTest::newRow("part") << "QSQLITE" << false;
  QTest::newRow("finished product, ODBC") << "SQLite3" << true;
}

void TstInspectionSave::postings() {
  QFETCH(QString, driver);
  QFETCH(bool, finished);
  const test::DemoRun& run = finished ? test::kInspectedRun : kPaintedRun;
  test::Env env;
  QVERIFY(env.openDb(driver, true, waitingSql(run)));
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 35, 20)));
  const Inspection in = inspectionOf(run, {{"A002", 2, 13500, "OK"}, {"A003", 3, 12000, ""}});

  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QVERIFY(env.prompts.asked.isEmpty());
  QCOMPARE(orderStatus(env, run.orderSeq), QString("4"));

  // The header and its items: 30 minutes, 13500 / 2 + 12000 / 2.
  QCOMPARE(env.scalar("SELECT Gongjung_Test_Num || '|' || Test_Start || '|' || Test_End || '|' || "
                      "Test_Time || '|' || Test_Su || '|' || Qty || '|' || Bad_Qty || '|' || "
                      "Test_Price || '|' || OP_SEQ_SUB || '|' || Gongjung_Test_ID FROM S_GONGJUNGTEST_RESULT")
               .toString(),
           QString("20261212001|10:05|10:35|30|50|45|5|12750|%1|1004").arg(run.runNo));
  QCOMPARE(env.scalar("SELECT group_concat(Gongjung_Test_Num_SUB || ':' || Testlist_code || ':' || "
                      "Bad_Qty || ':' || Test_Price || ':' || Test_Fin, ',') FROM "
                      "(SELECT * FROM S_GONGJUNGTEST_RESULT_SUB ORDER BY Gongjung_Test_Num_SUB)")
               .toString(),
           QString("20261212001001:A002:2:6750:OK,20261212001002:A003:3:6000:"));

  // The work-in-process receipt of the good quantity under the day's lot of the process.
  const QString lot = "20261212/" + run.process;
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE PRODUCT_CODE = ? AND "
                      "CULGO_TYPE = '재공품추가' AND IPGO_SU = 45 AND lot_no = ? AND IPGO_NO = ? "
                      "AND IPGO_NO_SUB = ? AND REG_DATE = '2026-12-12'",
                 {run.product, lot, run.runNo.left(11), run.runNo}),
           1);
  // The finished-goods movements only for a finished product.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE PRODUCT_CODE = ? AND "
                      "CULGO_TYPE = '제품투입' AND CULGO_SU = 45 AND lot_no = ?",
                 {run.product, lot}),
           finished ? 1 : 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_PRODUCT_STORE WHERE PRODUCT_CODE = ? AND "
                      "CULGO_TYPE = '제품입고' AND IPGO_SU = 45 AND lot_no = ?",
                 {run.product, lot}),
           finished ? 1 : 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE product_code = ? AND ipgo_su = 45 "
                      "AND operation_no_sub = ? AND lot_no = ?",
                 {run.product, run.runNo, lot}),
           finished ? 1 : 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_PRODUCT_STORE"), finished ? 1 : 0);
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
  QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);
  // Nothing else of the run changes: its lot, and the order's quantities, stay as the end left them.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_LOT_HISTORY WHERE ipgo_no_sub = ?", {run.runNo}), 0);
  QCOMPARE(count(env, "SELECT Qty FROM B_JAKUPJISI_MASTER WHERE seq = ?", {run.orderSeq}), 50);
}

void TstInspectionSave::fractionalGoodQuantity() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, waitingSql(test::kInspectedRun)));
  const Inspection in = inspectionOf(test::kInspectedRun, {{"A001", 7.5, 12000, ""}}, 10);
  QCOMPARE(in.good, 2.5);
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QCOMPARE(env.scalar("SELECT Qty FROM S_GONGJUNGTEST_RESULT").toString(), QString("2.5"));
  QCOMPARE(env.scalar("SELECT IPGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가' AND "
                      "PRODUCT_CODE = 'FG-1001'")
               .toString(),
           QString("2.5"));
  QCOMPARE(env.scalar("SELECT ipgo_su FROM P_PRODUCT_IPGO").toString(), QString("2.5"));
}

// Opened at 00:10 and saved after the clock was set back to 23:10 of the day before: no minute
// and no price, not the 23 hours from 00:10 to 23:10 of the start's own day.
void TstInspectionSave::clockSetBackAcrossMidnight() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, waitingSql(test::kInspectedRun)));
  env.clock.set(QDateTime(QDate(2026, 12, 11), QTime(23, 10, 40)));
  Inspection in = finishedInspection();
  in.startTime = "00:10";
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QCOMPARE(env.scalar("SELECT Test_Start || '|' || Test_End || '|' || Test_Time || '|' || Test_Price "
                      "FROM S_GONGJUNGTEST_RESULT")
               .toString(),
           QString("00:10|23:10|0|0"));
  QCOMPARE(env.scalar("SELECT group_concat(Testlist_code || ':' || Test_Price, ',') FROM "
                      "(SELECT * FROM S_GONGJUNGTEST_RESULT_SUB ORDER BY Gongjung_Test_Num_SUB)")
               .toString(),
           QString("A001:0,D001:0,F001:0"));
  QCOMPARE(orderStatus(env, test::kInspectedRun.orderSeq), QString("4"));
}

// Each write of the save in turn fails: every time the database is as before, the order still
// waits, and the next attempt draws its number afresh.
void TstInspectionSave::faultAnywhereWritesNothing() {
  const QStringList faults = test::faultTriggersSql({"S_GONGJUNGTEST_RESULT", "S_GONGJUNGTEST_RESULT_SUB", "B_JAKUPJISI_MASTER",
                                                "S_PRODUCT_STORE", "P_PRODUCT_STORE", "P_PRODUCT_IPGO"});
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, waitingSql(test::kInspectedRun) + faults));
  const QStringList before = test::dumpDatabase();

  int failures = 0;
  for (int at = 1; at < 40; ++at) {
    QVERIFY(env.exec(QStringLiteral("UPDATE FAULT_AT SET n = 0, at = %1").arg(at)));
    const QStringList start = test::dumpDatabase();
    env.prompts.asked.clear();
    const SaveOutcome r = saveInspection(finishedInspection());
    if (r == SaveOutcome::Saved) break;
    QCOMPARE(r, SaveOutcome::Failed);
    QCOMPARE(test::dumpDatabase(), start);
    // The data access has shown the database's own message; the save adds none.
    QCOMPARE(env.prompts.asked.size(), 1);
    QVERIFY(env.prompts.asked[0].text.contains("injected fault"));
    ++failures;
  }
  // 3 items, the header, the release, the receipt, the issue, the receipt row and the finished
  // goods receipt: every one of them was made to fail once.
  QCOMPARE(failures, 9);
  QCOMPARE(orderStatus(env, test::kInspectedRun.orderSeq), QString("4"));
  QCOMPARE(env.scalar("SELECT Gongjung_Test_Num FROM S_GONGJUNGTEST_RESULT").toString(), QString("20261212001"));
  QVERIFY(before != test::dumpDatabase());
}

void TstInspectionSave::numbersPerDay() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, waitingSql(test::kInspectedRun)));
  const QString reopen = "UPDATE B_JAKUPJISI_MASTER SET end_yn = '3' WHERE seq = '20261212003001'";
  for (const auto& [day, time] : QList<std::pair<QDate, QTime>>{{QDate(2026, 12, 12), QTime(10, 40)},
                                                                {QDate(2026, 12, 12), QTime(23, 59, 59)},
                                                                {QDate(2026, 12, 13), QTime(0, 0, 1)},
                                                                {QDate(2026, 12, 12), QTime(11, 0)}}) {
    env.clock.set(QDateTime(day, time));
    QCOMPARE(saveInspection(finishedInspection()), SaveOutcome::Saved);
    QVERIFY(env.exec(reopen));
  }
  QCOMPARE(env.scalar("SELECT group_concat(Gongjung_Test_Num || '@' || Gongjung_Test_Date, ',') FROM "
                      "(SELECT * FROM S_GONGJUNGTEST_RESULT ORDER BY rowid)")
               .toString(),
           QString("20261212001@2026-12-12,20261212002@2026-12-12,20261213001@2026-12-13,"
                   "20261212003@2026-12-12"));
  // The item numbers follow their header's.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_GONGJUNGTEST_RESULT_SUB WHERE "
                      "SUBSTR(Gongjung_Test_Num_SUB, 1, 11) <> Gongjung_Test_Num"),
           0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_GONGJUNGTEST_RESULT_SUB WHERE Gongjung_Test_Num_SUB = '20261213001003'"), 1);
}

void TstInspectionSave::numberPastTheLastOfTheDayFailsTheSave() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true,
                     waitingSql(test::kInspectedRun) +
                         QStringList{"INSERT INTO S_GONGJUNGTEST_RESULT (Gongjung_Test_Num, Gongjung_Test_Date) "
                                     "VALUES ('20261212999', '2026-12-12')"}));
  const QStringList before = test::dumpDatabase();
  QCOMPARE(saveInspection(finishedInspection()), SaveOutcome::Failed);
  QCOMPARE(test::dumpDatabase(), before);
  QCOMPARE(env.prompts.asked.size(), 1);  // the data access's box
}

// The hand-over lets a run through whose order is running or stopped ("작업중단"), and a stale
// screen may hold an order another terminal has released: none of them is written or posted.
// Nor is an inspection whose product has left the master meanwhile (its receipt would find no
// master row). None of these shows a box: the screen tells the worker.
void TstInspectionSave::missedRowCountWritesNothing_data() {
  QTest::addColumn<QString>("meanwhile");
  const QString order = "UPDATE B_JAKUPJISI_MASTER SET end_yn = '%1' WHERE seq = '20261212003001'";
  QTest::newRow("running") << order.arg('2');
  QTest::newRow("stopped") << order.arg('5');
  QTest::newRow("already done") << order.arg('4');
  QTest::newRow("registered") << order.arg('1');
  QTest::newRow("product gone from the master")
      << "DELETE FROM B_PRODUCT_MASTER WHERE product_code = 'FG-1001'";
}

void TstInspectionSave::missedRowCountWritesNothing() {
  QFETCH(QString, meanwhile);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, waitingSql(test::kInspectedRun) + QStringList{meanwhile}));
  const QStringList before = test::dumpDatabase();
  QCOMPARE(saveInspection(finishedInspection()), SaveOutcome::Untold);
  QCOMPARE(test::dumpDatabase(), before);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstInspectionSave::badBeyondInspectedIsRefused() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, waitingSql(test::kInspectedRun)));
  const QStringList before = test::dumpDatabase();
  const Inspection in = inspectionOf(test::kInspectedRun, {{"A001", 30, 12000, ""}, {"D001", 21, 15000, ""}});
  QCOMPARE(in.good, -1.0);
  QCOMPARE(saveInspection(in), SaveOutcome::BadExceedsInspected);
  QCOMPARE(test::dumpDatabase(), before);
  QVERIFY(env.prompts.asked.isEmpty());
}

QTEST_MAIN(TstInspectionSave)
#include "tst_gongjungsave.moc"
