// What the lot and worker pickers list and store, on the fixture plant.
#include <QTest>

#include "TestSupport.h"
#include "production/ProductionFixture.h"
#include "rules/production/EmployeeList.h"
#include "rules/production/LotList.h"

using namespace mes;

namespace {
QStringList column(const SqlStatement& st, int field) {
  Recordset rs;
  QStringList out;
  if (!gfOpenRS(st, rs, "test")) return out;
  for (; !rs.eof(); rs.moveNext()) out << rs.text(field);
  return out;
}
}  // namespace

class TstPickerQueries : public QObject {
  Q_OBJECT
 private slots:
  void lotList_data();
  void lotList();
  void lotStockKeepsItsFraction_data() { test::driverRows(); }
  void lotStockKeepsItsFraction();
  void lotListReadsOnlyItsCoveringIndex();
  void lotChoiceAnswer();
  void workerList_data();
  void workerList();
  void workerStoredAtOnce();
};

void TstPickerQueries::lotList_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("material");
  QTest::addColumn<QString>("today");
  QTest::addColumn<QStringList>("lots");
  // Not listed: a lot received after today, a used-up and an overdrawn lot, lot "0", other
  // materials' lots, and any lot of a material that is out of use. Lots sort as text.
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s M1 today", d) << d << "M1" << "2024-01-05"
                                    << QStringList{"L-A", "L-B", "L-C", "L10", "L9"};
    QTest::addRow("%s M1 tomorrow", d) << d << "M1" << "2024-01-06"
                                       << QStringList{"L-A", "L-B", "L-C", "L-F", "L10", "L9"};
    QTest::addRow("%s M2", d) << d << "M2" << "2024-01-05" << QStringList{"L-A", "L-X", "L-Y"};
    QTest::addRow("%s material out of use", d) << d << "M3" << "2024-01-05" << QStringList{};
  }
}

void TstPickerQueries::lotList() {
  QFETCH(QString, driver);
  QFETCH(QString, material);
  QFETCH(QString, today);
  QFETCH(QStringList, lots);
  test::Env env;
  QVERIFY(env.openDb(driver, false, test::kPlant));
  QCOMPARE(column(lotpicker::lotListQuery(material, today), 2), lots);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstPickerQueries::lotListReadsOnlyItsCoveringIndex() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant));
  // Opened once per material row: it reads that material's ledger rows from its covering index
  // alone, already in lot order, so neither the table nor a sort grows with a busy material.
  const QStringList plan = env.plan(lotpicker::lotListQuery("M1", "2024-01-05"));
  QVERIFY2(!plan.filter("S_PS USING COVERING INDEX IX_S_PRODUCT_STORE_cover (PRODUCT_CODE=?)").isEmpty(),
           qPrintable(plan.join('\n')));
  QVERIFY2(plan.filter(QRegularExpression("^SCAN|TEMP B-TREE")).isEmpty(), qPrintable(plan.join('\n')));
}

void TstPickerQueries::lotStockKeepsItsFraction() {
  // On the ODBC route too, where a reader may type the column by its first, whole, value.
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, test::kPlant));
  Recordset rs;
  QVERIFY(gfOpenRS(lotpicker::lotListQuery("M1", "2024-01-05"), rs, "test"));
  QCOMPARE(rs.text(0), QString("M1"));
  QCOMPARE(rs.text(1), QString("M1-PN"));
  QCOMPARE(rs.value(3).toDouble(), 150.0);
  rs.moveNext();
  rs.moveNext();
  QCOMPARE(rs.text(2), QString("L-C"));
  QCOMPARE(rs.value(3).toDouble(), 49.5);
  // SQLite casts by affinity alone; on SQL Server a cast is a size: it must hold the ledger's
  // 6 decimals and 12 whole digits.
  const QString text = lotpicker::lotListQuery("M1", "2024-01-05").text;
  static const QRegularExpression cast("NUMERIC\\((\\d+),(\\d+)\\)");
  int casts = 0;
  for (auto it = cast.globalMatch(text); it.hasNext(); ++casts) {
    const auto m = it.next();
    QVERIFY2(m.captured(2).toInt() >= 6, qPrintable(m.captured()));
    QVERIFY2(m.captured(1).toInt() - m.captured(2).toInt() >= 12, qPrintable(m.captured()));
  }
  QVERIFY(casts > 0);
}

void TstPickerQueries::lotChoiceAnswer() {
  const lotpicker::LotChoice c{"L-'A\"", 49.5};
  const auto back = lotpicker::LotChoice::fromAnswer(c.toAnswer());
  QVERIFY(back);
  QCOMPARE(back->lot, c.lot);
  QCOMPARE(back->stock, 49.5);
  QVERIFY(!lotpicker::LotChoice::fromAnswer(QString()));
}

void TstPickerQueries::workerList_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("number");
  QTest::addColumn<QStringList>("names");
  // Listed: out_date empty (blanks count as empty, as on the server); not: a leaving date, NULL.
  QTest::newRow("no filter, by name") << "" << ""
                                      << QStringList{"김민수", "김민지", "박공백", "이서연", "최_밑줄"};
  QTest::newRow("name anywhere") << "민" << "" << QStringList{"김민수", "김민지"};
  QTest::newRow("both filters narrow") << "김" << "2" << QStringList{"김민지"};
  QTest::newRow("underscore is no wildcard") << "_" << "" << QStringList{"최_밑줄"};
  QTest::newRow("brackets are no wildcard") << "" << "[1]" << QStringList{"최_밑줄"};
  QTest::newRow("apostrophe lists without error") << "김'" << "" << QStringList{};
  QTest::newRow("percent is literal") << "%" << "" << QStringList{};
}

void TstPickerQueries::workerList() {
  QFETCH(QString, name);
  QFETCH(QString, number);
  QFETCH(QStringList, names);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant));
  QCOMPARE(column(workerpicker::employeeListQuery(name, number), 2), names);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstPickerQueries::workerStoredAtOnce() {
  test::Env env;
  env.clock.set(test::kFixtureNow);
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant + test::startedRun()));
  QVERIFY(workerpicker::storeWorker(test::kRun, "E0003"));
  QCOMPARE(env.scalar("SELECT employee_no FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {test::kRun})
               .toString(),
           QString("E0003"));
  // A run that is gone: nothing stored and the save fails instead of reporting success.
  QVERIFY(!workerpicker::storeWorker("20240105009001", "E0003"));
  QVERIFY(env.readFile("202401.err").contains("ERR LOCATION : Form1"));
  const auto choice = employees::EmployeeChoice::fromAnswer(
      employees::EmployeeChoice{"E0003", "이서연"}.toAnswer());
  QVERIFY(choice);
  QCOMPARE(choice->employeeName, QString("이서연"));
}

QTEST_GUILESS_MAIN(TstPickerQueries)
#include "tst_pickerqueries.moc"
