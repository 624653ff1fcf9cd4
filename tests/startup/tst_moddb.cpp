// Data access on both client paths: the embedded driver and ODBC (through the SQLite ODBC
// driver, which stands in for FreeTDS). Transactions, row counts, reads, reconnection.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "TestSupport.h"
#include "data/BusyPointer.h"
#include "data/ModBas.h"
#include "data/ModDB.h"
#include "data/ModFN.h"

using namespace mes;

namespace {
const QStringList kFixture = {
    "CREATE TABLE T (id INTEGER PRIMARY KEY, v TEXT, n INTEGER)",
    "INSERT INTO T (id, v, n) VALUES (1, 'a', 10), (2, 'b', 10), (3, NULL, 20)",
    "CREATE TRIGGER t_refuse BEFORE INSERT ON T WHEN NEW.v = 'boom' "
    "BEGIN SELECT RAISE(ABORT, 'boom refused'); END",
};
}  // namespace

class TstModDB : public QObject {
  Q_OBJECT
 private:

 private slots:
  void listRollsBackAtFirstFailure_data() { test::driverRows(); }
  void listRollsBackAtFirstFailure();
  void listCountDemandsExactRows_data();
  void listCountDemandsExactRows();
  void statementExpectRowsInPlainList_data() { test::driverRows(); }
  void statementExpectRowsInPlainList();
  void readsGiveTheirEmptyForms_data() { test::driverRows(); }
  void readsGiveTheirEmptyForms();
  void readsLeaveNoLockBehind();
  void boundValuesStoredVerbatim_data() { test::driverRows(); }
  void boundValuesStoredVerbatim();
  void nulLeftOutOnEveryRoad_data();
  void nulLeftOutOnEveryRoad();
  void readPolicies_data();
  void readPolicies();
  void failureUnderAnOpenBoxIsUntold();
  void closedConnectionReconnectsSilently();
  void failedReconnectionAsksAndFails();
  void failedBeginLeavesNoTransaction();
  void databaseFileReplaced_data() { test::driverRows(); }
  void databaseFileReplaced();
  void databaseFileRemovedAndRestored_data() { test::driverRows(); }
  void databaseFileRemovedAndRestored();
  void documentNumbers_data();
  void documentNumbers();
  void documentNumbersRunOutInsteadOfWrapping();
  void builderWritesBeforeItReads_data();
  void builderWritesBeforeItReads();
  void starColumnsFollowTheTable_data();
  void starColumnsFollowTheTable();
  void badDriverShowsConnectBox();
};

void TstModDB::listRollsBackAtFirstFailure() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  const SqlList list{{"INSERT INTO T (id, v) VALUES (?, ?)", {4, "x"}},
                     {"INSERT INTO T (id, v) VALUES (?, ?)", {5, "boom"}},
                     {"INSERT INTO T (id, v) VALUES (?, ?)", {6, "y"}}};
  const TxResult r = execTx("frm_S_dayReport", list);
  QCOMPARE(r.outcome, TxResult::Outcome::Reported);  // the database refused it, and its box was shown
  QVERIFY(r.error.description.contains("boom refused"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T").toInt(), 3);
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.contains("boom refused"));
  const QByteArray log = env.readFile("202612.err");
  QCOMPARE(log.count("ERR LOCATION : frm_S_dayReport / "), 1);
  QVERIFY(log.startsWith("[2026년12월12일 09시30분05초]\r\nERR NO("));
  // The connection is usable afterwards and nothing is left half-open.
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v) VALUES (?, ?)", {7, "z"}}, "x"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T").toInt(), 4);
}

void TstModDB::listCountDemandsExactRows_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<bool>("ok");
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s delete of no row", d) << d << "DELETE FROM T WHERE id = 99" << false;
    QTest::addRow("%s update of two rows", d) << d << "UPDATE T SET v = 'q' WHERE n = 10" << false;
    QTest::addRow("%s insert of one row", d) << d << "INSERT INTO T (id, v) VALUES (8, 'q')" << true;
  }
}

