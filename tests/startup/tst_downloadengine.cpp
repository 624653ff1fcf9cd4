// The download engine against a scripted transfer: the events of every probe outcome, the
// chunk loop (the last short piece, a zero size, cancel and pause), the overwrite question, a
// fresh transfer replacing a longer file, the error path closing the file, the resume that
// needs "206", the properties and their saving, and the rate, time-left and kept-type tables.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "DownLoadFixture.h"
#include "TestSupport.h"
#include "data/AppContext.h"
#include "rules/startup/DownLoadEngine.h"

using namespace mes;
using namespace mes::download;

namespace {

// Plays one answer: its header block and its body, handed out as asked.
struct FakeInet : InetTransfer {
  QString url;
  QString header;
  QByteArray body;
  qsizetype pos = 0;
  int busyPolls = 0;                  // how many times stillExecuting answers true
  std::function<void()> whileBusy;    // runs inside each of those
  std::function<void(int)> onChunk;   // runs before each piece is handed out (its index)
  int failAtChunk = -1;               // this piece fails as a broken transfer
  int chunks = 0;
  QStringList calls;

  void setUrl(const QString& u) override { url = u; }
  void execute(const QString& op, const QString& extra) override {
    calls << op + QLatin1Char(' ') + url + QLatin1Char(' ') + extra;
    pos = 0;
  }
  bool stillExecuting() override {
    if (busyPolls <= 0) return false;
    --busyPolls;
    // The engine waits for an event; the real transfer's socket or time-out sends one.
    QTimer::singleShot(0, [] {});
    if (whileBusy) whileBusy();
    return true;
  }
  QString getHeader() override { return header; }
  QString getHeader(const QString& name) override {
    for (const QString& line : header.split(QStringLiteral("\r\n")).mid(1)) {
      const auto colon = line.indexOf(QLatin1Char(':'));
      if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0) return line.mid(colon + 1).trimmed();
    }
    return QString();
  }
  std::optional<QByteArray> getChunk(int size) override {
    const int index = chunks++;
    if (onChunk) onChunk(index);
    if (index == failAtChunk) return std::nullopt;
    const QByteArray out = body.mid(pos, size);
    pos += out.size();
    return out;
  }
  void cancel() override { calls << QStringLiteral("cancel"); }
};

QString ok11(qint64 length) { return QStringLiteral("HTTP/1.1 200 OK\r\nContent-Length: %1\r\n").arg(length); }
QByteArray bytes(int n, char c = 'a') { return QByteArray(n, c); }

struct Rig {
  FakeInet* inet = new FakeInet;
  ConnectionReport network{true, 2};
  DownLoadEngine engine{std::unique_ptr<InetTransfer>(inet), [this](const QString&) { return network; }};
  QStringList events;
  Rig() { test::recordEvents(engine, events); }
  void answer(const QString& header, const QByteArray& body = {}) {
    inet->header = header;
    inet->body = body;
  }
  // A probe of a file of that size has gone through, to be saved at path.
  void probed(int size, const QString& path, char fill = 'a') {
    answer(ok11(size), bytes(size, fill));
    engine.setSaveLocation(path);
    engine.GetFileInformation();
    events.clear();
  }
};


// The events of one piece, as the loop raises them (rate and time left left out).
QStringList piece(qint64 total, int percent) {
  return {"RecievedBytes " + QString::number(total), "Percent " + QString::number(percent),
          "StatusChange Recieving File, Inputting DATA to File."};
}

QStringList withoutRates(const QStringList& events) {
  QStringList out;
  for (const QString& e : events)
    if (!e.startsWith("Rate ") && !e.startsWith("TimeLeft ")) out << e;
  return out;
}


