// The rework's data on the demo database, on both drivers: the type list and the search of open
// rework defects, the save's number per day, what the save writes for a part and for a finished
// product, that it writes all or nothing, and that two terminals reworking the same defects post
// each one once.
#include <QSet>
#include <QTest>
#include <cstdio>

#include "ReworkFixture.h"
#include "Terminals.h"
#include "TestSupport.h"
#include "data/ModBas.h"
#include "rules/quality/ReworkRules.h"

using namespace mes;
using namespace mes::rework;

namespace {

int count(test::Env& env, const QString& sql, const QVariantList& binds = {}) {
  return env.scalar(sql, binds).toInt();
}

QStringList runsOf(const QList<ReworkDefect>& rows) {
  QStringList out;
  for (const ReworkDefect& d : rows) out << d.runNo + "/" + d.reProductCode;
  return out;
}

ReworkDefect paintedDefect() {
  const QList<ReworkDefect> rows = test::searchRows("RW02");
  return rows.value(0);
}

// The receipts into work in process of that run's reworks, as "product|lot|quantity|doc|sub|day".
QStringList reworkReceipts(test::Env& env, const QString& runNo) {
  return env
      .scalar("SELECT group_concat(PRODUCT_CODE || '|' || lot_no || '|' || IPGO_SU || '|' || "
              "IPGO_NO || '|' || IPGO_NO_SUB || '|' || REG_DATE, ',') FROM (SELECT * FROM "
              "S_PRODUCT_STORE WHERE CULGO_TYPE = 'Rework(재작업)' AND IPGO_NO_SUB = ? ORDER BY idx)",
              {runNo})
      .toString()
      .split(',', Qt::SkipEmptyParts);
}

// Terminals for the two-terminal test: every defect of kTerminalDefects, on runs ...101 on.
constexpr int kTerminalDefects = 16;

QString terminalRun(int i) { return QStringLiteral("20261211%1001").arg(100 + i); }

QStringList terminalDefectsSql() {
  QStringList out;
  for (int i = 0; i < kTerminalDefects; ++i)
    out << test::openDefectSql(terminalRun(i), "SF-2002", "P20", "CCP-T", 2);
  return out;
}

int terminalMain() {
  test::Env env;
  const test::TerminalProcess self(env);
  const bool reverse = self.args().value(0) == QLatin1String("reverse");
  if (!self.connect()) return 2;
  // Each terminal copies every defect first, as a worker with a stale search list would.
  QList<ReworkDefect> defects;
  for (const ReworkDefect& d : test::searchRows("RW02"))
    if (d.runNo.startsWith("202612111")) defects.append(d);
  if (defects.size() != kTerminalDefects) return 4;
  if (!self.readyThenWaitForGo()) return 3;
  for (int k = 0; k < kTerminalDefects; ++k) {
    // Both terminals save at the same moment; the one going backwards starts on the other's first
    // defect, so that they save the same defect at once there and again where they cross.
    const ReworkDefect& d = defects[reverse ? (kTerminalDefects - k) % kTerminalDefects : k];
    if (!self.meet(QString::number(k))) return 5;
    switch (self.timed(d.runNo, [&] { return saveRework(test::reworkOf(d, 2, "RW02")); })) {
      case SaveOutcome::Saved: std::printf("saved %s\n", qPrintable(d.runNo)); break;
      case SaveOutcome::Failed: std::printf("failed %s\n", qPrintable(d.runNo)); break;
      default: break;  // untold: the other terminal closed the defect first
    }
  }
  return 0;
}

}  // namespace

class TstReworkSave : public QObject {
  Q_OBJECT
 private slots:
  void typeList_data() { test::driverRows(); }
  void typeList();
  void searchListsOpenDefectsOncePerRePart_data() { test::driverRows(); }
  void searchListsOpenDefectsOncePerRePart();
  void searchSkipsClosedDefects_data();
  void searchSkipsClosedDefects();
  void searchFilters_data();
  void searchFilters();
  void searchFieldsFillTheGridsColumns();
  void numbers_data();
  void numbers();
  void savePostings_data();
  void savePostings();
  void savedDefectLeavesTheSearch_data() { test::driverRows(); }
  void savedDefectLeavesTheSearch();
  void faultAnywhereWritesNothing();
  void closedMeanwhileWritesNothing_data();
  void closedMeanwhileWritesNothing();
  void twoTerminalsReworkTheSameDefects_data() { test::driverRows(); }
  void twoTerminalsReworkTheSameDefects();
};

