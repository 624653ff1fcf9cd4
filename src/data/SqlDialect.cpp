#include "data/SqlDialect.h"

namespace mes {

QString containsPattern(const QString& typed) {
  QString p;
  p.reserve(typed.size() + 2);
  p += QLatin1Char('%');
  for (const QChar c : typed) {
    if (c == u'\\' || c == u'%' || c == u'_' || c == u'[') p += QLatin1Char('\\');
    p += c;
  }
  p += QLatin1Char('%');
  return p;
}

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

QString SqlDialect::top(int n) const {
  return isSqlServer() ? QStringLiteral("TOP %1 ").arg(n) : QString();
}

QString SqlDialect::limit(int n) const {
  return isSqlServer() ? QString() : QStringLiteral(" LIMIT %1").arg(n);
}

QString SqlDialect::updateLock() const {
  // SQLite takes its write lock at BEGIN IMMEDIATE, which every write transaction uses.
  return isSqlServer() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
}

QString SqlDialect::numberLock() const { return updateLock(); }

QString SqlDialect::stockProductLock(const QString& ledgerTable) const {
  // SQLite: one write transaction at a time holds the database's write lock, taken at BEGIN
  // IMMEDIATE (or, through ODBC, at a posting's first statement, which always writes), so one
  // terminal posts at a time already.
  // SQL Server: an application lock named after the ledger and the product, held by the
  // transaction and released with it. Locking the product's rows instead would take a range
  // that reaches the first key of the next product, escalate to the whole ledger once a product
  // has a few thousand rows, and follow the client's sort of the codes where the server's
  // collation sorts them otherwise. The name is compared byte for byte, so the code is
  // upper-cased and stripped of trailing blanks, as the server compares codes. A lock not
  // granted within the command time-out (or a deadlock) fails the statement, and the save.
  if (!isSqlServer()) return QString();
  return QStringLiteral(
             "\nDECLARE @resource nvarchar(255) = N'%1:' + UPPER(RTRIM(?)), @granted int;"
             "\nEXEC @granted = sp_getapplock @Resource = @resource, @LockMode = 'Exclusive',"
             "\n    @LockOwner = 'Transaction', @LockTimeout = 100000;"
             "\nIF @granted < 0 RAISERROR('stock ledger lock of %s not granted (%d)', 16, 1,"
             " @resource, @granted);")
      .arg(ledgerTable);
}

QString SqlDialect::concat() const { return isSqlServer() ? QStringLiteral("+") : QStringLiteral("||"); }

QString SqlDialect::tempTable(const QString& name) const {
  return (isSqlServer() ? QStringLiteral("##") : QStringLiteral("temp.")) + name;
}

SqlStatement SqlDialect::tempTableExists(const QString& name) const {
  // Global temporary tables live in tempdb, whichever database the session uses.
  if (isSqlServer())
    return SqlStatement(QStringLiteral("SELECT OBJECT_ID(?, N'U')"), {QStringLiteral("tempdb..##") + name});
  // SQLite's table names compare without regard to case.
  return SqlStatement(
      QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
      {name});
}

}  // namespace mes