void TstModDB::listCountDemandsExactRows() {
  QFETCH(QString, driver);
  QFETCH(QString, sql);
  QFETCH(bool, ok);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  // A first statement that does its one row, so a rollback is visible.
  const SqlList list{{"UPDATE T SET v = 'first' WHERE id = 3"}, {sql}};
  const TxResult r = execTx("frm_S_jakupjisi_list", list, 1);
  QCOMPARE(r.ok(), ok);
  // No box for a missed count: the caller learns it from here and tells the worker.
  QCOMPARE(r.outcome == TxResult::Outcome::MissedRowCount, !ok);
  QCOMPARE(r.untold(), !ok);
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 3").toString(), ok ? QString("first") : QString());
  QVERIFY(env.prompts.asked.isEmpty());
  QCOMPARE(env.readFile("202612.err"),
           ok ? QByteArray() : QByteArray("ERR LOCATION : frm_S_jakupjisi_list / \r\n\r\n\r\n"));
}

void TstModDB::statementExpectRowsInPlainList() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  // A compare-and-set that finds its row already moved on fails the whole save.
  SqlList list{{"UPDATE T SET n = 5 WHERE n = 10"},
               {"UPDATE T SET v = 'done' WHERE id = ? AND v = ?", {1, "stale"}, 1}};
  QVERIFY(!gfExecSQLList(list, "loc"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T WHERE n = 10").toInt(), 2);
  list[1].binds = {1, "a"};
  QVERIFY(gfExecSQLList(list, "loc"));
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 1").toString(), QString("done"));
}

// The embedded connection keeps its statements prepared from one read to the next. Another
// terminal's save goes in the moment a read has come back, however the read ended: every row
// read, only the first row stepped to (as a save's statement is run), or a failure half-way;
// and a statement read again with other values gives their rows, with too few values it fails.
void TstModDB::readsLeaveNoLockBehind() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other terminal");
  other.setDatabaseName(env.path("MES_TEST.sqlite"));
  other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=300");
  QVERIFY(other.open());
  int next = 100;
  const auto otherSaves = [&] {
    QSqlQuery q(other);
    const bool ok = q.exec("BEGIN IMMEDIATE") && q.exec(QString("INSERT INTO T (id, v) VALUES (%1, 'other')").arg(next++)) &&
                    q.exec("COMMIT");
    if (!ok) {
      qWarning() << q.lastError();
      q.exec("ROLLBACK");
    }
    return ok;
  };
  const QString byGroup = "SELECT id FROM T WHERE n = ? AND abs(?) >= 0 ORDER BY id";
  QCOMPARE(gfGetValue({byGroup, {10, 1}}, "loc").toInt(), 1);
  QVERIFY(otherSaves());
  QCOMPARE(gfGetValue({byGroup, {20, 1}}, "loc").toInt(), 3);
  QVERIFY(otherSaves());
  DbError err;
  bool stepped = false;
  gAdoCn().withDatabase([&](QSqlDatabase& db) { stepped = execStatement(db, {byGroup, {10, 1}}, err, nullptr, nullptr); });
  QVERIFY(stepped);
  QVERIFY(otherSaves());
  // The smallest integer has no absolute value: the statement fails at its row, not before.
  QVERIFY(!gfGetValue({byGroup, {10, std::numeric_limits<qint64>::min()}}, "loc").isValid());
  QVERIFY(otherSaves());
  QVERIFY(!gfGetValue({byGroup, {10}}, "loc").isValid());
  QCOMPARE(gfGetValue({byGroup, {20, 1}}, "loc").toInt(), 3);
  QVERIFY(otherSaves());
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T WHERE v = 'other'").toInt(), 5);
  other.close();
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase("other terminal");
}

