#include "data/VersionCheck.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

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

namespace {

// What an answer may hold: an error page that reads as 0 fits, a body that would cost the
// terminal its memory does not.
constexpr qint64 kBodyLimit = kMaxVersionBody;

// A server that answered with an error page has been reached: its body counts (and reads as 0).
// A transfer the network ended (refused, cut, timed out) has no body that counts.
bool answeredByServer(QNetworkReply::NetworkError err) {
  return (err >= QNetworkReply::ContentAccessDenied && err < QNetworkReply::ProtocolUnknownError) ||
         (err >= QNetworkReply::InternalServerError && err <= QNetworkReply::UnknownServerError);
}

// Why nothing counts, in words for the error log: the body's size, the time it took, or what the
// network said.
QString tooLong() { return QStringLiteral("the answer is longer than %1 bytes").arg(kBodyLimit); }
QString tooLate(int timeoutMs) {
  return QStringLiteral("no complete answer within %1 s").arg(QString::number(timeoutMs / 1000.0));
}

// The network's words may quote the address; a password in it is never written down.
QString withoutPassword(QString text, const QUrl& url) {
  for (const QString& secret : {url.password(QUrl::FullyDecoded), url.password(QUrl::FullyEncoded)})
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("****"));
  return text;
}

std::optional<QByteArray> fetchHttp(const QUrl& url, int timeoutMs, QString* why) {
  QNetworkAccessManager nam;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = nam.get(request);
  // Qt keeps no more than this much waiting to be read, so the body is taken in small steps.
  reply->setReadBufferSize(kBodyLimit + 1);
  QByteArray body;
  bool oversized = false;
  auto take = [&] {
    body += reply->read(kBodyLimit + 1 - body.size());
    if (body.size() > kBodyLimit && !oversized) {
      oversized = true;
      reply->abort();
    }
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > kBodyLimit && !oversized) {
      oversized = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A guard beside the transfer time-out: a server that accepts and never answers.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
  guard.start(timeoutMs + 1000);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!oversized && reply->isOpen()) take();
  const auto err = reply->error();
  const bool counts = !oversized && (err == QNetworkReply::NoError ||
                                     (answeredByServer(err) &&
                                      reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()));
  reply->deleteLater();
  if (counts) {
    // An error page counts (as 0), but a technician must learn that the address is wrong.
    if (why && err != QNetworkReply::NoError)
      *why = QStringLiteral("the server answered with status %1 %2")
                 .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
                 .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                 .trimmed();
    return body;
  }
  if (why) {
    // The transfer time-out and the guard both end the transfer as cancelled; only the size
    // check aborts it otherwise.
    *why = oversized                                    ? tooLong()
           : err == QNetworkReply::OperationCanceledError ? tooLate(timeoutMs)
                                                        : withoutPassword(reply->errorString(), url);
  }
  return std::nullopt;
}

// A file (a named pipe, a file on a network share that no longer answers) can block its opening
// or its reading without end, and nothing can interrupt it: the reading runs on a thread of its
// own, and the start-up waits for it no longer than for a server. A reader left blocked ends
// with the program.
std::optional<QByteArray> readLocal(const QString& path, int timeoutMs, QString* why) {
  struct Shared {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::optional<QByteArray> body;
    QString why;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, file = QFile::encodeName(path)] {
    std::optional<QByteArray> body;
    QString why;
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      why = QStringLiteral("cannot be opened: ") + qt_error_string(errno);
    } else {
      QByteArray data;
      char buf[4096];
      int failure = 0;
      while (data.size() <= kBodyLimit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failure = errno;
        if (n <= 0) break;
        data.append(buf, qsizetype(n));
      }
      ::close(fd);
      if (failure != 0)
        why = QStringLiteral("cannot be read: ") + qt_error_string(failure);
      else if (data.size() > kBodyLimit)
        why = tooLong();
      else
        body = std::move(data);
    }
    std::lock_guard lock(shared->m);
    shared->body = std::move(body);
    shared->why = std::move(why);
    shared->finished = true;
    shared->done.notify_all();
  }).detach();
  std::unique_lock lock(shared->m);
  if (!shared->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return shared->finished; })) {
    if (why) *why = tooLate(timeoutMs);
    return std::nullopt;
  }
  if (why) *why = shared->why;
  return shared->body;
}

}  // namespace

std::optional<QByteArray> fetch(const QUrl& url, int timeoutMs, QString* why) {
  if (!url.isValid() || url.isEmpty()) {
    if (why) *why = QStringLiteral("not an address");
    return std::nullopt;
  }
  if (url.isLocalFile()) return readLocal(url.toLocalFile(), timeoutMs, why);
  return fetchHttp(url, timeoutMs, why);
}

}  // namespace mes::version
