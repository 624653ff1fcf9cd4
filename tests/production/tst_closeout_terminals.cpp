// Terminals end runs at the same time: processes on one database file, each with its own
// connection and a stale list, every one trying to end every run (half of them with their clock a
// day behind, so that their movements are back-dated under the others'). Every run is ended once,
// nothing is posted twice, the registrations between the ends draw numbers of their own, both
// ledgers keep their running balances, and no terminal meets a locked database: a save waits for
// the one before it.
// And a panel's defect entry races another panel's end of the same run, whose screen was loaded
// before the entry: whichever saves first, the run, its order and its defect rows hold one bad
// count.
#include <QSet>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "RunFixture.h"
#include "Terminals.h"
#include "TestSupport.h"
#include "rules/production/EntryGrids.h"
#include "rules/production/RunCloseOut.h"
#include "rules/workorders/WorkOrderRegistration.h"
#include "data/ModBas.h"

using namespace mes;

namespace {

constexpr int kRuns = 24;
constexpr int kTerminals = 8;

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

// The runs an entry and an end race on, and the rework defects the entry books on each.
constexpr int kRaceRuns = 16;
constexpr int kBooked = 3;

// The race's two panels, each at every run at the same moment as the other: "entry" saves the
// defect entry of the run from its window (loaded before the go, nothing stored then), "end" ends
// the run from its production screen (loaded before the go, with no defect). Each prints what its
// saves did and every box it was shown.
int raceMain(const test::TerminalProcess& self, test::Env& env) {
  const bool entry = self.args().value(0) == QLatin1String("entry");
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
  if (!self.connect()) return 2;
  QList<closeout::RunOnScreen> screens;
  for (int i = 0; i < kRaceRuns; ++i) screens << test::screenOf(demoRun(i), 10 + i, 0, screenOfRun(i).materials);
  const QList<entry::Row> keyed{{"ER006", "0", ""}, {"ER007", "0", ""}, {"ER999", QString::number(kBooked), ""}};
  if (!self.readyThenWaitForGo()) return 3;
  for (int i = 0; i < kRaceRuns; ++i) {
    const QString run = QStringLiteral("run %1").arg(i);
    if (!self.meet(run)) return 4;
    if (entry) {
      const closeout::RunOnScreen& s = screens[i];
      const entry::RunKeys keys{s.runNo, s.productCode, s.processCode, s.equipmentCode, s.crewSize};
      const TxResult r = self.timed(run, [&] {
        return entry::defects::save(keys, keyed, env.clock.today(), env.clock.hhmmss(), nullptr);
      });
      std::printf("%s %d\n", r.ok() ? "booked" : r.untold() ? "refused" : "failed", i);
    } else {
      const bool ended = self.timed(run, [&] { return closeout::saveEnd(screens[i]).saved; });
      std::printf("%s %d\n", ended ? "ended" : "not ended", i);
    }
  }
  for (const PromptRequest& r : env.prompts.asked) std::printf("box %s\n", qPrintable(r.text));
  return 0;
}

// The terminal: its clock on the day it is handed, connects to the test's database, waits for the
// go, tries to end every run from its own first one on (backwards when asked) and prints the runs
// it ended and every box it was shown.
int terminalMain() {
  test::Env env;
  const test::TerminalProcess self(env);
  if (self.args().value(0) == QLatin1String("entry") || self.args().value(0) == QLatin1String("end"))
    return raceMain(self, env);
  const QDate day = QDate::fromString(self.args().value(0), Qt::ISODate);
  const int first = self.args().value(1).toInt();
  const bool reverse = self.args().value(2) == QLatin1String("reverse");
  env.clock.set(QDateTime(day, QTime(10, 0)));
  if (!self.connect()) return 2;
  if (!self.readyThenWaitForGo()) return 3;
  for (int k = 0; k < kRuns; ++k) {
    const int i = (first + (reverse ? kRuns - k : k)) % kRuns;
    const closeout::RunOnScreen screen = screenOfRun(i);
    if (self.timed("end", [&] { return closeout::saveEnd(screen); }).saved) std::printf("ended %d\n", i);
    // A registration between two ends draws its number under the same lock.
    if (const auto no = self.timed("registration", [] {
          return workorders::registerOrder({"P30", "E301", "FG-1001", "82305-SD100", 5});
        }))
      std::printf("registered %s\n", qPrintable(*no));
    // A worker's pace between two ends, which also lets the others at the lock.
    QThread::msleep(5);
  }
  for (const PromptRequest& r : env.prompts.asked) std::printf("box %s\n", qPrintable(r.text));
  return 0;
}

}  // namespace

