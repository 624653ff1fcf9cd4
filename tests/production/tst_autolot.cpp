// Automatic lot assignment on the material grid: the first-in-first-out lot list, a row's lot
// and its split, the walk through the list, the check of the inputs against the production
// quantity, the correction of a material's last row and the temporary lot table.
#include <QRegularExpression>
#include <QTest>

#include "TestSupport.h"
#include "data/SqlDialect.h"
#include "production/ProductionFixture.h"
#include "production/RowsGridFixture.h"
#include "rules/production/AutoLot.h"

using namespace mes;
using namespace mes::material;
using namespace mes::autolot;
using test::RowsGrid;

using Lots = QList<LotStock>;
// Registers the lot list as a metatype so that QTest data columns can hold it and QFETCH can read
// it back.
Q_DECLARE_METATYPE(Lots)

namespace {

// The day the lot list is read as of: ledger rows default to it, and a row dated after it
// (2024-01-06 below) is a future lot that the list leaves out.
const QString kToday = QStringLiteral("2024-01-05");

// Ledger rows of the material MX: "lot:receipt:issue:day" each.
QStringList ledger(const QStringList& rows) {
  QStringList sql;
  for (const QString& r : rows) {
    // Fields are "lot:receipt:issue:day". The day is optional and falls back to kToday through
    // value(3, ...), while the first three must be present. For example, "C:4:4" books lot C with
    // receipt 4 and issue 4 on kToday, which nets to zero stock.
    const QStringList f = r.split(':');
    sql << QStringLiteral("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, CULGO_SU, REG_DATE) "
                          "VALUES ('MX', '%1', %2, %3, '%4')")
               .arg(f[0], f[1], f[2], f.value(3, kToday));
  }
  return sql;
}

// Reads the lot-stock column of every row as text, with rows counted from 1 to rowCount, so an
// empty cell shows as "" (see the short-lot case).
QStringList stocks(const RowsGrid& g) {
  QStringList s;
  for (int r = 1; r <= g.rowCount(); ++r) s << g.text(kLotStock, r);
  return s;
}

}  // namespace

// Each test that touches a database runs once per driver in test::kDrivers; the others drive a
// RowsGrid alone.
class TstAutoLot : public QObject {
  Q_OBJECT
 private slots:
  void fifoList_data();
  void fifoList();
  void autoLotTable_data();
  void autoLotTable();
  void autoLotReadsUsageOfItsRow();
  void autoLotCopyTable_data();
  void autoLotCopyTable();
  void inputsCheck_data();
  void inputsCheck();
  void redistributeLastRow_data();
  void redistributeLastRow();
  void tempLotsOfTheRun_data();
  void tempLotsOfTheRun();
};

void TstAutoLot::fifoList_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("material");
  QTest::addColumn<Lots>("lots");
  for (const char* d : test::kDrivers) {
    // Lot "0" counts when it has stock; used-up, overdrawn and future lots do not; a fraction
    // stays a fraction.
    QTest::addRow("%s M1", d) << d << "M1"
                              << Lots{{"0", 999}, {"L-A", 150}, {"L-B", 100}, {"L-C", 49.5}, {"L10", 5}, {"L9", 7}};
    // Advance stock first, whatever its number; a '%' in a lot number is no wildcard.
    QTest::addRow("%s MX", d) << d << "MX"
                              << Lots{{"Z-선진행재고", 3}, {"A", 1}, {"B%", 2}};
  }
}

void TstAutoLot::fifoList() {
  QFETCH(QString, driver);
  QFETCH(QString, material);
  QFETCH(Lots, lots);
  test::Env env;
  // The MX ledger is inserted out of order (B% before A, advance stock third), so the expected
  // order can only come from the query. "C:4:4" has no stock left and must not appear. The M1 lots
  // come from test::kPlant.
  QVERIFY(env.openDb(driver, false, test::kPlant + ledger({"B%:2:0", "A:1:0", "Z-선진행재고:3:0", "C:4:4"})));
  const auto read = loadFifoLots(material, kToday, "test");
  QVERIFY(read);
  QCOMPARE(*read, lots);
  // A successful read shows no box.
  QVERIFY(env.prompts.asked.isEmpty());
  // The ledger rows come from the material's covering index alone; only the material's lots
  // are sorted, to put advance stock first.
  if (driver != "QSQLITE") return;
  // env.plan gives the plan lines of the query. They must read S_PRODUCT_STORE through its
  // covering index on PRODUCT_CODE and contain no full scan and no GROUP BY step.
  const QStringList plan = env.plan(fifoLotsQuery(material, kToday));
  QVERIFY2(!plan.filter("S_PS USING COVERING INDEX IX_S_PRODUCT_STORE_cover (PRODUCT_CODE=?)").isEmpty(),
           qPrintable(plan.join('\n')));
  QVERIFY2(plan.filter(QRegularExpression("^SCAN|GROUP BY")).isEmpty(), qPrintable(plan.join('\n')));
}