void TstModDB::readsGiveTheirEmptyForms() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  const QVariant none = gfGetValue({"SELECT v FROM T WHERE id = ?", {99}}, "loc");
  QVERIFY(none.isValid());
  QCOMPARE(none.toString(), QString());
  const QVariant null = gfGetValue({"SELECT v FROM T WHERE id = 3"}, "loc");
  QVERIFY(null.isValid());
  QCOMPARE(null.toString(), QString());
  QCOMPARE(gfGetValue({"SELECT n FROM T WHERE id = 1"}, "loc").toInt(), 10);

  QCOMPARE(gfGetRow({"SELECT v, n FROM T WHERE id = 99"}, "loc"), QVariantList{QString()});
  const QVariantList row = gfGetRow({"SELECT v, n, v FROM T WHERE id = 3"}, "loc");
  QCOMPARE(row.size(), 3);
  QVERIFY(row[0].isNull());
  QCOMPARE(row[1].toInt(), 20);

  Recordset rs;
  QVERIFY(!gfOpenRS({"SELECT id FROM T WHERE id > 99"}, rs, "loc"));
  QVERIFY(rs.isOpen());
  QVERIFY(rs.eof());
  QVERIFY(gfOpenRS({"SELECT id, v FROM T ORDER BY id"}, rs, "loc"));
  QCOMPARE(rs.recordCount(), 3);
  QCOMPARE(rs.text("V"), QString("a"));
  rs.moveNext();
  QCOMPARE(rs.value(0).toInt(), 2);
  QVERIFY(env.prompts.asked.isEmpty());

  // Failures: an empty list, an invalid value, false with a closed result; each reported.
  QCOMPARE(gfGetRow({"SELECT nope FROM T"}, "loc"), QVariantList());
  QVERIFY(!gfGetValue({"SELECT nope FROM T"}, "loc").isValid());
  QVERIFY(!gfOpenRS({"SELECT nope FROM T"}, rs, "loc"));
  QVERIFY(!rs.isOpen());
  QCOMPARE(env.prompts.asked.size(), 3);
}

void TstModDB::boundValuesStoredVerbatim() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  const QString nasty = "O'Neil -- ; DROP TABLE T; 작업 '";
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v) VALUES (?, ?)", {10, nasty}}, "loc"));
  QCOMPARE(gfGetValue({"SELECT v FROM T WHERE id = ?", {10}}, "loc").toString(), nasty);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T").toInt(), 4);
  // An empty label is stored as empty text; only an invalid value is NULL.
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v, n) VALUES (?, ?, ?)", {11, QString(), QVariant()}}, "loc"));
  QCOMPARE(env.scalar("SELECT v IS NULL FROM T WHERE id = 11").toInt(), 0);
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 11").toString(), QString(""));
  QCOMPARE(env.scalar("SELECT n IS NULL FROM T WHERE id = 11").toInt(), 1);
}

void TstModDB::nulLeftOutOnEveryRoad_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  const QString nul(QChar(0));
  const struct {
    const char* name;
    QString typed, stored;
  } cases[] = {
      {"inside", "LOT" + nul + "-7", "LOT-7"},
      {"first", nul + "설비 점검", "설비 점검"},
      {"last", "O'Neil" + nul, "O'Neil"},
      {"several", "a" + nul + nul + "b" + nul + "c", "abc"},
      {"only", nul, ""},
  };
  for (const char* driver : test::kDrivers)
    for (const auto& c : cases) QTest::addRow("%s, %s", driver, c.name) << driver << c.typed << c.stored;
}

