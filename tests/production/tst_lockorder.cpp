// One lock order for every save that touches a work order and its run: the order row first, then
// the run row, then the stock ledgers. On SQL Server two terminals acting on one run would
// otherwise lock the two rows in opposite orders and deadlock; SQLite's single writer never
// shows it, so the statement lists themselves are held to the order here.
#include <QRegularExpression>
#include <QTest>

#include "RunFixture.h"
#include "TestSupport.h"
#include "rules/production/RunCloseOut.h"
#include "rules/workorders/WorkOrderActions.h"

using namespace mes;

namespace {

enum class Touches { Order, Run, Ledger, Other };

Touches touches(const SqlStatement& st) {
  const QString t = st.text;
  if (t.contains(QLatin1String("_PRODUCT_STORE")) || t.contains(QLatin1String("P_PRODUCT_IPGO")) ||
      t.contains(QLatin1String("S_LOT_HISTORY")) || t.contains(QLatin1String("sp_getapplock")))
    return Touches::Ledger;
  if (t.contains(QLatin1String("UPDATE B_JAKUPJISI_MASTER"))) return Touches::Order;
  if (t.contains(QLatin1String("P_SANGSAN_MASTER"))) return Touches::Run;
  return Touches::Other;
}

workorders::OrderRow orderRow(const QString& equipment) {
  workorders::OrderRow r;
  r.prodNo = QStringLiteral("20261212001");
  r.seq = QStringLiteral("20261212001001");
  r.processCode = QStringLiteral("P10");
  r.equipmentCode = equipment;
  r.productCode = QStringLiteral("FG-1002");
  r.orderDate = QStringLiteral("2026-12-12");
  return r;
}

// Every statement list of the saves, built for the engine given.
QList<std::pair<QString, SqlList>> saves() {
  const QDateTime now(QDate(2026, 12, 12), QTime(9, 30));
  return {
      {"start", workorders::lsBuildStartSQL(orderRow("E1"), "20261212011", "20261212011001", now)},
      {"resume", workorders::lsBuildResumeSQL(orderRow("E1"), "20261212011001", now)},
      {"stop", *closeout::stopStatements(test::finishedScreen())},
      {"cancel", closeout::cancelStatements(test::finishedScreen())},
      {"end, finished product", *closeout::endStatements(test::finishedScreen())},
      {"end, waits for inspection", *closeout::endStatements(test::inspectedScreen())},
  };
}

}  // namespace

class TstLockOrder : public QObject {
  Q_OBJECT

 private slots:
  void init() { env_ = std::make_unique<test::Env>(); }
  void cleanup() {
    gAdoCn().reset();
    env_.reset();
  }
  void orderRowFirst_data();
  void orderRowFirst();
  void busyCheckLocksWhatItReads_data();
  void busyCheckLocksWhatItReads();
  void busyCheckReadsItsIndex();

 private:
  std::unique_ptr<test::Env> env_;
};

void TstLockOrder::orderRowFirst_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("save");
  for (const auto& [name, engine] : {std::pair{"SQL Server", SqlDialect::Engine::SqlServer},
                                     std::pair{"SQLite", SqlDialect::Engine::SQLite}}) {
    gAdoCn().adopt(QString(), SqlDialect(engine));
    const auto all = saves();
    gAdoCn().reset();
    for (int i = 0; i < all.size(); ++i)
      QTest::addRow("%s: %s", name, qPrintable(all[i].first)) << int(engine) << i;
  }
}

void TstLockOrder::orderRowFirst() {
  QFETCH(int, engine);
  QFETCH(int, save);
  gAdoCn().adopt(QString(), SqlDialect(SqlDialect::Engine(engine)));
  const SqlList list = saves()[save].second;
  QVERIFY(!list.isEmpty());
  QCOMPARE(touches(list.first()), Touches::Order);
  // The order's compare-and-set decides the save: it must hit its one row.
  QCOMPARE(list.first().expectRows, 1);
  Touches last = Touches::Order;
  bool sawRun = false;
  for (const SqlStatement& st : list) {
    const Touches t = touches(st);
    if (t == Touches::Other) continue;
    // Never back to an earlier kind: order, then run, then ledgers.
    QVERIFY2(int(t) >= int(last), qPrintable(st.text));
    last = t;
    sawRun = sawRun || t == Touches::Run;
  }
  QVERIFY(sawRun);
}

void TstLockOrder::busyCheckLocksWhatItReads_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("equipment");
  QTest::addColumn<QString>("expected");
  QTest::newRow("SQL Server") << int(SqlDialect::Engine::SqlServer) << "E1"
                              << "FROM B_JAKUPJISI_MASTER B_BUSY WITH (UPDLOCK, HOLDLOCK)";
  QTest::newRow("SQLite: the write lock serves") << int(SqlDialect::Engine::SQLite) << "E1"
                                                 << "FROM B_JAKUPJISI_MASTER B_BUSY\n";
  QTest::newRow("exempt machine: no check") << int(SqlDialect::Engine::SqlServer) << "R005" << "";
}

void TstLockOrder::busyCheckLocksWhatItReads() {
  QFETCH(int, engine);
  QFETCH(QString, equipment);
  QFETCH(QString, expected);
  gAdoCn().adopt(QString(), SqlDialect(SqlDialect::Engine(engine)));
  const QDateTime now(QDate(2026, 12, 12), QTime(9, 30));
  for (const SqlList& list :
       {workorders::lsBuildStartSQL(orderRow(equipment), "20261212011", "20261212011001", now),
        workorders::lsBuildResumeSQL(orderRow(equipment), "20261212011001", now)}) {
    const QString order = list.first().text;
    if (expected.isEmpty())
      QVERIFY(!order.contains(QLatin1String("B_BUSY")));
    else
      QVERIFY2(order.contains(expected), qPrintable(order));
  }
}

void TstLockOrder::busyCheckReadsItsIndex() {
  // The lock covers only the machine's running orders because the check seeks its index.
  QVERIFY(env_->openDb());
  const QDateTime now(QDate(2026, 12, 12), QTime(9, 30));
  const SqlStatement order =
      workorders::lsBuildStartSQL(orderRow("E1"), "20261212011", "20261212011001", now).first();
  const QStringList plan = env_->plan(order);
  QVERIFY2(!plan.filter(QStringLiteral("IX_B_JAKUPJISI_MASTER_equip_end")).isEmpty(),
           qPrintable(plan.join('\n')));
  QVERIFY2(plan.filter(QRegularExpression(QStringLiteral("^SCAN"))).isEmpty(), qPrintable(plan.join('\n')));
}

QTEST_MAIN(TstLockOrder)
#include "tst_lockorder.moc"
