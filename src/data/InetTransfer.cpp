#include "data/InetTransfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSslSocket>
#include <QStringList>
#include <QUrl>
#include <limits>

namespace mes {

namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");
// How much of a body is held before the server is made to wait: a large file is never read
// into memory whole.
constexpr qint64 kHeld = 256 * 1024;
}

HttpTransfer::HttpTransfer(int timeoutMs, QObject* parent) : QObject(parent) {
  silence_.setSingleShot(true);
  silence_.setInterval(timeoutMs);
  connect(&silence_, &QTimer::timeout, this, [this] { end(true); });
}

HttpTransfer::~HttpTransfer() { dropSocket(); }

void HttpTransfer::dropSocket() {
  silence_.stop();
  if (!socket_) return;
  socket_->disconnect(this);
  socket_->abort();
  socket_->deleteLater();
  socket_ = nullptr;
}

void HttpTransfer::cancel() {
  dropSocket();
  if (!finished_) finished_ = true;
}

void HttpTransfer::end(bool failed) {
  // Whatever is still buffered on a clean close belongs to the body.
  if (!failed && socket_) {
    raw_ += socket_->readAll();
    if (!headersDone_) parseHeaders();
    if (headersDone_) decodeBody();
  }
  if (finished_) return;
  if (!failed) {
    // A close before the headers, or before the body announced is complete, is a failure.
    if (!headersDone_ || (remaining_ > 0) || chunked_) failed = true;
  }
  failed_ = failed;
  finished_ = true;
  dropSocket();
}

void HttpTransfer::execute(const QString& operation, const QString& extraHeaders) {
  dropSocket();
  raw_.clear();
  body_.clear();
  header_.clear();
  headersDone_ = finished_ = failed_ = chunked_ = chunkEnd_ = false;
  remaining_ = -1;
  headerBytes_ = chunkLeft_ = consumed_ = 0;

  const QUrl url(url_);
  const bool https = url.scheme() == QLatin1String("https");
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && !https) || url.host().isEmpty()) {
    failed_ = finished_ = true;
    return;
  }
  QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
  if (target.isEmpty()) target = "/";
  if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
  QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
  if (url.port() != -1) host += ':' + QByteArray::number(url.port());
  // Header lines come from the control itself; a stray line end in a value cannot add a line.
  QByteArray extra = extraHeaders.toLatin1();
  request_ = operation.toLatin1() + ' ' + target + " HTTP/1.1\r\nHost: " + host +
             "\r\nAccept: */*\r\nConnection: close\r\n" + extra + kCrLf;

  socket_ = new QSslSocket(this);
  socket_->setReadBufferSize(kHeld);
  connect(socket_, &QSslSocket::readyRead, this, [this] {
    silence_.start();
    readAvailable();
  });
  connect(socket_, &QSslSocket::disconnected, this, [this] { end(false); });
  connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    end(e != QAbstractSocket::RemoteHostClosedError);
  });
  silence_.start();
  if (https) {
    connect(socket_, &QSslSocket::encrypted, this, &HttpTransfer::sendRequest);
    socket_->connectToHostEncrypted(url.host(), quint16(url.port(443)));
  } else {
    connect(socket_, &QSslSocket::connected, this, &HttpTransfer::sendRequest);
    socket_->connectToHost(url.host(), quint16(url.port(80)));
  }
}

void HttpTransfer::sendRequest() {
  if (socket_) socket_->write(request_);
}

bool HttpTransfer::stillExecuting() { return !headersDone_ && !finished_; }

void HttpTransfer::readAvailable() {
  if (!socket_) return;
  if (!headersDone_) {
    raw_ += socket_->readAll();
    parseHeaders();
  }
  if (!headersDone_) return;
  decodeBody();
  while (socket_ && socket_->bytesAvailable() > 0 && raw_.size() + body_.size() < kHeld) {
    raw_ += socket_->read(kHeld - raw_.size() - body_.size());
    decodeBody();
  }
  // The server now waits for us, not we for it: its silence is no failure.
  if (raw_.size() + body_.size() >= kHeld) silence_.stop();
}

