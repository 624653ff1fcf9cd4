#pragma once
// Program-wide configuration and user variables, under the names screens and administrators
// know them by.
#include <QString>
#include <QtGlobal>

// Configuration, filled by gsReadConfig from conf.ini.
inline QString gDBName;
inline QString gDBUser;
inline QString gDBPwd;
inline QString gServerIP;
inline QString gComGb;
inline QString gWorkCd;
inline QString gFTPServer;
inline qint32 gFTPPort = 0;
inline QString gFTPUser;
inline QString gFTPPass;
inline QString gIniBuf;
// Which client reaches the database: "FreeTDS" (SQL Server), "QSQLITE" (embedded file) or
// "SQLite3" (the SQLite ODBC driver, which exercises the ODBC path without a server), without
// regard to case.
inline QString gDBDriver;
namespace mes {
// Why a DRIVER value names none of these, naming the value and those taken, for the log and the
// connection's box; empty text when it names one. Empty names none: only a missing key, which
// the read turns into "FreeTDS", means SQL Server. (Defined with the configuration's reading.)
QString driverFault(const QString& driver);
}  // namespace mes

// User variables; only a log-in sets them, and the shop-floor road asks for none.
inline QString gUserID;
inline QString gUserName;
inline QString gAuthA, gAuthB, gAuthC, gAuthD, gAuthE, gAuthF, gAuthG;

// Result of the last grid fill (row count, -99 without a connection, 0 after a failure).
inline qint32 gBindResult = 0;
