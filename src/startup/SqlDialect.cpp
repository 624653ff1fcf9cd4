/*
 * Returns SQL fragments for SQL Server or SQLite, so one query text serves both engines: the
 * server's date and time, row limits, a lock hint for numbering, string concatenation and global
 * temporary table names.
 */
#include "SqlDialect.h"

namespace mes {

QString SqlDialect::serverDate() const {
  return isSqlServer() ? QStringLiteral("convert(char(10),getdate(),120)")
                       : QStringLiteral("strftime('%Y-%m-%d','now','localtime')");
}

QString SqlDialect::serverTime() const {
  return isSqlServer() ? QStringLiteral("convert(char(8),getdate(),114)")
                       : QStringLiteral("strftime('%H:%M:%S','now','localtime')");
}

QString SqlDialect::serverTimeCompact() const {
  return isSqlServer() ? QStringLiteral("replace(convert(char(8),getdate(),108),':','')")
                       : QStringLiteral("strftime('%H%M%S','now','localtime')");
}

// top and limit pair up: each is empty on the other engine, so a query can carry both; top(5)
// gives "TOP 5 " on SQL Server and limit(5) " LIMIT 5" on SQLite.
QString SqlDialect::top(int n) const {
  return isSqlServer() ? QStringLiteral("TOP %1 ").arg(n) : QString();
}

QString SqlDialect::limit(int n) const {
  return isSqlServer() ? QString() : QStringLiteral(" LIMIT %1").arg(n);
}

QString SqlDialect::numberLock() const {
  // SQLite takes its write lock at BEGIN IMMEDIATE, which every write transaction uses.
  return isSqlServer() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
}

QString SqlDialect::concat() const { return isSqlServer() ? QStringLiteral("+") : QStringLiteral("||"); }

QString SqlDialect::globalTempTable(const QString& name) const {
  // On SQLite the name comes back empty.
  return isSqlServer() ? QStringLiteral("##") + name : QString();
}

}  // namespace mes