void TstModDB::nulLeftOutOnEveryRoad() {
  QFETCH(QString, driver);
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  // What the save reports stored is what a read finds, on either road, whole past the NUL.
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v) VALUES (?, ?)", {30, typed}}, "loc"));
  QVERIFY(gfExecSQL({"UPDATE T SET v = ? WHERE id = ?", {typed, 1}, 1}, "loc"));
  for (int id : {30, 1}) {
    QCOMPARE(gfGetValue({"SELECT v FROM T WHERE id = ?", {id}}, "loc").toString(), stored);
    QCOMPARE(env.scalar("SELECT length(v) FROM T WHERE id = ?", {id}).toInt(), stored.size());
  }
  // A NUL in a filter finds what the same text without it finds.
  QCOMPARE(gfGetValue({"SELECT COUNT(*) FROM T WHERE v = ?", {typed}}, "loc").toInt(), 2);
}

namespace {
ReadPolicy policyNamed(const QString& name) {
  if (name == "command") return ReadPolicy::command();
  if (name == "gridFill") return ReadPolicy::gridFill();
  if (name == "gridRefill") return ReadPolicy::gridRefill();
  if (name == "staticQuery") return ReadPolicy::staticQuery();
  if (name == "timer") return ReadPolicy::timer();
  return ReadPolicy::timerWhileFailing();
}
}  // namespace

void TstModDB::readPolicies_data() {
  QTest::addColumn<QString>("policy");
  QTest::addColumn<QString>("situation");
  QTest::addColumn<int>("status");   // ReadResult::Status
  QTest::addColumn<int>("prompts");  // boxes and questions the worker saw
  QTest::addColumn<int>("logged");   // error log entries
  using S = ReadResult::Status;
  const int ok = int(S::Ok), none = int(S::NoConnection), failed = int(S::Failed);
  struct Row {
    const char* policy;
    int reopens[3];     // closed, reopens: status, prompts, logged
    int cannot[3];      // closed, cannot be reopened
    int badStatement[3];
    int inOutage[3];    // closed, cannot be reopened, the outage's box and question shown already
  };
  // A failed reopening shows its own box; the handler then asks about reconnecting. A policy
  // that reports a closed connection asks and shows the closed connection's words. In an outage
  // told already, a worker's command that reopens still shows why it failed (the connection's
  // box), while a tick says nothing more. Every reopening that fails is logged, the grid's
  // fill's too, though its box is all it shows.
  const Row rows[] = {
      {"command", {ok, 0, 0}, {none, 2, 1}, {failed, 1, 1}, {none, 1, 1}},
      {"gridFill", {ok, 0, 0}, {none, 1, 1}, {failed, 1, 1}, {none, 1, 1}},
      {"gridRefill", {none, 2, 1}, {none, 2, 1}, {failed, 1, 1}, {none, 0, 1}},
      {"staticQuery", {none, 2, 1}, {none, 2, 1}, {failed, 1, 1}, {none, 0, 1}},
      {"timer", {ok, 0, 0}, {none, 2, 1}, {failed, 1, 1}, {none, 0, 0}},
      // A failure met at every tick has been told and logged once already.
      {"timerWhileFailing", {none, 0, 0}, {none, 0, 0}, {failed, 0, 0}, {none, 0, 0}},
  };
  for (const Row& r : rows) {
    QTest::addRow("%s, closed, reopens", r.policy) << r.policy << "reopens" << r.reopens[0] << r.reopens[1] << r.reopens[2];
    QTest::addRow("%s, closed, cannot reopen", r.policy) << r.policy << "cannot" << r.cannot[0] << r.cannot[1] << r.cannot[2];
    QTest::addRow("%s, bad statement", r.policy)
        << r.policy << "bad" << r.badStatement[0] << r.badStatement[1] << r.badStatement[2];
    QTest::addRow("%s, closed, in an outage told already", r.policy)
        << r.policy << "outage" << r.inOutage[0] << r.inOutage[1] << r.inOutage[2];
  }
}

