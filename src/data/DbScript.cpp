/*
 * Builds or updates an SQLite database from SQL script files. Each script is read, and its day
 * placeholders are replaced with dates counted from a given day. All scripts then run as one
 * transaction, so a failure leaves none of them applied.
 */
#include "data/DbScript.h"

#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

namespace mes {

bool expandDayPlaceholders(QByteArray& script, const QDate& day, QString* error) {
  // Anything that starts like a placeholder is taken for one, so that a typo fails here.
  static const QRegularExpression candidate(QStringLiteral(R"(\{D[^}\n]*\})"));
  // A candidate must match this whole: {D}, optionally a sign with up to four digits of days, and
  // optionally a colon and one of three date forms. For example, {D-2:yyMMdd} gives the day two
  // days earlier, written as yyMMdd.
  static const QRegularExpression placeholder(
      QStringLiteral(R"(^\{D(?:([+-])(\d{1,4}))?(?::(yyyy-MM-dd|yyyyMMdd|yyMMdd))?\}$)"));
  const QString text = QString::fromUtf8(script);
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (auto it = candidate.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QRegularExpressionMatch p = placeholder.match(m.captured());
    // An invalid day fails only when the script holds a placeholder; a script without one passes
    // unchanged.
    if (!p.hasMatch() || !day.isValid()) {
      if (error)
        *error = day.isValid() ? QStringLiteral("unknown day placeholder %1").arg(m.captured())
                               : QStringLiteral("no day for the placeholder %1").arg(m.captured());
      return false;
    }
    const int offset = p.captured(2).isEmpty() ? 0 : p.captured(2).toInt();
    const QString form = p.captured(3).isEmpty() ? QStringLiteral("yyyy-MM-dd") : p.captured(3);
    out += QStringView(text).mid(from, m.capturedStart() - from);
    // A minus sign counts back; no sign or a plus counts forward.
    out += day.addDays(p.captured(1) == QLatin1String("-") ? -offset : offset).toString(form);
    from = m.capturedEnd();
  }
  out += QStringView(text).mid(from);
  script = out.toUtf8();
  return true;
}

bool applySqlScripts(const QString& sqliteFile, const QStringList& scriptFiles, const QDate& day,
                     QString* error) {
  // One BEGIN and COMMIT surround all scripts: sqlite3_exec stops at the first failing statement,
  // and the rollback below undoes the earlier ones.
  QByteArray all = "BEGIN;\n";
  for (const QString& path : scriptFiles) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1").arg(path);
      return false;
    }
    QByteArray script = f.readAll();
    QString why;
    if (!expandDayPlaceholders(script, day, &why)) {
      if (error) *error = QStringLiteral("%1: %2").arg(path, why);
      return false;
    }
    all += script + "\n";
  }
  all += "COMMIT;\n";

  // A database this call creates and then fails to build is removed again: left behind empty,
  // it would pass for a built one ("create it when it is missing") and open without tables.
  const bool existed = QFile::exists(sqliteFile);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(sqliteFile.toUtf8().constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    // The handle is closed even when opening failed, since SQLite can hand one back along with the
    // error.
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
