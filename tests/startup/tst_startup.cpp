// The start-up: single copy, conf.ini rewrite, the version table against a local HTTP server
// and the real updater hand-over, the connection failure boxes, and the road to the main screen.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QUrl>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>

#include "TestSupport.h"
#include "data/AppContext.h"
#include "data/DbScript.h"
#include "screens/startup/FrmSplash.h"
#include "data/ModBas.h"
#include "data/Modini.h"
#include "data/VersionCheck.h"

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mes;

namespace {

// Answers every GET with one fixed response, never answers at all, sends the body and then
// falls silent before the length it announced, or sends a body without a length until the
// client stops reading it.
class HttpFixture : public QTcpServer {
 public:
  enum class Mode { Answer, Silent, Cut, Endless };
  explicit HttpFixture(QByteArray body, int status = 200, Mode mode = Mode::Answer)
      : body_(std::move(body)), status_(status), mode_(mode) {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          if (!s->readAll().contains("\r\n\r\n") || mode_ == Mode::Silent) return;
          QByteArray head = "HTTP/1.1 " + QByteArray::number(status_) + " X\r\n";
          if (mode_ != Mode::Endless)
            head += "Content-Length: " + QByteArray::number(body_.size() + (mode_ == Mode::Cut ? 100 : 0)) + "\r\n";
          s->write(head + "Connection: close\r\n\r\n" + body_);
          if (mode_ == Mode::Answer) s->disconnectFromHost();
          if (mode_ != Mode::Endless) return;
          // More as soon as the client has taken the last piece, for as long as it reads.
          connect(s, &QTcpSocket::bytesWritten, s, [s] {
            if (s->bytesToWrite() == 0) s->write(QByteArray(64 * 1024, '0'));
          });
        });
      }
    });
  }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1/VORNA/").arg(serverPort()); }

 private:
  QByteArray body_;
  int status_;
  Mode mode_;
};

const QString kFailure = QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.\r\n시스템을 종료합니다.");

