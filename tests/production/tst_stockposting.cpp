// Stock-ledger postings: the running balance stays right after any sequence of movements,
// back-dated ones included; a movement of a product the master lacks fails its transaction;
// the reads and the shift stay on the product's index; on SQL Server the products are locked.
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "RunFixture.h"
#include "TestSupport.h"
#include "rules/production/StockPosting.h"
#include "data/ModBas.h"
#include "data/ModDB.h"

using namespace mes;
using namespace mes::stock;

namespace {

const QStringList kMaster = {
    "INSERT INTO B_PRODUCT_MASTER (product_code) VALUES ('M-100'), ('M-200'), ('FG-1')"};

// One movement per entry: "<S|P> <product> <date> <signed quantity>".
struct Move {
  Ledger ledger;
  QString product;
  QString date;
  double qty;
};

QList<Move> parseMoves(const QString& text) {
  QList<Move> out;
  for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList f = entry.simplified().split(QLatin1Char(' '));
    out.append(
        {f[0] == "P" ? Ledger::FinishedGoods : Ledger::WorkInProcess, f[1], f[2], f[3].toDouble()});
  }
  return out;
}

void addMove(SqlList& list, const Move& m, int n) {
  const QString doc = QStringLiteral("D%1").arg(n, 10, 10, QLatin1Char('0'));
  gsAddStockMovement(list, m.ledger, m.qty < 0 ? Side::Issue : Side::Receipt,
                     m.qty < 0 ? kind::kMaterialIssue : kind::kWipReceipt, m.product,
                     QStringLiteral("L%1").arg(n), std::abs(m.qty), m.date, doc, doc + "001");
}

// (idx:balance) of a product's rows in ledger order.
QString ledgerOf(const QString& table, const QString& product) {
  mes::test::Query q;
  q.prepare(QStringLiteral("SELECT idx, JEGO_SU FROM %1 WHERE PRODUCT_CODE = ? "
                           "ORDER BY REG_DATE, idx")
                .arg(table));
  q.addBindValue(product);
  q.exec();
  QStringList out;
  while (q.next()) out << q.value(0).toString() + ":" + q.value(1).toString();
  return out.join(' ');
}

}  // namespace

class TstStockPosting : public QObject {
  Q_OBJECT
 private slots:
  void ledgerInvariant_data();
  void ledgerInvariant();
  void movementShiftsOnlyLaterRowsOfItsProduct_data();
  void movementShiftsOnlyLaterRowsOfItsProduct();
  void missingMasterCodeRollsBackWhole();
  void readsAndShiftStayOnTheProductIndex();
  void sqlServerLocksEachProductOnceInOrder();
};

void TstStockPosting::ledgerInvariant_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<bool>("oneTransaction");
  QTest::addColumn<QString>("moves");

  QList<std::pair<const char*, QString>> cases = {
      {"first receipt, first issue", "S M-100 2024-05-01 100; S M-200 2024-05-01 -7"},
      {"same day thrice", "S M-100 2024-05-01 100; S M-100 2024-05-01 -30; S M-100 2024-05-01 5"},
      {"back-dated between",
       "S M-100 2024-05-01 100; S M-100 2024-05-05 50; S M-100 2024-05-03 -20"},
      {"back-dated before the first",
       "S M-100 2024-05-03 100; S M-100 2024-05-05 -10; S M-100 2024-05-01 10; S M-100 2024-04-01 "
       "-1"},
      {"back-dated onto a day with rows",
       "S M-100 2024-05-01 100; S M-100 2024-05-03 -30; S M-100 2024-05-05 50; S M-100 2024-05-03 "
       "-20"},
      {"products apart",
       "S M-100 2024-05-03 100; S M-200 2024-05-04 999; S M-100 2024-05-01 10; S M-200 2024-05-02 "
       "-9;"
       "S M-100 2024-05-04 -25"},
      {"both ledgers",
       "S FG-1 2024-05-02 40; S FG-1 2024-05-02 -40; P FG-1 2024-05-02 40; P FG-1 2024-05-01 5;"
       "S FG-1 2024-05-01 3"},
      {"fractions",
       "S M-100 2024-05-02 0.5; S M-100 2024-05-03 -0.25; S M-100 2024-05-01 0.1;"
       "S M-100 2024-05-02 -0.35"},
  };
  // A long mixed sequence, the same every run: many back-dated movements over three products.
  QRandomGenerator rng(20261212);
  QStringList moves;
  const QStringList products{"M-100", "M-200", "FG-1"};
  for (int i = 0; i < 60; ++i) {
    const int day = 1 + int(rng.bounded(10));
    const int qty = int(rng.bounded(200)) - 80;
    moves << QStringLiteral("%1 %2 2024-05-%3 %4")
                 .arg(rng.bounded(4) == 0 ? "P" : "S", products[int(rng.bounded(3))])
                 .arg(day, 2, 10, QLatin1Char('0'))
                 .arg(qty == 0 ? 1 : qty);
  }
  cases.append({"sixty mixed", moves.join(';')});

  for (const auto& [name, text] : cases) {
    QTest::addRow("%s, one by one", name) << "QSQLITE" << false << text;
    QTest::addRow("%s, one transaction", name) << "QSQLITE" << true << text;
    QTest::addRow("%s, ODBC", name) << "SQLite3" << false << text;
  }
}

