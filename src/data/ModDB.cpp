#include "data/ModDB.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/ModFN.h"
#include "data/BusyPointer.h"
#include "data/OdbcStatement.h"
#include "data/DbThread.h"
#include "data/Prompts.h"

#include <sys/stat.h>

using namespace mes;

namespace {

// The words the error log gives these two failures, as the plant's logs have always read.
const QString kClosedDescription = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kEmptyCommand = QStringLiteral("Command text was not set for the command object.");
// A call refused because another still waits on the connection.
const QString kInUseDescription = QStringLiteral("The connection is busy with an earlier call.");

QString odbcValue(const QString& v) {
  // Braces keep a value from adding keywords of its own to the connection text. A "}" inside
  // them never gets this far (see braceSetting).
  return QLatin1Char('{') + v + QLatin1Char('}');
}

// The setting whose value holds a "}", or empty text. ODBC would have it doubled inside the
// braces, but the FreeTDS driver does not undo the doubling and sends it to the server twice,
// so the login fails with a wrong password; the worker is told which setting to change instead.
QString braceSetting() {
  const std::pair<const char*, const QString*> settings[] = {
      {"IMIP", &gServerIP}, {"DBUSER", &gDBUser}, {"DBPWD", &gDBPwd}, {"DBNAME", &gDBName}};
  for (const auto& [key, value] : settings)
    if (value->contains(QLatin1Char('}'))) return QString::fromLatin1(key);
  return QString();
}

// Text with nothing in it is stored as empty text (an empty label, gUserID): reports and other
// programs on the plant's database compare such columns with ''. Only an invalid QVariant
// stands for NULL.
// A NUL character (a scanner's or a paste's, never a key's) is left out of the text on every
// road: the ODBC drivers would end the text there and store only its first part while the save
// reports success, and the embedded driver would store a character no report can show.
QVariant boundValue(const QVariant& v) {
  if (v.metaType() != QMetaType::fromType<QString>()) return v;
  QString s = v.toString();
  if (s.isNull()) return QStringLiteral("");
  if (s.contains(QChar(0))) return s.remove(QChar(0));
  return v;
}

QString sqliteFile() { return homePath(gDBName + QStringLiteral(".sqlite")); }

}  // namespace

bool mes::execStatement(const QSqlDatabase& db, const SqlStatement& st, DbError& err, int* affected,
                        Recordset* out) {
  if (st.text.trimmed().isEmpty()) {
    err = DbError{kProviderFailure, kEmptyCommand};
    return false;
  }
  if (odbc::isSqlServerRoute(db)) {
    // Qt binds text as VARCHAR in the client's bytes on this road; the server must get Unicode.
    QVariantList values;
    values.reserve(st.binds.size());
    for (const QVariant& v : st.binds) values.append(boundValue(v));
    return odbc::execute(db, st.text, values, err, affected, out);
  }
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(st.text)) {
    err = DbError::from(q.lastError());
    return false;
  }
  for (const QVariant& v : st.binds) q.addBindValue(boundValue(v));
  if (!q.exec()) {
    err = DbError::from(q.lastError());
    return false;
  }
  if (affected) *affected = q.numRowsAffected();
  if (out) {
    QStringList fields;
    const QSqlRecord rec = q.record();
    // The SQLite ODBC driver gives a name's length in bytes of its UTF-8 form, and Qt's ODBC
    // driver keeps that many characters: a Korean alias runs on into the zeroed buffer. A name
    // ends at its first terminator.
    for (int i = 0; i < rec.count(); ++i) fields.append(rec.fieldName(i).section(QChar(u'\0'), 0, 0));
    QList<QVariantList> rows;
    while (q.next()) {
      QVariantList row;
      row.reserve(rec.count());
      for (int i = 0; i < rec.count(); ++i) row.append(q.value(i));
      rows.append(std::move(row));
    }
    if (q.lastError().isValid()) {
      err = DbError::from(q.lastError());
      return false;
    }
    out->assign(std::move(fields), std::move(rows));
  }
  q.finish();
  return true;
}