void TstReworkSave::typeList() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  Recordset rs;
  QVERIFY(gfOpenRS(reworkTypeQuery(), rs, kTypeListName));
  QStringList types;
  for (; !rs.eof(); rs.moveNext()) types << rs.text(col::kReworkCode) + "=" + rs.text(col::kReworkName);
  types.sort();
  QCOMPARE(types, QStringList({"RW01=사상 재작업", "RW02=재도장", "RW03=재조립"}));
}

void TstReworkSave::searchListsOpenDefectsOncePerRePart() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));

  // The demo's painted defect, for 재도장: the cover again, under its run's lot.
  const QList<ReworkDefect> painted = test::searchRows("RW02");
  QCOMPARE(painted.size(), 1);
  const ReworkDefect& p = painted[0];
  QCOMPARE(p.runNo, test::kPaintedDefectRun);
  QCOMPARE(QStringList({p.productCode, p.carName, p.pumbun, p.productName, p.runLot, p.processCode,
                        p.processName, p.reworkCode, p.reworkName, p.reProductCode, p.reProductKind,
                        p.reCarName, p.rePumbun, p.reProductName}),
           QStringList({"SF-2002", "중형 SUV", "84616-SV200", "콘솔 커버 (도장)", test::kPaintedRunLot,
                        "P20", "도장", "RW02", "재도장", "SF-2002", "반제품", "중형 SUV", "84616-SV200",
                        "콘솔 커버 (도장)"}));
  QCOMPARE(p.reworkQty, 3.0);
  QCOMPARE(p.usage, 1.0);

  // The assembly's defect, for 재조립: once per setting.
  QCOMPARE(runsOf(test::searchRows("RW03")),
           QStringList({test::kAssemblyDefectRun + "/FG-2001", test::kAssemblyDefectRun + "/SF-2002"}));
  // A type without a setting for the defective products lists nothing.
  QVERIFY(test::searchRows("RW01").isEmpty());
  QVERIFY(test::searchRows("").isEmpty());
}

// The closing mark in any letter case closes a defect; every other flag leaves it open, flags
// that merely look like the mark included. The search lists exactly the defects the save may
// close: a defect copied while open and flagged meanwhile saves only when it is still listed.
void TstReworkSave::searchSkipsClosedDefects_data() {
  QTest::addColumn<QString>("flag");
  QTest::addColumn<bool>("listed");
  QTest::newRow("NULL") << "NULL" << true;
  QTest::newRow("empty") << "''" << true;
  QTest::newRow("other text") << "'X'" << true;
  QTest::newRow("sorts before the mark") << "'Fi'" << true;
  QTest::newRow("sorts after the mark") << "'Fin2'" << true;
  QTest::newRow("trailing blank") << "'fin '" << true;
  QTest::newRow("leading blank") << "' Fin'" << true;
  QTest::newRow("Fin") << "'Fin'" << false;
  QTest::newRow("fin") << "'fin'" << false;
  QTest::newRow("FIN") << "'FIN'" << false;
  QTest::newRow("fIN") << "'fIN'" << false;
}

void TstReworkSave::searchSkipsClosedDefects() {
  QFETCH(QString, flag);
  QFETCH(bool, listed);
  for (const char* driver : test::kDrivers) {
    test::Env env;
    QVERIFY(env.openDb(driver, true));
    const QList<ReworkDefect> open = test::searchRows("RW03");
    QCOMPARE(open.size(), 2);
    QVERIFY(env.exec(QStringLiteral("UPDATE P_BADQTY SET Rework_Chk = %1 WHERE Op_seq_sub = '%2'")
                         .arg(flag, test::kAssemblyDefectRun)));
    QCOMPARE(test::searchRows("RW03").size(), listed ? 2 : 0);
    QCOMPARE(saveRework(test::reworkOf(open[0], 4, "RW03")),
             listed ? SaveOutcome::Saved : SaveOutcome::Untold);
  }
}