QByteArray fileContent(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TstDownLoadEngine : public QObject {
  Q_OBJECT
 private slots:
  void probe_data();
  void probe();
  void cancelDuringTheRequest();
  void noConnection();
  void chunkLoop_data();
  void chunkLoop();
  void freshTransferReplacesALongerFile();
  void overwriteQuestion();
  void errorPathClosesTheFile_data();
  void errorPathClosesTheFile();
  void errorTextHidesAPassword();
  void cancelHonouredOnTheNextPass();
  void pauseWaitsThenCancels();
  void cancelAfterTheLastPieceStaysSet();
  void resume_data();
  void resume();
  void properties();
  void formats_data();
  void formats();
  void keepFileType_data();
  void keepFileType();
};

void TstDownLoadEngine::probe_data() {
  QTest::addColumn<QString>("header");
  QTest::addColumn<bool>("resumeBefore");
  QTest::addColumn<QStringList>("events");
  QTest::addColumn<bool>("resumeAfter");
  QTest::addColumn<bool>("exists");
  QTest::addColumn<int>("size");
  QTest::addColumn<bool>("cancelled");  // the request was cancelled
  const QStringList start = {"StatusChange Initiating Connection.",
                             "StatusChange Connection Accepted, Retrieving File Information."};
  const QStringList headerError = start + QStringList{"DLError Error Reading File Headers.",
                                                      "StatusChange Error Reading File Headers!", "DLECode 3"};
  QTest::newRow("1.1 ok") << ok11(5000) << false << test::probeDone() << true << true << 5000 << false;
  QTest::newRow("1.0 keeps false") << "HTTP/1.0 200 OK\r\nContent-Length: 7\r\n" << false << test::probeDone() << false
                                   << true << 7 << false;
  QTest::newRow("1.0 keeps true") << "HTTP/1.0 200 OK\r\nContent-Length: 7\r\n" << true << test::probeDone() << true
                                  << true << 7 << false;
  QTest::newRow("500 goes on") << "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 12\r\n" << false
                               << test::probeDone() << true << true << 12 << false;
  QTest::newRow("302 goes on") << "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: /x\r\n" << false
                               << test::probeDone() << true << true << 0 << false;
  QTest::newRow("401") << "HTTP/1.1 401 Unauthorized\r\nContent-Length: 3\r\n" << true
                       << start + QStringList{"StatusChange Unauthorized Access, Download Terminated!", "DLECode 401",
                                              "DLError Unauthorized Access!"}
                       << false << true << 0 << true;
  QTest::newRow("403") << "HTTP/1.1 403 Forbidden\r\nContent-Length: 3\r\n" << true
                       << start + QStringList{"StatusChange Access Denied, Download Terminated!", "DLECode 403",
                                              "DLError Access Denied!"}
                       << false << true << 0 << true;
  QTest::newRow("404") << "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n" << true
                       << start + QStringList{"DLError File Not Found!", "StatusChange File Not Found!", "DLECode 2"}
                       << true << false << 0 << true;
  QTest::newRow("no length") << "HTTP/1.1 200 OK\r\n" << false << headerError << true << true << 0 << false;
  QTest::newRow("length not a number") << "HTTP/1.1 200 OK\r\nContent-Length: 12ab\r\n" << false << headerError
                                       << true << true << 0 << false;
  QTest::newRow("length past 32 bits") << ok11(3000000000LL) << false << headerError << true << true << 0 << false;
  QTest::newRow("no answer at all") << "" << false << headerError << false << true << 0 << false;
}

void TstDownLoadEngine::probe() {
  QFETCH(QString, header);
  QFETCH(bool, resumeBefore);
  QFETCH(QStringList, events);
  QFETCH(bool, resumeAfter);
  QFETCH(bool, exists);
  QFETCH(int, size);
  QFETCH(bool, cancelled);
  test::Env env;
  Rig rig;
  if (resumeBefore) {
    // Set by an earlier 1.1 answer.
    rig.answer(ok11(1));
    rig.engine.GetFileInformation();
    rig.events.clear();
  }
  rig.answer(header);
  rig.inet->busyPolls = 3;
  rig.engine.setUrl("http://127.0.0.1/f.bin");
  rig.engine.GetFileInformation();
  QCOMPARE(rig.events, events);
  QCOMPARE(rig.engine.ResumeSupported(), resumeAfter);
  QCOMPARE(rig.engine.AResume(), resumeAfter);
  QCOMPARE(rig.engine.FileExists(), exists);
  QCOMPARE(rig.engine.FileSize(), size);
  QCOMPARE(rig.inet->calls.last() == "cancel", cancelled);
  QVERIFY(rig.inet->calls.contains("GET http://127.0.0.1/f.bin "));
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstDownLoadEngine::cancelDuringTheRequest() {
  test::Env env;
  Rig rig;
  rig.answer(ok11(10));
  rig.inet->busyPolls = 1;
  rig.inet->whileBusy = [&] { rig.engine.Cancel(); };
  rig.engine.GetFileInformation();
  QCOMPARE(rig.events, (QStringList{"StatusChange Initiating Connection.", "StatusChange Cancelling..",
                                    "StatusChange Connection Accepted, Retrieving File Information.", "DLECode 4",
                                    "StatusChange cancelled."}));
  QVERIFY(!rig.engine.CCancel());
  QCOMPARE(rig.engine.FileSize(), 0);

  // A cancel while nothing runs: the transfers return at once, the next probe clears it.
  rig.events.clear();
  rig.engine.Cancel();
  rig.engine.DownLoad();
  rig.engine.DLResume();
  QCOMPARE(rig.events, QStringList{"StatusChange Cancelling.."});
  QVERIFY(rig.engine.CCancel());
  rig.events.clear();
  rig.engine.GetFileInformation();
  QCOMPARE(rig.events, test::probeDone());
  QVERIFY(!rig.engine.CCancel());
}

void TstDownLoadEngine::noConnection() {
  test::Env env;
  Rig rig;
  rig.answer(ok11(10), bytes(10));
  rig.engine.setOnlineCheck(true);
  rig.network = {false, 0};
  rig.engine.GetFileInformation();
  const QStringList refused = {"DLECode 5", "DLError No Connection Found!",
                               "StatusChange Download aborted, no connection present!"};
  QCOMPARE(rig.events, refused);
  QVERIFY(!rig.engine.Connected());
  QVERIFY(rig.inet->calls.isEmpty());
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text,
           QStringLiteral("You are not currently connected to the internet!\r\nThe download will be aborted!"));
  QCOMPARE(env.prompts.asked[0].title, kProgramTitle);
  // The transfers refuse for lack of one, and cancel the request.
  for (const bool resume : {false, true}) {
    rig.events.clear();
    resume ? rig.engine.DLResume() : rig.engine.DownLoad();
    QCOMPARE(rig.events, refused);
    QCOMPARE(rig.inet->calls.last(), QString("cancel"));
  }
  // Connected through a LAN and a proxy: said once each, then the probe goes on.
  rig.network = {true, 2 | 4};
  rig.events.clear();
  rig.engine.GetFileInformation();
  const QStringList viaLanAndProxy = {"ConnectionState Connected Via LAN.",
                                      "ConnectionState Connected Through A Proxy."};
  QCOMPARE(rig.events, viaLanAndProxy + test::probeDone());
  QVERIFY(rig.engine.Connected());
}

void TstDownLoadEngine::chunkLoop_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("chunk");
  QTest::addColumn<QStringList>("pieces");  // RecievedBytes and Percent of each piece
  // Two full pieces, a short one, then the empty end.
  QTest::newRow("2500 by 1024") << 2500 << 1024 << QStringList{"1024 41", "2048 82", "2500 100", "2500 100"};
  // A last piece of one byte is written and ends the loop.
  QTest::newRow("last piece one byte") << 1025 << 1024 << QStringList{"1024 100", "1025 100"};
  QTest::newRow("exact pieces") << 8 << 4 << QStringList{"4 50", "8 100", "8 100"};
  // Halves of a percent go to the even number.
  QTest::newRow("percent halves") << 8 << 1 << QStringList{"1 12"};
}