void TstStockPosting::ledgerInvariant() {
  QFETCH(QString, driver);
  QFETCH(bool, oneTransaction);
  QFETCH(QString, moves);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kMaster));
  const QList<Move> list = parseMoves(moves);
  SqlList batch;
  for (int i = 0; i < list.size(); ++i) {
    addMove(batch, list[i], i);
    if (!oneTransaction) {
      QVERIFY(gfExecSQLList(batch, "test"));
      batch.clear();
    }
  }
  if (oneTransaction) QVERIFY(gfExecSQLList(batch, "test"));

  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE").toInt() +
               env.scalar("SELECT COUNT(*) FROM P_PRODUCT_STORE").toInt(),
           int(list.size()));
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
  QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstStockPosting::movementShiftsOnlyLaterRowsOfItsProduct_data() {
  test::driverRows();
}

void TstStockPosting::movementShiftsOnlyLaterRowsOfItsProduct() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(
      driver, false,
      kMaster + QStringList{"INSERT INTO S_PRODUCT_STORE (idx, IPGO_SU, CULGO_SU, PRODUCT_CODE, "
                            "CULGO_TYPE, JEGO_SU, REG_DATE) VALUES "
                            "(1, 100, 0, 'M-100', '재공품추가', 100, '2024-05-01'),"
                            "(2, 0, 30, 'M-100', '재공품소모', 70, '2024-05-03'),"
                            "(3, 50, 0, 'M-100', '재공품추가', 120, '2024-05-05'),"
                            "(4, 999, 0, 'M-200', '재공품추가', 999, '2024-05-04')"}));
  gUserID = "U7";
  auto post = [&](Side side, double q, const QString& date) {
    SqlList list;
    gsAddStockMovement(list, Ledger::WorkInProcess, side, kind::kMaterialIssue, "M-100", "L1", q,
                       date, "20240503001", "20240503001001");
    return gfExecSQLList(list, "test");
  };
  // Back-dated onto the day of idx 2: only the later day moves; the new row follows idx 2.
  QVERIFY(post(Side::Issue, 20, "2024-05-03"));
  QCOMPARE(ledgerOf("S_PRODUCT_STORE", "M-100"), QString("1:100 2:70 5:50 3:100"));
  // Before every row: all of them move, and the new row is its own quantity.
  QVERIFY(post(Side::Receipt, 10, "2024-04-30"));
  QCOMPARE(ledgerOf("S_PRODUCT_STORE", "M-100"), QString("6:10 1:110 2:80 5:60 3:110"));
  // Between two days: the base is the latest row of the latest day before, idx 5.
  QVERIFY(post(Side::Issue, 25, "2024-05-04"));
  QCOMPARE(ledgerOf("S_PRODUCT_STORE", "M-100"), QString("6:10 1:110 2:80 5:60 7:35 3:85"));
  QCOMPARE(ledgerOf("S_PRODUCT_STORE", "M-200"), QString("4:999"));

  // The movement's own columns: the issue side filled, the receipt side left to its default,
  // the server's date and clock, the user.
  mes::test::Query q;
  QVERIFY(
      q.exec("SELECT CULGO_NO, CULGO_NO_SUB, CULGO_SU, IPGO_NO, IPGO_SU, CULGO_TYPE, lot_no, "
             "REG_DATE, last_date, length(last_time), user_id, "
             "strftime('%Y-%m-%d','now','localtime') FROM S_PRODUCT_STORE WHERE idx = 7"));
  QVERIFY(q.next());
  QCOMPARE(q.value(0).toString(), QString("20240503001"));
  QCOMPARE(q.value(1).toString(), QString("20240503001001"));
  QCOMPARE(q.value(2).toInt(), 25);
  QVERIFY(q.value(3).isNull());
  QCOMPARE(q.value(4).toInt(), 0);
  QCOMPARE(q.value(5).toString(), QString("재공품소모"));
  QCOMPARE(q.value(6).toString(), QString("L1"));
  QCOMPARE(q.value(7).toString(), QString("2024-05-04"));
  QCOMPARE(q.value(8).toString(), q.value(11).toString());
  QCOMPARE(q.value(9).toInt(), 6);
  QCOMPARE(q.value(10).toString(), QString("U7"));
  gUserID.clear();
}