// Each expected row reads "material lot input", and stock holds each row's lot-stock cell. The
// need is usage times good: for example, 2 x 10 = 20.
void TstAutoLot::autoLotTable_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QStringList>("store");
  QTest::addColumn<QString>("usage");
  QTest::addColumn<double>("good");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QStringList>("stock");
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s advance stock first", d)
        << d << QStringList{"A-1:100:0", "Z-선진행재고:100:0"} << "2" << 10.0 << QStringList{"MX Z-선진행재고 20"}
        << QStringList{"100"};
    QTest::addRow("%s exact cover, no split", d)
        << d << QStringList{"A-1:20:0", "B-1:50:0"} << "2" << 10.0 << QStringList{"MX A-1 20"} << QStringList{"20"};
    // 100 x 0.29 is 29, not 28.99..., and 29 covers it.
    QTest::addRow("%s exact cover of a fractional usage", d)
        << d << QStringList{"A-1:29:0"} << "0.29" << 100.0 << QStringList{"MX A-1 29"} << QStringList{"29"};
    // 101 x 0.29 = 29.29, and the row gets 29 although the lot holds 50.
    QTest::addRow("%s need cut to whole units", d)
        << d << QStringList{"A-1:50:0"} << "0.29" << 101.0 << QStringList{"MX A-1 29"} << QStringList{"50"};
    // Without a lot, the row keeps lot "0" with the whole need of 20 as its input.
    QTest::addRow("%s no stock", d) << d << QStringList{} << "2" << 10.0 << QStringList{"MX 0 20"} << QStringList{"0"};
    QTest::addRow("%s only used-up and future lots", d)
        << d << QStringList{"A-1:20:20", "B-1:50:0:2024-01-06"} << "2" << 10.0 << QStringList{"MX 0 20"}
        << QStringList{"0"};
    // The short lot gives its whole stock; the copy below waits for a lot, as "0".
    QTest::addRow("%s short lot splits", d)
        << d << QStringList{"A-1:12.5:0", "B-1:50:0"} << "2" << 10.0 << QStringList{"MX A-1 12", "MX 0 0"}
        << QStringList{"12", ""};
  }
}

void TstAutoLot::autoLotTable() {
  QFETCH(QString, driver);
  QFETCH(QStringList, store);
  QFETCH(QString, usage);
  QFETCH(double, good);
  QFETCH(QStringList, rows);
  QFETCH(QStringList, stock);
  test::Env env;
  QVERIFY(env.openDb(driver, false, test::kPlant + ledger(store)));
  RowsGrid g;
  g.rows = {g.row("MX", usage)};
  const auto lots = loadFifoLots("MX", kToday, "test");
  QVERIFY(lots);
  // autoLot is called on row 1 with no bad pieces. It returns true exactly when it added the split
  // copy, that is, when two rows are expected.
  QCOMPARE(autoLot(g, 1, good, 0, *lots), rows.size() == 2);
  QCOMPARE(g.lots(), rows);
  QCOMPARE(stocks(g), stock);
}

void TstAutoLot::autoLotReadsUsageOfItsRow() {
  // The row named, not whichever row is active, gives the usage; a row outside the grid is
  // left alone.
  RowsGrid g;
  g.rows = {g.row("M1", "2"), g.row("M2", "0.5")};
  g.active = 1;
  // The need is (8 + 2) x 0.5 = 5 from row 2's usage, taken from L-Y's 50. Row 1 stays "0 0"
  // although it is the active row.
  autoLot(g, 2, 8, 2, {{"L-Y", 50}});
  QCOMPARE(g.lots(), QStringList({"M1 0 0", "M2 L-Y 5"}));
  // Rows 3 and 0 lie outside the two-row grid; both calls return false and add no row.
  QVERIFY(!autoLot(g, 3, 8, 2, {{"L-Y", 50}}));
  QVERIFY(!autoLot(g, 0, 8, 2, {{"L-Y", 50}}));
  QCOMPARE(g.rowCount(), 2);
}

