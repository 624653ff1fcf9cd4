#include "data/DbScript.h"

#include <QFile>
#include <sqlite3.h>

namespace mes {

bool applySqlScripts(const QString& sqliteFile, const QStringList& scriptFiles, QString* error) {
  QByteArray all = "BEGIN;\n";
  for (const QString& path : scriptFiles) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1").arg(path);
      return false;
    }
    all += f.readAll() + "\n";
  }
  all += "COMMIT;\n";

  // A database this call creates and then fails to build is removed again: left behind empty,
  // it would pass for a built one ("create it when it is missing") and open without tables.
  const bool existed = QFile::exists(sqliteFile);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(sqliteFile.toUtf8().constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (!existed) QFile::remove(sqliteFile);
    return false;
  }
  char* message = nullptr;
  const int rc = sqlite3_exec(db, all.constData(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  if (rc != SQLITE_OK && !existed) QFile::remove(sqliteFile);
  return rc == SQLITE_OK;
}

}  // namespace mes
