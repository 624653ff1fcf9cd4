#pragma once
// What must differ between SQL Server and SQLite, and nothing else: the server's clock in the
// stored formats, TOP/LIMIT, the locks taken when a document number is drawn, when a start checks
// its machine and when a stock ledger is posted, and where a temporary table lives. Every other
// SQL text runs unchanged on both engines.
#include <QString>

#include "data/DbRead.h"

namespace mes {

class SqlDialect {
 public:
  enum class Engine { SqlServer, SQLite };
  explicit SqlDialect(Engine e = Engine::SqlServer) : engine_(e) {}
  Engine engine() const { return engine_; }
  bool isSqlServer() const { return engine_ == Engine::SqlServer; }

  // The server's date as "yyyy-MM-dd", its time as "HH:mm:ss" and as "HHmmss".
  QString serverDate() const;
  QString serverTime() const;
  QString serverTimeCompact() const;
  // "SELECT " + top(n) + ... + limit(n): only one of the two yields text.
  QString top(int n) const;
  QString limit(int n) const;
  // Placed after a table name (and its alias) in a FROM: the rows read, and the gap where a
  // matching row would go, stay locked against every other writer until the transaction ends.
  // Empty text when the engine's write transaction already excludes every other writer.
  QString updateLock() const;
  // The same, for the query that draws a document number: keeps a second terminal from drawing
  // the same number before this transaction ends.
  QString numberLock() const;
  // A statement, with the product code as its one bound value, that makes every other posting
  // of that product in that stock ledger wait until this transaction ends; empty text when the
  // engine's write transaction already excludes every other writer.
  QString stockProductLock(const QString& ledgerTable) const;
  // Text concatenation operator.
  QString concat() const;
  // A temporary table of that name as a statement names it: on SQL Server a global one, which
  // every session of the server sees; on SQLite one of the connection's own.
  QString tempTable(const QString& name) const;
  // A query whose one value is not empty when that temporary table exists right now.
  SqlStatement tempTableExists(const QString& name) const;

 private:
  Engine engine_;
};

// A LIKE pattern that finds the typed text anywhere, the text taken literally on both engines
// when bound to "LIKE ? ESCAPE '\'". '[' opens a character class on SQL Server, '%' and '_'
// are the wildcards of both.
QString containsPattern(const QString& typed);

}  // namespace mes
