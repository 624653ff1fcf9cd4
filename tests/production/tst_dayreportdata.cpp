// What the production entry screen reads of a run, its ticks' reads and their failures.
#include <QRegularExpression>
#include <QTest>

#include "TestSupport.h"
#include "rules/production/DayReportData.h"
#include "production/ProductionFixture.h"

using namespace mes;
using namespace mes::dayreport;

// Every test opens its own test::Env, so the database, the prompts it records and the files it
// writes start fresh in each slot.
class TstDayReportData : public QObject {
  Q_OBJECT
 private slots:
  void runFound_data();
  void runFound();
  void runNotFound_data();
  void runNotFound();
  void shiftText_data();
  void shiftText();
  void titleTakesTheEquipmentsFirstProcess();
  void tickReads();
  void readsRunOnIndexes_data();
  void readsRunOnIndexes();
  void failingTicksShowOneBox();
};

void TstDayReportData::runFound_data() {
  // Gives runFound its driver column, so one run load is checked on each driver test::driverRows
  // lists.
  test::driverRows();
}

void TstDayReportData::runFound() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, test::kPlant + test::startedRun()));
  const auto r = loadRun(test::kRun, "e01");  // codes match without regard to case
  // loadRun answers empty when no run matches, so this check comes before any field is read
  // through r.
  QVERIFY(r);
  QCOMPARE(r->seq, test::kOrder);
  QCOMPARE(r->opSeqSub, test::kRun);
  QCOMPARE(r->jakupNum, QString("J-7"));
  QCOMPARE(r->jisiDate, QString("2024-01-05"));
  QCOMPARE(r->juya, QString("야간"));
  QCOMPARE(r->processCode, QString("P100"));
  QCOMPARE(r->equipmentCode, QString("E01"));
  QCOMPARE(r->productCode, QString("P"));
  QCOMPARE(r->carName, QString("준중형"));
  QCOMPARE(r->productName, QString("도어 ASSY"));
  QCOMPARE(r->remaining, QString("0"));  // the order has no stored good quantity yet
  QCOMPARE(r->okQty, QString("0"));
  QCOMPARE(r->badQty, QString("0"));
  QCOMPARE(r->crewSize, QString("2"));
  QCOMPARE(r->workerNo, QString("E0001"));
  QCOMPARE(r->workerName, QString("김민수"));
  QCOMPARE(r->startDate, QString("2024-01-05"));
  QCOMPARE(r->startTime, QString("13:45"));
  QCOMPARE(r->resumeDate, QString());
  QCOMPARE(r->endTime, QString());
  QCOMPARE(r->productKind, QString("완제품"));
  QCOMPARE(r->sangsanBigo, QString());
  // The remaining quantity once the order holds an earlier run's results.
  QVERIFY(env.exec("UPDATE B_JAKUPJISI_MASTER SET Qty = 120, Bad_Qty = 7"));
  // loadRun is called again here because r still holds the values read before the update, which
  // sets every order row of the fixture.
  QCOMPARE(loadRun(test::kRun, "E01")->remaining, QString("373"));
  // A load that finds its run, or finds none, asks nothing of the user.
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstDayReportData::runNotFound_data() {
  QTest::addColumn<QString>("change");
  // Each row breaks one condition the run's query needs: an order not ended ('4') or stopped
  // ('5'), the same equipment, a product whose model is found, and the run row itself.
  QTest::newRow("order done") << "UPDATE B_JAKUPJISI_MASTER SET end_yn = '4'";
  QTest::newRow("order stopped") << "UPDATE B_JAKUPJISI_MASTER SET end_yn = '5'";
  QTest::newRow("other equipment") << "UPDATE B_JAKUPJISI_MASTER SET equipment_code = 'E02'";
  QTest::newRow("product without a model") << "UPDATE B_PRODUCT_MASTER SET car_code = 'ZZ'";
  QTest::newRow("run gone") << "DELETE FROM P_SANGSAN_MASTER";
}

void TstDayReportData::runNotFound() {
  QFETCH(QString, change);
  test::Env env;
  // The change runs after the fixture's statements, so it alters the rows they seeded.
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant + test::startedRun() + QStringList{change}));
  QVERIFY(!loadRun(test::kRun, "E01"));
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstDayReportData::shiftText_data() {
  QTest::addColumn<QString>("juya");
  QTest::addColumn<QString>("shown");
  // The values are SQL literals spliced into the UPDATE below: '1' and NULL show the day shift,
  // '0' the night shift, and any other code an empty text.
  QTest::newRow("day") << "'1'" << "주간";
  QTest::newRow("night") << "'0'" << "야간";
  QTest::newRow("NULL is day") << "NULL" << "주간";
  QTest::newRow("anything else") << "'9'" << "";
}

void TstDayReportData::shiftText() {
  QFETCH(QString, juya);
  QFETCH(QString, shown);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false,
                     test::kPlant + test::startedRun() +
                         QStringList{"UPDATE B_JAKUPJISI_MASTER SET Juya_Gubun = " + juya}));
  QCOMPARE(loadRun(test::kRun, "E01")->juya, shown);
}

