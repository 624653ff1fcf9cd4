// Panels save the defect and the downtime entry of one run at the same time: processes on one
// database file, each with its own connection and its windows loaded before any of them saved,
// all keying the same codes. Each code keeps one row, the run's bad quantity is the sum of its
// rows, and no panel is shown a box: a save waits for the one before it and then updates the row
// that one stored.
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "Terminals.h"
#include "TestSupport.h"
#include "data/ModBas.h"
#include "production/EntryFixture.h"

using namespace mes;
using namespace mes::entry;

namespace {

constexpr int kPanels = 4;
constexpr int kSaves = 8;

// A panel: connects to the test's database, loads both windows, keying its own number for B02
// and D02, waits for the go and saves both windows again and again. Prints every save that
// failed and every box it was shown.
int panelMain() {
  test::Env env;
  const test::TerminalProcess self(env);
  const QString keyed = QString::number(self.args().value(0).toInt() + 1);
  if (!self.connect()) return 2;
  const QList<Row> badRows = test::loadedRows(defects::query(test::runKeys()), true, "B02=" + keyed);
  const QList<Row> downRows = test::loadedRows(downtime::query(test::runKeys()), false, "D02=" + keyed);
  if (badRows.isEmpty() || downRows.isEmpty()) return 4;
  if (!self.readyThenWaitForGo()) return 3;
  const QString today = env.clock.today(), now = env.clock.hhmmss();
  for (int k = 0; k < kSaves; ++k) {
    if (!self.timed("defects", [&] { return defects::save(test::runKeys(), badRows, today, now, nullptr); }).ok())
      std::printf("defects failed\n");
    if (!self.timed("downtime", [&] { return downtime::save(test::runKeys(), downRows, today, now); }).ok())
      std::printf("downtime failed\n");
    QThread::msleep(2);
  }
  for (const PromptRequest& r : env.prompts.asked) std::printf("box %s\n", qPrintable(r.text));
  return 0;
}

}  // namespace

class TstEntryTerminals : public QObject {
  Q_OBJECT
 private slots:
  void panelsSaveOneRun_data() { test::driverRows(); }
  void panelsSaveOneRun();
};

void TstEntryTerminals::panelsSaveOneRun() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(test::openPlant(env, "QSQLITE"));
  gAdoCn().reset();  // the test's own connection stays out of the way until the panels are done

  test::Terminals panels(env, driver);
  for (int p = 0; p < kPanels; ++p) QVERIFY(panels.start({QString::number(p)}));
  QVERIFY(panels.go());
  QVERIFY2(panels.finish(), "the panels stopped saving");
  QStringList said;
  for (int p = 0; p < kPanels; ++p) {
    QProcess& proc = panels[p];
    QCOMPARE(proc.exitCode(), 0);
    said << QString::fromUtf8(proc.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }
  QCOMPARE(said, QStringList());
  // The panels' saves of one entry really met: some were under way at once.
  QVERIFY(panels.overlaps(true) > 0);

  QVERIFY(gfDBConnect());
  // One row per code, whichever panel saved last.
  QVERIFY(test::storedRows(env, true).contains(QRegularExpression("^B01=3,B02=[1-4],B09=5$")));
  QVERIFY(test::storedRows(env, false).contains(QRegularExpression("^D01=3,D02=[1-4]$")));
  // The run's bad quantity is its listed rows' sum.
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = ?", {test::kRun}).toInt(),
           env.scalar("SELECT SUM(Bad_Qty) FROM P_BADQTY WHERE Op_seq_sub = ? AND ProcessBad_code <> 'B09'",
                      {test::kRun})
               .toInt());
}

MES_TEST_MAIN_WITH_TERMINALS(TstEntryTerminals, panelMain)

#include "tst_entryterminals.moc"
