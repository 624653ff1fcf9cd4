// Two terminals end runs at the same time: two processes on one database file, each with its own
// connection, both trying to end every run (one of them with its clock a day behind, so that its
// movements are back-dated under the other's). Every run is ended once, nothing is posted twice,
// and both ledgers keep their running balances.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "RunFixture.h"
#include "TestSupport.h"
#include "rules/production/RunCloseOut.h"
#include "data/AppContext.h"
#include "data/ModBas.h"

using namespace mes;

namespace {

constexpr int kRuns = 24;
const QString kGo = QStringLiteral("go");

// Run i: even runs make FG-1002 (finished goods), odd runs FG-1001 (waits for inspection); all
// consume the same clips and screws.
test::DemoRun demoRun(int i) {
  test::DemoRun r = i % 2 ? test::kInspectedRun : test::kFinishedRun;
  r.orderSeq = QStringLiteral("20261212%1001").arg(100 + i);
  r.runNo = QStringLiteral("20261212%1001").arg(200 + i);
  return r;
}

closeout::RunOnScreen screenOfRun(int i) {
  return test::screenOf(demoRun(i), 10 + i, 1,
                        {{i % 2 ? "SF-1001" : "SF-1002", double(11 + i), "P-LOT"},
                         {"RM-3001", 6.0 * (11 + i), "CL-261201-02"},
                         {"RM-3002", 4.0 * (11 + i), "SC-261202-02"}});
}

QStringList ordersSql() {
  QStringList out;
  for (int i = 0; i < kRuns; ++i) {
    const test::DemoRun r = demoRun(i);
    out << QStringLiteral(
               "INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, "
               "equipment_code, product_code, order_qty, end_yn) VALUES ('%1', '%2', "
               "'%3', '2026-12-12', '%4', '%5', 50, '1')")
               .arg(r.orderSeq.left(11), r.orderSeq, r.process, r.equipment, r.product);
    out << test::startRunSql(r);
  }
  return out;
}

// The terminal: connects to the database in that folder, waits for the go, tries to end every
// run in its order and prints the runs it ended.
int terminalMain(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString home = args.value(2);
  const QDate day = QDate::fromString(args.value(3), Qt::ISODate);
  const bool reverse = args.value(4) == QLatin1String("reverse");
  test::Env env;
  mes::app().homeDir = home;
  gDBName = QStringLiteral("MES_TEST");
  gDBDriver = args.value(5);
  env.clock.set(QDateTime(day, QTime(10, 0)));
  if (!gfDBConnect()) return 2;
  QFile ready(QDir(home).filePath(args.value(4)));
  if (!ready.open(QIODevice::WriteOnly)) return 3;
  while (!QFile::exists(QDir(home).filePath(kGo))) QThread::usleep(200);
  for (int k = 0; k < kRuns; ++k) {
    const int i = reverse ? kRuns - 1 - k : k;
    if (closeout::saveEnd(screenOfRun(i)).saved) std::printf("ended %d\n", i);
    // A worker's pace between two ends, which also lets the other terminal at the lock.
    QThread::msleep(5);
  }
  return 0;
}

}  // namespace

class TstCloseOutTerminals : public QObject {
  Q_OBJECT
 private slots:
  void twoTerminalsEndTheSameRuns_data();
  void twoTerminalsEndTheSameRuns();
};

void TstCloseOutTerminals::twoTerminalsEndTheSameRuns_data() {
  test::driverRows();
}

void TstCloseOutTerminals::twoTerminalsEndTheSameRuns() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, ordersSql()));
  gAdoCn().reset();  // the test's own connection stays out of the way until both are done

  QProcess a, b;
  const QString self = QCoreApplication::applicationFilePath();
  a.start(self, {"--terminal", env.home(), "2026-12-12", "forward", driver});
  b.start(self, {"--terminal", env.home(), "2026-12-11", "reverse", driver});
  QVERIFY(a.waitForStarted() && b.waitForStarted());
  // Both connected and waiting, then both go at once.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.path("forward")) && QFile::exists(env.path("reverse")),
                           60000);
  env.writeFile(kGo, "");
  QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
  QCOMPARE(a.exitCode(), 0);
  QCOMPARE(b.exitCode(), 0);

  const QStringList endedA =
      QString::fromUtf8(a.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  const QStringList endedB =
      QString::fromUtf8(b.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  QSet<QString> all;
  for (const QString& s : endedA + endedB) all.insert(s);
  // Each run ended by exactly one of the two.
  QCOMPARE(int(all.size()), kRuns);
  QCOMPARE(int(endedA.size() + endedB.size()), kRuns);

  QVERIFY(gfDBConnect());
  for (int i = 0; i < kRuns; ++i) {
    const closeout::RunOnScreen s = screenOfRun(i);
    const bool finished = i % 2 == 0;
    QCOMPARE(
        env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {s.orderSeq}).toString(),
        finished ? QString("4") : QString("3"));
    QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE ? IN (IPGO_NO_SUB, "
                        "CULGO_NO_SUB)",
                        {s.runNo})
                 .toInt(),
             finished ? 5 : 3);
    QCOMPARE(
        env.scalar("SELECT COUNT(*) FROM P_PRODUCT_STORE WHERE IPGO_NO_SUB = ?", {s.runNo}).toInt(),
        finished ? 1 : 0);
    QCOMPARE(env.scalar("SELECT COUNT(*) FROM P_PRODUCT_IPGO WHERE operation_no_sub = ?", {s.runNo})
                 .toInt(),
             finished ? 1 : 0);
    QCOMPARE(
        env.scalar("SELECT COUNT(*) FROM S_LOT_HISTORY WHERE ipgo_no_sub = ?", {s.runNo}).toInt(),
        3);
  }
  // Both days took part, and the back-dated movements kept every later balance right.
  QCOMPARE(env.scalar("SELECT COUNT(DISTINCT REG_DATE) FROM S_PRODUCT_STORE WHERE "
                      "CULGO_NO_SUB LIKE '202612122%'")
               .toInt(),
           endedA.isEmpty() || endedB.isEmpty() ? 1 : 2);
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
  QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);
}

int main(int argc, char** argv) {
  if (argc > 1 && QByteArray(argv[1]) == "--terminal") return terminalMain(argc, argv);
  QCoreApplication app(argc, argv);
  TstCloseOutTerminals t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_closeout_terminals.moc"
