#include "data/ModFN.h"

#include <QFile>
#include <optional>
#include <utility>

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

bool reportError(const DbError& error, const QString& message, const QString& location) {
  // One error box at a time: a timer tick that fails again while the handler's box or its
  // reconnection question is open is logged, not shown on top of it.
  static bool boxOpen = false;
  // A connection lost again under those boxes, after the question of the last loss has been
  // answered (the recovery's own boxes are still up): that loss is a new outage, and it is
  // asked and shown, once they have closed, exactly as the first was.
  static std::optional<QString> lostUnderBox;
  bool told = false;
  // While the database is away, its one box and one question have been shown already.
  const auto tell = [&](const QString& text) {
    if (!gAdoCn().isOpen() && outage().takeQuestion()) {
      gsDBReconnect();
      told = true;
    }
    if (!text.isEmpty() && (!outage().active() || outage().takeBox())) {
      prompter().messageBox(text, kProgramTitle, PromptIcon::None, PromptButtons::Ok);
      told = true;
    }
  };
  if (!boxOpen) {
    boxOpen = true;
    tell(message);
    while (lostUnderBox) {
      const QString lost = *std::exchange(lostUnderBox, std::nullopt);
      if (!gAdoCn().isOpen()) tell(lost);
    }
    boxOpen = false;
  } else if (!gAdoCn().isOpen() && !outage().active() && !lostUnderBox) {
    lostUnderBox = message;
  }
  pointer::normal();
  writeErrorLog(error, message, location);
  return told;
}

void writeErrorLog(const DbError& error, const QString& message, const QString& location) {
  const QDateTime now = mes::clock().now();
  QFile log(errorLogPath(now));
  // A log that cannot be written is skipped without a word: the box has already been shown.
  if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
    log.write(formatErrorEntry(error.number, error.description, location, message, now) +
              QByteArrayLiteral("\r\n"));
    log.close();
  }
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