void TstModDB::readPolicies() {
  QFETCH(QString, policy);
  QFETCH(QString, situation);
  QFETCH(int, status);
  QFETCH(int, prompts);
  QFETCH(int, logged);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  env.prompts.answer({Answer::Ok, Answer::Cancel, Answer::Ok});
  if (situation != "bad") gAdoCn().reset();
  if (situation == "cannot" || situation == "outage") gDBName = "GONE";
  if (situation == "outage") {
    outage().takeBox();
    outage().takeQuestion();
  }
  const ReadResult r = readRows({situation == "bad" ? "SELECT nope FROM T" : "SELECT id FROM T ORDER BY id"},
                                policyNamed(policy), "loc");
  QCOMPARE(int(r.status), status);
  QCOMPARE(r.rows.isOpen(), r.ok());
  if (r.ok()) QCOMPARE(r.rows.recordCount(), 3);
  QCOMPARE(env.prompts.asked.size(), prompts);
  QCOMPARE(int(env.readFile("202612.err").count("ERR NO(")), logged);
}

void TstModDB::failureUnderAnOpenBoxIsUntold() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  // A save that fails while the error handler's box is still open is only logged: the result
  // says nobody was told, so the caller shows its own failure message.
  std::optional<TxResult> inner;
  env.prompts.onAsk = [&](const PromptRequest&) {
    if (!inner) inner = execTx("timer", SqlList{{"INSERT INTO T (id, v) VALUES (?, ?)", {20, "boom"}}});
  };
  const TxResult outer = execTx("screen", SqlList{{"INSERT INTO T (id, v) VALUES (?, ?)", {21, "boom"}}});
  QCOMPARE(outer.outcome, TxResult::Outcome::Reported);
  QVERIFY(inner);
  QCOMPARE(inner->outcome, TxResult::Outcome::Error);
  QVERIFY(inner->untold());
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.readFile("202612.err").count("ERR NO("), 2);
}

void TstModDB::closedConnectionReconnectsSilently() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  gAdoCn().reset();
  QVERIFY(!gAdoCn().isOpen());
  QCOMPARE(gfGetValue({"SELECT COUNT(*) FROM T"}, "loc").toInt(), 3);
  gAdoCn().reset();
  // The save that reconnects keeps its hourglass through its statements, then sets it back.
  QList<bool> busyWhileSaving;
  QVERIFY(gfExecSQLTx("loc", [&](SqlTx&) -> std::optional<SqlList> {
    busyWhileSaving << pointer::isBusy();
    return SqlList{{"DELETE FROM T WHERE id = 1"}};
  }));
  QCOMPARE(busyWhileSaving, QList<bool>{true});
  QVERIFY(!pointer::isBusy());
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstModDB::failedReconnectionAsksAndFails() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  gAdoCn().reset();
  gDBName = "GONE";  // the database is no longer where the settings say
  env.prompts.answer({Answer::Ok, Answer::Cancel});
  // The failure is in the log when it is met, before the connection's box holds the panel.
  QList<int> loggedAtEachBox;
  env.prompts.onAsk = [&](const PromptRequest&) { loggedAtEachBox << int(env.readFile("202612.err").count("ERR NO(")); };
  QVERIFY(!gfExecSQL({"DELETE FROM T"}, "frm_S_dayReport"));
  QCOMPARE(loggedAtEachBox, QList<int>({1, 1}));
  env.prompts.onAsk = nullptr;
  QCOMPARE(env.prompts.asked.size(), 2);
  QVERIFY(env.prompts.asked[0].text.startsWith("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - "));
  QCOMPARE(env.prompts.asked[1].text, QString("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?"));
  QCOMPARE(env.prompts.asked[1].buttons, PromptButtons::RetryCancel);
  // Logged with the closed connection's own words and no message of its own (no third box).
  QCOMPARE(env.readFile("202612.err"),
           QString("[2026년12월12일 09시30분05초]\r\nERR NO(-2147467259) : Operation is not allowed when the "
                   "object is closed.     \r\nERR LOCATION : frm_S_dayReport / \r\n\r\n\r\n")
               .toUtf8());
  // The worker's next action reconnects without a question once the database is back (the
  // action that met it away made no second attempt until the worker touched the panel again).
  outage().workerPressed();
  gDBName = "MES_TEST";
  env.prompts.asked.clear();
  QCOMPARE(gfGetValue({"SELECT COUNT(*) FROM T"}, "loc").toInt(), 3);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstModDB::failedBeginLeavesNoTransaction() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kFixture));
  QVERIFY(env.exec("BEGIN"));  // a transaction left open on the connection
  QVERIFY(env.exec("DELETE FROM T WHERE id = 3"));
  QVERIFY(!gfExecSQL({"DELETE FROM T"}, "loc"));
  // Nothing ran, and the failed BEGIN left no transaction behind: the one left open is gone with
  // what it held, and the next save works.
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T").toInt(), 3);
  QVERIFY(!env.exec("ROLLBACK"));
  QVERIFY(gfExecSQL({"DELETE FROM T WHERE id = 2"}, "loc"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T").toInt(), 2);
}

void TstModDB::databaseFileReplaced() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  const QString file = env.path("MES_TEST.sqlite");
  // A restore from a copy: the file at the database's place is another one from now on.
  QVERIFY(QFile::copy(file, env.path("copy.sqlite")));
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v) VALUES (?, ?)", {40, "only in the old file"}}, "loc"));
  QVERIFY(QFile::remove(file));
  QVERIFY(QFile::rename(env.path("copy.sqlite"), file));
  // Saves and reads reach the file that is there now, without a word to the worker.
  QCOMPARE(gfGetValue({"SELECT COUNT(*) FROM T WHERE id = ?", {40}}, "loc").toInt(), 0);
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v) VALUES (?, ?)", {41, "saved"}}, "loc"));
  QVERIFY(env.prompts.asked.isEmpty());
  gAdoCn().reset();
  QCOMPARE(gfGetValue({"SELECT v FROM T WHERE id = ?", {41}}, "loc").toString(), QString("saved"));
}

