// The real transfer against a peer on 127.0.0.1 that plays back raw HTTP: the engine's probe
// and transfers end to end (200, 206, 401/403/404, HTTP/1.0, chunked, a body sent a few bytes at a
// time, a chunk larger than what is held), and the failures that must neither hang nor spin: a
// peer that closes mid-body, one that never answers, a refused connection; and hostile peers
// whose chunk size or header block would take the panel's memory.
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <ctime>

#include "DownLoadFixture.h"
#include "TestSupport.h"
#include "data/InetTransfer.h"
#include "rules/startup/DownLoadEngine.h"

using namespace mes;

namespace {

// Answers every connection with the next scripted reply, in pieces when asked; records the
// requests.
class Peer : public QObject {
 public:
  struct Reply {
    QByteArray bytes;
    int pieceSize = 0;  // 0: all at once
    bool close = true;  // close after the last piece
    bool silent = false;
    // After the bytes, this again and again until the client hangs up or kFloodCap is sent.
    QByteArray flood = {};
  };
  QList<Reply> replies;
  QList<QByteArray> requests;
  // A hostile peer's flood: as much as the client took before it hung up, and whether it did
  // (the peer stops by itself at the cap, so that a client that takes everything is not fed
  // without end).
  static constexpr qint64 kFloodCap = 48LL * 1024 * 1024;
  qint64 flooded = 0;
  bool hungUpOnFlood = false;

  Peer() {
    QVERIFY(server_.listen(QHostAddress::LocalHost));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
    });
  }
  QString url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }

 private:
  void serve(QTcpSocket* s) {
    const Reply r = replies.isEmpty() ? Reply{} : replies.takeFirst();
    auto request = std::make_shared<QByteArray>();
    connect(s, &QTcpSocket::readyRead, s, [this, s, r, request] {
      *request += s->readAll();
      if (!request->contains("\r\n\r\n") || r.silent) return;
      requests << *request;
      request->clear();
      send(s, r, 0);
    });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  }
  void send(QTcpSocket* s, const Reply& r, qsizetype from) {
    const qsizetype n = r.pieceSize > 0 ? r.pieceSize : r.bytes.size();
    s->write(r.bytes.mid(from, n));
    s->flush();
    if (from + n < r.bytes.size()) {
      QTimer::singleShot(2, s, [this, s, r, from, n] { send(s, r, from + n); });
    } else if (!r.flood.isEmpty()) {
      flood(s, r.flood);
    } else if (r.close) {
      s->disconnectFromHost();
    }
  }
  void flood(QTcpSocket* s, const QByteArray& unit) {
    QByteArray piece;
    while (piece.size() < 64 * 1024) piece += unit;
    auto more = [this, s, piece] {
      // A little ahead of the line, never the whole cap in the socket's buffer.
      while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 256 * 1024 && flooded < kFloodCap) {
        s->write(piece);
        flooded += piece.size();
      }
    };
    connect(s, &QTcpSocket::bytesWritten, s, more);
    connect(s, &QTcpSocket::disconnected, this, [this] { hungUpOnFlood = flooded < kFloodCap; });
    more();
  }
  QTcpServer server_;
};

QByteArray body(int n) {
  QByteArray b;
  for (int i = 0; i < n; ++i) b += char('a' + i % 26);
  return b;
}

QByteArray response(const QByteArray& statusLine, const QByteArray& payload, const QByteArray& extra = {}) {
  return statusLine + "\r\nContent-Length: " + QByteArray::number(payload.size()) + "\r\n" + extra + "\r\n" + payload;
}

struct Rig {
  Peer peer;
  DownLoadEngine engine;
  QStringList events;
  explicit Rig(int timeoutMs = 5000)
      : engine(std::make_unique<HttpTransfer>(timeoutMs), [](const QString&) { return ConnectionReport{true, 2}; }) {
    test::recordEvents(engine, events);
  }
};

