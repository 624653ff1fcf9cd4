// What the window does while a save waits on the connection's thread must never reach the
// save: a box opened meanwhile cannot hold its transaction (and every other panel's writes) open,
// a lock held past the time-out is told as the lock it is, and the application's end ends the
// wait without a word.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include "TdsPeer.h"
#include "TestSupport.h"
#include "data/ModBas.h"
#include "data/AppContext.h"
#include "data/ModDB.h"

#include <thread>

using namespace mes;

namespace {

const QStringList kFixture = {
    "CREATE TABLE T (id INTEGER PRIMARY KEY, v TEXT)",
    "INSERT INTO T (id, v) VALUES (1, 'a'), (2, 'b'), (3, 'c')",
};

// Another panel on the same database file: its own connection, on this thread, that waits for
// no lock (a refused write is seen at once).
class OtherPanel {
 public:
  explicit OtherPanel(const QString& file, int busyMs = 0) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-panel"));
    db_.setDatabaseName(file);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
    db_.open();
  }
  ~OtherPanel() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other-panel"));
  }
  bool exec(const QString& sql, QString* error = nullptr) {
    QSqlQuery q(db_);
    const bool ok = q.exec(sql);
    if (!ok && error) *error = q.lastError().text();
    return ok;
  }

 private:
  QSqlDatabase db_;
};

}  // namespace

class TstSaveWait : public QObject {
  Q_OBJECT
 private slots:
  void noTransactionHeldByABox();
  void givenUpAtTheLimitStaysGivenUp_data();
  void givenUpAtTheLimitStaysGivenUp();
  void lockToldAsALock();
  void programEndsCleanlyAfterAQuitInAWait();
  // Last: the application's quit stays in force for every later loop of this program.
  void quitEndsTheWaitAsAQuit();
};

// A box opens 100 ms into a save whose statement takes 600 ms, and stays up until the worker
// touches it, once another panel has written the same table (it tries every 20 ms while the box is
// up; the worker gives up on it after 10 s). The save's transaction ends with its statements,
// under the box: the other panel's write goes in then, however long the disk takes to commit
// either; the save's outcome is told once the box is closed.
void TstSaveWait::noTransactionHeldByABox() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  QVERIFY(env.addSleepFunction());
  OtherPanel other(env.path("MES_TEST.sqlite"));

  QElapsedTimer since;
  qint64 otherWrote = -1, boxClosed = -1;
  QString refused;
  QTimer::singleShot(100, Qt::PreciseTimer, this, [&] {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("알림"), QStringLiteral("opened during the save"),
                    QMessageBox::Ok);
    const auto close = [&box] { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); };
    QTimer write;
    connect(&write, &QTimer::timeout, &box, [&] {
      if (otherWrote >= 0) return;
      if (!other.exec(QStringLiteral("INSERT INTO T (id, v) VALUES (60, 'other panel')"), &refused)) return;
      otherWrote = since.elapsed();
      write.stop();
      close();
    });
    write.start(20);
    QTimer::singleShot(10000, Qt::PreciseTimer, &box, close);
    box.exec();
    boxClosed = since.elapsed();
  });
  since.start();
  const TxResult saved = execTx(QStringLiteral("test"),
                                SqlList{{"INSERT INTO T (id, v) VALUES (50, 'saved')"},
                                        {"UPDATE T SET v = 'slow' WHERE id = 1 AND sleep_ms(600) = 1", {}, 1}});
  const qint64 told = since.elapsed();
  qInfo("the other panel wrote at %lld ms (last refusal: %s); box closed at %lld ms; save told at %lld ms",
        otherWrote, qPrintable(refused), boxClosed, told);
  QVERIFY(saved.ok());
  // Written while the box was still up, once the save's statements had ended.
  QVERIFY2(otherWrote >= 600, qPrintable(QString::number(otherWrote)));
  QVERIFY(boxClosed >= otherWrote);
  QVERIFY(told >= boxClosed);
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 50").toString(), QStringLiteral("saved"));
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 1").toString(), QStringLiteral("slow"));
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 60").toString(), QStringLiteral("other panel"));
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstSaveWait::givenUpAtTheLimitStaysGivenUp_data() {
  QTest::addColumn<QString>("driver");
  QTest::newRow("embedded") << "QSQLITE";
  QTest::newRow("SQL Server") << "FreeTDS";
}

