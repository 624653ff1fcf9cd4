#pragma once
// Builds an embedded SQLite database from SQL script files (the schema, the demo data).
#include <QString>
#include <QStringList>

namespace mes {
// Runs each script, in order, on the SQLite file (created when missing) in one transaction.
bool applySqlScripts(const QString& sqliteFile, const QStringList& scriptFiles, QString* error);
}  // namespace mes
