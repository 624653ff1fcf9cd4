#include "data/ModFN.h"

#include <QFile>
#include <QMutex>
#include <QScopedValueRollback>
#include <cstdio>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/BusyPointer.h"
#include "data/Clock.h"
#include "data/Prompts.h"

namespace mes {

QByteArray formatErrorEntry(qint64 number, const QString& description, const QString& location,
                            const QString& message, const QDateTime& now) {
  QString e;
  if (number != 0) {
    e += QLatin1Char('[') + now.toString(QStringLiteral("yyyy년MM월dd일 HH시mm분ss초")) +
         QStringLiteral("]\r\n");
    e += QStringLiteral("ERR NO(%1) : ").arg(number) + description + QStringLiteral("     ");
  }
  if (!location.trimmed().isEmpty()) {
    if (!e.isEmpty()) e += QStringLiteral("\r\n");
    e += QStringLiteral("ERR LOCATION : ") + location + QStringLiteral(" / ") + message +
         QStringLiteral("\r\n\r\n");
  }
  return e.toUtf8();
}

QString errorLogPath(const QDateTime& now) {
  return homePath(now.toString(QStringLiteral("yyyyMM")) + QStringLiteral(".err"));
}

}  // namespace mes

using namespace mes;

namespace mes {

bool reportError(const DbError& error, const QString& message, const QString& location, Logged logged) {
  if (quittingDuringWait()) return false;
  // Logged first: the entry carries the moment of the failure, not the moment a worker closed
  // its box (on an unattended panel that can be hours later).
  if (logged == Logged::Now) writeErrorLog(error, message, location);
  // One error box at a time. While the handler's box or its question is up, every other call on
  // the connection waits (a timer skips its tick), so nothing fails again beneath them; a loss
  // met afterwards is a new one, asked and shown as this one.
  static bool boxOpen = false;
  bool told = false;
  if (!boxOpen) {
    const QScopedValueRollback<bool> open(boxOpen, true);
    const DbInUse inUse;
    // While the database is away, its one box and one question have been shown already.
    if (!gAdoCn().isOpen() && outage().takeQuestion()) {
      gsDBReconnect();
      told = true;
    }
    // Reconnected: the failure that the question reported is over, and 접속되었습니다 was the
    // last word on it.
    const bool resolved = told && gAdoCn().isOpen();
    if (!resolved && !message.isEmpty() && (!outage().active() || outage().takeBox())) {
      prompter().messageBox(message, kProgramTitle, PromptIcon::None, PromptButtons::Ok);
      told = true;
    }
  }
  pointer::normal();
  return told;
}

bool writeErrorLog(const DbError& error, const QString& message, const QString& location) {
  const QDateTime now = mes::clock().now();
  const QByteArray entry = formatErrorEntry(error.number, error.description, location, message, now) +
                           QByteArrayLiteral("\r\n");
  QFile log(errorLogPath(now));
  if (log.open(QIODevice::WriteOnly | QIODevice::Append) && log.write(entry) == entry.size() && log.flush())
    return true;
  // The log's place is said once for each reason it fails for, not before every entry.
  static QMutex sayOnce;
  static QString lastSaid;
  const QString why = QStringLiteral("the error log %1 cannot be written (%2); its entries follow here")
                          .arg(log.fileName(), log.errorString());
  QString text;
  {
    const QMutexLocker locked(&sayOnce);
    if (why != lastSaid) text = why + QLatin1Char('\n');
    lastSaid = why;
  }
  tellStandardError(text + QString::fromUtf8(entry));
  return false;
}

void tellStandardError(const QString& text) {
  QByteArray out;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QString plain = line;
    plain.remove(QLatin1Char('\r'));
    if (!plain.trimmed().isEmpty()) out += "terminal: " + plain.toUtf8() + '\n';
  }
  // One write, so that lines of two threads do not interleave.
  std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
  std::fflush(stderr);
}

}  // namespace mes

void gsErrorProc(const DbError& error, const QString& message, const QString& location) {
  reportError(error, message, location);
}

QString gfSQLStr(const QVariant& value) {
  if (value.isNull()) return QString();
  QString s = value.toString();
  s.replace(QLatin1Char('\''), QStringLiteral("''"));
  return s;
}

void gsMsgInfo(const QString& text) {
  prompter().messageBox(text, QStringLiteral("알림"), PromptIcon::Information);
}

bool gfOpenStaticRS(const SqlStatement& st, bool release, Recordset* out, DbError* error) {
  ReadResult r = readRows(st, ReadPolicy::staticQuery(), QString());
  if (out && (!release || !r.ok())) *out = std::move(r.rows);
  if (error) *error = r.error;
  return r.ok();
}