void TstDownLoadEngine::chunkLoop() {
  QFETCH(int, size);
  QFETCH(int, chunk);
  QFETCH(QStringList, pieces);
  test::Env env;
  Rig rig;
  rig.engine.setCHUNK(chunk);
  rig.probed(size, env.path("f.bin"), 'z');
  rig.engine.DownLoad();
  QStringList expected = {"StatusChange Opening " + env.path("f.bin") + " For DATA Input."};
  for (const QString& p : pieces) expected += piece(p.section(' ', 0, 0).toInt(), p.section(' ', 1, 1).toInt());
  const QStringList got = withoutRates(rig.events);
  if (chunk == 1) {
    // One byte at a time ends after the first byte.
    QCOMPARE(got.mid(0, 4), expected);
    QCOMPARE(fileContent(env.path("f.bin")), bytes(1, 'z'));
    return;
  }
  expected << "DLComplete" << "StatusChange Download Successful!";
  QCOMPARE(got, expected);
  QCOMPARE(fileContent(env.path("f.bin")), bytes(size, 'z'));
  QVERIFY(!rig.engine.InDL());
  QCOMPARE(rig.inet->calls.last(), QString("cancel"));
  // A rate and a time left before every piece's count.
  QCOMPARE(rig.events.filter(QRegularExpression("^Rate ")).size(), pieces.size());
  QVERIFY(rig.events[1].startsWith("Rate ") && rig.events[2].startsWith("TimeLeft "));
}