void TstStockPosting::missingMasterCodeRollsBackWhole() {
  test::Env env;
  QVERIFY(env.openDb(
      "QSQLITE", false,
      kMaster +
          QStringList{"INSERT INTO S_PRODUCT_STORE (IPGO_SU, PRODUCT_CODE, JEGO_SU, REG_DATE) "
                      "VALUES (5, 'X-9', 5, '2024-06-01'), (5, 'M-100', 5, '2024-06-01')"}));
  const QStringList before = test::dumpDatabase();
  SqlList list;
  gsAddStockMovement(list, Ledger::WorkInProcess, Side::Receipt, kind::kWipReceipt, "M-100", "L", 3,
                     "2024-05-01", "D", "D1");
  // The code has later rows to shift but no master row to insert from.
  gsAddStockMovement(list, Ledger::WorkInProcess, Side::Issue, kind::kMaterialIssue, "X-9", "L", 3,
                     "2024-05-01", "D", "D1");
  QVERIFY(!gfExecSQLList(list, "frm_S_dayReport"));
  QCOMPARE(test::dumpDatabase(), before);
  // A row count is the caller's to report: logged, no box.
  QVERIFY(env.prompts.asked.isEmpty());
  QVERIFY(env.readFile("202612.err").contains("ERR LOCATION : frm_S_dayReport"));
}

void TstStockPosting::readsAndShiftStayOnTheProductIndex() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMaster));
  for (Ledger ledger : {Ledger::WorkInProcess, Ledger::FinishedGoods})
    for (Side side : {Side::Receipt, Side::Issue}) {
      SqlList list;
      gsAddStockMovement(list, ledger, side, kind::kWipReceipt, "M-100", "L", 4, "2024-05-01", "D",
                         "D1");
      QCOMPARE(list.size(), 2);  // SQLite: no lock statement, its transaction holds the lock
      for (const SqlStatement& st : list) {
        const QStringList plan = env.plan(st);
        QVERIFY2(plan.filter(QRegularExpression("^SCAN")).isEmpty(), qPrintable(plan.join('\n')));
        QVERIFY2(!plan.filter("_PRODUCT_STORE_product_date").isEmpty(),
                 qPrintable(plan.join('\n')));
      }
    }
}

void TstStockPosting::sqlServerLocksEachProductOnceInOrder() {
  // The builders follow the connection's engine: pretend a SQL Server connection.
  gAdoCn().adopt(SqlDialect(SqlDialect::Engine::SqlServer));
  RunPosting run;
  run.productCode = "FG-1";
  run.runNo = "20240503001001";
  run.goodQty = 10;
  run.movementDate = "2024-05-06";
  run.productType = kFinishedProduct;
  run.materials = {{"M-200", 20, "A"}, {"m-100", 10, "B"}, {"M-200", 5, "C"}};
  SqlList list;
  lsStockPosting(list, run);
  gAdoCn().reset();

  QStringList locks;
  int lastLock = -1;
  for (int i = 0; i < list.size(); ++i) {
    // Per product, without a range lock on the ledger's rows.
    QVERIFY(!list[i].text.contains("UPDLOCK"));
    if (list[i].text.contains("sp_getapplock")) {
      // Held by the transaction, released with it; a lock not granted fails the statement.
      QVERIFY(list[i].text.contains("@LockOwner = 'Transaction'"));
      QVERIFY(list[i].text.contains("IF @granted < 0 RAISERROR("));
      locks << (list[i].text.contains("N'S_PRODUCT_STORE:'") ? "S:" : "P:") +
                   list[i].binds.value(0).toString();
      QCOMPARE(list[i].binds.size(), 1);
      lastLock = i;
    }
  }
  // Taken once each, right after the run's lot update, work in process first, codes sorted.
  QCOMPARE(locks, QStringList({"S:FG-1", "S:M-100", "S:M-200", "P:FG-1"}));
  QCOMPARE(lastLock, 4);
  QVERIFY(list[0].text.contains("UPDATE P_SANGSAN_MASTER"));
  // The rest is the movements of the finished product with three material rows.
  QCOMPARE(list.size(), 5 + 2 + 3 * 3 + 5);
  QVERIFY(list[5].text.contains("UPDATE S_PRODUCT_STORE"));
  QVERIFY(list[6].text.contains("convert(char(10),getdate(),120)"));
}

QTEST_MAIN(TstStockPosting)
#include "tst_stockposting.moc"