void TstReworkSave::searchFilters_data() {
  QTest::addColumn<QString>("process");
  QTest::addColumn<QString>("pumbun");
  QTest::addColumn<QString>("car");
  QTest::addColumn<int>("rows");
  QTest::newRow("none") << "" << "" << "" << 1;
  QTest::newRow("process inside the name") << "도" << "" << "" << 1;
  QTest::newRow("another process") << "사출" << "" << "" << 0;
  QTest::newRow("part number with an apostrophe") << "" << "SV'2" << "" << 1;
  QTest::newRow("apostrophe taken literally") << "" << "SV''2" << "" << 0;
  QTest::newRow("wildcard taken literally") << "" << "SV_2" << "" << 0;
  QTest::newRow("model") << "" << "" << "SUV" << 1;
  QTest::newRow("all three") << "도장" << "16-SV" << "중형" << 1;
  QTest::newRow("one of three misses") << "도장" << "16-SV" << "세단" << 0;
}

void TstReworkSave::searchFilters() {
  QFETCH(QString, process);
  QFETCH(QString, pumbun);
  QFETCH(QString, car);
  for (const char* driver : test::kDrivers) {
    test::Env env;
    QVERIFY(env.openDb(driver, true,
                       {"UPDATE B_PRODUCT_MASTER SET pumbun = '84616-SV''200' WHERE product_code = 'SF-2002'"}));
    QTEST(int(test::searchRows("RW02", process, pumbun, car).size()), "rows");
  }
}

// The grid is filled by position: the query's fields must be the grid's columns, in order.
void TstReworkSave::searchFieldsFillTheGridsColumns() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  Recordset rs;
  QVERIFY(gfOpenRS(reworkSearchQuery("RW02", {}, {}, {}), rs, kSearchName));
  QStringList ids;
  for (const spread::Column& c : searchColumns()) ids << c.id;
  QCOMPARE(rs.fieldNames(), ids);
  QVERIFY(gfOpenRS(reworkTypeQuery(), rs, kTypeListName));
  QCOMPARE(rs.fieldNames(), QStringList({typeColumns()[0].id, typeColumns()[1].id}));
  // The search seeks the open defects alone on the (code, flag) index, the flag NULL, below the
  // closing mark and above it: the defects closed over the years are never read.
  const QStringList plan = env.plan(reworkSearchQuery("RW02", "a", "b", "c"));
  const QStringList defects = plan.filter("P_B ");
  QVERIFY2(defects.size() == 3 && plan.filter("SCAN P_B").isEmpty(), qPrintable(plan.join('\n')));
  for (const char* seek : {"(ProcessBad_code=? AND Rework_Chk=?)", "(ProcessBad_code=? AND Rework_Chk<?)",
                              "(ProcessBad_code=? AND Rework_Chk>?)"})
    QVERIFY2(!defects.filter("IX_P_BADQTY_code_rework " + QString(seek)).isEmpty(), qPrintable(plan.join('\n')));
}

void TstReworkSave::numbers_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<QString>("drawn");  // empty: the save fails
  const QString other = "INSERT INTO S_REWORK_MASTER (ReWork_Num, Rework_Date) VALUES ('%1', '%2')";
  for (const char* driver : test::kDrivers) {
    const QString d = driver;
    QTest::addRow("%s: first of the day", driver) << d << QStringList() << "20261212001";
    QTest::addRow("%s: after ...009", driver)
        << d << QStringList({other.arg("20261212008", "2026-12-12"), other.arg("20261212009", "2026-12-12")})
        << "20261212010";
    QTest::addRow("%s: other days ignored", driver)
        << d << QStringList({other.arg("20261211007", "2026-12-11"), other.arg("20261213005", "2026-12-13")})
        << "20261212001";
    QTest::addRow("%s: after 999", driver)
        << d << QStringList({other.arg("20261212999", "2026-12-12")}) << "";
  }
}

