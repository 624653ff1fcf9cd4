#include "data/VersionCheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace mes::version {

double val(const QString& text) {
  QString digits;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto skipBlanks = [&] {
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  };
  skipBlanks();
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) digits += text[i++];
  bool seenDigit = false, seenPoint = false;
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
    if (c.isDigit() && c.unicode() < 128) {
      digits += c;
      seenDigit = true;
    } else if (c == QLatin1Char('.') && !seenPoint) {
      digits += c;
      seenPoint = true;
    } else {
      break;
    }
  }
  // An exponent counts only when digits follow it.
  if (seenDigit && i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E') ||
                             text[i] == QLatin1Char('d') || text[i] == QLatin1Char('D'))) {
    qsizetype j = i + 1;
    QString exp = QStringLiteral("e");
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) exp += text[j++];
    bool expDigit = false;
    while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
      exp += text[j++];
      expDigit = true;
    }
    if (expDigit) digits += exp;
  }
  if (!seenDigit) return 0.0;
  bool ok = false;
  const double v = digits.toDouble(&ok);
  return ok ? v : 0.0;
}

std::optional<QString> firstField(const QByteArray& content) {
  if (content.isEmpty()) return std::nullopt;
  QString text = QString::fromUtf8(content);
  // An editor's byte-order mark would otherwise read as "no number" and update at every start.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  if (i < text.size() && text[i] == QLatin1Char('"')) {
    const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
    return close < 0 ? text.mid(i + 1).section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'))
                     : text.mid(i + 1, close - i - 1);
  }
  qsizetype end = i;
  while (end < text.size() && text[end] != QLatin1Char(',') && text[end] != QLatin1Char('\n') &&
         text[end] != QLatin1Char('\r'))
    ++end;
  return text.mid(i, end - i).trimmed();
}

bool updateDue(const QString& localText, const QString& serverText) {
  if (localText.isEmpty()) return true;
  return val(localText) < val(serverText);
}

std::optional<QByteArray> fetch(const QUrl& url, int timeoutMs) {
  if (!url.isValid() || url.isEmpty()) return std::nullopt;
  QNetworkAccessManager nam;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = nam.get(request);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A guard beside the transfer time-out: a server that accepts and never answers.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
  guard.start(timeoutMs + 1000);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  std::optional<QByteArray> body;
  const auto err = reply->error();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A server that answers with an error page has been reached: its body counts (and reads as 0).
  if (err == QNetworkReply::NoError || status.isValid()) body = reply->readAll();
  reply->deleteLater();
  return body;
}

}  // namespace mes::version
