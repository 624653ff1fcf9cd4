#include "data/ModDB.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/ModFN.h"
#include "data/BusyPointer.h"
#include "data/DeadConnection.h"
#include "data/OdbcStatement.h"
#include "data/DbThread.h"
#include "data/Prompts.h"

#include <list>
#include <optional>

#include <sys/stat.h>

using namespace mes;

namespace {

// The words of a failed connection, in its box and in its log line.
const QString kOpenFailed = QStringLiteral("데이타베이스를 OPEN 할수 없습니다.");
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

// Whether text names result columns by a star, `*` or `t.*`: SQLite counts such columns from
// the table when it compiles the statement. A `*` as COUNT's argument, or between two values as
// a product, names none; quoted names, texts and comments are passed over.
bool namesColumnsByStar(QStringView text) {
  const auto inWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
  QStringView word;  // the word just passed, if the last thing passed was one
  QChar sign;        // otherwise the sign just passed; ")" also for a quoted name or a text
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isSpace()) continue;
    if (text.mid(i).startsWith(u"--")) {
      i = text.indexOf(u'\n', i);
      if (i < 0) break;
      continue;
    }
    if (text.mid(i).startsWith(u"/*")) {
      i = text.indexOf(u"*/", i + 2);
      if (i < 0) break;
      ++i;
      continue;
    }
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      i = text.indexOf(c == u'[' ? u']' : c, i + 1);
      if (i < 0) break;
      word = {};
      sign = u')';
      continue;
    }
    if (inWord(c)) {
      const qsizetype from = i;
      while (i + 1 < text.size() && inWord(text[i + 1])) ++i;
      word = text.mid(from, i + 1 - from);
      sign = QChar();
      continue;
    }
    if (c == u'*') {
      static const QStringList columnsFollow{QStringLiteral("SELECT"), QStringLiteral("DISTINCT"),
                                             QStringLiteral("ALL"), QStringLiteral("RETURNING")};
      const bool afterValue = sign == u')' || sign == u'?' ||
                              (!word.isEmpty() && !columnsFollow.contains(word, Qt::CaseInsensitive));
      if (!afterValue && sign != u'(') return true;
    }
    word = {};
    sign = c;
  }
  return false;
}

// The statements the embedded database has prepared, kept by their text on the connection's
// thread (one connection a thread): SQLite parses and plans a statement anew at every prepare,
// which for a screen's read costs about as much as running it. Each is reset after every use,
// so that none holds a lock between reads; the driver finalizes them all when it closes. A
// statement whose columns a star names is never kept (see execStatement).
class KeptStatements {
 public:
  // The kept statement for text on db, prepared on first use; null when the database is not the
  // embedded one, when a star names its columns, when it does not prepare (the caller's own
  // prepare tells why), or when it was kept for another number of values (the caller's own
  // prepare tells that too).
  QSqlQuery* find(const QSqlDatabase& db, const QString& text, qsizetype binds) {
    if (db.driverName() != QLatin1String("QSQLITE")) return nullptr;
    if (db.connectionName() != connection_) {
      byText_.clear();
      kept_.clear();
      connection_ = db.connectionName();
    }
    if (const auto at = byText_.constFind(text); at != byText_.constEnd()) {
      kept_.splice(kept_.begin(), kept_, *at);
      return kept_.front().binds == binds ? &kept_.front().query : nullptr;
    }
    if (namesColumnsByStar(text)) return nullptr;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text)) return nullptr;
    kept_.push_front({text, binds, std::move(q)});
    byText_.insert(text, kept_.begin());
    if (kept_.size() > kMost) {
      byText_.remove(kept_.back().text);
      kept_.pop_back();
    }
    return &kept_.front().query;
  }

 private:
  // Enough for every statement text the terminal builds; the least recently used goes first.
  static constexpr size_t kMost = 200;
  struct Kept {
    QString text;
    qsizetype binds;
    QSqlQuery query;
  };
  QString connection_;
  std::list<Kept> kept_;  // the most recently used first
  QHash<QString, std::list<Kept>::iterator> byText_;
};
thread_local KeptStatements t_kept;