void TstReworkSave::numbers() {
  QFETCH(QString, driver);
  QFETCH(QStringList, stored);
  QFETCH(QString, drawn);
  test::Env env;
  QVERIFY(env.openDb(driver, true, stored));
  const Rework r = test::reworkOf(paintedDefect(), 3, "RW02");
  const QStringList before = test::dumpDatabase();
  const SaveOutcome outcome = saveRework(r);
  if (drawn.isEmpty()) {
    QCOMPARE(outcome, SaveOutcome::Failed);
    QCOMPARE(test::dumpDatabase(), before);
    QCOMPARE(env.prompts.asked.size(), 1);  // the data access's box
    return;
  }
  QCOMPARE(outcome, SaveOutcome::Saved);
  QCOMPARE(env.scalar("SELECT ReWork_Num FROM S_REWORK_MASTER WHERE OP_SEQ_SUB = ?", {r.runNo}).toString(), drawn);
}

void TstReworkSave::savePostings_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("reworkCode");
  QTest::addColumn<QString>("reProduct");
  QTest::addColumn<QString>("good");
  QTest::addColumn<QString>("lot");  // empty: as proposed
  QTest::addColumn<QString>("expected");  // the record, and the receipt's quantity
  for (const char* driver : test::kDrivers) {
    const QString d = driver;
    QTest::addRow("%s: part, lot typed with quotes, dashes and Korean", driver)
        << d << "RW02" << "SF-2002" << "2" << "L'1 --재작업"
        << "SF-2002|SF-2002|P20|RW02|3|2|1|1|2|L'1 --재작업|1005";
    QTest::addRow("%s: finished product, decimals kept", driver)
        << d << "RW03" << "FG-2001" << "2.5" << ""
        << "FG-2001|FG-2001|P30|RW03|4|2.5|1.5|2|5|" + test::kAssemblyRunLot + "|1005";
    QTest::addRow("%s: finished product to a part, lot 0", driver)
        << d << "RW03" << "SF-2002" << "4" << "" << "FG-2001|SF-2002|P30|RW03|4|4|0|2|8|0|1005";
  }
}

