// The rework's rules that need no database: the good quantity a keypad answer leaves, and the lot
// a copied defect proposes.
#include <QTest>

#include "rules/quality/ReworkRules.h"

using namespace mes;
using namespace mes::rework;

// Qt runs each slot once per row that its matching _data slot adds, with QFETCH and QTEST reading
// that row's columns by name.
class TstReworkRules : public QObject {
  Q_OBJECT
 private slots:
  void keyedGoodQuantity_data();
  void keyedGoodQuantity();
  void proposedLotFollowsTheRePart_data();
  void proposedLotFollowsTheRePart();
};

void TstReworkRules::keyedGoodQuantity_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<double>("rework");
  QTest::addColumn<double>("usage");
  QTest::addColumn<bool>("changes");
  QTest::addColumn<double>("good");
  QTest::addColumn<double>("bad");
  QTest::addColumn<double>("receipt");
  QTest::addColumn<bool>("clamped");
  // Bad is the reworked quantity less the good one, and receipt is good times usage: with 1 good
  // of 3 at usage 2, bad is 2 and receipt is 2.
  QTest::newRow("all good") << "3" << 3.0 << 1.0 << true << 3.0 << 0.0 << 3.0 << false;
  QTest::newRow("none good") << "0" << 3.0 << 1.0 << true << 0.0 << 3.0 << 0.0 << false;
  QTest::newRow("some good, usage 2") << "1" << 3.0 << 2.0 << true << 1.0 << 2.0 << 2.0 << false;
  // Seven good of three reworked is cut to 3, so bad is 0, receipt is 3 × 2 = 6, and clamped is
  // set.
  QTest::newRow("more than reworked") << "7" << 3.0 << 2.0 << true << 3.0 << 0.0 << 6.0 << true;
  QTest::newRow("decimal good x usage") << "2.5" << 3.0 << 2.0 << true << 2.5 << 0.5 << 5.0 << false;
  QTest::newRow("decimal usage") << "3" << 3.0 << 0.05 << true << 3.0 << 0.0 << 0.15 << false;
  // The products and differences here are not exact in binary, which is why bad and receipt are
  // compared within a tolerance.
  QTest::newRow("fractions that sum in binary") << "0.1" << 0.3 << 3.0 << true << 0.1 << 0.2 << 0.3 << false;
  // An empty answer, the inspection keypad's OK or NG, and a negative number all yield no value.
  QTest::newRow("keypad closed") << "" << 3.0 << 1.0 << false << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("OK of the inspection keypad") << "OK" << 3.0 << 1.0 << false << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("NG of the inspection keypad") << "NG" << 3.0 << 1.0 << false << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("negative typed into the cell") << "-1" << 3.0 << 1.0 << false << 0.0 << 0.0 << 0.0 << false;
}

void TstReworkRules::keyedGoodQuantity() {
  QFETCH(QString, answer);
  QFETCH(double, rework);
  QFETCH(double, usage);
  QFETCH(bool, changes);
  const auto q = rework::keyedGoodQuantity(answer, rework, usage);
  QCOMPARE(q.has_value(), changes);
  // Rows without a value end here, so their quantity columns are never checked.
  if (!q) return;
  QTEST(q->good, "good");
  QFETCH(double, bad);
  QFETCH(double, receipt);
  // On failure the message shows the value to 17 significant digits.
  QVERIFY2(qAbs(q->bad - bad) < 1e-12, qPrintable(QString::number(q->bad, 'g', 17)));
  QVERIFY2(qAbs(q->receipt - receipt) < 1e-12, qPrintable(QString::number(q->receipt, 'g', 17)));
  QTEST(q->clamped, "clamped");
}

void TstReworkRules::proposedLotFollowsTheRePart_data() {
  QTest::addColumn<QString>("product");
  QTest::addColumn<QString>("reProduct");
  QTest::addColumn<QString>("lot");
  QTest::newRow("same part") << "SF-2002" << "SF-2002" << "CCP-261211";
  QTest::newRow("another part") << "FG-2001" << "SF-2002" << "0";
}

void TstReworkRules::proposedLotFollowsTheRePart() {
  QFETCH(QString, product);
  QFETCH(QString, reProduct);
  ReworkDefect d;
  d.productCode = product;
  d.reProductCode = reProduct;
  // The same-part row expects this run lot back, while the other-part row expects "0".
  d.runLot = "CCP-261211";
  QTEST(proposedLot(d), "lot");
}

QTEST_MAIN(TstReworkRules)
#include "tst_reworkrules.moc"