void HttpTransfer::parseHeaders() {
  for (;;) {
    const qsizetype blank = raw_.indexOf("\r\n\r\n");
    const qint64 upTo = blank < 0 ? raw_.size() : blank + 4;
    if (headerBytes_ + upTo > kMaxHeaderBlock) return end(true);
    if (blank < 0) return;
    const QByteArray block = raw_.left(blank + 2);
    raw_.remove(0, blank + 4);
    headerBytes_ += blank + 4;
    // An interim answer ("100 Continue") is followed by the real one.
    if (block.startsWith("HTTP/") && block.mid(9, 1) == "1") continue;
    header_ = QString::fromLatin1(block);
    break;
  }
  headersDone_ = true;
  const QString length = getHeader(QStringLiteral("Content-Length"));
  bool ok = false;
  const qint64 n = length.toLongLong(&ok);
  if (ok && n >= 0) remaining_ = n;
  chunked_ = getHeader(QStringLiteral("Transfer-Encoding")).contains(QLatin1String("chunked"), Qt::CaseInsensitive);
  if (chunked_) remaining_ = -1;
}

qint64 HttpTransfer::moveToBody(qint64 most) {
  const qint64 take = std::min<qint64>(most, raw_.size());
  body_ += raw_.left(take);
  raw_.remove(0, take);
  return take;
}

void HttpTransfer::decodeBody() {
  if (!chunked_) {
    const qint64 take = moveToBody(remaining_ < 0 ? raw_.size() : remaining_);
    if (remaining_ >= 0) {
      remaining_ -= take;
      if (remaining_ == 0 && !finished_) {
        finished_ = true;
        dropSocket();
      }
    }
    return;
  }
  // Chunked: "<hex size>[;ext]\r\n<data>\r\n" ... "0\r\n\r\n". A chunk's data is handed on as
  // it arrives: a chunk larger than what is held would otherwise never be complete.
  for (;;) {
    if (chunkLeft_ > 0) {
      const qint64 take = moveToBody(chunkLeft_);
      chunkLeft_ -= take;
      consumed_ += take;
      if (chunkLeft_ > 0) return;
      chunkEnd_ = true;
    }
    if (chunkEnd_) {
      if (raw_.size() < 2) return;
      raw_.remove(0, 2);
      consumed_ += 2;
      chunkEnd_ = false;
    }
    const qsizetype eol = raw_.indexOf(kCrLf);
    if (eol < 0) return;
    bool ok = false;
    const qint64 size = raw_.left(eol).split(';').first().trimmed().toLongLong(&ok, 16);
    if (!ok || size < 0) return end(true);
    // Where the chunk ends must still be a count of the body: a size at the 64-bit limit
    // (7FFFFFFFFFFFFFFF) is no length a server means, and its sum would wrap.
    if (size > std::numeric_limits<qint64>::max() - consumed_ - (eol + 4)) return end(true);
    raw_.remove(0, eol + 2);
    consumed_ += eol + 2;
    if (size == 0) {
      chunked_ = false;  // complete
      finished_ = true;
      dropSocket();
      return;
    }
    chunkLeft_ = size;
  }
}

QString HttpTransfer::getHeader(const QString& name) {
  const QStringList lines = header_.split(QString::fromLatin1(kCrLf));
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(QLatin1Char(':'));
    if (colon > 0 && lines[i].left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return lines[i].mid(colon + 1).trimmed();
  }
  return QString();
}

std::optional<QByteArray> HttpTransfer::getChunk(int size) {
  // A short piece only at the end: a caller that stops at a short piece must not stop early.
  for (;;) {
    readAvailable();
    if (failed_ || body_.size() >= size || finished_ || !socket_) break;
    if (!silence_.isActive()) silence_.start();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (failed_) return std::nullopt;
  const QByteArray out = body_.left(std::max(size, 0));
  body_.remove(0, out.size());
  return out;
}

}  // namespace mes