// Every row the save writes, against the ledgers' running balances.
void TstReworkSave::savePostings() {
  QFETCH(QString, driver);
  QFETCH(QString, reworkCode);
  QFETCH(QString, reProduct);
  QFETCH(QString, good);
  QFETCH(QString, lot);
  QFETCH(QString, expected);
  test::Env env;
  // The assembly's settings yield 2 of each re-product per reworked piece.
  QVERIFY(env.openDb(driver, true,
                     {"UPDATE B_REWORK_SETTING SET re_usage = 2 WHERE product_code = 'FG-2001'"}));
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)));
  ReworkDefect defect;
  for (const ReworkDefect& d : test::searchRows(reworkCode))
    if (d.reProductCode == reProduct) defect = d;
  QCOMPARE(defect.reProductCode, reProduct);
  Rework r = test::reworkOf(defect, good.toDouble(), reworkCode);
  if (!lot.isEmpty()) r.lot = lot;
  const bool finished = defect.reProductKind == stock::kFinishedProduct;
  const int storeBefore = count(env, "SELECT COUNT(*) FROM S_PRODUCT_STORE");
  const int historyBefore = count(env, "SELECT COUNT(*) FROM S_LOT_HISTORY");

  QCOMPARE(saveRework(r), SaveOutcome::Saved);
  QVERIFY(env.prompts.asked.isEmpty());

  // The record.
  QCOMPARE(env.scalar("SELECT ReWork_Num || '|' || OP_SEQ_SUB || '|' || Rework_Date || '|' || last_date || "
                      "'|' || last_time || '|' || user_id FROM S_REWORK_MASTER")
               .toString(),
           "20261212001|" + r.runNo + "|2026-12-12|2026-12-12|140509|");
  QCOMPARE(env.scalar("SELECT product_code || '|' || Re_Product_Code || '|' || process_code || '|' || "
                      "Rework_Code || '|' || Rework_Su || '|' || Qty || '|' || Bad_Qty || '|' || Reusage "
                      "|| '|' || Reipgo_Su || '|' || lot_no || '|' || Rework_Employee FROM S_REWORK_MASTER")
               .toString(),
           expected);
  const QString receipt = expected.section('|', 8, 8);
  const QString lotPosted = expected.section('|', 9, 9);

  // The defect is closed; the run's other defects are not touched.
  QCOMPARE(env.scalar("SELECT Rework_Chk FROM P_BADQTY WHERE Op_seq_sub = ? AND ProcessBad_code = 'ER999'",
                      {r.runNo})
               .toString(),
           QString("Fin"));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_BADQTY WHERE Rework_Chk IS NOT NULL"), 1);

  // The receipt into work in process under the reworked run's numbers, and for a finished
  // product its move into finished goods.
  QCOMPARE(reworkReceipts(env, r.runNo),
           QStringList({QStringList({reProduct, lotPosted, receipt, r.runNo.left(11), r.runNo, "2026-12-12"})
                            .join('|')}));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_PRODUCT_STORE") - storeBefore, finished ? 2 : 1);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '제품투입' AND PRODUCT_CODE = ? "
                      "AND CULGO_SU = ? AND lot_no = ? AND CULGO_NO_SUB = ?",
                 {reProduct, receipt, lotPosted, r.runNo}),
           finished ? 1 : 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE product_code = ? AND ipgo_su = ? AND "
                      "lot_no = ? AND operation_no_sub = ?",
                 {reProduct, receipt, lotPosted, r.runNo}),
           finished ? 1 : 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_PRODUCT_STORE WHERE CULGO_TYPE = '제품입고' AND PRODUCT_CODE = ? "
                      "AND IPGO_SU = ? AND lot_no = ? AND IPGO_NO_SUB = ?",
                 {reProduct, receipt, lotPosted, r.runNo}),
           finished ? 1 : 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_PRODUCT_STORE"), finished ? 1 : 0);
  // No lot history and no run change: a rework issues no material.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_LOT_HISTORY"), historyBefore);
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
  QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);
}

void TstReworkSave::savedDefectLeavesTheSearch() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  QCOMPARE(test::searchRows("RW03").size(), 2);
  QCOMPARE(saveRework(test::reworkOf(test::searchRows("RW03")[1], 1, "RW03")), SaveOutcome::Saved);
  // Closed with either re-product, the defect is gone for both; the other type's defect stays.
  QVERIFY(test::searchRows("RW03").isEmpty());
  QCOMPARE(test::searchRows("RW02").size(), 1);
  const Rework painted = test::reworkOf(paintedDefect(), 1, "RW02");
  QCOMPARE(saveRework(painted), SaveOutcome::Saved);
  QVERIFY(test::searchRows("RW02").isEmpty());
  // A copy the worker still holds cannot be saved again.
  const QStringList before = test::dumpDatabase();
  QCOMPARE(saveRework(painted), SaveOutcome::Untold);
  QCOMPARE(test::dumpDatabase(), before);
}

// Each write of the save in turn fails: every time the database is as before, the defect stays
// open, and the next attempt draws its number afresh.
void TstReworkSave::faultAnywhereWritesNothing() {
  const QStringList faults = test::faultTriggersSql({"S_REWORK_MASTER", "P_BADQTY", "S_PRODUCT_STORE", "P_PRODUCT_STORE",
                                                "P_PRODUCT_IPGO"});
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, faults));
  ReworkDefect finished;
  for (const ReworkDefect& d : test::searchRows("RW03"))
    if (d.reProductCode == "FG-2001") finished = d;
  const Rework r = test::reworkOf(finished, 3, "RW03");

  int failures = 0;
  for (int at = 1; at < 30; ++at) {
    QVERIFY(env.exec(QStringLiteral("UPDATE FAULT_AT SET n = 0, at = %1").arg(at)));
    const QStringList start = test::dumpDatabase();
    env.prompts.asked.clear();
    const SaveOutcome outcome = saveRework(r);
    if (outcome == SaveOutcome::Saved) break;
    QCOMPARE(outcome, SaveOutcome::Failed);
    QCOMPARE(test::dumpDatabase(), start);
    QCOMPARE(env.prompts.asked.size(), 1);
    QVERIFY(env.prompts.asked[0].text.contains("injected fault"));
    QCOMPARE(test::searchRows("RW03").size(), 2);
    ++failures;
  }
  // The record, the closure, the receipt, the issue into finished goods, the receipt row and the
  // finished-goods receipt (the ledgers' shifts touch no row: nothing is dated later).
  QCOMPARE(failures, 6);
  QCOMPARE(env.scalar("SELECT ReWork_Num FROM S_REWORK_MASTER").toString(), QString("20261212001"));
}

