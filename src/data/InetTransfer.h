#pragma once
// What the download control needs of an Internet transfer: one request at a time, its header
// block as the server sent it, and its body in pieces. HttpTransfer is the real one: HTTP/1.1
// (and https) over a socket of Qt Network, so the status line, the server's HTTP version and
// every header arrive exactly as sent, and a request waits no longer than its time-out. It holds
// at most a quarter megabyte of a body; beyond that the server waits for the reader, and its
// silence then counts against no time-out. What a server sends is bounded: a header block
// (interim answers included) longer than kMaxHeaderBlock, or a chunk size that no 64-bit count
// of the body can reach, fails the request at once.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

class QSslSocket;

namespace mes {

// The most a response's header block may hold, as much as the version check takes of a whole
// answer: real headers are a few hundred bytes, and a server that never ends them must not
// fill the panel's memory.
constexpr qint64 kMaxHeaderBlock = 64 * 1024;

class InetTransfer {
 public:
  virtual ~InetTransfer() = default;
  virtual void setUrl(const QString& url) = 0;
  // Starts the request (operation "GET") with extra request header lines, each ending in CR LF.
  virtual void execute(const QString& operation, const QString& extraHeaders) = 0;
  // True until the response's headers are in, or the request has failed or been cancelled.
  virtual bool stillExecuting() = 0;
  // The whole header block, beginning with the status line; lines end in CR LF. Empty when no
  // response came.
  virtual QString getHeader() = 0;
  // One header's value, empty when absent.
  virtual QString getHeader(const QString& name) = 0;
  // The next bytes of the body: exactly size bytes unless the body ends first, empty at its
  // end; nullopt when the transfer failed (closed early, timed out, refused).
  virtual std::optional<QByteArray> getChunk(int size) = 0;
  virtual void cancel() = 0;
};

class HttpTransfer : public QObject, public InetTransfer {
 public:
  // timeoutMs: how long the server may stay silent (while connecting or sending) before the
  // request fails.
  explicit HttpTransfer(int timeoutMs = 30000, QObject* parent = nullptr);
  ~HttpTransfer() override;

  void setUrl(const QString& url) override { url_ = url; }
  void execute(const QString& operation, const QString& extraHeaders) override;
  bool stillExecuting() override;
  QString getHeader() override { return header_; }
  QString getHeader(const QString& name) override;
  std::optional<QByteArray> getChunk(int size) override;
  void cancel() override;

 private:
  void sendRequest();
  void readAvailable();
  void parseHeaders();
  void decodeBody();
  // Moves up to most bytes of what was read into the body; returns how many it moved.
  qint64 moveToBody(qint64 most);
  void end(bool failed);
  void dropSocket();

  QString url_;
  QByteArray request_;
  QSslSocket* socket_ = nullptr;
  QTimer silence_;
  QByteArray raw_;   // received, not yet decoded
  QByteArray body_;  // decoded, not yet handed out
  QString header_;
  bool headersDone_ = false;
  bool finished_ = false;
  bool failed_ = false;
  bool chunked_ = false;
  qint64 remaining_ = -1;  // body bytes still due by Content-Length; -1 without one
  qint64 headerBytes_ = 0;  // of the header blocks so far (interim answers included)
  // Chunked: data bytes of the current chunk still due, whether the line end behind its data is
  // still due, and the body's bytes as sent (sizes and line ends included) taken so far.
  qint64 chunkLeft_ = 0;
  bool chunkEnd_ = false;
  qint64 consumed_ = 0;
};

}  // namespace mes
