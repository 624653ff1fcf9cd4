#pragma once
// Builds an embedded SQLite database from SQL script files (the schema, the demo data).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace mes {

// Replaces the day placeholders of a script with the days counted from `day`: {D} is that day
// as "yyyy-MM-dd", {D-3} three days earlier, {D+2} two days later, and a form after a colon
// ({D-3:yyMMdd}, {D:yyyyMMdd}) writes the day that way instead. A placeholder that does not
// parse fails the expansion (error names it) rather than landing in the data as text.
bool expandDayPlaceholders(QByteArray& script, const QDate& day, QString* error);

// Runs each script, in order, on the SQLite file (created when missing) in one transaction,
// with its day placeholders expanded from `day`.
bool applySqlScripts(const QString& sqliteFile, const QStringList& scriptFiles, const QDate& day,
                     QString* error);

}  // namespace mes