void TstModDB::databaseFileRemovedAndRestored() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  const QString file = env.path("MES_TEST.sqlite");
  QVERIFY(QFile::rename(file, env.path("away.sqlite")));
  // The save is met as a lost connection: the connection's box and the reconnection question,
  // never the old file's refusal, and the caller tells its own failure.
  const TxResult r = execTx("frm_S_dayReport", SqlList{{"INSERT INTO T (id, v) VALUES (?, ?)", {42, "x"}}});
  QVERIFY(!r.ok());
  QCOMPARE(env.prompts.asked.size(), 2);
  QVERIFY(env.prompts.asked[0].text.startsWith("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - database file not found"));
  QCOMPARE(env.prompts.asked[1].buttons, PromptButtons::RetryCancel);
  QVERIFY(!env.readFile("202612.err").contains("readonly"));
  // The same outage asks nothing more: the next save fails untold, for its caller to say so.
  QVERIFY(execTx("frm_S_dayReport", SqlList{{"INSERT INTO T (id, v) VALUES (?, ?)", {42, "x"}}}).untold());
  QCOMPARE(env.prompts.asked.size(), 2);
  // Back in its place, the file takes the worker's next save (his next touch); Retry on the
  // question would have done the same.
  outage().workerPressed();
  QVERIFY(QFile::rename(env.path("away.sqlite"), file));
  QVERIFY(gfExecSQL({"INSERT INTO T (id, v) VALUES (?, ?)", {42, "x"}}, "loc"));
  QCOMPARE(env.scalar("SELECT v FROM T WHERE id = 42").toString(), QString("x"));
  QCOMPARE(env.prompts.asked.size(), 2);
}

void TstModDB::documentNumbers_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<QString>("expected");
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s first of the day", d) << d << QStringList{"20261211005"} << "20261212001";
    QTest::addRow("%s after the highest", d)
        << d << QStringList{"20261212002", "20261212007", "20261213001"} << "20261212008";
  }
}

