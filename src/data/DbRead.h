#pragma once
// The values a read moves (a statement, its fully fetched result, a failure) and the one read
// entry point every reader goes through: screens' procedures, the grid's fills, the timers'
// reads and the static query. What differs between them is named in a ReadPolicy, not coded
// again beside each reader.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

namespace mes {

// Every value reaches the database as a bound parameter ("?" in the text), never as SQL text.
// A null QString is bound as empty text; an invalid QVariant() is bound as NULL.
struct SqlStatement {
  QString text;
  QVariantList binds;
  // Rows this statement must affect inside its transaction (-1: any number). A statement that
  // changes a status by compare-and-set expects 1, so a stale list can never act twice.
  int expectRows = -1;

  SqlStatement() = default;
  SqlStatement(QString t, QVariantList b = {}, int expect = -1)
      : text(std::move(t)), binds(std::move(b)), expectRows(expect) {}
  SqlStatement(const char* t) : text(QString::fromUtf8(t)) {}
  SqlStatement& bind(const QVariant& v) {
    binds.append(v);
    return *this;
  }
};
using SqlList = QList<SqlStatement>;

// The error number of every provider failure (0x80004005 as a signed 32-bit number), as the
// plant's error logs know it; the grid fill reconnects on it.
constexpr qint64 kProviderFailure = -2147467259LL;

struct DbError {
  qint64 number = 0;
  QString description;
  static DbError from(const QSqlError& e);
};

// A fully fetched, read-only result.
class Recordset {
 public:
  bool isOpen() const { return open_; }
  void close() {
    open_ = false;
    rows_.clear();
    fields_.clear();
    pos_ = 0;
  }
  bool eof() const { return pos_ >= rows_.size(); }
  void moveNext() { ++pos_; }
  void moveFirst() { pos_ = 0; }
  int recordCount() const { return int(rows_.size()); }
  int fieldCount() const { return int(fields_.size()); }
  const QStringList& fieldNames() const { return fields_; }
  int fieldIndex(const QString& name) const;

  // Values of the current row; NULL stays a null QVariant.
  QVariant value(int field) const;
  QVariant value(const QString& field) const;
  bool isNull(int field) const { return value(field).isNull(); }
  // The value as text, NULL as empty text (a typed NULL, as the ODBC route gives one, would
  // otherwise read as "0").
  QString text(int field) const { return textOf(value(field)); }
  QString text(const QString& field) const { return textOf(value(field)); }

  const QList<QVariantList>& rows() const { return rows_; }
  static QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
  void assign(QStringList fields, QList<QVariantList> rows) {
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    pos_ = 0;
    open_ = true;
  }

 private:
  QStringList fields_;
  QList<QVariantList> rows_;
  qsizetype pos_ = 0;
  bool open_ = false;
};

// How a read meets a closed connection and tells the worker of a failure.
struct ReadPolicy {
  enum class OnClosed {
    Reconnect,          // reopen silently; when that fails, the connection's own box was the report
    ReconnectOrReport,  // reopen silently; when that fails, report the closed connection too
    Report,             // report the closed connection as a failure, without reopening it
    Silent,             // fail without a word
  };
  enum class Report {
    Box,   // the log, then the error handler's box (and its reconnection question)
    None,  // neither: the failure is one that has been told and logged already
  };
  OnClosed onClosed = OnClosed::ReconnectOrReport;
  Report report = Report::Box;
  // A timer's read: it never opens a connection while one is being opened, a box is shown or
  // the database is away (see Outage); it skips its turn then, silently (the outage's first
  // failure was logged and told).
  bool fromTimer = false;
  // The provider's general failure is how a broken connection shows: build it anew before the
  // report, so that the next read finds a working one.
  bool rebuildOnProviderFailure = false;
  // The site choice changes gDBName on an open connection: this read makes it the connection's
  // default database first (SQL Server; no round trip while the name is the one last switched
  // to). Other reads go on where the connection is.
  bool defaultDatabase = false;

  // gfGetRow, gfGetValue, gfOpenRS: a worker's command.
  static ReadPolicy command() { return {}; }
  // The grid's fill: a list that only looked refreshed would have the worker act on stale rows.
  static ReadPolicy gridFill() {
    return {.onClosed = OnClosed::Reconnect, .rebuildOnProviderFailure = true, .defaultDatabase = true};
  }
  // The grid's refill into an emptied grid: no silent reopening.
  static ReadPolicy gridRefill() { return {OnClosed::Report, Report::Box, false}; }
  // gfOpenStaticRS: no silent reopening.
  static ReadPolicy staticQuery() { return {.onClosed = OnClosed::Report, .defaultDatabase = true}; }
  // The chart binder: a closed connection is its caller's to mend, silently; a broken one is
  // built anew, as for the grid's fill.
  static ReadPolicy chart() {
    return {.onClosed = OnClosed::Silent, .rebuildOnProviderFailure = true, .defaultDatabase = true};
  }
  // A timer's read while the database works: its failure is reported once, with its box.
  static ReadPolicy timer() { return {OnClosed::ReconnectOrReport, Report::Box, true}; }
  // A timer's read while its failure lasts: a failure met at every tick is told and logged once,
  // and no tick reopens the connection.
  static ReadPolicy timerWhileFailing() { return {OnClosed::Silent, Report::None, true}; }
};

struct ReadResult {
  enum class Status {
    Ok,
    NoConnection,  // closed and not reopened; reported as the policy says
    Failed,        // the statement failed; reported as the policy says
    Busy,          // another call waits on the connection: nothing ran (a timer's tick skips)
    Quit,          // the application quit during the wait: nothing is told
  };
  Status status = Status::Ok;
  Recordset rows;  // open with every row when Ok, closed otherwise
  DbError error;
  bool ok() const { return status == Status::Ok; }
};

// The one read entry point: runs st on the shared connection as policy says; location goes to
// the error log with a failure.
ReadResult readRows(const SqlStatement& st, const ReadPolicy& policy, const QString& location);

}  // namespace mes