class TstCloseOutTerminals : public QObject {
  Q_OBJECT
 private slots:
  void terminalsEndTheSameRuns_data();
  void terminalsEndTheSameRuns();
  void anEntryRacesTheEndOfEachRun_data() { test::driverRows(); }
  void anEntryRacesTheEndOfEachRun();
};

void TstCloseOutTerminals::terminalsEndTheSameRuns_data() {
  test::driverRows();
}

void TstCloseOutTerminals::terminalsEndTheSameRuns() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, ordersSql()));
  gAdoCn().reset();  // the test's own connection stays out of the way until both are done

  test::Terminals terminals(env, driver);
  for (int t = 0; t < kTerminals; ++t)
    QVERIFY(terminals.start({t % 2 ? "2026-12-11" : "2026-12-12", QString::number(t * kRuns / kTerminals),
                             t % 4 < 2 ? "forward" : "reverse"}));
  // All connected and waiting, then all go at once.
  QVERIFY(terminals.go());
  QVERIFY2(terminals.finish(), "the terminals stopped saving");
  QStringList ended, registered, boxes;
  QSet<int> days;  // the clocks a day apart that ended anything
  for (int t = 0; t < kTerminals; ++t) {
    QProcess& p = terminals[t];
    QCOMPARE(p.exitCode(), 0);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
      if (line.startsWith("registered ")) {
        registered << line;
        continue;
      }
      if (!line.startsWith("ended ")) {
        boxes << line;
        continue;
      }
      ended << line;
      days.insert(t % 2);
    }
  }
  // No terminal was told the database was locked, or shown anything else, and the ends (and the
  // registrations) really met: some were under way at once, one waiting for the other's lock.
  QCOMPARE(boxes, QStringList());
  QVERIFY(terminals.overlaps(true) > 0);
  // Each run ended by exactly one of them.
  QCOMPARE(int(QSet<QString>(ended.begin(), ended.end()).size()), kRuns);
  QCOMPARE(int(ended.size()), kRuns);
  // Every registration numbered, each with a number of its own.
  QCOMPARE(int(registered.size()), kRuns * kTerminals);
  QCOMPARE(int(QSet<QString>(registered.begin(), registered.end()).size()), kRuns * kTerminals);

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
           int(days.size()));
  QCOMPARE(test::ledgerBreaks(env, "S_PRODUCT_STORE"), 0);
  QCOMPARE(test::ledgerBreaks(env, "P_PRODUCT_STORE"), 0);
}

void TstCloseOutTerminals::anEntryRacesTheEndOfEachRun() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, ordersSql()));
  gAdoCn().reset();

  test::Terminals panels(env, driver);
  QVERIFY(panels.start({"entry"}) && panels.start({"end"}));
  QVERIFY(panels.go());
  QVERIFY2(panels.finish(), "the panels stopped saving");
  QHash<int, QString> entries, ends;
  QStringList boxes;
  for (int p = 0; p < panels.size(); ++p) {
    QCOMPARE(panels[p].exitCode(), 0);
    for (const QString& line : QString::fromUtf8(panels[p].readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
      const int i = line.section(' ', -1).toInt();
      if (line.startsWith("booked ") || line.startsWith("refused "))
        entries.insert(i, line.section(' ', 0, 0));
      else if (line.startsWith("ended "))
        ends.insert(i, line);
      else
        boxes << line;
    }
  }
  // Every run ended, each entry either booked or refused for a run ended first, nothing shown.
  QCOMPARE(boxes, QStringList());
  QCOMPARE(int(ends.size()), kRaceRuns);
  QCOMPARE(int(entries.size()), kRaceRuns);
  // The two panels' saves of one run really met: under way at once, one waiting for the other.
  QVERIFY(panels.overlaps(true) > 0);

  QVERIFY(gfDBConnect());
  for (int i = 0; i < kRaceRuns; ++i) {
    const test::DemoRun r = demoRun(i);
    const int rows = env.scalar("SELECT COALESCE(SUM(Bad_Qty), 0) FROM P_BADQTY WHERE Op_seq_sub = ?", {r.runNo}).toInt();
    // Booked before the end: the end stored the rows; refused after it: nothing written.
    QCOMPARE(rows, entries[i] == "booked" ? kBooked : 0);
    QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {r.runNo}).toInt(), rows);
    QCOMPARE(env.scalar("SELECT Bad_Qty FROM B_JAKUPJISI_MASTER WHERE seq = ?", {r.orderSeq}).toInt(), rows);
  }
}

MES_TEST_MAIN_WITH_TERMINALS(TstCloseOutTerminals, terminalMain)

#include "tst_closeout_terminals.moc"