void TstModDB::documentNumbers() {
  QFETCH(QString, driver);
  QFETCH(QStringList, stored);
  QFETCH(QString, expected);
  test::Env env;
  QVERIFY(env.openDb(driver, false, {"CREATE TABLE D (num TEXT)"}));
  for (const QString& s : stored) QVERIFY(env.exec("INSERT INTO D VALUES ('" + s + "')"));
  QString drawn;
  QVERIFY(gfExecSQLTx("loc", [&](SqlTx& tx) -> std::optional<SqlList> {
    auto n = gfNextDocNo(tx, "D", "num", "20261212");
    if (!n) return std::nullopt;
    drawn = *n;
    return SqlList{{"INSERT INTO D VALUES (?)", {*n}}};
  }));
  QCOMPARE(drawn, expected);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM D WHERE num = ?", {expected}).toInt(), 1);
}

void TstModDB::documentNumbersRunOutInsteadOfWrapping() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, {"CREATE TABLE D (num TEXT)", "INSERT INTO D VALUES ('20261212999')"}));
  const bool ok = gfExecSQLTx("loc", [&](SqlTx& tx) -> std::optional<SqlList> {
    auto n = gfNextDocNo(tx, "D", "num", "20261212");
    if (!n) return std::nullopt;
    return SqlList{{"INSERT INTO D VALUES (?)", {*n}}};
  });
  QVERIFY(!ok);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM D").toInt(), 1);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, QString("20261212 일자의 번호 999개를 모두 사용하였습니다. (D)"));
}

void TstModDB::builderWritesBeforeItReads_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("first");  // the write the builder runs before it reads
  QTest::addColumn<int>("outcome");
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s one row", d) << d << "UPDATE T SET n = 11 WHERE id = 1" << int(TxResult::Outcome::Ok);
    QTest::addRow("%s row moved on", d) << d << "UPDATE T SET n = 11 WHERE id = 99"
                                        << int(TxResult::Outcome::MissedRowCount);
    QTest::addRow("%s refused", d) << d << "INSERT INTO T (id, v) VALUES (9, 'boom')"
                                   << int(TxResult::Outcome::Reported);
  }
}

// A builder's write runs where it stands, before the reads behind it, and belongs to the save:
// a later failure takes it back, and a missed count is the caller's to tell.
void TstModDB::builderWritesBeforeItReads() {
  QFETCH(QString, driver);
  QFETCH(QString, first);
  QFETCH(int, outcome);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kFixture));
  QVariant seen;
  bool readAfterFailure = false;
  const TxResult r = execTx("loc", [&](SqlTx& tx) -> std::optional<SqlList> {
    if (!tx.exec(SqlStatement(first, {}, 1))) {
      readAfterFailure = true;
      return std::nullopt;
    }
    const auto n = tx.value({"SELECT SUM(n) FROM T"});
    if (!n) return std::nullopt;
    seen = *n;
    return SqlList{{"INSERT INTO T (id, v, n) VALUES (?, ?, ?)", {4, "sum", *n}}};
  });
  QCOMPARE(int(r.outcome), outcome);
  if (r.ok()) {
    QCOMPARE(seen.toInt(), 41);  // the write's own row counted
    QCOMPARE(env.scalar("SELECT n FROM T WHERE id = 4").toInt(), 41);
    QVERIFY(env.prompts.asked.isEmpty());
    return;
  }
  QVERIFY(readAfterFailure);
  QCOMPARE(env.scalar("SELECT SUM(n) FROM T").toInt(), 40);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM T").toInt(), 3);
  QCOMPARE(env.prompts.asked.size(), r.untold() ? 0 : 1);
  QCOMPARE(env.readFile("202612.err").count("ERR LOCATION : loc / "), 1);
}