void TstAutoLot::autoLotCopyTable_data() {
  QTest::addColumn<Lots>("lots");
  QTest::addColumn<int>("index");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<int>("nextIndex");
  // M1 needs 210 (good 100 + bad 5, usage 2); row 1 holds L-A with 150, row 2 is its split copy.
  const Lots two{{"L-A", 150}, {"L-B", 100}};
  // Index 0 names L-A, the lot of the row above, so row 2 keeps lot "0" with 210 - 150 = 60, and
  // the index does not move.
  QTest::newRow("first lot again is the row above's: lot 0, the remainder")
      << two << 0 << QStringList{"M1 L-A 150", "M1 0 60"} << 0;
  QTest::newRow("next lot covers the remainder") << two << 1 << QStringList{"M1 L-A 150", "M1 L-B 60"} << 1;
  // L-S holds 40 of the 60 needed. Row 2 takes all 40, a new copy waits as "0 0", and the index
  // advances to 2.
  QTest::newRow("a short lot splits, the copy waits as 0")
      << Lots{{"L-A", 150}, {"L-S", 40}} << 1 << QStringList{"M1 L-A 150", "M1 L-S 40", "M1 0 0"} << 2;
  // A position left over from a longer list takes the last lot, with that lot's own stock.
  QTest::newRow("position past the list, last lot covers")
      << two << 7 << QStringList{"M1 L-A 150", "M1 L-B 60"} << 1;
  QTest::newRow("position past the list, last lot short")
      << Lots{{"L-A", 150}, {"L-S", 40}} << 2 << QStringList{"M1 L-A 150", "M1 L-S 40", "M1 0 0"} << 2;
  // Position 1 is past a one-lot list, so the last lot, L-B with 100, covers the 60.
  QTest::newRow("one lot, position 1") << Lots{{"L-B", 100}} << 1 << QStringList{"M1 L-A 150", "M1 L-B 60"} << 1;
  // With an empty list the copy row stays "0 0" and the index stays at 1.
  QTest::newRow("no lots: nothing changes") << Lots{} << 1 << QStringList{"M1 L-A 150", "M1 0 0"} << 1;
}

void TstAutoLot::autoLotCopyTable() {
  QFETCH(Lots, lots);
  QFETCH(int, index);
  QFETCH(QStringList, rows);
  QFETCH(int, nextIndex);
  RowsGrid g;
  // Row 1 holds L-A with stock 150 and input 150. Row 2 is its split copy without a lot. Row 3 is
  // another material, so any new copy row has to land above it.
  g.rows = {g.row("M1", "2", "L-A", 150, 150), g.row("M1", "2", kNoLot, 0, 0), g.row("M2", "0.29")};
  autoLotCopy(g, 2, 100, 5, lots, index);
  // Compares every row but the last; the last row must still be M2, so copies are inserted before
  // it and never appended after it.
  QCOMPARE(g.lots().mid(0, g.rowCount() - 1), rows);
  QCOMPARE(g.text(kProductCode, g.rowCount()), QString("M2"));
  QCOMPARE(index, nextIndex);
  // A short lot's row carries that lot's own stock, 40, not the stock of the lot above.
  if (g.text(kLotNo, 2) == "L-S") QCOMPARE(g.value(kLotStock, 2), 40.0);
}

void TstAutoLot::inputsCheck_data() {
  // The check divides each material's summed input by its usage and compares the result with the
  // production quantity. For example, 150 + 60 = 210, and 210 / 2 = 105.
  QTest::addColumn<QStringList>("rows");  // "material:usage:unit:input"
  QTest::addColumn<QString>("production");
  QTest::addColumn<bool>("mismatch");
  QTest::newRow("ea exact") << QStringList{"M1:2:ea:200"} << "100" << false;
  // 199 / 2 = 99.5 against 100 is a mismatch for ea.
  QTest::newRow("ea 99.5 against 100") << QStringList{"M1:2:ea:199"} << "100" << true;
  QTest::newRow("EA compares as ea") << QStringList{"M1:2:EA:199"} << "100" << true;
  QTest::newRow("ea over split rows") << QStringList{"M1:2:EA:150", "M1:2:EA:60"} << "105" << false;
  QTest::newRow("KG 100.5 rounds to 100") << QStringList{"M2:1:KG:100.5"} << "100" << false;
  QTest::newRow("KG 101.5 rounds to 102") << QStringList{"M2:1:KG:101.5"} << "101" << true;
  QTest::newRow("KG 101.5 against 102") << QStringList{"M2:1:KG:101.5"} << "102" << false;
  // (20 + 10.45) / 0.29 = 105 over two KG rows matches 105.
  QTest::newRow("KG fractional usage") << QStringList{"M2:0.29:KG:20", "M2:0.29:KG:10.45"} << "105" << false;
  QTest::newRow("second material wrong") << QStringList{"M1:2:EA:200", "M2:1:KG:90"} << "100" << true;
  QTest::newRow("usage 0 without input") << QStringList{"M9:0:EA:0"} << "100" << false;
  QTest::newRow("usage 0 with input") << QStringList{"M9:0:EA:5"} << "100" << true;
  // A production quantity that is no number always counts as a mismatch, while an empty grid never
  // does.
  QTest::newRow("production no number") << QStringList{"M2:1:KG:100"} << "" << true;
  QTest::newRow("no rows") << QStringList{} << "100" << false;
}