// The defect was reworked on another terminal, or its re-product left the master, after this
// screen copied it: nothing is written and no box is shown (the screen tells the worker).
void TstReworkSave::closedMeanwhileWritesNothing_data() {
  QTest::addColumn<QString>("meanwhile");
  QTest::newRow("closed") << "UPDATE P_BADQTY SET Rework_Chk = 'fin' WHERE ProcessBad_code = 'ER999'";
  QTest::newRow("defect deleted") << "DELETE FROM P_BADQTY WHERE ProcessBad_code = 'ER999'";
  QTest::newRow("re-product gone from the master")
      << "DELETE FROM B_PRODUCT_MASTER WHERE product_code = 'SF-2002'";
}

void TstReworkSave::closedMeanwhileWritesNothing() {
  QFETCH(QString, meanwhile);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  const Rework r = test::reworkOf(paintedDefect(), 3, "RW02");
  QVERIFY(env.exec(meanwhile));
  const QStringList before = test::dumpDatabase();
  QCOMPARE(saveRework(r), SaveOutcome::Untold);
  QCOMPARE(test::dumpDatabase(), before);
  QVERIFY(env.prompts.asked.isEmpty());
}

// Two terminals with the same search list save every defect at the same moment, one from the
// first, the other from the last: each defect is reworked once, under numbers of its own, also
// where both save the same defect at once.
void TstReworkSave::twoTerminalsReworkTheSameDefects() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, terminalDefectsSql()));
  gAdoCn().reset();

  test::Terminals terminals(env, driver);
  QVERIFY(terminals.start({"forward"}) && terminals.start({"reverse"}));
  QVERIFY(terminals.go());
  QProcess& a = terminals[0];
  QProcess& b = terminals[1];
  QVERIFY2(terminals.finish(), "the terminals stopped saving");
  QCOMPARE(a.exitCode(), 0);
  QCOMPARE(b.exitCode(), 0);

  const QStringList saved = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput())
                                .split('\n', Qt::SkipEmptyParts);
  QCOMPARE(saved.filter("failed").size(), 0);
  QCOMPARE(int(QSet<QString>(saved.begin(), saved.end()).size()), kTerminalDefects);
  QCOMPARE(int(saved.size()), kTerminalDefects);
  // The two terminals really saved the same defect at once: one waited for the other's lock.
  QVERIFY(terminals.overlaps(true) > 0);

  QVERIFY(gfDBConnect());
  QCOMPARE(count(env, "SELECT COUNT(DISTINCT ReWork_Num) FROM S_REWORK_MASTER"), kTerminalDefects);
  QCOMPARE(count(env, "SELECT COUNT(DISTINCT OP_SEQ_SUB) FROM S_REWORK_MASTER"), kTerminalDefects);
  QCOMPARE(env.scalar("SELECT MAX(ReWork_Num) FROM S_REWORK_MASTER").toString(),
           QStringLiteral("20261212%1").arg(kTerminalDefects, 3, 10, QLatin1Char('0')));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE CULGO_TYPE = 'Rework(재작업)'"),
           kTerminalDefects);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_BADQTY WHERE Op_seq_sub LIKE '202612111%' AND Rework_Chk = 'Fin'"),
           kTerminalDefects);
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
}

MES_TEST_MAIN_WITH_TERMINALS(TstReworkSave, terminalMain)

#include "tst_reworksave.moc"
