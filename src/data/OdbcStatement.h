#pragma once
// One statement run straight through the ODBC API on the connection Qt opened, for the SQL Server
// road. Qt's ODBC driver binds text as VARCHAR in the client's bytes whenever the driver is
// FreeTDS, and FreeTDS then converts it to the database's code page: Korean text arrives in
// CP949 on a Korean collation and fails the statement on any other. Here every text parameter
// is bound as Unicode (NVARCHAR), whatever the collation; results are read as Qt would give them.
#include <QSqlDatabase>
#include <QVariant>

#include "ModDB.h"

namespace mes::odbc {

// Whether a connection goes to SQL Server (QODBC and not the SQLite ODBC driver).
bool isSqlServerRoute(const QSqlDatabase& db);

// Whether the driver has found db's connection to the server broken (the server went away, the
// network dropped it): every later statement on it would fail too.
bool connectionDead(const QSqlDatabase& db);

// Runs st.text with these values bound in order, on db's ODBC connection (inside its transaction
// when one is open). A null QVariant is bound as NULL. affected receives the statement's row
// count, out the whole first result; err the server's number and message on failure.
bool execute(const QSqlDatabase& db, const QString& text, const QVariantList& binds, DbError& err,
             int* affected, Recordset* out);

}  // namespace mes::odbc