namespace {

// Makes gDBName the connection's default database (SQL Server only; SQLite has one database).
// Runs on the connection's thread.
bool useDefaultDatabase(const QSqlDatabase& db, const QString& name, DbError& err) {
  if (!odbc::isSqlServerRoute(db)) return true;
  QString quoted = name;
  quoted.replace(QLatin1Char(']'), QStringLiteral("]]"));
  return execStatement(db, SqlStatement(QStringLiteral("USE [") + quoted + QLatin1Char(']')), err,
                       nullptr, nullptr);
}

// The words of a wait that outran the time-out, as the ODBC drivers word their own.
const QString kTimedOut = QStringLiteral("Timeout expired");
const QString kLoginTimedOut = QStringLiteral("Login timeout expired");

std::chrono::milliseconds timeLimit() { return std::chrono::seconds(qMax(1, gDBTimeout)); }

// The calls on the one connection under way. They run one at a time: a call that arrives while
// one is under way (a timer's tick in the loop that turns under its wait or under its box) is
// refused, so that nothing slips into another's transaction or stacks a second box.
int g_inUse = 0;
using InUse = DbInUse;

// What a job on the connection's thread hands back.
struct Ran {
  bool ok = false;
  DbError err;
  int affected = -1;
  Recordset rows;
  bool serverGone = false;  // the driver found the connection broken
};

// Runs job with the connection on its thread and gives its result; a wait that outran the time-out
// gives nullopt, the connection then counted as lost.
template <class R>
std::optional<R> onConnection(std::function<R(QSqlDatabase&)> job) {
  auto out = std::make_shared<std::optional<R>>();
  if (!gAdoCn().run([job = std::move(job), out](QSqlDatabase& db) { *out = job(db); })) return std::nullopt;
  return std::move(*out);
}

// Runs a job on the connection and meets what it found. A connection whose server has gone away
// is closed after the failure that found it out, so that it is met as a lost connection (the
// reconnection question) instead of failing every later statement with the driver's words; so
// is one whose job outran the time-out, whose thread the driver still holds.
Ran ranOnConnection(std::function<Ran(QSqlDatabase&)> job) {
  std::optional<Ran> r = onConnection<Ran>([job = std::move(job)](QSqlDatabase& db) {
    Ran ran = job(db);
    if (!ran.ok) ran.serverGone = odbc::connectionDead(db);
    return ran;
  });
  if (!r) {
    Ran timedOut;
    timedOut.err = DbError{kProviderFailure, kTimedOut};
    return timedOut;
  }
  if (r->serverGone) gAdoCn().lose();
  return std::move(*r);
}

Ran runStatement(const SqlStatement& st, bool wantRows) {
  return ranOnConnection([st, wantRows](QSqlDatabase& db) {
    Ran ran;
    ran.ok = execStatement(db, st, ran.err, &ran.affected, wantRows ? &ran.rows : nullptr);
    return ran;
  });
}

// One statement of a save, its row count held to expected when that is 0 or more.
enum class Counted { Ok, Failed, MissedRowCount };
Counted runCounted(const SqlStatement& st, int expected, DbError& err) {
  const Ran r = runStatement(st, false);
  if (!r.ok) {
    err = r.err;
    return Counted::Failed;
  }
  return expected >= 0 && r.affected != expected ? Counted::MissedRowCount : Counted::Ok;
}

// A connection of that Qt driver on that connection text, not opened yet, on the calling thread.
QSqlDatabase addConnection(const QString& driver, const QString& name, const QString& text,
                           const QString& options) {
  QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
  db.setDatabaseName(text);
  db.setConnectOptions(options);
  return db;
}

// SQLite takes the write lock at the start, so two terminals never both read a document
// number and then try to write it: two deferred transactions that both read first cannot both
// write, and the one refused gets "database is locked" at once instead of waiting its turn. Every
// road to an SQLite file takes it, the ODBC driver's as well; other engines take their locks
// inside the statements.
enum class TxStep { Begin, Commit, Rollback };
bool txStep(TxStep step, DbError& err) {
  const bool sqlite = gAdoCn().dialect().engine() == SqlDialect::Engine::SQLite;
  const Ran r = ranOnConnection([step, sqlite](QSqlDatabase& db) {
    Ran ran;
    if (sqlite) {
      static const char* const words[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
      QSqlQuery q(db);
      ran.ok = q.exec(QString::fromLatin1(words[int(step)]));
      if (!ran.ok) ran.err = DbError::from(q.lastError());
      return ran;
    }
    ran.ok = step == TxStep::Begin ? db.transaction() : step == TxStep::Commit ? db.commit() : db.rollback();
    if (!ran.ok) ran.err = DbError::from(db.lastError());
    return ran;
  });
  err = r.err;
  return r.ok;
}

void rollbackTx() {
  // A rollback that fails (a broken connection) changes nothing about the report that follows;
  // a connection lost meanwhile has nothing left to roll back.
  DbError ignored;
  if (gAdoCn().isOpen()) txStep(TxStep::Rollback, ignored);
}

// A connection to a file that is no longer there is closed, so that it is met as a lost
// connection: reopened silently on the file now at its place, or reported when there is none.
void dropIfFileGone() {
  if (gAdoCn().fileGone()) gAdoCn().lose();
}

DbError closedError() { return DbError{kProviderFailure, kClosedDescription}; }

TxResult failed(TxResult::Outcome outcome, const DbError& e) {
  TxResult r;
  r.outcome = outcome;
  r.error = e;
  return r;
}

// Whether a failure to connect is shown: once in an outage to a timer or to a save (which tells
// its own failure after it), every time to a worker's command that has nothing else to tell.
enum class Tell { OncePerOutage, Always };
// Opens the shared connection; on failure shows its box as tell says and returns false.
bool connectDb(Tell tell);

bool ensureConnected() {
  dropIfFileGone();
  return gAdoCn().isOpen() || connectDb(Tell::OncePerOutage);
}

// One write transaction. The statements come either from the list or from the builder; a
// forced count (>= 0) overrides each statement's own expected row count.
TxResult runTransaction(const QString& location, const SqlList* list, const TxBuilder* build,
                        int forcedCount) {
  using Outcome = TxResult::Outcome;
  if (g_inUse > 0) {
    // Only a tick or a queued call can come here while another call waits; it is not run.
    writeErrorLog(DbError{kProviderFailure, kInUseDescription}, QString(), location);
    return failed(Outcome::Error, DbError{kProviderFailure, kInUseDescription});
  }
  const InUse inUse;
  pointer::busy();
  if (!ensureConnected()) {
    pointer::normal();
    const bool told = reportError(closedError(), QString(), location);
    return failed(told ? Outcome::Reported : Outcome::Error, closedError());
  }
  DbError err;
  auto report = [&](const DbError& e, const QString& message) {
    pointer::normal();
    return failed(reportError(e, message, location) ? Outcome::Reported : Outcome::Error, e);
  };
  if (!txStep(TxStep::Begin, err)) return report(err, err.description);
  auto fail = [&](const DbError& e, const QString& message) {
    rollbackTx();
    return report(e, message);
  };

  // A count that differs is the caller's failure to tell: no box, only the location logged.
  auto missed = [&] {
    fail(DbError{}, QString());
    return failed(Outcome::MissedRowCount, DbError{});
  };

  SqlList built;
  if (build) {
    SqlTx tx;
    std::optional<SqlList> r = (*build)(tx);
    if (tx.missedRowCount) return missed();
    if (!r || tx.failed) return fail(tx.error, tx.error.description);
    built = std::move(*r);
    list = &built;
  }

  for (const SqlStatement& st : *list) {
    switch (runCounted(st, forcedCount >= 0 ? forcedCount : st.expectRows, err)) {
      case Counted::Ok: break;
      case Counted::Failed: return fail(err, err.description);
      case Counted::MissedRowCount: return missed();
    }
  }
  if (!txStep(TxStep::Commit, err)) return fail(err, err.description);
  pointer::normal();
  return TxResult{};
}

}  // namespace

namespace mes {

DbError DbError::from(const QSqlError& e) {
  DbError d;
  d.description = e.databaseText().trimmed();
  if (d.description.isEmpty()) d.description = e.driverText().trimmed();
  if (d.description.isEmpty()) d.description = e.text().trimmed();
  bool ok = false;
  const qint64 native = e.nativeErrorCode().toLongLong(&ok);
  // A real failure always carries a number, or its log entry would lose its time line.
  if (e.type() == QSqlError::ConnectionError || !ok || native == 0)
    d.number = kProviderFailure;
  else
    d.number = native;
  return d;
}

int Recordset::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Recordset::value(int field) const {
  if (eof() || field < 0 || field >= rows_[pos_].size()) return QVariant();
  return rows_[pos_][field];
}

QVariant Recordset::value(const QString& field) const { return value(fieldIndex(field)); }

DbConnection::~DbConnection() { reset(); }

bool DbConnection::run(std::function<void(QSqlDatabase&)> job) {
  if (!thread_) return false;
  const bool ended = thread_->run(
      [job = std::move(job), name = name_] {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        job(db);
      },
      timeLimit());
  // The driver still holds the connection's thread: the connection is lost to the terminal.
  if (!ended) lose();
  return ended;
}

void DbConnection::withDatabase(const std::function<void(QSqlDatabase&)>& f) {
  if (!thread_) {
    QSqlDatabase none;
    f(none);
    return;
  }
  thread_->runToEnd([&f, name = name_] {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    f(db);
  });
}

void DbConnection::reset() {
  database_.clear();
  name_.clear();
  lose();
}

void DbConnection::lose() {
  open_ = false;
  // Its thread closes and removes the connection once whatever still runs there has ended.
  thread_.reset();
}

void DbConnection::adopt(const QString&, SqlDialect d, const QString& database) {
  reset();
  dialect_ = d;
  database_ = database;
  file_.clear();
}

void DbConnection::adopt(std::unique_ptr<DbThread> thread, const QString& connectionName, SqlDialect d,
                         const QString& database) {
  reset();
  thread_ = std::move(thread);
  name_ = connectionName;
  open_ = true;
  dialect_ = d;
  database_ = database;
  file_.clear();
  if (d.engine() != SqlDialect::Engine::SQLite) return;
  struct stat st {};
  if (::stat(QFile::encodeName(sqliteFile()).constData(), &st) != 0) return;
  file_ = sqliteFile();
  device_ = quint64(st.st_dev);
  inode_ = quint64(st.st_ino);
}

bool DbConnection::switchDatabase(DbError& err) {
  if (database_ == gDBName) return true;
  const Ran r = ranOnConnection([name = gDBName](QSqlDatabase& db) {
    Ran ran;
    ran.ok = useDefaultDatabase(db, name, ran.err);
    return ran;
  });
  if (!r.ok) {
    err = r.err;
    return false;
  }
  database_ = gDBName;
  return true;
}

bool DbConnection::fileGone() const {
  if (file_.isEmpty() || !isOpen()) return false;
  struct stat st {};
  return ::stat(QFile::encodeName(file_).constData(), &st) != 0 || quint64(st.st_dev) != device_ ||
         quint64(st.st_ino) != inode_;
}

Outage& outage() {
  static Outage o;
  return o;
}

bool Outage::holdsTimers() const { return active() || connecting || prompter().openCount() > 0; }

bool databaseBusy() { return g_inUse > 0 || outage().connecting; }

DbInUse::DbInUse() { ++g_inUse; }
DbInUse::~DbInUse() { --g_inUse; }

DbConnection& gAdoCn() {
  static DbConnection cn;
  static const bool reaper = [] {
    // The connection's thread, and the threads of connections lost before it, are ended with
    // the application, while their connections can still be closed.
    qAddPostRoutine([] {
      gAdoCn().reset();
      DbThread::reapRetired();
    });
    return true;
  }();
  Q_UNUSED(reaper);
  return cn;
}

std::optional<Recordset> SqlTx::open(const SqlStatement& st) {
  Ran r = runStatement(st, true);
  if (!r.ok) {
    error = r.err;
    failed = true;
    return std::nullopt;
  }
  return std::move(r.rows);
}

bool SqlTx::exec(const SqlStatement& st) {
  const Counted ran = runCounted(st, st.expectRows, error);
  if (ran == Counted::Ok) return true;
  if (ran == Counted::MissedRowCount) missedRowCount = true;
  failed = true;
  return false;
}

std::optional<QVariant> SqlTx::value(const SqlStatement& st) {
  auto rs = open(st);
  if (!rs) return std::nullopt;
  if (rs->eof() || rs->isNull(0)) return QVariant(QString());
  return rs->value(0);
}

}  // namespace mes

namespace {

// What opening a connection on its thread gives back.
struct Opened {
  bool ok = false;
  QString cause;
};

// How to open the connection the settings name: the Qt driver, the connection text and the
// options, or the cause why there is nothing to open.
struct ConnectionPlan {
  QString qtDriver, text, options, cause;
  SqlDialect dialect{SqlDialect::Engine::SqlServer};
};

ConnectionPlan connectionPlan() {
  const QString& driver = gDBDriver;
  ConnectionPlan plan;
  if (const QString fault = driverFault(driver); !fault.isEmpty()) {
    plan.cause = fault;
    return plan;
  }
  const bool qsqlite = driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0;
  if (qsqlite || driver.compare(QLatin1String("SQLite3"), Qt::CaseInsensitive) == 0) {
    plan.dialect = SqlDialect(SqlDialect::Engine::SQLite);
    // An embedded database that is not there is a wrong setting, not a new empty database.
    if (!QFileInfo::exists(sqliteFile())) {
      plan.cause = QStringLiteral("database file not found: %1.sqlite").arg(gDBName);
    } else if (qsqlite) {
      plan.qtDriver = QStringLiteral("QSQLITE");
      plan.text = sqliteFile();
      plan.options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(gDBTimeout * 1000);
    } else {
      // The SQLite ODBC driver takes the file name as it stands (it knows no braces).
      plan.qtDriver = QStringLiteral("QODBC");
      plan.text = QStringLiteral("DRIVER={SQLite3};Database=") + sqliteFile() +
                  QStringLiteral(";Timeout=%1").arg(gDBTimeout * 1000);
    }
  } else if (const QString key = braceSetting(); !key.isEmpty()) {
    plan.cause = QStringLiteral("[DB_SETTING] %1: \"}\" cannot be passed to the FreeTDS driver; "
                                "change the value in defaults.ini").arg(key);
  } else {
    plan.qtDriver = QStringLiteral("QODBC");
    plan.text = QStringLiteral("DRIVER={FreeTDS};Server=") + odbcValue(gServerIP) + QStringLiteral(";UID=") +
                odbcValue(gDBUser) + QStringLiteral(";PWD=") + odbcValue(gDBPwd) + QStringLiteral(";Database=") +
                odbcValue(gDBName) + QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8;Timeout=%1").arg(gDBTimeout);
    // Without a login time-out a server that accepts and never answers hangs for minutes.
    plan.options = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(gDBTimeout);
  }
  return plan;
}

bool connectDb(Tell tell) {
  // An attempt already under way (a timer firing under its failure box) is not begun again
  // inside it: that one reports.
  if (outage().connecting) return false;
  const QScopedValueRollback<bool> connecting(outage().connecting, true);
  // A save that reconnects silently keeps its hourglass until it has run.
  const bool saving = pointer::isBusy();
  pointer::busy();
  gAdoCn().reset();
  static int serial = 0;
  const QString name = QStringLiteral("mes-%1").arg(++serial);
  const ConnectionPlan plan = connectionPlan();

  // The connection is opened on a thread of its own, which keeps it: one login, and the panel
  // goes on painting while a server that does not answer holds it, up to the login time-out.
  QString cause = plan.cause;
  std::unique_ptr<DbThread> thread;
  if (cause.isEmpty()) {
    thread = std::make_unique<DbThread>();
    thread->own(name);
    auto opened = std::make_shared<Opened>();
    const bool answered = thread->run(
        [plan, name, database = gDBName, opened] {
          QSqlDatabase db = addConnection(plan.qtDriver, name, plan.text, plan.options);
          opened->ok = db.open();
          if (!opened->ok) opened->cause = DbError::from(db.lastError()).description;
          DbError err;
          if (opened->ok && !useDefaultDatabase(db, database, err)) {
            opened->ok = false;
            opened->cause = err.description;
          }
          if (!opened->ok) db.close();
        },
        timeLimit());
    cause = answered ? opened->cause : kLoginTimedOut;
    if (!answered || !opened->ok) thread.reset();
  }
  if (!thread) {
    if (cause.isEmpty()) cause = QStringLiteral("driver not available");
    pointer::normal();
    if (outage().takeBox() || tell == Tell::Always)
      prompter().messageBox(QStringLiteral("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - ") + cause,
                            kProgramTitle, PromptIcon::Warning);
    return false;
  }
  gAdoCn().adopt(std::move(thread), name, plan.dialect, gDBName);
  outage().end();
  if (!saving) pointer::normal();
  return true;
}

}  // namespace

bool gfDBConnect() {
  // Not inside another call on the connection (a tick under its wait or its box).
  if (g_inUse > 0) return false;
  const InUse inUse;
  return connectDb(Tell::OncePerOutage);
}

void gsDBReconnect() {
  const QString a = prompter().messageBox(
      QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?"), kProgramTitle,
      PromptIcon::Question, PromptButtons::RetryCancel);
  if (a != Answer::Retry) return;
  const InUse inUse;
  if (connectDb(Tell::Always))
    prompter().messageBox(QStringLiteral("접속되었습니다."), kProgramTitle, PromptIcon::Information);
  else
    prompter().messageBox(QStringLiteral("접속실패!!! 전산실에 문의하여 주십시요..."), kProgramTitle,
                          PromptIcon::Warning);
}

namespace mes {

ReadResult readRows(const SqlStatement& st, const ReadPolicy& policy, const QString& location) {
  using OnClosed = ReadPolicy::OnClosed;
  ReadResult r;
  if (g_inUse > 0) {
    // Another call waits on the connection (its statement or its box): a tick skips its turn,
    // and anything else is not run either.
    r.status = ReadResult::Status::Busy;
    r.error = DbError{kProviderFailure, kInUseDescription};
    if (!policy.fromTimer) writeErrorLog(r.error, QString(), location);
    return r;
  }
  const InUse inUse;
  // A box shows the message; the log alone keeps the entry without it.
  auto report = [&](const DbError& e, const QString& message) {
    if (policy.report == ReadPolicy::Report::Box)
      reportError(e, message, location);
    else if (policy.report == ReadPolicy::Report::LogOnly)
      writeErrorLog(e, QString(), location);
  };
  const Tell tell = policy.fromTimer ? Tell::OncePerOutage : Tell::Always;
  dropIfFileGone();
  if (!gAdoCn().isOpen()) {
    const bool reopen = policy.onClosed == OnClosed::Reconnect || policy.onClosed == OnClosed::ReconnectOrReport;
    // A tick comes every second, and each attempt can last the login time-out. The outage's
    // first failure has been told and logged: a tick that skips in it is no new one.
    if (policy.fromTimer && outage().holdsTimers()) {
      r.status = ReadResult::Status::NoConnection;
      r.error = closedError();
      return r;
    }
    if (!reopen || !connectDb(tell)) {
      r.status = ReadResult::Status::NoConnection;
      r.error = closedError();
      // After a failed reopening the connection's box has said why; the handler only asks.
      if (policy.onClosed == OnClosed::ReconnectOrReport)
        report(r.error, QString());
      else if (policy.onClosed == OnClosed::Report)
        report(r.error, r.error.description);
      return r;
    }
  }
  DbError err;
  bool ok = !policy.defaultDatabase || gAdoCn().switchDatabase(err);
  if (ok) {
    Ran ran = runStatement(st, true);
    ok = ran.ok;
    if (ok)
      r.rows = std::move(ran.rows);
    else
      err = ran.err;
  }
  if (!ok) {
    r.rows.close();
    r.status = ReadResult::Status::Failed;
    r.error = err;
    if (!gAdoCn().isOpen()) {
      // The connection was lost under this read: a new outage, asked and shown as every loss
      // is, even by a reader whose earlier failures are only logged.
      reportError(err, err.description, location);
      return r;
    }
    if (policy.rebuildOnProviderFailure && err.number == kProviderFailure) connectDb(tell);
    report(err, err.description);
  }
  return r;
}

TxResult execTx(const QString& location, const SqlList& list, int expectedRows) {
  return runTransaction(location, &list, nullptr, expectedRows);
}

TxResult execTx(const QString& location, const TxBuilder& build) {
  return runTransaction(location, nullptr, &build, -1);
}

}  // namespace mes

bool gfExecSQL(const SqlStatement& st, const QString& location) {
  return execTx(location, SqlList{st}).ok();
}

bool gfExecSQLList(const SqlList& list, const QString& location) { return execTx(location, list).ok(); }

bool gfExecSQLListCount(const SqlList& list, const QString& location, int expectedRows) {
  return execTx(location, list, expectedRows).ok();
}

bool gfExecSQLTx(const QString& location, const TxBuilder& build) { return execTx(location, build).ok(); }

QVariantList gfGetRow(const SqlStatement& st, const QString& location) {
  const ReadResult r = readRows(st, ReadPolicy::command(), location);
  if (!r.ok()) return {};
  if (r.rows.eof()) return {QString()};
  return r.rows.rows().first();
}

QVariant gfGetValue(const SqlStatement& st, const QString& location) {
  const ReadResult r = readRows(st, ReadPolicy::command(), location);
  if (!r.ok()) return QVariant();
  if (r.rows.eof() || r.rows.isNull(0)) return QString();
  return r.rows.value(0);
}

bool gfOpenRS(const SqlStatement& st, Recordset& rs, const QString& location) {
  ReadResult r = readRows(st, ReadPolicy::command(), location);
  rs = std::move(r.rows);
  return r.ok() && !rs.eof();
}

std::optional<QString> gfNextDocNo(SqlTx& tx, const QString& table, const QString& column,
                                   const QString& yyyymmdd, int digits) {
  // Table and column are the caller's constants; the day goes in bound.
  const QString lowest = yyyymmdd + QString(digits, QLatin1Char('0'));
  const QString highest = yyyymmdd + QString(digits, QLatin1Char('9'));
  const auto top = tx.value(SqlStatement(
      QStringLiteral("\nSELECT MAX(%1) FROM %2%3\nWHERE %1 BETWEEN ? AND ?")
          .arg(column, table, tx.dialect().numberLock()),
      {lowest, highest}));
  if (!top) return std::nullopt;
  const QString last = top->toString();
  int next = 1;
  if (!last.isEmpty()) next = last.mid(8, digits).toInt() + 1;
  if (next > highest.mid(8).toInt()) {
    // The worker sees this in the error box, so it speaks the shop floor's language.
    tx.fail(QStringLiteral("%1 일자의 번호 %3개를 모두 사용하였습니다. (%2)")
                .arg(yyyymmdd, table, highest.mid(8)));
    return std::nullopt;
  }
  return yyyymmdd + QStringLiteral("%1").arg(next, digits, 10, QLatin1Char('0'));
}
