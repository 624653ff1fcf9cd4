#pragma once
// What every test needs: a program folder of its own, scripted prompts, a settable clock, a
// terminate that only records, and an embedded database built from the project's schema.
#include <QDateTime>
#include <QFileDevice>
#include <QList>
#include <QVariant>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>

#include "data/ModDB.h"
#include "data/Clock.h"
#include "data/Prompts.h"

class QTimer;

namespace mes::test {

// The two routes every data-access test runs on: the embedded driver, and the ODBC driver (the
// SQLite ODBC driver standing in for SQL Server's, so the QODBC code path runs without a server).
constexpr const char* kDrivers[] = {"QSQLITE", "SQLite3"};
// A data-driven test's "driver" column with one row per route ("QSQLITE", "ODBC").
void driverRows();

// A password made up afresh for each use: no credential of a plant or of the demo stands in the
// tests.
QString throwawaySecret();

// A port on 127.0.0.1 that refuses every connection while this lives: a socket is bound to it
// and never listens, so nothing answers there and no other program can take the port meanwhile
// (a port found free and let go may be someone's server a moment later).
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;
  quint16 port() const { return port_; }

 private:
  int fd_ = -1;
  quint16 port_ = 0;
};

QString schemaFile();
QString demoFile();

// A file's read and write permissions for its owner, group and others, as a mode states them
// (0640).
QFileDevice::Permissions permissionsOf(int mode);

// The administrator's SQL Server scripts under db/mssql, read as text (empty when missing).
QString mssqlScript(const QString& name);
// A column as schema.sql declares it: its type as written, in lower case ("nvarchar(100)"), and
// what follows the type (COLLATE, NOT NULL, DEFAULT).
struct MssqlColumn {
  QString type;
  QString rest;
};
// table -> column -> definition, names as spelled, of every CREATE TABLE in the script's text.
using MssqlTables = QMap<QString, QMap<QString, MssqlColumn>>;
MssqlTables mssqlTables(const QString& script);

// Waits while the loop fires each of these timers exactly that many times more; false when one
// of them has not within ten seconds (it was stopped, or its tick never came back). A tick is
// counted once the handlers connected before the count have returned, whatever box they showed.
// A timer that has fired its share waits, still running, until the others have theirs; when the
// wait ends each starts a fresh interval of its own, so that what the test does next, up to its
// next turn of the loop, comes before any further tick.
bool fired(std::initializer_list<QTimer*> timers, int times = 1);

// A query on the terminal's connection, run on the connection's own thread as the terminal runs
// its statements, its rows fetched whole: a test reads it as it would read a QSqlQuery. The window
// thread simply blocks until it has run: no timer, tick or held touch of the screens under test
// runs inside a test's own statement, however long the disk takes to write it.
class Query {
 public:
  bool prepare(const QString& sql) {
    sql_ = sql;
    binds_.clear();
    return true;
  }
  void addBindValue(const QVariant& v) { binds_.append(v); }
  bool exec(const QString& sql) {
    prepare(sql);
    return exec();
  }
  bool exec();
  bool next() { return ++pos_ < rows_.size(); }
  QVariant value(int field) const;
  int columns() const { return columns_; }
  bool isActive() const { return active_; }
  QString lastError() const { return error_; }

 private:
  QString sql_;
  QVariantList binds_;
  QList<QVariantList> rows_;
  qsizetype pos_ = -1;
  int columns_ = 0;
  bool active_ = false;
  QString error_;
};

// What the process writes on its standard error while this lives: descriptor 2 goes to a file.
class StandardErrorCapture {
 public:
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
  // All of it so far, as UTF-8.
  QString text() const;

 private:
  QTemporaryDir dir_;
  int file_ = -1;
  int saved_ = -1;
};

// A file system of its own, a few pages large, mounted over a folder (the test's home, say) for
// as long as this lives: a disk that really fills up. Mounting needs the right to (root, as the
// tests run on CI); where it is refused, mounted() is false and why() says so.
class SmallFileSystem {
 public:
  SmallFileSystem(const QString& dir, int kib);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  QString why() const { return why_; }
  // Fills it until a write fails for want of room, then gives back `room` bytes (whole pages);
  // false when it could not.
  bool fill(qint64 room = 0);
  // Takes the filling away again.
  void empty();

 private:
  QString dir_;
  QString filler_;
  bool mounted_ = false;
  QString why_;
};

// The process may write no file beyond `bytes` while this lives (RLIMIT_FSIZE): a write past it
// fails with EFBIG ("File too large") instead of the signal that would end the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(qint64 bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  qint64 soft_ = 0;
  void (*signal_)(int) = nullptr;
};

class Env {
 public:
  Env();
  ~Env();
  QString home() const { return dir_.path(); }
  QString path(const QString& name) const;
  ScriptedPrompter prompts;
  Clock clock;
  QList<int> terminated;  // codes passed to terminate
  // Creates <home>/<name>.sqlite from the schema (and the demo data when asked), points the
  // configuration at it and connects. driver is "QSQLITE" or "SQLite3" (through ODBC).
  bool openDb(const QString& driver = QStringLiteral("QSQLITE"), bool withDemo = false,
              const QStringList& extraSql = {}, const QString& name = QStringLiteral("MES_TEST"));
  // Runs SQL directly, outside the procedures under test (fixtures, triggers, checks).
  bool exec(const QString& sql);
  QVariant scalar(const QString& sql, const QVariantList& binds = {});
  // SQLite's plan of the statement, one detail line per step ("SEARCH ... USING INDEX ...",
  // "SCAN ..."); a single "failed: ..." line when it cannot be planned.
  QStringList plan(const SqlStatement& st);
  // The statements the embedded connection (QSQLITE) runs while f runs, in order, as written
  // (placeholders "?"): how often a screen reads what.
  QStringList statementsRun(const std::function<void()>& f);
  // Gives the embedded connection (QSQLITE) a function sleep_ms(n) that holds its statement n
  // milliseconds and gives 1: a statement slow enough for something to happen in its wait.
  // With tellLate, a sleep that ends once the application object has gone says so on stderr:
  // the driver let go into the program's teardown.
  static bool addSleepFunction(bool tellLate = false);
  // Holds the embedded connection's (QSQLITE) next COMMIT that long inside it, its write lock
  // held, then carries it out or rolls it back: a COMMIT that the panel's wait gives up on, and
  // that ends after it.
  static bool holdNextCommit(std::chrono::milliseconds hold, bool carryOut);
  QByteArray readFile(const QString& name) const;
  void writeFile(const QString& name, const QByteArray& content) const;
  // Everything in the program folder, one line a file or folder: its path, size, mode, content
  // digest and time of change, so that two states compare equal only when nothing was made,
  // removed, written or touched. Names in leaveOut are not listed; those in sameBytes are listed
  // without their time (a file the program rewrites with the same bytes).
  QStringList folderState(const QStringList& leaveOut = {}, const QStringList& sameBytes = {}) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace mes::test