// A savepoint of a connection to an SQLite file inside which the schema the connection compiles
// against is the file's. Its first statement compares the two and reads the file's again when another
// connection has changed it; until the savepoint ends no other connection can change it. Outside
// a save the savepoint is a transaction of its own, inside one it is nested in the save's.
class CurrentSchema {
 public:
  explicit CurrentSchema(const QSqlDatabase& db) : db_(db) {}
  ~CurrentSchema() {
    DbError ignored;
    end(false, ignored);
  }
  CurrentSchema(const CurrentSchema&) = delete;
  CurrentSchema& operator=(const CurrentSchema&) = delete;

  bool begin(DbError& err) {
    open_ = run("SAVEPOINT current_schema", err);
    return open_ && run("SELECT 1 FROM sqlite_master LIMIT 0", err);
  }
  // Ends it, keeping what was written inside when ok; false when !ok or when that cannot be kept
  // (err then tells why), and nothing written inside is kept.
  bool end(bool ok, DbError& err) {
    if (!std::exchange(open_, false)) return ok;
    if (ok && run("RELEASE current_schema", err)) return true;
    DbError ignored;
    run("ROLLBACK TO current_schema", ignored);
    run("RELEASE current_schema", ignored);
    return false;
  }

 private:
  bool run(const char* sql, DbError& err) {
    QSqlQuery q(db_);
    if (q.exec(QString::fromLatin1(sql))) return true;
    err = DbError::from(q.lastError());
    return false;
  }
  QSqlDatabase db_;
  bool open_ = false;
};

// Runs the prepared q with st's values; reads its rows into out when asked.
bool runPrepared(QSqlQuery& q, const SqlStatement& st, DbError& err, int* affected, Recordset* out) {
  // Reset however this ends: a statement stepped but not reset keeps its read lock.
  const auto reset = qScopeGuard([&q] { q.finish(); });
  for (qsizetype i = 0; i < st.binds.size(); ++i) q.bindValue(int(i), boundValue(st.binds[i]));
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
    for (int i = 0; i < rec.count(); ++i) {
      const QString name = rec.fieldName(i);
      fields.append(name.contains(QChar(u'\0')) ? name.section(QChar(u'\0'), 0, 0) : name);
    }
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
  return true;
}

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
  if (QSqlQuery* kept = t_kept.find(db, st.text, st.binds.size())) return runPrepared(*kept, st, err, affected, out);
  // An SQLite file from here on. A statement is compiled against the schema as the connection
  // last read it, even when prepared afresh, and SQLite compiles it again at its first row when
  // another connection has changed the schema since. A statement whose columns a star names then
  // has columns its drivers do not expect: Qt's embedded driver has sized that row by the
  // columns compiled first (an added column reads as empty; a table grown from 2 to 6 columns
  // crashes the driver), and the SQLite ODBC driver leaves the added columns out. Such a
  // statement is prepared, and run, with the schema current.
  std::optional<CurrentSchema> schema;
  if (namesColumnsByStar(st.text)) {
    schema.emplace(db);
    if (!schema->begin(err)) return false;
  }
  QSqlQuery own(db);
  own.setForwardOnly(true);
  bool ok = own.prepare(st.text);
  if (ok)
    ok = runPrepared(own, st, err, affected, out);
  else
    err = DbError::from(own.lastError());
  return schema ? schema->end(ok, err) : ok;
}

