// The material grid's rules on a plain grid: the bill-of-materials rows, their input quantities
// and the split of a row whose lot is short, walked through the whole worked example.
#include <QTest>
#include <cmath>

#include "TestSupport.h"
#include "rules/production/MaterialGrid.h"
#include "production/ProductionFixture.h"
#include "production/RowsGridFixture.h"
#include "rules/production/LotList.h"

using namespace mes;
using namespace mes::material;

namespace {

using test::RowsGrid;

double stockOf(const QString& material, const QString& lot) {
  Recordset rs;
  gfOpenRS(lotpicker::lotListQuery(material, "2024-01-05"), rs, "test");
  for (; !rs.eof(); rs.moveNext())
    if (rs.text(2) == lot) return rs.value(3).toDouble();
  return -1;
}

// What the screen does with a lot the picker answered.
bool chooseLot(RowsGrid& g, int r, const QString& lot) {
  const QString material = g.text(kProductCode, r);
  if (findLotRow(g, material, lot) > 0) return false;
  g.setText(kLotNo, r, lot);
  g.setValue(kLotStock, r, stockOf(material, lot));
  splitShortLot(g, r);
  return true;
}

}  // namespace

class TstMaterialGrid : public QObject {
  Q_OBJECT
 private slots:
  void bomRowsOneLevel();
  void inputsFollowQuantitiesAndShortLotsSplit();
  void splitTable_data();
  void splitTable();
};

void TstMaterialGrid::bomRowsOneLevel() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant));
  // A second line of M1 alike in every column merges; a component without a model drops out.
  QVERIFY(env.exec("INSERT INTO B_BOM VALUES ('N5', 'N1', 'M1', 2)"));
  RowsGrid g;
  g.load("P");
  QCOMPARE(g.rowCount(), 2);
  QCOMPARE(g.text(kProductCode, 1), QString("M1"));
  QCOMPARE(g.text(kPumbun, 1), QString("M1-PN"));
  QCOMPARE(g.text(kCarName, 1), QString("공용"));
  QCOMPARE(g.text(kUnit, 2), QString("KG"));
  QCOMPARE(g.text(kUsage, 2), QString("0.29"));
  QCOMPARE(g.text(kLotNo, 1), kNoLot);
  QCOMPARE(g.value(kLotStock, 1), 0.0);
  // Materials of materials are not listed: one level only.
  g.load("M3");
  QCOMPARE(g.rowCount(), 0);
}

void TstMaterialGrid::inputsFollowQuantitiesAndShortLotsSplit() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, test::kPlant));
  RowsGrid g;

  // 1. The run arrives: nothing produced yet.
  g.load("P");
  fillInputs(g, 0, 0, 0);
  QCOMPARE(g.lots(), QStringList({"M1 0 0", "M2 0 0"}));

  // 2. Good quantity 100: M2 needs 100 x 0.29, which must stay 29 and not become 28.99...
  g.load("P");
  fillInputs(g, 100, 0, 0);
  QCOMPARE(g.lots(), QStringList({"M1 0 200", "M2 0 29"}));
  QCOMPARE(g.value(kComputed, 2), 29.0);

  // 3. Five defects: the grid is rebuilt from good + bad.
  g.load("P");
  fillInputs(g, 100, 0, 5);
  QCOMPARE(g.value(kInput, 1), 210.0);
  QCOMPARE(g.value(kInput, 2), 30.45);

  // 4./5. Lot L-A (150) on M1's 210: the row keeps 150, a new row below takes 60, M2 moves down.
  QCOMPARE(stockOf("M1", "L-A"), 150.0);
  QVERIFY(chooseLot(g, 1, "L-A"));
  QCOMPARE(g.rowCount(), 3);
  QCOMPARE(g.active, 2);
  QCOMPARE(g.lots(), QStringList({"M1 L-A 150", "M1 0 60", "M2 0 30"}));
  QCOMPARE(g.value(kLotStock, 1), 150.0);
  QCOMPARE(g.value(kLotStock, 2), 0.0);
  QCOMPARE(g.value(kComputed, 2), 210.0);  // copied along

  // 6. L-A again for M1 is refused; L-B (100) covers the 60 without a split.
  QVERIFY(!chooseLot(g, 2, "L-A"));
  QCOMPARE(g.text(kLotNo, 2), kNoLot);
  QVERIFY(chooseLot(g, 2, "L-B"));
  QCOMPARE(g.rowCount(), 3);

  // 7. M2's 30.45: L-X (20) splits into 20 + 10.45; L-Y (50) covers the rest. The same lot
  // name on another material is no duplicate.
  QVERIFY(findLotRow(g, "M2", "L-A") == 0);
  QVERIFY(chooseLot(g, 3, "L-X"));
  QCOMPARE(g.value(kInput, 4), 10.45);
  QVERIFY(chooseLot(g, 4, "L-Y"));

  // 8. What the end of the run would issue, one row each.
  QCOMPARE(g.lots(), QStringList({"M1 L-A 150", "M1 L-B 60", "M2 L-X 20", "M2 L-Y 10"}));

  // 9. Keying the good quantity again rebuilds the grid: the lots and splits are gone.
  g.load("P");
  fillInputs(g, 101, 0, 5);
  QCOMPARE(g.lots(), QStringList({"M1 0 212", "M2 0 30"}));
}

void TstMaterialGrid::splitTable_data() {
  QTest::addColumn<double>("stock");
  QTest::addColumn<double>("input");
  QTest::addColumn<int>("rows");
  QTest::addColumn<double>("kept");
  QTest::addColumn<double>("remainder");
  QTest::newRow("stock covers exactly") << 100.0 << 100.0 << 1 << 100.0 << 0.0;
  QTest::newRow("stock above the need") << 150.0 << 100.0 << 1 << 100.0 << 0.0;
  QTest::newRow("stock 30 on 100") << 30.0 << 100.0 << 2 << 30.0 << 70.0;
  QTest::newRow("a fractional stock stays exact") << 30.5 << 100.0 << 2 << 30.5 << 69.5;
  QTest::newRow("a lot with nothing left") << 0.0 << 12.0 << 2 << 0.0 << 12.0;
}

void TstMaterialGrid::splitTable() {
  QFETCH(double, stock);
  QFETCH(double, input);
  QFETCH(int, rows);
  QFETCH(double, kept);
  QFETCH(double, remainder);
  RowsGrid g;
  g.rows = {{"M1", "", "", "", "", "", "2", "L-A", stock, input, "EA", input}};
  QCOMPARE(splitShortLot(g, 1), rows == 2);
  QCOMPARE(g.rowCount(), rows);
  QCOMPARE(g.value(kInput, 1), kept);
  QCOMPARE(g.text(kLotNo, 1), QString("L-A"));
  if (rows == 2) {
    QCOMPARE(g.value(kInput, 2), remainder);
    QCOMPARE(g.text(kLotNo, 2), kNoLot);
    QCOMPARE(g.value(kLotStock, 2), 0.0);
    QCOMPARE(g.text(kProductCode, 2), QString("M1"));
  }
}

QTEST_GUILESS_MAIN(TstMaterialGrid)
#include "tst_materialgrid.moc"