void TstDownLoadEngine::freshTransferReplacesALongerFile() {
  test::Env env;
  Rig rig;
  const QString path = env.path("f.bin");
  env.writeFile("f.bin", bytes(5000, 'x'));
  rig.answer(ok11(100), bytes(100, 'n'));
  rig.engine.setSaveLocation(path);
  rig.engine.setPromptOverwrite(true);
  rig.engine.GetFileInformation();
  // No, then the same file, then no further try: the file is kept, and written whole.
  env.prompts.answer({Answer::No, path, Answer::No});
  rig.engine.DownLoad();
  QCOMPARE(env.prompts.asked.size(), 3);
  QCOMPARE(env.prompts.asked[1].kind, kInputBox);
  QCOMPARE(env.prompts.asked[1].args.value(kInputBoxDefault).toString(), path);
  QCOMPARE(env.prompts.asked[2].title, QString("Try Again?"));
  QCOMPARE(fileContent(path), bytes(100, 'n'));

  // Without the question an existing file goes without a word.
  env.writeFile("f.bin", bytes(5000, 'x'));
  rig.engine.setPromptOverwrite(false);
  rig.engine.GetFileInformation();
  rig.engine.DownLoad();
  QCOMPARE(env.prompts.asked.size(), 3);
  QCOMPARE(fileContent(path), bytes(100, 'n'));
}

void TstDownLoadEngine::overwriteQuestion() {
  test::Env env;
  Rig rig;
  const QString path = env.path("f.bin");
  rig.answer(ok11(4), "data");
  rig.engine.setSaveLocation(path);
  rig.engine.setPromptOverwrite(true);
  rig.engine.GetFileInformation();
  env.writeFile("f.bin", "old");
  env.prompts.answer({Answer::Yes});
  rig.engine.DownLoad();
  QCOMPARE(env.prompts.asked[0].text, "Would you like to overwrite the file at: " + path + " ?");
  QCOMPARE(env.prompts.asked[0].title, QString("Overwrite?"));
  QCOMPARE(env.prompts.asked[0].buttons, PromptButtons::YesNo);
  QCOMPARE(fileContent(path), QByteArray("data"));

  // No: an empty answer and a blank are refused, then a new path is taken.
  env.prompts.asked.clear();
  rig.engine.GetFileInformation();
  env.prompts.answer({Answer::No, "", Answer::Ok, " ", Answer::Ok, env.path("g.bin")});
  rig.engine.DownLoad();
  QStringList titles;
  for (const PromptRequest& r : env.prompts.asked) titles << r.title;
  QCOMPARE(titles, (QStringList{"Overwrite?", "New File...", "Error!", "New File...", "Error!", "New File..."}));
  QCOMPARE(env.prompts.asked[2].text, QString("You didn't specify a file!"));
  QCOMPARE(fileContent(env.path("g.bin")), QByteArray("data"));
  QCOMPARE(fileContent(path), QByteArray("data"));  // the first file was not touched
}

