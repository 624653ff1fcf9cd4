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

QString SqlDialect::numberLock() const {
  // SQLite takes its write lock at BEGIN IMMEDIATE, which every write transaction uses.
  return isSqlServer() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
}

QString SqlDialect::stockProductLock(const QString& ledgerTable) const {
  // SQLite: one write transaction at a time holds the database's write lock, taken at BEGIN
  // IMMEDIATE (or, through ODBC, at a posting's first statement, which always writes), so one
  // terminal posts at a time already. SQL Server: a serializable update lock on the product's key range of the
  // (PRODUCT_CODE, REG_DATE, idx) index. A second posting of the product waits at its own lock
  // statement (update locks exclude each other) and a plain insert of the product waits on the
  // range, so the balance read and the shift of later rows see every committed movement and no
  // movement slips in between. COUNT(*) makes the server read the whole range, and so take every
  // lock, before it answers. Other products stay free: the seek touches this product's keys
  // and the one key after them.
  return isSqlServer() ? QStringLiteral("\nSELECT COUNT(*) FROM %1 WITH (UPDLOCK, HOLDLOCK)"
                                        "\nWHERE PRODUCT_CODE = ?")
                             .arg(ledgerTable)
                       : QString();
}

QString SqlDialect::concat() const { return isSqlServer() ? QStringLiteral("+") : QStringLiteral("||"); }

QString SqlDialect::globalTempTable(const QString& name) const {
  return isSqlServer() ? QStringLiteral("##") + name : QString();
}

}  // namespace mes
