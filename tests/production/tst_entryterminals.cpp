// Panels save the defect and the downtime entry of one run at the same time: processes on one
// database file, each with its own connection and its windows loaded before any of them saved,
// all keying the same codes. Each code keeps one row, the run's bad quantity is the sum of its
// rows, and no panel is shown a box: a save waits for the one before it and then updates the row
// that one stored.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "production/EntryFixture.h"

using namespace mes;
using namespace mes::entry;

namespace {

constexpr int kPanels = 4;
constexpr int kSaves = 8;
const QString kGo = QStringLiteral("go");

// A panel: connects to the database in that folder, loads both windows, keying its own number
// for B02 and D02, waits for the go and saves both windows again and again. Prints every save
// that failed and every box it was shown.
int panelMain(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString home = args.value(2);
  const QString name = args.value(3);
  const QString keyed = QString::number(args.value(4).toInt() + 1);
  test::Env env;
  mes::app().homeDir = home;
  gDBName = QStringLiteral("MES_TEST");
  gDBDriver = args.value(5);
  if (!gfDBConnect()) return 2;
  const QList<Row> badRows = test::loadedRows(defects::query(test::runKeys()), true, "B02=" + keyed);
  const QList<Row> downRows = test::loadedRows(downtime::query(test::runKeys()), false, "D02=" + keyed);
  if (badRows.isEmpty() || downRows.isEmpty()) return 4;
  QFile ready(QDir(home).filePath(name));
  if (!ready.open(QIODevice::WriteOnly)) return 3;
  while (!QFile::exists(QDir(home).filePath(kGo))) QThread::usleep(200);
  const QString today = env.clock.today(), now = env.clock.hhmmss();
  for (int k = 0; k < kSaves; ++k) {
    if (!defects::save(test::runKeys(), badRows, today, now, nullptr).ok()) std::printf("defects failed\n");
    if (!downtime::save(test::runKeys(), downRows, today, now).ok()) std::printf("downtime failed\n");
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

  std::vector<std::unique_ptr<QProcess>> panels;
  for (int p = 0; p < kPanels; ++p) {
    auto proc = std::make_unique<QProcess>();
    proc->start(QCoreApplication::applicationFilePath(),
                {"--panel", env.home(), QStringLiteral("ready%1").arg(p), QString::number(p), driver});
    QVERIFY(proc->waitForStarted());
    panels.push_back(std::move(proc));
  }
  QTRY_VERIFY_WITH_TIMEOUT(std::all_of(panels.begin(), panels.end(),
                                       [&, p = 0](const auto&) mutable {
                                         return QFile::exists(env.path(QStringLiteral("ready%1").arg(p++)));
                                       }),
                           60000);
  env.writeFile(kGo, "");
  QStringList said;
  for (const auto& proc : panels) {
    QVERIFY(proc->waitForFinished(120000));
    QCOMPARE(proc->exitCode(), 0);
    said << QString::fromUtf8(proc->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  }
  QCOMPARE(said, QStringList());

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

int main(int argc, char** argv) {
  if (argc > 1 && QByteArray(argv[1]) == "--panel") return panelMain(argc, argv);
  QCoreApplication app(argc, argv);
  TstEntryTerminals t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_entryterminals.moc"
