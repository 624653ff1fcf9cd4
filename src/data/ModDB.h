#pragma once
// Data access on the one shared connection. A statement is a value (SQL text and its bound
// values), a transaction a list of them, and a read returns a fully fetched result: timers fire
// inside modal windows, so nothing may live in a shared buffer or an open shared result.
// The procedures trap their own failures, report them through gsErrorProc and return false or
// an empty result; no failure travels to the caller as an error.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "data/DbRead.h"
#include "data/DbThread.h"
#include "data/SqlDialect.h"

class QSqlDatabase;
class QSqlError;

namespace mes {

// The connection's login time-out and its statements' time-out, in seconds.
inline int gDBTimeout = 100;
// How long the window thread waits on one driver call: the time-out, and a moment more in
// which the driver's own time-out tells its failure (a lock is told as a lock).
std::chrono::milliseconds dbWaitLimit();

// The one shared connection (the plant calls it gAdoCn). It lives on a thread of its own
// (DbThread): every statement runs there, and the window thread waits for it at most the
// time-out, painting meanwhile.
class DbConnection {
 public:
  ~DbConnection();
  bool isOpen() const { return open_; }
  // An embedded database whose file has been deleted, moved away or replaced since it was
  // opened: the connection still reaches the old file, which refuses every write, so it counts
  // as lost.
  bool fileGone() const;
  const SqlDialect& dialect() const { return dialect_; }
  QString connectionName() const { return name_; }
  // Closes and forgets the connection; the next query procedure reconnects silently.
  void reset();
  // Gives up a connection found lost, while a statement may still hold it (its thread closes it
  // once the driver lets go); it counts as closed, and the next connection replaces it.
  void lose();
  // A dialect with no connection behind it: statement builders under test.
  void adopt(SqlDialect dialect);
  // Used by the connection procedure only: the thread that opened the connection, and keeps it.
  void adopt(std::unique_ptr<DbThread> thread, const QString& connectionName, SqlDialect dialect,
             const QString& database);
  // Makes gDBName the default database when it is not the one the connection is on: the site
  // choice changes the name without reconnecting (SQL Server only; SQLite has one database).
  bool switchDatabase(DbError& err);

  // Runs job with the connection on its thread and waits for it, a driver call at most the
  // time-out: unless it ended, the connection is then lost. The job captures what it uses by
  // value, or reads what its caller holds only between driver calls: it may outlive the wait.
  WaitEnd run(std::function<void(QSqlDatabase&)> job);
  // Runs f with the connection on its thread, however long it takes: tools and tests that look at
  // the connection itself (an invalid database when there is none).
  void withDatabase(const std::function<void(QSqlDatabase&)>& f);

 private:
  std::unique_ptr<DbThread> thread_;
  QString name_;
  bool open_ = false;
  SqlDialect dialect_;
  QString database_;  // the database this connection was opened on or last switched to
  QString file_;  // the embedded database's file, and which file it was when opened
  quint64 device_ = 0, inode_ = 0;
};

// A database that goes away is met once: from the first failed connection (or the first
// reconnection question) until a connection opens again, the worker is shown one box and asked
// the reconnection question once, whichever timer or command meets it first; every later
// failure is only logged, and no timer tries to connect, since each attempt can last the login
// time-out (the window goes on painting meanwhile, but takes no touches).
struct Outage {
  bool connecting = false;  // a connection is being opened, its failure box included
  // The database is away: the outage began with its box or its question.
  bool active() const { return boxShown_ || questionAsked_; }
  // True when this outage's box may still be shown; the outage begins with it.
  bool takeBox() { return !std::exchange(boxShown_, true); }
  bool takeQuestion() { return !std::exchange(questionAsked_, true); }
  // A connection opened: the next failure is a new outage.
  void end() { boxShown_ = questionAsked_ = actionToldIt_ = false; }
  // One worker's action, one connection attempt: an action that met the database away and was
  // told so (its box, its question) does not try again for its next read (a list and then its
  // buttons, a box of the screen's own between them), which would make the worker wait out the
  // login time-out twice for one touch. The action ends with the worker's next press given to
  // the screens outside the boxes it opened (see toolkit/HeldInput.h), or when a connection opens.
  void toldInThisAction();
  void workerPressed();
  bool actionToldIt() const { return actionToldIt_; }
  // A timer's read may not open the connection now: one is being opened, a box is shown or the
  // database is away.
  bool holdsTimers() const;