void TstDayReportData::titleTakesTheEquipmentsFirstProcess() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant));
  // The title is the process name, a space, then the equipment name in brackets; E02 gets no
  // process name, so its title keeps only the leading space.
  QCOMPARE(loadTitle("E01"), QString("조립 (조립 1호)"));
  QCOMPARE(loadTitle("E02"), QString(" (조립 2호)"));
}

void TstDayReportData::tickReads() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant + test::startedRun()));
  // One reader serves every read below, so the failure state it keeps carries from one call to the
  // next.
  TickReader reader(kCaption);
  // A NULL Min reads as 0 and an unknown run also gives 0; an empty result is kept for a read that
  // failed.
  QCOMPARE(readStoredMinutes(reader, test::kRun), std::optional<qint64>(0));  // NULL
  QVERIFY(env.exec("UPDATE P_SANGSAN_MASTER SET Min = 95, Qty = 40, Bad_Qty = 3"));
  QCOMPARE(readStoredMinutes(reader, test::kRun), std::optional<qint64>(95));
  QCOMPARE(readStoredMinutes(reader, "nothing"), std::optional<qint64>(0));
  // A second, ended run of the same order counts into the totals.
  QVERIFY(env.exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq_sub, Qty, Bad_Qty) VALUES ('" +
                   test::kOrder + "', '20240104002001', 100, NULL)"));
  // Totals add up every run of the order, and a NULL Bad_Qty counts as 0: good is 40 + 100 = 140
  // and bad is 3 + 0 = 3.
  const OrderTotals t = readOrderTotals(reader, test::kOrder);
  QCOMPARE(t.good, qint64(140));
  QCOMPARE(t.bad, qint64(3));
  QCOMPARE(readOrderTotals(reader, "none").good, qint64(0));
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstDayReportData::readsRunOnIndexes_data() {
  QTest::addColumn<QString>("read");
  QTest::addColumn<QString>("index");  // the index the read must go through
  QTest::newRow("stored minutes, every second") << "minutes" << "UX_P_SANGSAN_MASTER_op_seq_sub";
  QTest::newRow("order totals, every five seconds") << "totals" << "IX_P_SANGSAN_MASTER_seq";
  QTest::newRow("the run, at every hand-over") << "run" << "UX_P_SANGSAN_MASTER_op_seq_sub";
}

void TstDayReportData::readsRunOnIndexes() {
  QFETCH(QString, read);
  QFETCH(QString, index);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  const SqlStatement st = read == "minutes"  ? storedMinutesQuery(test::kRun)
                          : read == "totals" ? orderTotalsQuery(test::kOrder)
                                             : runQuery(test::kRun, "E01");
  // The screen reads while it is loaded, hidden or not: never a walk through a whole table.
  const QStringList plan = env.plan(st);
  // A plan line that starts with SCAN walks the whole table; the full plan is printed as the
  // failure message.
  QVERIFY2(plan.filter(QRegularExpression("^SCAN")).isEmpty(), qPrintable(plan.join('\n')));
  // At least one plan line has to name the expected index.
  QVERIFY2(!plan.filter(index).isEmpty(), qPrintable(plan.join('\n')));
}

void TstDayReportData::failingTicksShowOneBox() {
  test::Env env;
  // The clock is fixed so the error file read below has a known name.
  env.clock.set(test::kFixtureNow);
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant + test::startedRun()));
  TickReader reader(kCaption);
  // Renaming the table makes every read of it fail while its rows stay, and renaming it back
  // restores them.
  QVERIFY(env.exec("ALTER TABLE P_SANGSAN_MASTER RENAME TO P_SANGSAN_MASTER_AWAY"));
  for (int i = 0; i < 5; ++i) {
    // Failed, not 0: the screen keeps the stored minutes it read before.
    QCOMPARE(readStoredMinutes(reader, test::kRun), std::nullopt);
    // A failed totals read still gives good = 0 rather than an empty result.
    QCOMPARE(readOrderTotals(reader, test::kOrder).good, qint64(0));
  }
  // Ten failing reads over five ticks raise a single prompt.
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.contains("P_SANGSAN_MASTER"));
  QVERIFY(reader.failing());
  // Logged once, not at every tick: a tick a second would write a line a second all the outage.
  QCOMPARE(env.readFile("202401.err").count("ERR LOCATION : 생산실적입력"), 1);
  // Back to work: the next failure is a new one and shows its box.
  QVERIFY(env.exec("ALTER TABLE P_SANGSAN_MASTER_AWAY RENAME TO P_SANGSAN_MASTER"));
  QVERIFY(env.exec("UPDATE P_SANGSAN_MASTER SET Min = 7"));
  QCOMPARE(readStoredMinutes(reader, test::kRun), std::optional<qint64>(7));
  // One read that succeeds clears the failing state.
  QVERIFY(!reader.failing());
  QVERIFY(env.exec("ALTER TABLE P_SANGSAN_MASTER RENAME TO P_SANGSAN_MASTER_AWAY"));
  (void)readStoredMinutes(reader, test::kRun);
  (void)readStoredMinutes(reader, test::kRun);
  // Two failing reads in the new outage add exactly one prompt and one log line.
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.readFile("202401.err").count("ERR LOCATION : 생산실적입력"), 2);
}

QTEST_GUILESS_MAIN(TstDayReportData)
#include "tst_dayreportdata.moc"