QByteArray fileContent(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

class TstHttpTransfer : public QObject {
  Q_OBJECT
 private slots:
  void probeAnswers_data();
  void probeAnswers();
  void downloadWhole_data();
  void downloadWhole();
  void resumeNeedsPartialContent_data();
  void resumeNeedsPartialContent();
  void peerClosesMidBody();
  void longPauseOnALargeFile();
  void silentPeerTimesOutWithoutSpinning();
  void refusedConnection();
  void hostileChunkSize_data();
  void hostileChunkSize();
  void chunkLargerThanWhatIsHeld();
  void endlessHeaderBlock_data();
  void endlessHeaderBlock();
};

void TstHttpTransfer::probeAnswers_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<QString>("code");  // DLECode raised, empty for none
  QTest::addColumn<bool>("resume");
  QTest::addColumn<int>("size");
  QTest::newRow("1.1 200") << response("HTTP/1.1 200 OK", body(10)) << "" << true << 10;
  QTest::newRow("1.0 200") << response("HTTP/1.0 200 OK", body(10)) << "" << false << 10;
  QTest::newRow("401") << response("HTTP/1.1 401 Unauthorized", "no") << "401" << false << 0;
  QTest::newRow("403") << response("HTTP/1.1 403 Forbidden", "no") << "403" << false << 0;
  QTest::newRow("404") << response("HTTP/1.1 404 Not Found", "no") << "2" << false << 0;
  QTest::newRow("interim 100 first") << "HTTP/1.1 100 Continue\r\n\r\n" + response("HTTP/1.1 200 OK", body(3)) << ""
                                     << true << 3;
  QTest::newRow("no length") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabc") << "3" << true << 0;
}

void TstHttpTransfer::probeAnswers() {
  QFETCH(QByteArray, reply);
  QFETCH(QString, code);
  QFETCH(bool, resume);
  QFETCH(int, size);
  test::Env env;
  Rig rig;
  rig.peer.replies << Peer::Reply{reply};
  rig.engine.setUrl(rig.peer.url("/files/a%20b.bin?v=2"));
  rig.engine.GetFileInformation();
  QCOMPARE(rig.peer.requests.size(), 1);
  const QByteArray request = rig.peer.requests[0];
  QVERIFY2(request.startsWith("GET /files/a%20b.bin?v=2 HTTP/1.1\r\nHost: 127.0.0.1:"), request.constData());
  QVERIFY(!request.contains("Range:"));
  const QStringList codes = rig.events.filter(QRegularExpression("^DLECode "));
  QCOMPARE(codes, code.isEmpty() ? QStringList() : QStringList("DLECode " + code));
  QCOMPARE(rig.engine.ResumeSupported(), resume);
  QCOMPARE(rig.engine.FileSize(), size);
}

void TstHttpTransfer::downloadWhole_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<int>("pieceSize");
  QTest::addColumn<QByteArray>("content");
  const QByteArray b = body(3000);
  QTest::newRow("at once") << response("HTTP/1.1 200 OK", b) << 0 << b;
  // The peer sends a few bytes at a time: the transfer still hands out whole pieces, so the
  // loop never stops at a short one in mid-body.
  QTest::newRow("a few bytes at a time") << response("HTTP/1.1 200 OK", body(2100)) << 5 << body(2100);
  QByteArray chunked = "HTTP/1.1 200 OK\r\nContent-Length: 2000\r\nTransfer-Encoding: chunked\r\n\r\n";
  chunked += "4b0\r\n" + body(1200) + "\r\n320;x=y\r\n" + body(800) + "\r\n0\r\n\r\n";
  QTest::newRow("chunked") << chunked << 0 << body(1200) + body(800);
}

void TstHttpTransfer::downloadWhole() {
  QFETCH(QByteArray, reply);
  QFETCH(int, pieceSize);
  QFETCH(QByteArray, content);
  test::Env env;
  Rig rig;
  rig.peer.replies << Peer::Reply{reply, pieceSize};
  rig.engine.setUrl(rig.peer.url("/f.bin"));
  rig.engine.setSaveLocation(env.path("f.bin"));
  rig.engine.GetFileInformation();
  rig.engine.DownLoad();
  QVERIFY2(rig.events.contains("DLComplete"), qPrintable(rig.events.join('\n')));
  QCOMPARE(fileContent(env.path("f.bin")), content);
  QCOMPARE(rig.events.filter("RecievedBytes").first(), "RecievedBytes 1024");
}

void TstHttpTransfer::resumeNeedsPartialContent_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<bool>("appended");
  const QByteArray whole = body(100);
  QTest::newRow("206") << response("HTTP/1.1 206 Partial Content", whole.mid(40),
                                   "Content-Range: bytes 40-99/100\r\n")
                       << true;
  QTest::newRow("200 with the whole file") << response("HTTP/1.1 200 OK", whole) << false;
  QTest::newRow("416") << response("HTTP/1.1 416 Range Not Satisfiable", "") << false;
}