namespace {

// Makes gDBName the connection's default database (SQL Server only; SQLite has one database).
// Runs on the connection's thread.
bool useDefaultDatabase(const QSqlDatabase& db, const QString& name, DbError& err) {
  if (!odbc::isSqlServerRoute(db)) return true;
  QString quoted = name;
  quoted.replace(QLatin1Char(']'), QStringLiteral("]]"));
  return driverCall([&] {
    return execStatement(db, SqlStatement(QStringLiteral("USE [") + quoted + QLatin1Char(']')), err, nullptr,
                         nullptr);
  });
}

// The words of a wait that outran the time-out, as the ODBC drivers word their own.
const QString kTimedOut = QStringLiteral("Timeout expired");
const QString kLoginTimedOut = QStringLiteral("Login timeout expired");

// A wait gives up on a driver call only after the driver's own time-out has had its moment to
// answer: its lock wait, or the cancel a statement's time-out sends, ends a little after the time
// it counts from, and a lock must be told as a lock, not as a lost connection.
constexpr std::chrono::milliseconds kDriverMargin{1000};

// The calls on the one connection under way. They run one at a time: a call that arrives while
// one is under way (a timer's tick in the loop that turns under its wait or under its box) is
// refused, so that nothing slips into another's transaction or stacks a second box.
int g_inUse = 0;
using InUse = DbInUse;

// A wait on the connection was broken off by the application's end: from then on no failure is
// told or logged (the worker has gone, and the failure is the quit's, not the database's).
bool g_quitting = false;

// What a job on the connection's thread hands back.
struct Ran {
  bool ok = false;
  DbError err;
  int affected = -1;
  Recordset rows;
  bool serverGone = false;  // the driver found the connection broken
  bool quit = false;        // the application quit during the wait: nothing is told
};

// The words of a wait the application's end broke off; never shown, never logged.
const QString kQuitting = QStringLiteral("The application is quitting.");

// Runs job with the connection on its thread and gives its result; a wait that outran the
// time-out, or that the application's end broke off, gives nullopt and says which in how, the
// connection then counted as lost.
template <class R>
std::optional<R> onConnection(std::function<R(QSqlDatabase&)> job, WaitEnd* how = nullptr) {
  auto out = std::make_shared<std::optional<R>>();
  const WaitEnd end = gAdoCn().run([job = std::move(job), out](QSqlDatabase& db) { *out = job(db); });
  if (how) *how = end;
  if (end == WaitEnd::Quit) g_quitting = true;
  if (end != WaitEnd::Ended) return std::nullopt;
  return std::move(*out);
}

// The result of a job that did not end: the time-out's words, or the application's end.
Ran notEnded(WaitEnd how) {
  Ran r;
  r.quit = how == WaitEnd::Quit;
  r.err = DbError{kProviderFailure, r.quit ? kQuitting : kTimedOut};
  return r;
}

// Runs a job on the connection and meets what it found. A connection whose server has gone away
// is closed after the failure that found it out, so that it is met as a lost connection (the
// reconnection question) instead of failing every later statement with the driver's words; so
// is one whose job outran the time-out, whose thread the driver still holds.
Ran ranOnConnection(std::function<Ran(QSqlDatabase&)> job) {
  WaitEnd how = WaitEnd::Ended;
  std::optional<Ran> r = onConnection<Ran>(
      [job = std::move(job)](QSqlDatabase& db) {
        Ran ran = job(db);
        if (!ran.ok) ran.serverGone = driverCall([&] { return odbc::connectionDead(db); });
        return ran;
      },
      &how);
  if (!r) return notEnded(how);
  if (r->serverGone) gAdoCn().lose();
  return std::move(*r);
}

// One statement on the connection's thread, as a driver call.
bool runOn(const QSqlDatabase& db, const SqlStatement& st, DbError& err, int* affected, Recordset* out) {
  return driverCall([&] { return execStatement(db, st, err, affected, out); });
}

Ran runStatement(const SqlStatement& st, bool wantRows) {
  return ranOnConnection([st, wantRows](QSqlDatabase& db) {
    Ran ran;
    ran.ok = runOn(db, st, ran.err, &ran.affected, wantRows ? &ran.rows : nullptr);
    return ran;
  });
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
// inside the statements. Runs on the connection's thread.
enum class TxStep { Begin, Commit, Rollback };
bool txStep(QSqlDatabase& db, bool sqlite, TxStep step, DbError& err) {
  return driverCall([&] {
    if (sqlite) {
      static const char* const words[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
      QSqlQuery q(db);
      if (q.exec(QString::fromLatin1(words[int(step)]))) return true;
      err = DbError::from(q.lastError());
      return false;
    }
    const bool ok = step == TxStep::Begin ? db.transaction() : step == TxStep::Commit ? db.commit() : db.rollback();
    if (!ok) err = DbError::from(db.lastError());
    return ok;
  });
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
// What a failure to connect writes to the error log, before any box: the failure of the caller
// whose closed connection could not be reopened, the cause itself (the start, the question's
// Retry, a broken connection built anew), or nothing (a failure told and logged already).
enum class LogAs { CallersFailure, Cause, Nothing };
// Opens the shared connection; on failure logs as logAs says under location, then shows its box
// as tell says, and returns false.
bool connectDb(Tell tell, LogAs logAs, const QString& location);

bool ensureConnected(const QString& location) {
  dropIfFileGone();
  if (gAdoCn().isOpen()) return true;
  if (outage().actionToldIt()) {
    writeErrorLog(closedError(), QString(), location);
    return false;
  }
  return connectDb(Tell::OncePerOutage, LogAs::CallersFailure, location);
}

// What a save's job on the connection's thread hands back.
struct Saved {
  enum class End { Committed, Failed, MissedRowCount } end = End::Committed;
  DbError err;
  bool serverGone = false;
};

// One write transaction. The statements come either from the list or from the builder; a
// forced count (>= 0) overrides each statement's own expected row count. The whole save, BEGIN
// to COMMIT or ROLLBACK, is one job on the connection's thread: nothing the window shows
// meanwhile (a box opened under the wait) can hold its transaction, and its locks, open.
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
  if (!ensureConnected(location)) {
    pointer::normal();
    const bool told = reportError(closedError(), QString(), location, Logged::Already);
    outage().toldInThisAction();
    return failed(told ? Outcome::Reported : Outcome::Error, closedError());
  }

  const bool sqlite = gAdoCn().dialect().engine() == SqlDialect::Engine::SQLite;
  WaitEnd how = WaitEnd::Ended;
  // The job owns copies of the statements and of the builder; what the builder refers to of
  // its caller it reads only between driver calls, and the job stops at the next one once the
  // wait has given it up.
  const std::optional<Saved> ran = onConnection<Saved>(
      [statements = list ? *list : SqlList{}, builder = build ? *build : TxBuilder{}, forcedCount, sqlite,
       dialect = gAdoCn().dialect()](QSqlDatabase& db) {
        Saved s;
        const auto fail = [&](Saved::End end, const DbError& e, bool rollBack) {
          s.end = end;
          s.err = e;
          s.serverGone = driverCall([&] { return odbc::connectionDead(db); });
          // A rollback that fails (a broken connection) changes nothing about the report; a
          // dead connection has nothing left to roll back.
          DbError ignored;
          if (rollBack && !s.serverGone) txStep(db, sqlite, TxStep::Rollback, ignored);
          return s;
        };
        DbError err;
        // A BEGIN that fails leaves no transaction behind either: one its request began on the
        // server before its answer failed, or one left open on the connection.
        if (!txStep(db, sqlite, TxStep::Begin, err)) return fail(Saved::End::Failed, err, true);
        SqlList built;
        const SqlList* run = &statements;
        if (builder) {
          SqlTx tx(db, dialect);
          std::optional<SqlList> r = builder(tx);
          // A count that differs is the caller's failure to tell: no box, only the location.
          if (tx.missedRowCount) return fail(Saved::End::MissedRowCount, DbError{}, true);
          if (!r || tx.failed) return fail(Saved::End::Failed, tx.error, true);
          built = std::move(*r);
          run = &built;
        }
        for (const SqlStatement& st : *run) {
          const int expected = forcedCount >= 0 ? forcedCount : st.expectRows;
          int affected = -1;
          if (!runOn(db, st, err, &affected, nullptr)) return fail(Saved::End::Failed, err, true);
          if (expected >= 0 && affected != expected) return fail(Saved::End::MissedRowCount, DbError{}, true);
        }
        if (!txStep(db, sqlite, TxStep::Commit, err)) return fail(Saved::End::Failed, err, true);
        return s;
      },
      &how);

  pointer::normal();
  if (!ran) {
    const Ran r = notEnded(how);
    if (r.quit) return failed(Outcome::Quit, r.err);
    return failed(reportError(r.err, r.err.description, location) ? Outcome::Reported : Outcome::Error, r.err);
  }
  if (ran->serverGone) gAdoCn().lose();
  switch (ran->end) {
    case Saved::End::Committed: return TxResult{};
    case Saved::End::MissedRowCount:
      reportError(DbError{}, QString(), location);
      return failed(Outcome::MissedRowCount, DbError{});
    case Saved::End::Failed: break;
  }
  return failed(reportError(ran->err, ran->err.description, location) ? Outcome::Reported : Outcome::Error,
                ran->err);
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

WaitEnd DbConnection::run(std::function<void(QSqlDatabase&)> job) {
  if (!thread_) return WaitEnd::TimedOut;
  const WaitEnd end = thread_->run(
      [job = std::move(job), name = name_] {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        job(db);
      },
      dbWaitLimit());
  // The driver still holds the connection's thread: the connection is lost to the terminal.
  if (end != WaitEnd::Ended) lose();
  return end;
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

void DbConnection::adopt(SqlDialect d) {
  reset();
  dialect_ = d;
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

std::chrono::milliseconds dbWaitLimit() { return std::chrono::seconds(qMax(1, gDBTimeout)) + kDriverMargin; }

Outage& outage() {
  static Outage o;
  return o;
}

void Outage::toldInThisAction() {
  if (std::exchange(actionToldIt_, true)) return;
  actionLevel_ = QThread::currentThread()->loopLevel();
}

void Outage::workerPressed() {
  // A press in a box the action opened is the action's own (its answer); one given where the
  // action began, or further out, begins the next.
  if (actionToldIt_ && QThread::currentThread()->loopLevel() <= actionLevel_) actionToldIt_ = false;
}

bool Outage::holdsTimers() const { return active() || connecting || prompter().openCount() > 0; }

bool quittingDuringWait() { return g_quitting; }

bool databaseBusy() { return g_inUse > 0 || outage().connecting; }

DbInUse::DbInUse() { ++g_inUse; }
DbInUse::~DbInUse() {
  if (--g_inUse == 0) input::connectionFree();
}

int endDatabaseWork(int exitCode) {
  gAdoCn().reset();
  // A moment for the connections' threads to close them.
  if (!DbThread::reapRetired(std::chrono::seconds(2))) {
    tellStandardError(QStringLiteral("a database call is still held by its driver; the program ends without it"));
    std::fflush(nullptr);
    ::_exit(exitCode);
  }
  return exitCode;
}

DbConnection& gAdoCn() {
  static DbConnection cn;
  static const bool reaper = [] {
    // For a program that has not ended its database work itself: the connections are closed
    // with the application, while Qt's SQL still stands. A driver that still holds a thread
    // then would run on into the teardown; the program ends at once instead, as a failure,
    // since its own end has not said otherwise.
    qAddPostRoutine([] { endDatabaseWork(EXIT_FAILURE); });
    return true;
  }();
  Q_UNUSED(reaper);
  return cn;
}

std::optional<Recordset> SqlTx::open(const SqlStatement& st) {
  Recordset rows;
  if (!runOn(db_, st, error, nullptr, &rows)) {
    failed = true;
    return std::nullopt;
  }
  return rows;
}

bool SqlTx::exec(const SqlStatement& st) {
  int affected = -1;
  if (!runOn(db_, st, error, &affected, nullptr)) {
    failed = true;
    return false;
  }
  if (st.expectRows < 0 || affected == st.expectRows) return true;
  missedRowCount = failed = true;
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

bool connectDb(Tell tell, LogAs logAs, const QString& location) {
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
    const WaitEnd end = thread->run(
        [plan, name, database = gDBName, opened] {
          QSqlDatabase db = addConnection(plan.qtDriver, name, plan.text, plan.options);
          opened->ok = driverCall([&] { return deadConnection::openNoting(db); });
          if (!opened->ok) opened->cause = DbError::from(db.lastError()).description;
          DbError err;
          if (opened->ok && !useDefaultDatabase(db, database, err)) {
            opened->ok = false;
            opened->cause = err.description;
          }
          if (!opened->ok) driverCall([&] { db.close(); });
        },
        dbWaitLimit());
    if (end == WaitEnd::Quit) {
      // The application is ending: nobody is told of an attempt it broke off.
      g_quitting = true;
      pointer::normal();
      return false;
    }
    cause = end == WaitEnd::Ended ? opened->cause : kLoginTimedOut;
    if (end != WaitEnd::Ended || !opened->ok) thread.reset();
  }
  if (!thread) {
    if (cause.isEmpty()) cause = QStringLiteral("driver not available");
    pointer::normal();
    // The failure is logged when it is met, before any box holds the panel (an unattended
    // panel's log carries the real time).
    if (logAs == LogAs::CallersFailure) writeErrorLog(closedError(), QString(), location);
    if (logAs == LogAs::Cause)
      writeErrorLog(DbError{kProviderFailure, kOpenFailed + QStringLiteral(" CAUSE - ") + cause}, QString(), location);
    if (outage().takeBox() || tell == Tell::Always)
      prompter().messageBox(kOpenFailed + QStringLiteral("\nCAUSE - ") + cause,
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
  return connectDb(Tell::OncePerOutage, LogAs::Cause, QStringLiteral("gfDBConnect"));
}

void gsDBReconnect() {
  const QString a = prompter().messageBox(
      QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?"), kProgramTitle,
      PromptIcon::Question, PromptButtons::RetryCancel);
  if (a != Answer::Retry) return;
  const InUse inUse;
  if (connectDb(Tell::Always, LogAs::Cause, QStringLiteral("gsDBReconnect")))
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
  const bool boxes = policy.report == ReadPolicy::Report::Box;
  const Tell tell = policy.fromTimer ? Tell::OncePerOutage : Tell::Always;
  dropIfFileGone();
  if (!gAdoCn().isOpen()) {
    const bool reopen = policy.onClosed == OnClosed::Reconnect || policy.onClosed == OnClosed::ReconnectOrReport;
    // Unless it is reopened below.
    r.status = ReadResult::Status::NoConnection;
    r.error = closedError();
    // A tick comes every second, and each attempt can last the login time-out. The outage's
    // first failure has been told and logged: a tick that skips in it is no new one.
    if (policy.fromTimer && outage().holdsTimers()) return r;
    // An action that has met the database away and told it is not made to wait again: its
    // next read fails as though its own attempt had.
    const bool attempt = reopen && !(!policy.fromTimer && outage().actionToldIt());
    // A reopening that fails is logged as it fails, before its box; the grid's fill has nothing
    // to add to that box, every other read asks the reconnection question after it.
    const bool logs = boxes && reopen;
    const bool asks = boxes && policy.onClosed == OnClosed::ReconnectOrReport;
    if (!attempt || !connectDb(tell, logs ? LogAs::CallersFailure : LogAs::Nothing, location)) {
      if (asks)
        reportError(r.error, QString(), location, attempt ? Logged::Already : Logged::Now);
      else if (logs && !attempt)
        writeErrorLog(r.error, QString(), location);
      else if (boxes && policy.onClosed == OnClosed::Report)
        reportError(r.error, r.error.description, location);
      if (reopen && !policy.fromTimer) outage().toldInThisAction();
      return r;
    }
    r = ReadResult();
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
    if (ran.quit) {
      // The application is ending: nothing is told.
      r.status = ReadResult::Status::Quit;
      r.error = err;
      return r;
    }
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
    if (policy.rebuildOnProviderFailure && err.number == kProviderFailure)
      connectDb(tell, boxes ? LogAs::Cause : LogAs::Nothing, location);
    if (boxes) reportError(err, err.description, location);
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