void TstModDB::starColumnsFollowTheTable_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("read");
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s *", d) << d << "SELECT * FROM W ORDER BY id";
    QTest::addRow("%s t.*", d) << d << "SELECT 'w' AS [from], w.* FROM W w ORDER BY w.id";
    QTest::addRow("%s DISTINCT *", d) << d << "SELECT DISTINCT /* every column */ *\nFROM W ORDER BY id";
  }
}

// A read whose columns a star names gives the table's columns as they are when it runs. Another
// terminal's ALTER TABLE between two reads adds its columns, with their values, to the second;
// so it does to a read inside a save.
void TstModDB::starColumnsFollowTheTable() {
  QFETCH(QString, driver);
  QFETCH(QString, read);
  test::Env env;
  QVERIFY(env.openDb(driver, false, {"CREATE TABLE W (id INTEGER PRIMARY KEY, v TEXT)", "INSERT INTO W VALUES (1, 'a')"}));
  QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other terminal");
  other.setDatabaseName(env.path("MES_TEST.sqlite"));
  QVERIFY(other.open());
  const auto addColumns = [&](int from, int to) {
    for (int i = from; i <= to; ++i)
      QVERIFY(QSqlQuery(other).exec(QString("ALTER TABLE W ADD COLUMN c%1 TEXT DEFAULT 'x%1'").arg(i)));
  };
  QStringList columns{"id", "v"};
  QVariantList row{1, "a"};
  if (read.contains("w.*")) {
    columns.prepend("from");
    row.prepend("w");
  }
  const auto shows = [&](const Recordset& rs) {
    QCOMPARE(rs.fieldNames(), columns);
    QCOMPARE(rs.recordCount(), 1);
    for (int i = 0; i < columns.size(); ++i) QCOMPARE(rs.text(i), row[i].toString());
  };

  Recordset rs;
  QVERIFY(gfOpenRS({read}, rs, "loc"));
  shows(rs);
  if (QTest::currentTestFailed()) return;
  // From two columns to six.
  addColumns(1, 4);
  if (QTest::currentTestFailed()) return;
  for (int i = 1; i <= 4; ++i) {
    columns << QString("c%1").arg(i);
    row << QString("x%1").arg(i);
  }
  QVERIFY(gfOpenRS({read}, rs, "loc"));
  shows(rs);
  if (QTest::currentTestFailed()) return;

  addColumns(5, 5);
  columns << "c5";
  row << "x5";
  Recordset inSave;
  const TxResult saved = execTx("loc", [&](SqlTx& tx) -> std::optional<SqlList> {
    std::optional<Recordset> r = tx.open({read});
    if (!r) return std::nullopt;
    inSave = *r;
    return SqlList{{"UPDATE W SET v = ? WHERE id = 1", {"saved"}, 1}};
  });
  QVERIFY(saved.ok());
  shows(inSave);
  QCOMPARE(env.scalar("SELECT v FROM W WHERE id = 1").toString(), QString("saved"));
  QVERIFY(env.prompts.asked.isEmpty());
  other.close();
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase("other terminal");
}

void TstModDB::badDriverShowsConnectBox() {
  test::Env env;
  gDBDriver = "FreeTDS";
  gServerIP = "127.0.0.1,1";  // nothing listens on port 1: refused at once
  gDBUser = "u";
  gDBPwd = test::throwawaySecret();
  gDBName = "MES";
  QVERIFY(!gfDBConnect());
  QCOMPARE(env.prompts.asked.size(), 1);
  const PromptRequest& box = env.prompts.asked[0];
  QVERIFY(box.text.startsWith("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - "));
  QVERIFY(!box.text.contains(gDBPwd));
  QCOMPARE(box.title, QString("VORAD_VORNA"));
  QCOMPARE(box.icon, PromptIcon::Warning);
  QVERIFY(!gAdoCn().isOpen());
}

QTEST_MAIN(TstModDB)
#include "tst_moddb.moc"
