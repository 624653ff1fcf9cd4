#pragma once
// A stand-in for SQL Server on 127.0.0.1: speaks enough TDS 7.4 for FreeTDS to log in (pre-login
// without encryption, login) and to send its batches, remote procedure calls and transaction
// requests, and records what arrives: the login's names, every statement's text, every
// parameter's declared type and bytes, and where transactions begin and end. It answers from a
// script the test sets: rows, a row count or a server error per statement; or, given a store,
// carries every statement out for real on an SQLite database built from the project's schema.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <optional>
#include <list>
#include <thread>

namespace mes::test {

class TdsPeer {
 public:
  struct Param {
    QString name;        // "@P1"; empty for an unnamed parameter
    quint8 type = 0;     // the TDS type byte (0xE7 NVARCHAR, 0xA7 VARCHAR, 0x26 INTN, ...)
    QByteArray bytes;    // the value as sent; null for NULL
    QString text;        // the value read as text (UTF-16LE for N types, Latin-1 for the others)
    bool isNull = false;
  };
  // One request as it arrived.
  struct Event {
    enum Kind { Login, Batch, Rpc, Transaction } kind = Batch;
    QString text;               // batch text; the statement of sp_executesql; login: user name
    QString declaration;        // sp_executesql's parameter declarations ("@P1 nvarchar(4000),...")
    QString proc;               // the procedure's name or number ("sp_executesql" for 10)
    QList<Param> params;        // sp_executesql: the statement's own parameters only
    QString password;           // login only, decoded
    QString database;           // login only
    QString transaction;        // "begin", "commit" or "rollback"
  };
  // What a statement is answered with.
  struct Reply {
    QStringList columns;              // empty: no rows, just the row count
    QList<QVariantList> rows;         // values as text (null QVariant for NULL)
    qint64 rowCount = 1;
    int error = 0;                    // a server error number instead of any result
    QString message;
    // The error comes after a first, successful part of the call, with its row count, as a
    // RAISERROR after an EXEC in one batch does.
    bool errorAfterFirstResult = false;
  };
  // nullopt: the default answer (a batch: done; a call: one row affected; with a store, what the
  // store answers).
  using Script = std::function<std::optional<Reply>(const Event&)>;

  // Database collation the login announces: Korean_Wansung_CI_AS or SQL_Latin1_General_CP1_CI_AS.
  enum class Collation { Korean, Latin1 };

  explicit TdsPeer(Collation collation = Collation::Latin1);
  ~TdsPeer();
  quint16 port() const { return port_; }
  void setScript(Script s);
  QList<Event> events() const;
  void clear();
  int connections() const { return connections_; }
  // A server that stops answering, as behind a cable pulled or a switch gone: it still accepts
  // and reads (the system's network stack is alive), but answers nothing, neither statements,
  // nor cancels, nor new logins.
  void setSilent(bool silent) { silent_ = silent; }

  // From now on every statement is carried out on the SQLite database in that file (built from the
  // project's schema), each session on a connection of its own, and answered with its real rows,
  // row count or error. SQL Server's dialect (SqlDialect) is put back into SQLite's; the
  // transaction requests begin, commit and roll back the session's own transaction, and a session
  // that ends rolls back what it left open, as the server does. The script, where set, is asked
  // first.
  void useStore(const QString& file);
  // The store's rows for a statement of the test's own, run as it is written (SQLite's text) on a
  // connection of its own; and every row of every table, as text ("table|rowid|v1|v2|..." in
  // rowid order): equal twice means nothing was written in between.
  QList<QVariantList> storeRows(const QString& sql, const QVariantList& binds = {}) const;
  QStringList storeDump() const;
  // A COMMIT whose answer is lost, at the nth COMMIT from now (1: the next): carried out on the
  // store and its connection then dropped; carried out and its answer held (the session answers
  // nothing more, as a server whose COMMIT outlasts the driver's time-out); or not carried out and
  // the connection dropped, its transaction rolled back as the session ends.
  enum class LostCommit { Dropped, Held, NotCarriedOut };
  void loseCommit(int nth = 1, LostCommit how = LostCommit::Dropped) {
    lostCommit_ = how;
    commitToLose_ = nth;
  }
  // COMMITs carried out on the store since the peer began.
  int commits() const { return commits_; }

 private:
  void serve();
  void session(int fd);
  Reply answer(const Event& e, void* store = nullptr);
  std::list<std::thread> sessions_;
  QString storeFile() const;

  int listenFd_ = -1;
  quint16 port_ = 0;
  Collation collation_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> commitToLose_{0};
  std::atomic<LostCommit> lostCommit_{LostCommit::Dropped};
  std::atomic<int> commits_{0};
  QString storeFile_;
  std::thread thread_;
  mutable QMutex mutex_;
  QList<Event> events_;
  Script script_;
};

// Points the terminal's settings at the peer and connects as the terminal does; a null password
// is a made-up one.
bool connectTerminal(const TdsPeer& peer, const QString& user = QStringLiteral("mes_terminal"),
                     const QString& password = QString(),
                     const QString& database = QStringLiteral("MES_VORNA"));

// The one transaction of a save: every statement lies between its begin and its end, which is
// `end` ("commit" or "rollback"), and nothing was committed or rolled back in between. Returns the
// calls inside it, or, with batches, every statement inside it; empty when that does not hold.
QList<TdsPeer::Event> oneTransaction(const QList<TdsPeer::Event>& events, const QString& end,
                                     bool batches = false);

}  // namespace mes::test