// A save's statement outruns the wait's limit (a one-second time-out, so two seconds) while a box
// of something else is up, and ends (3.5 s) while the box is still up (to 5 s), before the wait
// can return. The
// limit decided: the save is told as timed out, its connection is not used again and leaves no
// transaction behind (another panel writes while the box is still up), and the next save works.
void TstSaveWait::givenUpAtTheLimitStaysGivenUp() {
  QFETCH(QString, driver);
  test::Env env;
  gDBTimeout = 1;
  const QString slow = driver == "QSQLITE" ? QStringLiteral("UPDATE T SET v = 'slow' WHERE id = 1 AND sleep_ms(3500) = 1")
                                           : QStringLiteral("UPDATE T SET v = 'slow' WHERE id = 1");
  std::unique_ptr<test::TdsPeer> server;
  std::unique_ptr<OtherPanel> other;
  if (driver == "QSQLITE") {
    QVERIFY(env.openDb("QSQLITE", false, kFixture));
    QVERIFY(env.addSleepFunction());
    other = std::make_unique<OtherPanel>(env.path("MES_TEST.sqlite"));
  } else {
    server = std::make_unique<test::TdsPeer>();
    server->setScript([](const test::TdsPeer::Event& e) -> std::optional<test::TdsPeer::Reply> {
      if (e.text.contains(QLatin1String("'slow'"))) std::this_thread::sleep_for(std::chrono::milliseconds(3500));
      return std::nullopt;
    });
    QVERIFY(test::connectTerminal(*server));
  }

  QElapsedTimer since;
  qint64 boxClosed = -1;
  bool otherWroteUnderTheBox = false;
  QTimer::singleShot(1000, Qt::PreciseTimer, this, [&] {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("알림"), QStringLiteral("opened during the save"),
                    QMessageBox::Ok);
    // Once the statement given up has ended, and while the box is still up.
    QTimer::singleShot(4200 - 1000, Qt::PreciseTimer, &box, [&] {
      otherWroteUnderTheBox = !other || other->exec(QStringLiteral("INSERT INTO T (id, v) VALUES (61, 'other')"));
    });
    QTimer::singleShot(5000 - 1000, Qt::PreciseTimer, &box, [&] { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); });
    box.exec();
    boxClosed = since.elapsed();
  });
  since.start();
  const TxResult saved = execTx(QStringLiteral("test"), SqlList{{slow, {}, 1}});
  QVERIFY2(boxClosed > 4000, qPrintable(QString::number(boxClosed)));
  QVERIFY(!saved.ok());
  // Given up at the limit; on a loaded machine the driver's own time-out may tell it first.
  QVERIFY2(saved.error.description.endsWith(QLatin1String("Timeout expired")), qPrintable(saved.error.description));
  QVERIFY(!gAdoCn().isOpen());
  QVERIFY(otherWroteUnderTheBox);

  // The worker's next save opens a connection of its own and is stored.
  outage().workerPressed();
  env.prompts.asked.clear();
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v) VALUES (?, ?)", {62, "next"}}, QStringLiteral("test")));
  QVERIFY(env.prompts.asked.isEmpty());
  if (server) {
    // The save given up never committed; the next one did, on a login of its own.
    QStringList steps;
    for (const test::TdsPeer::Event& e : server->events()) {
      if (e.kind == test::TdsPeer::Event::Login) steps << QStringLiteral("login");
      if (e.kind == test::TdsPeer::Event::Transaction) steps << e.transaction;
      if (e.kind == test::TdsPeer::Event::Rpc || e.kind == test::TdsPeer::Event::Batch)
        steps << (e.text.contains("'slow'") ? "slow" : e.text.contains("INSERT") ? "next" : e.text.section(' ', 0, 0));
    }
    steps.removeAll(QString());  // the driver's own settings after its login
    QCOMPARE(steps.mid(0, steps.indexOf("commit") + 1),
             QStringList({"login", "USE", "begin", "slow", "login", "USE", "begin", "next", "commit"}));
    return;
  }
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 1").toString(), QStringLiteral("a"));
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 62").toString(), QStringLiteral("next"));
}