 private:
  bool boxShown_ = false;
  bool questionAsked_ = false;
  bool actionToldIt_ = false;
  // How many loops turned where the action was told: its boxes turn theirs above it.
  int actionLevel_ = 0;
};
Outage& outage();

// The application quit during a wait on the database: nothing more is told or logged.
bool quittingDuringWait();

// A call on the connection is under way (its statement, or a box it shows) or one is being
// opened: a timer skips its tick rather than wait or stack a box.
bool databaseBusy();
// Marks a call on the connection as under way for as long as it lives: the procedures hold it,
// and the error handler while its box or question is up.
class DbInUse {
 public:
  DbInUse();
  ~DbInUse();
  DbInUse(const DbInUse&) = delete;
  DbInUse& operator=(const DbInUse&) = delete;
};

DbConnection& gAdoCn();

// Ends the program's work on the database before the application object goes: the connection is
// closed on its thread, and the threads of connections lost before it are waited for a moment.
// A thread that a driver still holds (a statement given up, a server that does not answer) is
// not waited for: the process ends at once with exitCode, so that nothing of the driver's, nor
// of Qt's SQL code, runs into the program's teardown. Returns exitCode otherwise.
int endDatabaseWork(int exitCode);
inline const SqlDialect& dialect() { return gAdoCn().dialect(); }

// A write transaction open for a save that must read before it writes (a document number drawn
// under the write lock). Reads fail the save by returning nullopt and setting error. It lives on
// the connection's thread, inside the save's one job: a builder that receives it runs there, and
// reaches no window and no other call on the connection.
class SqlTx {
 public:
  SqlTx(QSqlDatabase& db, SqlDialect dialect) : db_(db), dialect_(dialect) {}
  std::optional<Recordset> open(const SqlStatement& st);
  // First field of the first row; empty text for no row or NULL; nullopt on failure.
  std::optional<QVariant> value(const SqlStatement& st);
  // Runs a write at once, ahead of the reads that follow it, so that the rows it locks are locked
  // first (the order row before the run table's numbers). False when it fails or misses its
  // expected row count; the builder then returns nullopt and the save rolls back, a missed
  // count untold as in a statement list.
  bool exec(const SqlStatement& st);
  // Ends the save without an error from the database (the builder's own reason).
  void fail(const QString& description) {
    error = DbError{kProviderFailure, description};
    failed = true;
  }
  const SqlDialect& dialect() const { return dialect_; }

  DbError error;
  bool failed = false;
  bool missedRowCount = false;

 private:
  QSqlDatabase& db_;
  SqlDialect dialect_;
};
using TxBuilder = std::function<std::optional<SqlList>(SqlTx&)>;

// Runs one statement on that connection, on the connection's own thread, with no report: the
// building block of every procedure. out, when given, receives the whole result.
bool execStatement(const QSqlDatabase& db, const SqlStatement& st, DbError& err, int* affected,
                   Recordset* out);

}  // namespace mes

// Opens the shared connection; on failure shows its box and returns false.
bool gfDBConnect();
// Asks whether to reconnect and reports the outcome (the error handler's question).
void gsDBReconnect();

namespace mes {

// The outcome of a write transaction.
struct TxResult {
  enum class Outcome {
    Ok,
    MissedRowCount,  // a statement missed its expected row count; rolled back, only logged
    Error,           // failed and rolled back, or refused before it ran; only logged
    Reported,        // failed and rolled back; the worker has been shown why
    Quit,            // the application quit during the wait; nothing is told or logged
  };
  Outcome outcome = Outcome::Ok;
  DbError error;
  bool ok() const { return outcome == Outcome::Ok; }
  // Nothing has been shown: the caller tells the worker that the save failed.
  bool untold() const { return outcome == Outcome::MissedRowCount || outcome == Outcome::Error; }
};

// Runs the list in one transaction; every statement must affect exactly expectedRows rows
// when that is 0 or more, else each statement's own expectRows is checked.
TxResult execTx(const QString& location, const SqlList& list, int expectedRows = -1);
// One write transaction whose statements come from build(), which may read inside it first.
TxResult execTx(const QString& location, const TxBuilder& build);

}  // namespace mes

// The screens' transaction procedures: true when it was committed. A missed row count is
// logged without a box, so its caller tells the worker; every other failure has shown its box.
bool gfExecSQL(const mes::SqlStatement& st, const QString& location);
// Runs the list in one transaction; a statement's own expectRows is checked.
bool gfExecSQLList(const mes::SqlList& list, const QString& location);
// As gfExecSQLList, but every statement must affect exactly expectedRows rows.
bool gfExecSQLListCount(const mes::SqlList& list, const QString& location, int expectedRows = 1);
// One write transaction whose statements come from build(), which may read inside it first.
bool gfExecSQLTx(const QString& location, const mes::TxBuilder& build);

// The fields of the first row; one empty text when there is no row; an empty list on failure.
QVariantList gfGetRow(const mes::SqlStatement& st, const QString& location);
// First field of the first row; empty text for no row or NULL; an invalid QVariant on failure.
QVariant gfGetValue(const mes::SqlStatement& st, const QString& location);
// Fills rs with the whole result; true when it holds a row. rs is closed after a failure.
bool gfOpenRS(const mes::SqlStatement& st, mes::Recordset& rs, const QString& location);

// The next document number "yyyymmdd" + digits (3 unless told) for that day, drawn from the
// highest stored one inside the saving transaction. Fails the transaction rather than wrap past
// the last number of the day (999, or 9999 for four digits).
std::optional<QString> gfNextDocNo(mes::SqlTx& tx, const QString& table, const QString& column,
                                   const QString& yyyymmdd, int digits = 3);