void writeUpdater(test::Env& env) {
  env.writeFile("update", "#!/bin/sh\necho started > \"$(dirname \"$0\")/updater-ran\"\n");
  QFile::setPermissions(env.path("update"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A null update base writes no [UPDATE] section. The server's address is a port that refuses at
// once: a start that reaches for SQL Server there meets no server, not a silent one that holds it
// for the whole login time-out.
void writeDefaults(test::Env& env, const QString& updateBase, const QString& extra = {},
                   const QString& driverLine = "DRIVER=QSQLITE\n") {
  static const test::RefusedPort server;
  const QString update = updateBase.isNull() ? QString() : "[UPDATE]\nURL=" + updateBase + "\nTIMEOUT=1\n";
  env.writeFile("defaults.ini", ("[DB_SETTING]\nDBNAME=MES_TEST\nDBUSER=u\nDBPWD=" + test::throwawaySecret() +
                                 "\nIMIP=127.0.0.1," + QString::number(server.port()) + "\n" + driverLine +
                                 "[FTP_SETTING]\nFTPServer=f,13579\nFTPPort=21\nFTPUser=x\nFTPPass=" +
                                 test::throwawaySecret() + "\n" + update + extra)
                                    .toUtf8());
}

// What a start may change in the program folder: the month's error log, the running copy's lock
// and what the test's updater leaves; and conf.ini, which every start writes again with the
// same bytes.
QStringList folderState(const test::Env& env) {
  return env.folderState({"202612.err", ".terminal.lock", "updater-ran"}, {"conf.ini"});
}

}  // namespace

class TstStartup : public QObject {
  Q_OBJECT
 private slots:
  void val_data();
  void val();
  void versionTable_data();
  void versionTable();
  void driverTheTerminalDoesNotKnow_data();
  void driverTheTerminalDoesNotKnow();
  void homeThatCannotServe_data();
  void homeThatCannotServe();
  void unreachableDatabaseEndsAfterTwoBoxes();
  void roadToTheMainScreen();
  void demoUpdaterThatCannotWriteKeepsTheVersion_data();
  void demoUpdaterThatCannotWriteKeepsTheVersion();
  void failedDatabaseBuildLeavesNoFile();
};

void TstStartup::val_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("expected");
  QTest::newRow("plain") << "1.9" << 1.9;
  QTest::newRow("trailing zero") << "1.10" << 1.1;
  QTest::newRow("blanks skipped") << "  1 . 5x" << 1.5;
  QTest::newRow("sign and exponent") << "-2e2" << -200.0;
  QTest::newRow("error page") << "<html>404</html>" << 0.0;
  QTest::newRow("empty") << "" << 0.0;
  QTest::newRow("trailing line end") << "2.0\r\n" << 2.0;
}

void TstStartup::val() {
  QFETCH(QString, text);
  QFETCH(double, expected);
  QCOMPARE(version::val(text), expected);
}

void TstStartup::versionTable_data() {
  QTest::addColumn<QByteArray>("local");   // null: no local file
  QTest::addColumn<QByteArray>("server");  // null: unreachable; "<silent>": never answers
  QTest::addColumn<bool>("updater");
  QTest::addColumn<QString>("outcome");  // proceed, update, failure
  // What the error log says of a failure: the cause, after the address or file it concerns.
  QTest::addColumn<QString>("cause");
  const QString tooLong = "VORNA_pnversion.txt: the answer is longer than 65536 bytes";
  const QString tooLate = "VORNA_pnversion.txt: no complete answer within 1 s";
  const QString refused = "http://127.0.0.1:1/VORNA/VORNA_pnversion.txt: Connection refused";
  QTest::newRow("1.10 against 1.9") << QByteArray("1.10") << QByteArray("1.9") << true << "update" << "";
  QTest::newRow("2 against 2.0") << QByteArray("2") << QByteArray("2.0") << true << "proceed" << "";
  QTest::newRow("newer local") << QByteArray("3,\"x\"\r\n") << QByteArray("2.5") << true << "proceed" << "";
  QTest::newRow("quoted field") << QByteArray(" \"1.5\",x") << QByteArray("1.6") << true << "update" << "";
  QTest::newRow("no local file") << QByteArray() << QByteArray("0.1") << true << "update" << "";
  QTest::newRow("no local file, unreachable") << QByteArray() << QByteArray() << true << "failure" << refused;
  QTest::newRow("zero-length local") << QByteArray("") << QByteArray("1.0") << true << "failure"
                                     << "VORNA_pnversion.txt is empty";
  QTest::newRow("error page") << QByteArray("1.0") << QByteArray("<html>") << true << "proceed" << "";
  QTest::newRow("newer, no updater") << QByteArray("1.0") << QByteArray("2.0") << false << "failure"
                                     << "/update could not be started";
  QTest::newRow("server never answers") << QByteArray("1.0") << QByteArray("<silent>") << true << "failure"
                                        << tooLate;
  // An answer longer than a version file and any error page, or one the time-out cut, is no
  // answer: it would otherwise be read into memory whole, or compared as if complete.
  QTest::newRow("oversized answer") << QByteArray("1.0") << "1.0\n" + QByteArray(1 << 20, 'x') << true << "failure"
                                    << tooLong;
  QTest::newRow("oversized error page")
      << QByteArray("1.0") << "<status 404>" + QByteArray(1 << 20, 'x') << true << "failure" << tooLong;
  QTest::newRow("answer without end") << QByteArray("1.0") << QByteArray("<endless>1.0\n") << true << "failure"
                                      << tooLong;
  QTest::newRow("answer cut by the time-out") << QByteArray("1.0") << QByteArray("<cut>2.0") << true << "failure"
                                              << tooLate;
  // An error status is no version file: the start goes on as with any page without a number,
  // even one that begins with its status, and the log names the address.
  QTest::newRow("error page with its status")
      << QByteArray("1.0") << QByteArray("<status 404><html>") << true << "proceed"
      << "VORNA_pnversion.txt: the server answered with status 404 X";
  QTest::newRow("error page that begins with its status")
      << QByteArray("1.0") << QByteArray("<status 404>404 page not found\n") << true << "proceed"
      << "VORNA_pnversion.txt: the server answered with status 404 X";
  QTest::newRow("server error") << QByteArray("1.0") << QByteArray("<status 500>") << true << "proceed"
                                << "VORNA_pnversion.txt: the server answered with status 500 X";
  QTest::newRow("error page, no local file")
      << QByteArray() << QByteArray("<status 403>") << true << "update"
      << "VORNA_pnversion.txt: the server answered with status 403 X";
  // A file address: read whole when it is a short file, refused when it is long, given up on
  // when its opening blocks.
  QTest::newRow("file address") << QByteArray("1.0") << QByteArray("<file>2.0") << true << "update" << "";
  QTest::newRow("file address, same version")
      << QByteArray("1.0") << QByteArray("<file>1.0") << true << "proceed" << "";
  QTest::newRow("file address, missing file")
      << QByteArray("1.0") << QByteArray("<missing>") << true << "failure"
      << "VORNA_pnversion.txt: cannot be opened: No such file or directory";
  QTest::newRow("file address, oversized")
      << QByteArray("1.0") << "<file>1.0\n" + QByteArray(1 << 20, 'x') << true << "failure" << tooLong;
  QTest::newRow("file address, a pipe nobody writes")
      << QByteArray("1.0") << QByteArray("<fifo>") << true << "failure" << tooLate;
  // No update source: the defaults file and what is wrong with it are named. Here a folder where
  // the file should be stands for one the terminal's user may not read (the tests run as root).
  QTest::newRow("no defaults.ini") << QByteArray("1.0") << QByteArray("<no defaults>") << true << "failure"
                                   << "no update source: <home>/defaults.ini does not exist";
  QTest::newRow("defaults.ini unreadable") << QByteArray("1.0") << QByteArray("<unreadable>") << true << "failure"
                                           << "no update source: <home>/defaults.ini cannot be read (";
  QTest::newRow("no [UPDATE] section") << QByteArray("1.0") << QByteArray("<no section>") << true << "failure"
                                        << "no update source: <home>/defaults.ini has no [UPDATE] section";
  QTest::newRow("no URL key") << QByteArray("1.0") << QByteArray("<no key>") << true << "failure"
                              << "no update source: <home>/defaults.ini has no URL key in [UPDATE]";
  QTest::newRow("empty URL") << QByteArray("1.0") << QByteArray("<empty>") << true << "failure"
                             << "no update source: [UPDATE] URL is empty in <home>/defaults.ini";
  // An address that carries a password, which the log leaves out.
  QTest::newRow("password in the address") << QByteArray("1.0") << QByteArray("<password>") << true << "failure"
                                           << refused;
}

void TstStartup::versionTable() {
  QFETCH(QByteArray, local);
  QFETCH(QByteArray, server);
  QFETCH(bool, updater);
  QFETCH(QString, outcome);
  QFETCH(QString, cause);
  test::Env env;
  std::unique_ptr<HttpFixture> http;
  QString base = "http://127.0.0.1:1/VORNA/";  // nothing listens there
  const QString password = test::throwawaySecret();
  const QString share = env.path("share");
  const QString shared = share + "/VORNA_pnversion.txt";
  if (server.startsWith("<file>") || server == "<missing>" || server == "<fifo>") {
    QVERIFY(QDir().mkpath(share));
    if (server.startsWith("<file>")) env.writeFile("share/VORNA_pnversion.txt", server.mid(6));
    if (server == "<fifo>") QCOMPARE(::mkfifo(QFile::encodeName(shared).constData(), 0600), 0);
    base = QUrl::fromLocalFile(share).toString() + "/";
  } else if (server == "<no section>" || server == "<no defaults>" || server == "<unreadable>" ||
             server == "<no key>") {
    base = QString();
  } else if (server == "<empty>") {
    base = "";
  } else if (server == "<password>") {
    base = "http://terminal:" + password + "@127.0.0.1:1/VORNA/";
  } else if (!server.isNull()) {
    using Mode = HttpFixture::Mode;
    int status = 200;
    if (server.startsWith("<status ")) {
      status = server.mid(8, 3).toInt();
      server = server.mid(12);
    }
    const Mode mode = server == "<silent>" ? Mode::Silent
                      : server.startsWith("<cut>") ? Mode::Cut
                      : server.startsWith("<endless>") ? Mode::Endless
                                                       : Mode::Answer;
    if (mode == Mode::Cut) server = server.mid(5);
    if (mode == Mode::Endless) server = server.mid(9);
    http = std::make_unique<HttpFixture>(server, status, mode);
    base = http->base();
  }
  // The reader left waiting on the pipe is let go when the test ends.
  const auto releasePipe = qScopeGuard([&] {
    if (server != "<fifo>") return;
    const int fd = ::open(QFile::encodeName(shared).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  writeDefaults(env, base, server == "<no key>" ? "[UPDATE]\nTIMEOUT=1\n" : "");
  if (server == "<no defaults>" || server == "<unreadable>") QVERIFY(QFile::remove(env.path("defaults.ini")));
  if (server == "<unreadable>") QVERIFY(QDir(env.home()).mkdir("defaults.ini"));
  if (!local.isNull()) env.writeFile("VORNA_pnversion.txt", local);
  if (updater) writeUpdater(env);
  gsWriteDefaultConfig();  // conf.ini as every start leaves it
  const QStringList before = folderState(env);

  FrmSplash splash(FrmSplash::systemHooks());
  const bool went = splash.Form_Load();
  QCOMPARE(went, outcome == "proceed");
  QCOMPARE(splash.Timer1->isActive(), outcome == "proceed");
  if (outcome == "update") {
    QCOMPARE(env.terminated, QList<int>{0});
    QVERIFY(env.prompts.asked.isEmpty());
    QTRY_VERIFY(QFile::exists(env.path("updater-ran")));
  } else if (outcome == "failure") {
    QCOMPARE(env.terminated, QList<int>{1});
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked[0].text, kFailure);
    QCOMPARE(env.prompts.asked[0].title, QString("에러"));
    QCOMPARE(env.prompts.asked[0].icon, PromptIcon::Critical);
    QVERIFY(!QFile::exists(env.path("updater-ran")));
  }
  // A start that ends at the version check says why in the month's log, naming no password; so
  // does one that goes on past an error page. A check that passes logs nothing.
  if (cause.isEmpty()) {
    QVERIFY(!QFile::exists(env.path("202612.err")));
  } else {
    const QString log = QString::fromUtf8(env.readFile("202612.err"));
    const QString location = outcome == "failure"
                                 ? "ERR LOCATION : FrmSplash / the version check failed; the program ends"
                                 : "ERR LOCATION : FrmSplash / the update source gave no version file; it "
                                   "counts as version 0";
    QVERIFY2(log.contains(location), qPrintable(log));
    QVERIFY2(log.contains(QString(cause).replace("<home>", env.home())), qPrintable(log));
    QVERIFY2(!log.contains(password), qPrintable(log));
  }
  // Nothing else in the program folder was made, written or touched.
  QCOMPARE(folderState(env), before);
}

void TstStartup::driverTheTerminalDoesNotKnow_data() {
  QTest::addColumn<QString>("driverLine");  // in defaults.ini's [DB_SETTING]
  QTest::addColumn<QString>("cause");       // in the connection's box and the log; empty: none of ours
  QTest::addColumn<bool>("opens");
  const QString accepted = "; accepted: FreeTDS (SQL Server), QSQLITE, SQLite3 (change it in defaults.ini)";
  QTest::newRow("SQLITE") << "DRIVER=SQLITE\n" << "[DB_SETTING] DRIVER \"SQLITE\" is unknown" + accepted << false;
  QTest::newRow("MSSQL") << "DRIVER=MSSQL\n" << "[DB_SETTING] DRIVER \"MSSQL\" is unknown" + accepted << false;
  QTest::newRow("empty") << "DRIVER=\n" << "[DB_SETTING] DRIVER is empty" + accepted << false;
  // The names are taken without regard to case; a missing key is SQL Server through FreeTDS, as
  // the plant's conf.ini, which never had the key, has always been read (the server's port refuses).
  QTest::newRow("qsqlite") << "DRIVER=qsqlite\n" << "" << true;
  QTest::newRow("no DRIVER key: FreeTDS") << "" << "" << false;
}

// A DRIVER that names no client the terminal has is named, with the values it takes, in the log
// before the connection is tried and in the connection's box, and the start ends as for any
// database that cannot be opened; the database beside it is neither opened nor changed.
void TstStartup::driverTheTerminalDoesNotKnow() {
  QFETCH(QString, driverLine);
  QFETCH(QString, cause);
  QFETCH(bool, opens);
  test::Env env;
  HttpFixture http("1.0");
  writeDefaults(env, http.base(), {}, driverLine);
  env.writeFile("VORNA_pnversion.txt", "1.0");
  QString error;
  QVERIFY2(applySqlScripts(env.path("MES_TEST.sqlite"), {test::schemaFile()}, env.clock.now().date(), &error),
           qPrintable(error));
  gsWriteDefaultConfig();
  const QStringList before = folderState(env);

  bool mainOpened = false;
  FrmSplash::Hooks hooks = FrmSplash::systemHooks();
  hooks.openMainScreen = [&] { mainOpened = true; };
  QPointer<FrmSplash> splash = new FrmSplash(hooks);
  QVERIFY(splash->Form_Load());
  // The start-up timer's own tick connects.
  QTRY_VERIFY_WITH_TIMEOUT(mainOpened || !env.terminated.isEmpty(), 30000);
  QCOMPARE(mainOpened, opens);
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  if (opens) {
    QVERIFY(env.prompts.asked.isEmpty());
    QVERIFY(log.isEmpty());
  } else {
    QCOMPARE(env.terminated, QList<int>{1});
    QCOMPARE(env.prompts.asked.size(), 2);
    const QString box = env.prompts.asked[0].text;
    QVERIFY2(box.startsWith("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - "), qPrintable(box));
    QCOMPARE(env.prompts.asked[1].text, kFailure);
    if (cause.isEmpty()) {
      QVERIFY2(!box.contains("DRIVER"), qPrintable(box));
      QVERIFY2(!log.contains("DRIVER"), qPrintable(log));
    } else {
      QCOMPARE(box, "데이타베이스를 OPEN 할수 없습니다.\nCAUSE - " + cause);
      QVERIFY2(log.contains("ERR NO(-1) : " + cause), qPrintable(log));
      QVERIFY2(log.contains("ERR LOCATION : gsReadConfig / " + env.path("conf.ini") +
                            ": the database cannot be opened"),
               qPrintable(log));
    }
  }
  QCOMPARE(folderState(env), before);
  delete splash;
}

void TstStartup::homeThatCannotServe_data() {
  QTest::addColumn<QString>("home");   // under the test's folder; empty: the test's folder itself
  QTest::addColumn<QString>("fault");  // what homeFault says of it
  QTest::newRow("missing") << "gone" << "does not exist";
  QTest::newRow("a file") << "file" << "is not a folder";
  QTest::newRow("a folder it can write") << "" << "";
}

// A start on a home without its settings ends at the version check. Where the home cannot serve
// (none at all, say: MES_HOME missing from the start's command), the failure box names the folder
// tried, and the cause, which no error log there can keep, goes to the standard error.
void TstStartup::homeThatCannotServe() {
  QFETCH(QString, home);
  QFETCH(QString, fault);
  test::Env env;
  env.writeFile("file", "x");
  const QString dir = home.isEmpty() ? env.home() : env.path(home);
  QCOMPARE(homeFault(dir), fault);
  app().homeDir = dir;
  app().homeFault = fault;
  const test::StandardErrorCapture stderrText;
  FrmSplash splash(FrmSplash::systemHooks());
  QVERIFY(!splash.Form_Load());
  QCOMPARE(env.terminated, QList<int>{1});
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, fault.isEmpty() ? kFailure : kFailure + "\r\n" + dir);
  const QString cause = "no update source: " + dir + "/defaults.ini does not exist";
  const QString said = stderrText.text();
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  if (fault.isEmpty()) {
    QVERIFY2(log.contains(cause), qPrintable(log));
    QCOMPARE(said, QString());
  } else {
    QVERIFY2(said.contains("terminal: ERR NO(-1) : " + cause), qPrintable(said));
  }
}

void TstStartup::unreachableDatabaseEndsAfterTwoBoxes() {
  test::Env env;
  HttpFixture http("1.0");
  writeDefaults(env, http.base());  // names an embedded database that does not exist
  env.writeFile("VORNA_pnversion.txt", "1.0");
  bool mainOpened = false;
  FrmSplash::Hooks hooks = FrmSplash::systemHooks();
  hooks.openMainScreen = [&] { mainOpened = true; };
  // The cause is in the log before the first box: on a panel nobody watches, the boxes go with
  // the program.
  QStringList loggedAtEachBox;
  env.prompts.onAsk = [&](const PromptRequest&) { loggedAtEachBox << QString::fromUtf8(env.readFile("202612.err")); };
  auto* splash = new FrmSplash(hooks);
  QVERIFY(splash->Form_Load());
  // The start-up timer's own tick, about a second later, tries the database.
  QVERIFY(test::fired({splash->Timer1}));
  QCOMPARE(splash->Label1->text(), QString("DataBase에 연결중입니다. 잠시 기다려 주십시요."));
  QCOMPARE(loggedAtEachBox.size(), 2);
  QVERIFY2(loggedAtEachBox[0].contains("데이타베이스를 OPEN 할수 없습니다. CAUSE - database file not found: "),
           qPrintable(loggedAtEachBox[0]));
  QVERIFY(loggedAtEachBox[0].contains("ERR LOCATION : gfDBConnect / "));
  QCOMPARE(env.prompts.asked.size(), 2);
  // The connection's own box first, then the start-up's, and only then the end.
  QVERIFY(env.prompts.asked[0].text.startsWith("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - "));
  QCOMPARE(env.prompts.asked[0].title, QString("VORAD_VORNA"));
  QCOMPARE(env.prompts.asked[0].icon, PromptIcon::Warning);
  QCOMPARE(env.prompts.asked[1].text, kFailure);
  QCOMPARE(env.prompts.asked[1].title, QString("에러"));
  QCOMPARE(env.prompts.asked[1].icon, PromptIcon::Critical);
  QCOMPARE(env.terminated, QList<int>{1});
  QVERIFY(!splash->Timer1->isActive());
  QVERIFY(!mainOpened);
  delete splash;
}

void TstStartup::roadToTheMainScreen() {
  test::Env env;
  HttpFixture http("1.0");
  writeDefaults(env, http.base());
  env.writeFile("VORNA_pnversion.txt", "1.0");
  QString error;
  QVERIFY2(applySqlScripts(env.path("MES_TEST.sqlite"), {test::schemaFile()}, env.clock.now().date(), &error), qPrintable(error));
  env.writeFile("conf.ini", "; kept\r\n[DB_SETTING]\r\nDBNAME=WRONG\r\nCOMGB=A\r\n[WORK_INFO]\r\nWorkCd=W\r\n");
  bool mainOpened = false;
  FrmSplash::Hooks hooks = FrmSplash::systemHooks();
  hooks.openMainScreen = [&] { mainOpened = true; };
  QPointer<FrmSplash> splash = new FrmSplash(hooks);
  QVERIFY(splash->Form_Load());
  QCOMPARE(gDBName, QString("MES_TEST"));
  QCOMPARE(gComGb, QString("A"));
  QCOMPARE(gWorkCd, QString("W"));
  const QByteArray conf = env.readFile("conf.ini");
  QVERIFY(conf.startsWith("; kept\r\n[DB_SETTING]\r\nDBNAME=MES_TEST\r\nCOMGB=A\r\nDBUSER=u\r\n"));
  QVERIFY(conf.contains("[WORK_INFO]\r\nWorkCd=W\r\n"));
  // The timer's tick, about a second later.
  QTRY_VERIFY_WITH_TIMEOUT(mainOpened, 3000);
  QVERIFY(env.prompts.asked.isEmpty());
  QVERIFY(env.terminated.isEmpty());
  QVERIFY(gAdoCn().isOpen());
  QTRY_VERIFY(splash.isNull());
  QVERIFY(!QFile::exists(env.path("202612.err")));
}

void TstStartup::failedDatabaseBuildLeavesNoFile() {
  test::Env env;
  // The demo database is built only when its file is missing: a build that fails must not leave
  // an empty file that would pass for a built one.
  env.writeFile("broken.sql", "CREATE TABLE A (x TEXT);\nCREATE TABLE A (x TEXT);\n");
  QString error;
  QVERIFY(!applySqlScripts(env.path("MES_VORNA.sqlite"), {test::schemaFile(), env.path("broken.sql")}, env.clock.now().date(), &error));
  QVERIFY(error.contains("already exists"));
  QVERIFY(!QFile::exists(env.path("MES_VORNA.sqlite")));
  // A database that was there before stays, untouched by the failed script.
  QVERIFY(applySqlScripts(env.path("MES_VORNA.sqlite"), {test::schemaFile()}, env.clock.now().date(), &error));
  QVERIFY(!applySqlScripts(env.path("MES_VORNA.sqlite"), {env.path("broken.sql")}, env.clock.now().date(), &error));
  QVERIFY(QFile::exists(env.path("MES_VORNA.sqlite")));
  gDBName = "MES_VORNA";
  gDBDriver = "QSQLITE";
  QVERIFY(gfDBConnect());
  QCOMPARE(gfGetValue({"SELECT COUNT(*) FROM sqlite_master WHERE name = ?", {"A"}}, "loc").toInt(), 0);
  QVERIFY(gfGetValue({"SELECT COUNT(*) FROM sqlite_master WHERE name = ?", {"B_PROCESS"}}, "loc").toInt() == 1);
}

void TstStartup::demoUpdaterThatCannotWriteKeepsTheVersion_data() {
  QTest::addColumn<QString>("disk");
  QTest::addColumn<QString>("cause");
  QTest::newRow("a full disk") << "full" << "No space left on device";
  QTest::newRow("a file size limit") << "size limit" << "File too large";
}

// The demo's updater takes the published version (with its notes, longer than a page) into a
// home where it cannot be written: the installed version stays as it was (an empty or cut one
// would end or mislead every start), the updater says which file and why, and does not start the
// terminal again; once it can write, it takes the new version and starts the terminal.
void TstStartup::demoUpdaterThatCannotWriteKeepsTheVersion() {
  QFETCH(QString, disk);
  QFETCH(QString, cause);
  test::Env env;
  std::unique_ptr<test::SmallFileSystem> small;
  if (disk == "full") {
    small = std::make_unique<test::SmallFileSystem>(env.home(), 64);
    if (!small->mounted()) QSKIP(qPrintable(small->why()));
  }
  QVERIFY(QDir(env.home()).mkpath("update-source/VORNA"));
  const QByteArray published = "2.0\n" + QByteArray(6000, 'n') + "\n";
  env.writeFile("update-source/VORNA/VORNA_pnversion.txt", published);
  env.writeFile("VORNA_pnversion.txt", "1.0\n");
  QVERIFY(QFile::copy(MES_SCRIPTS_DIR "/demo-update", env.path("update")));
  // Stands for the terminal the updater starts again: it notes that it ran.
  env.writeFile("restart", "#!/bin/sh\necho restarted > \"$MES_HOME/restarted\"\n");
  for (const char* script : {"update", "restart"})
    QVERIFY(QFile::setPermissions(env.path(script), test::permissionsOf(0600) | QFileDevice::ExeOwner));
  auto runUpdater = [&](bool limited, QString* said) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("MES_TERMINAL_BIN", env.path("restart"));
    p.setProcessEnvironment(e);
    p.setChildProcessModifier([limited] {
      if (!limited) return;
      // No file may grow at all; a write past the limit then fails instead of ending the process.
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit none{0, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &none);
    });
    p.start(env.path("update"), {});
    if (!p.waitForFinished(30000)) return -1;
    *said = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  };

  if (small) QVERIFY(small->fill());
  QString said;
  QCOMPARE(runUpdater(disk == "size limit", &said), 1);
  QCOMPARE(env.readFile("VORNA_pnversion.txt"), QByteArray("1.0\n"));
  QVERIFY2(said.contains(cause), qPrintable(said));
  QVERIFY2(said.contains("update: " + env.path("VORNA_pnversion.txt") + " could not be replaced"), qPrintable(said));
  QVERIFY(!QFile::exists(env.path("VORNA_pnversion.txt.new")));
  QTest::qWait(200);
  QVERIFY(!QFile::exists(env.path("restarted")));

  if (small) small->empty();
  QCOMPARE(runUpdater(false, &said), 0);
  QCOMPARE(env.readFile("VORNA_pnversion.txt"), published);
  QTRY_VERIFY(QFile::exists(env.path("restarted")));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
