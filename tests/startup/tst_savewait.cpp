// What the window does while a save waits on the connection's thread must never reach the
// save: a box opened meanwhile cannot hold its transaction (and every other panel's writes) open,
// a lock held past the time-out is told as the lock it is, and the application's end ends the
// wait without a word.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"
#include "data/ModBas.h"
#include "data/ModDB.h"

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
  void lockToldAsALock();
  // Last: the application's quit stays in force for every later loop of this program.
  void quitEndsTheWaitAsAQuit();
};

// A box opens 100 ms into a save whose statement takes 600 ms, and stays up until the worker
// touches it at 2.5 s. The save's transaction ends with its statements, under the box: another
// panel writes the same table as soon as they have ended; the save's outcome is told once the box
// is closed.
void TstSaveWait::noTransactionHeldByABox() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  QVERIFY(env.addSleepFunction());
  OtherPanel other(env.path("MES_TEST.sqlite"));

  QElapsedTimer since;
  qint64 otherWrote = -1, boxClosed = -1;
  QString refused;
  QTimer::singleShot(100, this, [&] {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("알림"), QStringLiteral("opened during the save"),
                    QMessageBox::Ok);
    QTimer write;
    connect(&write, &QTimer::timeout, &box, [&] {
      if (otherWrote < 0 && other.exec(QStringLiteral("INSERT INTO T (id, v) VALUES (60, 'other panel')"), &refused))
        otherWrote = since.elapsed();
    });
    write.start(20);
    QTimer::singleShot(2500 - 100, &box, [&] { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); });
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
  // Written while the box was still up, right after the save's statements ended.
  QVERIFY2(otherWrote >= 600 && otherWrote < 1500, qPrintable(QString::number(otherWrote)));
  QVERIFY(boxClosed >= 2400);
  QVERIFY(told >= boxClosed);
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 50").toString(), QStringLiteral("saved"));
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 1").toString(), QStringLiteral("slow"));
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 60").toString(), QStringLiteral("other panel"));
  QVERIFY(env.prompts.asked.isEmpty());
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

QTEST_MAIN(TstSaveWait)
#include "tst_savewait.moc"