void TstHttpTransfer::resumeNeedsPartialContent() {
  QFETCH(QByteArray, reply);
  QFETCH(bool, appended);
  test::Env env;
  Rig rig;
  const QByteArray whole = body(100);
  env.writeFile("part.bin", whole.left(40));
  rig.peer.replies << Peer::Reply{response("HTTP/1.1 200 OK", whole)} << Peer::Reply{reply};
  rig.engine.setUrl(rig.peer.url("/f.bin"));
  rig.engine.setSaveLocation(env.path("part.bin"));
  rig.engine.GetFileInformation();
  rig.events.clear();
  rig.engine.DLResume();
  QCOMPARE(rig.peer.requests.size(), 2);
  QVERIFY(rig.peer.requests[1].contains("\r\nRange: bytes=40-\r\n"));
  QCOMPARE(fileContent(env.path("part.bin")), appended ? whole : whole.left(40));
  QCOMPARE(rig.events.contains("DLComplete"), appended);
  QCOMPARE(rig.events.contains("DLECode 7"), !appended);
  if (appended) QVERIFY(rig.events.contains("RecievedBytes 100"));
}

void TstHttpTransfer::peerClosesMidBody() {
  test::Env env;
  Rig rig;
  QByteArray cut = response("HTTP/1.1 200 OK", body(5000));
  cut.chop(3000);
  rig.peer.replies << Peer::Reply{cut};
  rig.engine.setUrl(rig.peer.url("/f.bin"));
  rig.engine.setSaveLocation(env.path("f.bin"));
  rig.engine.GetFileInformation();
  rig.engine.DownLoad();
  QVERIFY(!rig.events.contains("DLComplete"));
  QCOMPARE(rig.events.last(), QString("DLECode 1"));
}

void TstHttpTransfer::longPauseOnALargeFile() {
  // Larger than every buffer on the way, so the peer is made to wait while the host pauses
  // for longer than the time-out: its silence then is no failure.
  test::Env env;
  Rig rig(1000);
  const QByteArray big = body(8 * 1024 * 1024);
  rig.peer.replies << Peer::Reply{response("HTTP/1.1 200 OK", big)};
  rig.engine.setUrl(rig.peer.url("/big.bin"));
  rig.engine.setSaveLocation(env.path("big.bin"));
  rig.engine.setCHUNK(65536);
  rig.engine.GetFileInformation();
  bool paused = false;
  QObject::connect(&rig.engine, &DownLoadEngine::Percent, [&] {
    if (std::exchange(paused, true)) return;
    rig.engine.Pause(true);
    QTimer::singleShot(1500, [&] { rig.engine.Pause(false); });
  });
  rig.engine.DownLoad();
  QVERIFY2(rig.events.contains("DLComplete"), qPrintable(rig.events.filter("DLE").join(' ')));
  QVERIFY(fileContent(env.path("big.bin")) == big);
}

void TstHttpTransfer::silentPeerTimesOutWithoutSpinning() {
  test::Env env;
  Rig rig(400);
  Peer::Reply silent;
  silent.silent = true;
  rig.peer.replies << silent;
  rig.engine.setUrl(rig.peer.url("/f.bin"));
  const double cpuBefore = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  rig.engine.GetFileInformation();
  const double waited = wall.elapsed() / 1000.0;
  // The probe ends on its own, as a header error.
  QCOMPARE(rig.events.last(), QString("DLECode 3"));
  QVERIFY(waited >= 0.3);
  // Waiting is sleeping: a spinning loop would burn the whole wait on a core.
  QVERIFY2(cpuSeconds() - cpuBefore < waited / 2,
           qPrintable(QString("cpu %1 s of %2 s").arg(cpuSeconds() - cpuBefore).arg(waited)));
}

void TstHttpTransfer::refusedConnection() {
  test::Env env;
  const test::RefusedPort refused;
  Rig rig;
  rig.engine.setUrl(QStringLiteral("http://127.0.0.1:%1/f.bin").arg(refused.port()));
  rig.engine.setSaveLocation(env.path("f.bin"));
  rig.engine.GetFileInformation();
  QCOMPARE(rig.events.last(), QString("DLECode 3"));
  rig.engine.DownLoad();
  QCOMPARE(rig.events.last(), QString("DLECode 1"));
}