void TstAutoLot::inputsCheck() {
  QFETCH(QStringList, rows);
  QFETCH(QString, production);
  QFETCH(bool, mismatch);
  RowsGrid g;
  for (const QString& r : rows) {
    const QStringList f = r.split(':');
    // Each row gets no lot and a stock of 0, with the unit and input from the string.
    g.rows << g.row(f[0], f[1], kNoLot, 0, f[3].toDouble(), f[2]);
  }
  QCOMPARE(inputsMismatch(g, production), mismatch);
}

void TstAutoLot::redistributeLastRow_data() {
  QTest::addColumn<bool>("extraColumns");
  QTest::addColumn<QString>("material");
  QTest::addColumn<QList<double>>("inputs");
  // Rows: M1 (temporary 100, dropped 5, input 60), M1 (30), M2 (7).
  QTest::newRow("remainder onto the material's last row") << true << "M1" << QList<double>{60, 45, 7};
  QTest::newRow("material grid without the columns") << false << "M1" << QList<double>{60, 30, 7};
  QTest::newRow("material ends the grid") << true << "M2" << QList<double>{60, 30, 7};
  QTest::newRow("material not in the grid") << true << "M7" << QList<double>{60, 30, 7};
}

void TstAutoLot::redistributeLastRow() {
  QFETCH(bool, extraColumns);
  QFETCH(QString, material);
  QFETCH(QList<double>, inputs);
  // The temporary-input and dropped columns are appended only when asked for. Without them,
  // redistribute leaves every input as it was.
  RowsGrid g(extraColumns ? RowsGrid::materialColumns() + QStringList{kTempInput, kDropped}
                          : RowsGrid::materialColumns());
  g.rows = {g.row("M1", "2", "L-A", 60, 60), g.row("M1", "2", "L-B", 100, 30), g.row("M2", "1", "L-X", 20, 7)};
  if (extraColumns) {
    g.setValue(kTempInput, 1, 100);
    g.setValue(kDropped, 1, 5);
    // M2 gets a temporary input too, yet ending the grid leaves its row unchanged.
    g.setValue(kTempInput, 3, 1);
  }
  redistribute(g, material);
  QList<double> got;
  // Collects the input column of every row, top to bottom, for comparison.
  for (int r = 1; r <= g.rowCount(); ++r) got << g.value(kInput, r);
  QCOMPARE(got, inputs);
}

void TstAutoLot::tempLotsOfTheRun_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<bool>("present");
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s absent", d) << d << false;
    QTest::addRow("%s present", d) << d << true;
  }
}

void TstAutoLot::tempLotsOfTheRun() {
  QFETCH(QString, driver);
  QFETCH(bool, present);
  test::Env env;
  QVERIFY(env.openDb(driver));
  if (present) {
    // Two rows for test::kRun and one for another run, with the same lot L-A in both runs.
    QVERIFY(env.exec("CREATE TEMP TABLE temp_real_lot (op_seq_sub TEXT, lot_no TEXT)"));
    QVERIFY(env.exec(QString("INSERT INTO temp_real_lot VALUES ('%1', 'L-A'), ('%1', 'L-B'), "
                             "('20240105001002', 'L-A')")
                         .arg(test::kRun)));
  }
  // The run's rows go, another run's stay; an absent table is no failure and says nothing.
  QVERIFY(deleteTempLots(test::kRun, "test").ok());
  QVERIFY(env.prompts.asked.isEmpty());
  if (present) {
    // Only the other run's row remains, so the delete is keyed on the run and not on the lot.
    QCOMPARE(env.scalar("SELECT COUNT(*) FROM temp.temp_real_lot").toInt(), 1);
    QCOMPARE(env.scalar("SELECT op_seq_sub FROM temp.temp_real_lot").toString(), QString("20240105001002"));
  }

  // SQL Server names the global table, and asks tempdb whether it is there.
  const SqlDialect server(SqlDialect::Engine::SqlServer);
  // On SQL Server the lot table is the global "##" table, and its existence check binds the
  // tempdb-qualified name. SQLite uses the connection's temp schema instead.
  QCOMPARE(server.tempTable(kTempLotTable), QString("##TEMP_REAL_LOT"));
  QCOMPARE(server.tempTableExists(kTempLotTable).binds, QVariantList{"tempdb..##TEMP_REAL_LOT"});
  QCOMPARE(SqlDialect(SqlDialect::Engine::SQLite).tempTable(kTempLotTable), QString("temp.TEMP_REAL_LOT"));
}

// Runs the tests without a GUI application, since nothing here builds a widget.
QTEST_GUILESS_MAIN(TstAutoLot)
#include "tst_autolot.moc"