// Another panel holds the write lock longer than the time-out. The save's BEGIN waits the
// time-out and gets the database's "database is locked": the worker sees that, not a lost
// connection, and the connection stays open. Tried several times: a wait that gave up early
// would lose some of the tries.
void TstSaveWait::lockToldAsALock() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  gDBTimeout = 1;
  QVERIFY(gfDBConnect());  // its busy time-out follows the setting
  OtherPanel other(env.path("MES_TEST.sqlite"));
  for (int attempt = 0; attempt < 5; ++attempt) {
    env.prompts.asked.clear();
    QString why;
    QVERIFY2(other.exec(QStringLiteral("BEGIN IMMEDIATE"), &why), qPrintable(why));
    bool released = false;
    QTimer::singleShot(1800, this, [&] { released = other.exec(QStringLiteral("ROLLBACK")); });
    const TxResult saved = execTx(QStringLiteral("test"), SqlList{{"INSERT INTO T (id, v) VALUES (70, 'x')"}});
    QVERIFY(!saved.ok());
    QVERIFY2(saved.error.description.contains(QLatin1String("locked")), qPrintable(saved.error.description));
    QVERIFY(gAdoCn().isOpen());
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked[0].buttons, PromptButtons::Ok);
    QTRY_VERIFY(released);
  }
}

// The application is told to quit while a read waits on a server that does not answer. The
// wait ends at once as a quit: no question, no box, no log line, and no time-out taken for it.
void TstSaveWait::quitEndsTheWaitAsAQuit() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  QVERIFY(env.addSleepFunction());
  QElapsedTimer since;
  QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(0); });
  since.start();
  const QVariant v = gfGetValue(SqlStatement("SELECT sleep_ms(3000)"), QStringLiteral("test"));
  const qint64 ended = since.elapsed();
  QVERIFY(!v.isValid());
  QVERIFY2(ended < 1500, qPrintable(QString::number(ended)));
  QVERIFY(env.prompts.asked.isEmpty());
  QVERIFY(env.readFile("202612.err").isEmpty());
}

// The program the test below starts: the terminal's end around a read the driver holds 3.5 s
// on the database in home, which the application is told to quit 300 ms into.
int quitDuringARead(int argc, char* argv[], const QString& home) {
  int exitCode = 0;
  {
    QApplication application(argc, argv);
    app().homeDir = home;
    gDBName = QStringLiteral("MES_TEST");
    gDBDriver = QStringLiteral("QSQLITE");
    if (!gfDBConnect() || !test::Env::addSleepFunction(true)) return 3;
    QTimer::singleShot(0, [] { gfGetValue(SqlStatement("SELECT sleep_ms(3500)"), QStringLiteral("test")); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
    exitCode = endDatabaseWork(application.exec());
  }
  // The rest of a panel's teardown (its windows, fonts, the keyboard's engine) takes a while:
  // the read must not come back into it.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  return exitCode;
}

// The terminal quits while a read waits on its driver: the program ends, with its own exit
// code, while the driver still holds the read (no Qt SQL call runs into the teardown of the
// program, which used to crash it), and without waiting the read out.
void TstSaveWait::programEndsCleanlyAfterAQuitInAWait() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  gAdoCn().reset();
  for (int run = 0; run < 3; ++run) {
    QProcess program;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("MES_QUIT_DURING_A_READ"), env.home());
    program.setProcessEnvironment(e);
    QElapsedTimer took;
    took.start();
    program.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(program.waitForFinished(20000));
    const QByteArray told = program.readAllStandardError();
    qInfo("run %d: ended after %lld ms", run, took.elapsed());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!told.contains("after the application object"));
    QVERIFY2(took.elapsed() < 3500, qPrintable(QString::number(took.elapsed())));
  }
}

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsSet("MES_QUIT_DURING_A_READ"))
    return quitDuringARead(argc, argv, qEnvironmentVariable("MES_QUIT_DURING_A_READ"));
  QApplication application(argc, argv);
  TstSaveWait test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_savewait.moc"