void TstHttpTransfer::hostileChunkSize_data() {
  QTest::addColumn<QByteArray>("chunks");
  const QByteArray tail = "\r\n" + body(1000);
  QTest::newRow("the 64-bit limit") << "7FFFFFFFFFFFFFFF" + tail;
  QTest::newRow("just below it") << "7FFFFFFFFFFFFFF0" + tail;
  QTest::newRow("past it") << "8000000000000000" + tail;
  QTest::newRow("near the limit after a first chunk") << "a\r\n0123456789\r\n7FFFFFFFFFFFFFE0" + tail;
}

// A chunk size whose end no 64-bit count reaches is the transfer's error at once: nothing of
// it is written, and the peer sends no more than the size line and a kilobyte.
void TstHttpTransfer::hostileChunkSize() {
  QFETCH(QByteArray, chunks);
  test::Env env;
  Rig rig;
  Peer::Reply hostile{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks};
  hostile.close = false;
  rig.peer.replies << hostile;
  rig.engine.setUrl(rig.peer.url("/f.bin"));
  rig.engine.setSaveLocation(env.path("f.bin"));
  rig.engine.GetFileInformation();
  QCOMPARE(rig.events.last(), QString("StatusChange Retrieving File Information Complete!"));
  rig.engine.DownLoad();
  QVERIFY(!rig.events.contains("DLComplete"));
  QCOMPARE(rig.events.last(), QString("DLECode 1"));
  QVERIFY(fileContent(env.path("f.bin")).size() <= 10);
}

// A chunk larger than the quarter megabyte the transfer holds arrives whole: its data is
// written as it comes, not held until the chunk is complete.
void TstHttpTransfer::chunkLargerThanWhatIsHeld() {
  test::Env env;
  Rig rig(1000);
  const QByteArray big = body(600 * 1024);
  QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(big.size() + 3) +
                     "\r\nTransfer-Encoding: chunked\r\n\r\n";
  reply += QByteArray::number(big.size(), 16) + "\r\n" + big + "\r\n3\r\nxyz\r\n0\r\n\r\n";
  rig.peer.replies << Peer::Reply{reply};
  rig.engine.setUrl(rig.peer.url("/big.bin"));
  rig.engine.setSaveLocation(env.path("big.bin"));
  rig.engine.setCHUNK(65536);
  rig.engine.GetFileInformation();
  rig.engine.DownLoad();
  QVERIFY2(rig.events.contains("DLComplete"), qPrintable(rig.events.filter("DLE").join(' ')));
  QVERIFY(fileContent(env.path("big.bin")) == big + "xyz");
}

void TstHttpTransfer::endlessHeaderBlock_data() {
  QTest::addColumn<QByteArray>("unit");
  QTest::addColumn<bool>("resume");
  QTest::addColumn<QString>("code");
  const QByteArray padLine = "X-Pad: " + body(1000) + "\r\n";
  const QByteArray interim = "HTTP/1.1 100 Continue\r\n\r\n";
  QTest::newRow("header lines without end, probe") << padLine << false << "DLECode 3";
  QTest::newRow("interim answers without end, probe") << interim << false << "DLECode 3";
  QTest::newRow("header lines without end, resume") << padLine << true << "DLECode 1";
}

// A server that never ends its header block is cut off once the block passes 64 KiB: the
// request ends with its error, long before the peer has sent what it would.
void TstHttpTransfer::endlessHeaderBlock() {
  QFETCH(QByteArray, unit);
  QFETCH(bool, resume);
  QFETCH(QString, code);
  test::Env env;
  // The time-out is long: only the bound can end the request in the test's time.
  Rig rig(60000);
  Peer::Reply flood{"HTTP/1.1 200 OK\r\n"};
  if (unit.startsWith("HTTP/")) flood.bytes.clear();
  flood.flood = unit;
  if (resume) {
    env.writeFile("part.bin", "0123");
    rig.peer.replies << Peer::Reply{response("HTTP/1.1 200 OK", body(10))};
  }
  rig.peer.replies << flood;
  rig.engine.setUrl(rig.peer.url("/f.bin"));
  rig.engine.setSaveLocation(env.path("part.bin"));
  rig.engine.GetFileInformation();
  if (resume) rig.engine.DLResume();
  QCOMPARE(rig.events.last(), code);
  QVERIFY(QTest::qWaitFor([&] { return rig.peer.hungUpOnFlood; }, 10000));
  QVERIFY2(rig.peer.flooded < Peer::kFloodCap / 4, qPrintable(QString::number(rig.peer.flooded)));
  if (resume) QCOMPARE(fileContent(env.path("part.bin")), QByteArray("0123"));
}

QTEST_MAIN(TstHttpTransfer)
#include "tst_httptransfer.moc"