void TstDownLoadEngine::errorPathClosesTheFile_data() {
  QTest::addColumn<QString>("situation");
  QTest::addColumn<bool>("opened");  // the file was opened (InDL set)
  QTest::newRow("size 0: no probe") << "nosize" << true;
  QTest::newRow("read error mid-body") << "broken" << true;
  QTest::newRow("folder cannot be written") << "folder" << false;
  QTest::newRow("kept type: no extension on the address") << "keepurl" << false;
  QTest::newRow("kept type: separator in the extension") << "keepslash" << false;
  QTest::newRow("kept type: address too short") << "keepshort" << false;
}

void TstDownLoadEngine::errorPathClosesTheFile() {
  QFETCH(QString, situation);
  QFETCH(bool, opened);
  test::Env env;
  Rig rig;
  QString path = env.path("f.tmp");
  rig.answer(ok11(3000), bytes(3000));
  rig.engine.setUrl("http://127.0.0.1/setup.exe");
  if (situation != "nosize") rig.engine.GetFileInformation();
  if (situation == "broken") rig.inet->failAtChunk = 1;
  if (situation == "folder") path = env.path("missing/folder/f.tmp");
  if (situation.startsWith("keep")) rig.engine.setKeepType(true);
  if (situation == "keepurl") rig.engine.setUrl("http://127.0.0.1/download");
  if (situation == "keepslash") rig.engine.setUrl("http://h/a.b/cd");
  if (situation == "keepshort") rig.engine.setUrl("a.exe");
  rig.engine.setSaveLocation(path);
  rig.events.clear();
  rig.engine.DownLoad();
  const QStringList tail = {"DLError Error Downloading File from : " + rig.engine.Url(),
                            "StatusChange Download Aborted Due To Error In Download!", "DLECode 1"};
  QCOMPARE(rig.events.mid(rig.events.size() - 3), tail);
  QCOMPARE(rig.inet->calls.last(), QString("cancel"));
  QCOMPARE(rig.engine.InDL(), opened);
  QCOMPARE(rig.events.first().startsWith("StatusChange Opening "), opened);
  if (!opened) {
    QCOMPARE(rig.events.size(), 3);
    QCOMPARE(QDir(env.home()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter("f."), QStringList());
    return;
  }
  // What was written is on disk: the file was closed on the error path.
  QCOMPARE(fileContent(path).size(), 1024);
  QVERIFY(QFile::remove(path));
}

void TstDownLoadEngine::errorTextHidesAPassword() {
  test::Env env;
  Rig rig;
  rig.engine.setUrl("http://mes:s3cret@127.0.0.1/f.bin");
  rig.engine.setSaveLocation(env.path("f.bin"));
  rig.answer(ok11(10), bytes(10));
  rig.engine.DownLoad();  // no probe: the first piece fails
  QVERIFY(rig.events.contains("DLError Error Downloading File from : http://mes@127.0.0.1/f.bin"));
  QVERIFY(!rig.events.join('\n').contains("s3cret"));
}

void TstDownLoadEngine::cancelHonouredOnTheNextPass() {
  test::Env env;
  Rig rig;
  rig.probed(3000, env.path("f.bin"));
  bool once = false;
  QObject::connect(&rig.engine, &DownLoadEngine::Percent, [&] {
    if (!std::exchange(once, true)) rig.engine.Cancel();
  });
  rig.engine.DownLoad();
  // The host cancels from its Percent handler; the next pass honours it before reading.
  const QStringList expected = {"RecievedBytes 1024", "Percent 34", "StatusChange Cancelling..",
                                "StatusChange Recieving File, Inputting DATA to File.", "DLECode 4",
                                "StatusChange Cancelled."};
  QCOMPARE(withoutRates(rig.events).mid(1), expected);
  QVERIFY(rig.engine.InDL());
  QVERIFY(!rig.engine.CCancel());
  QCOMPARE(fileContent(env.path("f.bin")).size(), 1024);
  QVERIFY(rig.inet->calls.last() != "cancel");
}

void TstDownLoadEngine::pauseWaitsThenCancels() {
  test::Env env;
  Rig rig;
  rig.probed(3000, env.path("f.bin"));
  int paused = 0;
  QObject::connect(&rig.engine, &DownLoadEngine::Percent, [&] {
    if (rig.inet->chunks == 1) rig.engine.Pause(true);
  });
  QObject::connect(&rig.engine, &DownLoadEngine::StatusChange, [&](const QString& s) {
    if (s != "Paused.") return;
    // While paused the host cancels, then unpauses: the cancel waits for the next pass.
    if (++paused == 2) {
      rig.engine.Cancel();
      QTimer::singleShot(5, [&] { rig.engine.Pause(false); });
    } else if (paused == 1) {
      QTimer::singleShot(5, [] {});
    }
  });
  QTimer::singleShot(0, [] {});
  rig.engine.DownLoad();
  const QStringList got = withoutRates(rig.events);
  QCOMPARE(got.mid(0, 4), QStringList("StatusChange Opening " + env.path("f.bin") + " For DATA Input.") +
                              piece(1024, 34));
  QCOMPARE(got.mid(got.size() - 4),
           (QStringList{"StatusChange Unpausing", "StatusChange Paused.", "DLECode 4", "StatusChange Cancelled."}));
  // "Paused." once per event waited for, not continuously.
  QVERIFY(paused >= 3 && paused < 10);
  QCOMPARE(rig.inet->chunks, 1);
}

void TstDownLoadEngine::cancelAfterTheLastPieceStaysSet() {
  test::Env env;
  Rig rig;
  rig.probed(1025, env.path("f.bin"));
  QObject::connect(&rig.engine, &DownLoadEngine::Percent, [&] {
    if (rig.inet->chunks == 2) rig.engine.Cancel();
  });
  rig.engine.DownLoad();
  QVERIFY(rig.events.contains("DLComplete"));
  QVERIFY(rig.engine.CCancel());
  QCOMPARE(fileContent(env.path("f.bin")).size(), 1025);
}

void TstDownLoadEngine::resume_data() {
  QTest::addColumn<QString>("probe");   // the probe's header; empty for no probe
  QTest::addColumn<bool>("localFile");
  QTest::addColumn<QString>("answer");  // the range request's answer
  QTest::addColumn<QStringList>("events");
  QTest::addColumn<QByteArray>("file");
  const QStringList notSupported = {"DLError Resume Not Supported!", "DLECode 7",
                                    "StatusChange Resume NotSupported, Aborting Download!"};
  QTest::newRow("rest appended") << ok11(10) << true << "HTTP/1.1 206 Partial Content\r\nContent-Length: 6\r\n"
                                 << QStringList{"OPEN", "RecievedBytes 10", "Percent 100"} << QByteArray("0123456789");
  QTest::newRow("whole file again is refused")
      << ok11(10) << true << "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n" << notSupported << QByteArray("0123");
  QTest::newRow("no local file") << ok11(10) << false << ""
                                 << QStringList{"DLError Resume File Not Found!", "DLECode 6",
                                                "StatusChange Resume File Not Found, Aborting Download!"}
                                 << QByteArray("<missing>");
  QTest::newRow("server without resume") << "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n" << true << "" << notSupported
                                         << QByteArray("0123");
}

void TstDownLoadEngine::resume() {
  QFETCH(QString, probe);
  QFETCH(bool, localFile);
  QFETCH(QString, answer);
  QFETCH(QStringList, events);
  QFETCH(QByteArray, file);
  test::Env env;
  Rig rig;
  const QString path = env.path("part.bin");
  if (localFile) env.writeFile("part.bin", "0123");
  rig.answer(probe);
  rig.engine.setSaveLocation(path);
  rig.engine.GetFileInformation();
  rig.inet->calls.clear();
  rig.answer(answer, "456789");
  rig.events.clear();
  rig.engine.DLResume();
  QStringList got = withoutRates(rig.events);
  if (events.first() == "OPEN") {
    QCOMPARE(rig.inet->calls.first(), "GET http://localhost/ Range: bytes=4-\r\n");
    QCOMPARE(got.first(), "StatusChange Opening " + path + " For DATA Input.");
    QVERIFY(got.contains("RecievedBytes 10"));
    QCOMPARE(got.mid(got.size() - 2), (QStringList{"DLComplete", "StatusChange Download Successful!"}));
  } else {
    QCOMPARE(got, events);
  }
  QCOMPARE(fileContent(path), file);
  QVERIFY(!rig.engine.InDL());
}

void TstDownLoadEngine::properties() {
  Rig rig;
  DownLoadEngine& e = rig.engine;
  QCOMPARE(e.Url(), QString("http://localhost/"));
  QCOMPARE(e.CHUNK(), 1024);
  QCOMPARE(e.SaveLocation(), QString("C:\\File1.tmp"));
  for (bool flag : {e.InDL(), e.AResume(), e.CPause(), e.CCancel(), e.ResumeSupported(), e.Connected(),
                    e.PromptOverwrite(), e.OnlineCheck(), e.KeepType(), e.FileExists()})
    QVERIFY(!flag);
  QCOMPARE(e.FileSize(), 0);
  QCOMPARE(e.ROLLBACK(), 0);

  // Nothing saved but the extent: the defaults, and saving writes nothing back.
  e.readProperties({{"_ExtentX", 847}});
  QVariantMap bag;
  e.writeProperties(bag);
  QVERIFY(bag.isEmpty());

  QStringList changed;
  QObject::connect(&e, &DownLoadEngine::propertyChanged, [&](const QString& n) { changed << n; });
  e.setROLLBACK(77);
  e.setPromptOverwrite(true);
  e.setOnlineCheck(true);
  e.setKeepType(true);
  e.setSaveLocation("/tmp/x.bin");
  e.setCHUNK(4096);
  e.setUrl("http://127.0.0.1/a.zip");
  QCOMPARE(changed, (QStringList{"ROLLBACK", "PromptOverwrite", "OnlineCheck", "KeepType", "SaveLocation", "CHUNK",
                                 "Url"}));
  QCOMPARE(e.ROLLBACK(), 77);
  e.writeProperties(bag);
  const QVariantMap saved = {{"URL", "http://127.0.0.1/a.zip"}, {"CHUNK", 4096}, {"SaveLocation", "/tmp/x.bin"},
                             {"KeepType", true}, {"OnlineCheck", true}, {"PromptOverwrite", true}};
  QCOMPARE(bag, saved);
  // Read back into a fresh control, texts converted to their types.
  Rig other;
  bag["CHUNK"] = "2048";
  bag["KeepType"] = "True";
  other.engine.readProperties(bag);
  QCOMPARE(other.engine.CHUNK(), 2048);
  QVERIFY(other.engine.KeepType());
  QCOMPARE(other.engine.Url(), QString("http://127.0.0.1/a.zip"));
  QCOMPARE(other.engine.ROLLBACK(), 0);
}

void TstDownLoadEngine::formats_data() {
  QTest::addColumn<bool>("rate");  // FormatRate, else FormatTimeLeft
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("rate 0") << true << 0.0 << "0 Bytes/S";
  QTest::newRow("rate 512.4") << true << 512.4 << "512 Bytes/S";
  QTest::newRow("rate 1023") << true << 1023.0 << "1023 Bytes/S";
  QTest::newRow("rate 1023.5: the gap") << true << 1023.5 << "";
  QTest::newRow("rate 1024") << true << 1024.0 << "1 KB/S";
  QTest::newRow("rate 1536") << true << 1536.0 << "1.5 KB/S";
  QTest::newRow("rate 1100") << true << 1100.0 << "1.07 KB/S";
  QTest::newRow("rate 1048575") << true << 1048575.0 << "1024 KB/S";
  QTest::newRow("rate 2,000,000") << true << 2000000.0 << "";
  QTest::newRow("rate negative") << true << -1.0 << "";
  QTest::newRow("left 0") << false << 0.0 << "0 sec";
  QTest::newRow("left 5") << false << 5.0 << "5 sec";
  QTest::newRow("left 59") << false << 59.0 << "59 sec";
  QTest::newRow("left 59.5: the gap") << false << 59.5 << "0 hr 1 min";
  QTest::newRow("left 60") << false << 60.0 << "1 min 0 sec";
  QTest::newRow("left 125") << false << 125.0 << "2 min 5 sec";
  // Minutes are cut, not rounded: 179 seconds are not three minutes.
  QTest::newRow("left 150") << false << 150.0 << "2 min 30 sec";
  QTest::newRow("left 179") << false << 179.0 << "2 min 59 sec";
  QTest::newRow("left 90.5: half to even") << false << 90.5 << "1 min 30 sec";
  QTest::newRow("left 91.5: half to even") << false << 91.5 << "1 min 32 sec";
  QTest::newRow("left 3599") << false << 3599.0 << "59 min 59 sec";
  QTest::newRow("left 3725") << false << 3725.0 << "1 hr 2 min";
  QTest::newRow("left -10") << false << -10.0 << "-1 hr 0 min";
}

void TstDownLoadEngine::formats() {
  QFETCH(bool, rate);
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(rate ? FormatRate(value) : FormatTimeLeft(value), text);
}

void TstDownLoadEngine::keepFileType_data() {
  QTest::addColumn<QString>("url");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("kept");  // "<error>" where the control fails
  QTest::addColumn<bool>("safe");
  QTest::newRow("setup.exe") << "http://h/setup.exe" << "C:\\File1.tmp" << "C:\\File1.exe" << true;
  QTest::newRow("longer extension cut to its tail") << "http://h/a.tar.gz" << "/tmp/x.bin" << "/tmp/x.gz" << true;
  QTest::newRow("no dot in the address's tail") << "http://h/download" << "C:\\File1.tmp"
                                                << "C:\\File1.http://h/download" << false;
  QTest::newRow("separator in the extension") << "http://h/a.b/cd" << "/tmp/x.bin" << "/tmp/x.b/cd" << false;
  QTest::newRow("path without extension") << "http://h/setup.exe" << "/tmp/file12345" << "exe" << false;
  QTest::newRow("address too short") << "a.exe" << "C:\\File1.tmp" << "<error>" << false;
  QTest::newRow("path too short") << "http://h/setup.exe" << "a.tmp" << "<error>" << false;
}

void TstDownLoadEngine::keepFileType() {
  QFETCH(QString, url);
  QFETCH(QString, path);
  QFETCH(QString, kept);
  QFETCH(bool, safe);
  const auto got = KeepFileType(url, path);
  QCOMPARE(got.value_or("<error>"), kept);
  if (got) QCOMPARE(keptPathIsSafe(path, *got), safe);
}

QTEST_MAIN(TstDownLoadEngine)
#include "tst_downloadengine.moc"
