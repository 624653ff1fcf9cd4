// The article inspection's rules without a screen or a database: the judgement of readings
// against limits, the input-complete mark and the roll-up, the shift digit, and the picture
// share (path mapping inside the share folder, the connect program run without a shell).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>

#include "TestSupport.h"
#include "data/Modini.h"
#include "rules/quality/JajuTestRules.h"
#include "rules/quality/PictureShare.h"

using namespace mes;
using namespace mes::jaju;

namespace {
using Readings = std::array<QString, kJudged>;
}

class TstJajuRules : public QObject {
  Q_OBJECT
 private slots:
  void reading_data();
  void reading();
  void rowVerdictIgnoresOrder_data();
  void rowVerdictIgnoresOrder();
  void completeAndRollUp();
  void shift_data();
  void shift();
  void mapPath_data();
  void mapPath();
  void pictureFileStaysInsideTheShare();
  void connectRunsTheProgramWithoutAShell();
  void connectFailureLogsNoSecret();
  void passwordFileFaultsAreNamed_data();
  void passwordFileFaultsAreNamed();
  void connectWithNothingToRun();
  void connectLooksAtAStuckShareOffTheWindowThread();
  void gridLayout();
};

void TstJajuRules::reading_data() {
  QTest::addColumn<QString>("min");
  QTest::addColumn<QString>("max");
  QTest::addColumn<QString>("reading");
  QTest::addColumn<bool>("pass");
  QTest::addColumn<bool>("red");
  // Both limits: inclusive, a reading outside turns red.
  QTest::newRow("at min") << "10" << "20" << "10" << true << false;
  QTest::newRow("at max") << "10" << "20" << "20" << true << false;
  QTest::newRow("below min") << "10" << "20" << "9.99" << false << true;
  QTest::newRow("above max") << "10" << "20" << "20.01" << false << true;
  QTest::newRow("blanks around") << " 10 " << "20" << " 15 " << true << false;
  QTest::newRow("signed") << "-5" << "5" << "-5" << true << false;
  QTest::newRow("5. and .5") << ".5" << "5." << "5." << true << false;
  // One limit: only the verdict shows the failure.
  QTest::newRow("max only, at") << "" << "0.5" << "0.5" << true << false;
  QTest::newRow("max only, above") << "" << "0.5" << "0.6" << false << false;
  QTest::newRow("min only, at") << "3" << "" << "3" << true << false;
  QTest::newRow("min only, below") << "3" << "-" << "2.9" << false << false;
  // No limit that reads as a number: a number fails, the words decide for themselves.
  QTest::newRow("no limits, number") << "" << "" << "1" << false << false;
  QTest::newRow("text limits, number") << "양호" << "n/a" << "1" << false << false;
  QTest::newRow("nan is no limit") << "nan" << "inf" << "1" << false << false;
  QTest::newRow("OK") << "" << "" << "OK" << true << false;
  QTest::newRow("ok any case") << "10" << "20" << "Ok" << true << false;
  QTest::newRow("양호") << "10" << "20" << "양호" << true << false;
  QTest::newRow("not measured") << "10" << "20" << "" << true << false;
  QTest::newRow("NG") << "" << "" << "NG" << false << true;
  QTest::newRow("ng any case") << "10" << "20" << "ng" << false << true;
  QTest::newRow("other word") << "10" << "20" << "불량" << false << true;
  QTest::newRow("two points") << "10" << "20" << "1.2.3" << false << true;
  QTest::newRow("points side by side") << "10" << "20" << "1..2" << false << true;
  QTest::newRow("a point alone") << "10" << "20" << "." << false << true;
  QTest::newRow("a blank") << "10" << "20" << " " << false << true;
  QTest::newRow("nan reading") << "10" << "20" << "nan" << false << true;
  QTest::newRow("inf reading") << "" << "" << "inf" << false << true;
  QTest::newRow("OK with a blank") << "" << "" << "OK " << false << true;
}

void TstJajuRules::reading() {
  QFETCH(QString, min);
  QFETCH(QString, max);
  QFETCH(QString, reading);
  QFETCH(bool, pass);
  QFETCH(bool, red);
  const ReadingVerdict v = judgeReading(min, max, reading);
  QCOMPARE(v.pass, pass);
  QCOMPARE(v.red, red);
}

void TstJajuRules::rowVerdictIgnoresOrder_data() {
  QTest::addColumn<QString>("min");
  QTest::addColumn<QString>("max");
  QTest::addColumn<QString>("failing");
  QTest::addColumn<QString>("passing");
  QTest::newRow("two limits") << "10" << "20" << "25" << "15";
  QTest::newRow("max only") << "" << "20" << "25" << "15";
  QTest::newRow("a word") << "10" << "20" << "NG" << "OK";
}

void TstJajuRules::rowVerdictIgnoresOrder() {
  QFETCH(QString, min);
  QFETCH(QString, max);
  QFETCH(QString, failing);
  QFETCH(QString, passing);
  for (const Readings& r : {Readings{failing, passing, ""}, Readings{passing, failing, ""},
                            Readings{passing, "", failing}}) {
    const RowVerdict v = judgeRow(min, max, r);
    QVERIFY2(!v.pass, qPrintable(r[0] + "," + r[1] + "," + r[2]));
    QCOMPARE(v.text(), text::kFail);
  }
  const RowVerdict ok = judgeRow(min, max, {passing, passing, ""});
  QVERIFY(ok.pass);
  QCOMPARE(ok.text(), text::kPass);
  QCOMPARE(ok.red, (std::array<bool, kJudged>{false, false, false}));
  // Red goes to the failing reading only.
  const RowVerdict mixed = judgeRow("10", "20", {"15", "25", "NG"});
  QCOMPARE(mixed.red, (std::array<bool, kJudged>{false, true, true}));
}

void TstJajuRules::completeAndRollUp() {
  QVERIFY(inputComplete({{"1", "OK", "NG"}, {"양호", "2", " "}}));
  QVERIFY(!inputComplete({{"1", "OK", "NG"}, {"양호", "", "3"}}));
  QVERIFY(inputComplete({}));
  QVERIFY(overallPass({text::kPass, QString(), text::kPass}));
  QVERIFY(!overallPass({text::kPass, text::kFail}));
  QVERIFY(overallPass({}));
}

void TstJajuRules::shift_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("digit");
  QTest::newRow("day") << "주간" << "1";
  QTest::newRow("night") << "야간" << "0";
  QTest::newRow("empty") << "" << "0";
  QTest::newRow("day with a blank") << "주간 " << "0";
  QTest::newRow("digit") << "1" << "0";
}

void TstJajuRules::shift() {
  QFETCH(QString, label);
  QFETCH(QString, digit);
  QCOMPARE(shiftDigit(label), digit);
}

void TstJajuRules::mapPath_data() {
  QTest::addColumn<QString>("dbPath");
  QTest::addColumn<QString>("mapped");  // empty: refused
  QTest::newRow("plain") << R"(\\picserver\pictures\FG-1001.png)" << "/mnt/pic/FG-1001.png";
  QTest::newRow("letter case") << R"(\\PICSERVER\Pictures\sub\a.jpg)" << "/mnt/pic/sub/a.jpg";
  QTest::newRow("forward slashes") << "//picserver/pictures/a.png" << "/mnt/pic/a.png";
  QTest::newRow("blanks in a name") << R"(\\picserver\pictures\제품 사진\a b.png)" << "/mnt/pic/제품 사진/a b.png";
  QTest::newRow("dot dot inside") << R"(\\picserver\pictures\a\..\b.png)" << "/mnt/pic/b.png";
  QTest::newRow("dot dot out") << R"(\\picserver\pictures\..\secret.png)" << "";
  QTest::newRow("dot dot far out") << R"(\\picserver\pictures\a\..\..\..\etc\passwd)" << "";
  QTest::newRow("the root itself") << R"(\\picserver\pictures\)" << "";
  QTest::newRow("another share") << R"(\\picserver\pictures2\a.png)" << "";
  QTest::newRow("another server") << R"(\\other\pictures\a.png)" << "";
  QTest::newRow("drive letter") << R"(C:\pictures\a.png)" << "";
  QTest::newRow("local absolute") << "/etc/passwd" << "";
  QTest::newRow("empty") << "" << "";
}

void TstJajuRules::mapPath() {
  QFETCH(QString, dbPath);
  QFETCH(QString, mapped);
  picture::ShareSettings s;
  s.uncRoot = R"(\\picserver\pictures\)";
  s.localRoot = "/mnt/pic/";
  const auto got = picture::mapPath(dbPath, s);
  QCOMPARE(got.value_or(QString()), mapped);
}

void TstJajuRules::pictureFileStaysInsideTheShare() {
  test::Env env;
  QDir home(env.home());
  QVERIFY(home.mkpath("share/sub"));
  env.writeFile("share/sub/a.png", "picture");
  env.writeFile("outside.png", "secret");
  QVERIFY(QFile::link(env.path("outside.png"), env.path("share/escape.png")));
  QVERIFY(QFile::link(env.path("share/sub/a.png"), env.path("share/inner.png")));
  picture::ShareSettings s;
  s.uncRoot = R"(\\picserver\pictures)";
  s.localRoot = env.path("share");
  auto file = [&](const QString& p) { return picture::pictureFile(p, s).value_or(QString()); };
  const QString a = QFileInfo(env.path("share/sub/a.png")).canonicalFilePath();
  QCOMPARE(file(R"(\\picserver\pictures\sub\a.png)"), a);
  QCOMPARE(file(R"(\\picserver\pictures\inner.png)"), a);
  QCOMPARE(file(R"(\\picserver\pictures\escape.png)"), QString());  // a link out of the share
  QCOMPARE(file(R"(\\picserver\pictures\missing.png)"), QString());
  QCOMPARE(file(R"(\\picserver\pictures\sub)"), QString());  // a folder
  // A file past the size limit is not read at all.
  QFile big(env.path("share/big.png"));
  QVERIFY(big.open(QIODevice::WriteOnly));
  QVERIFY(big.resize(picture::kMaxPictureBytes + 1));
  big.close();
  QCOMPARE(file(R"(\\picserver\pictures\big.png)"), QString());
}

namespace {
// A connect program that records what reached it: its arguments one a line, then PASSWD.
QString recorder(test::Env& env) {
  const QString path = env.path("connect.sh");
  env.writeFile("connect.sh",
                "#!/bin/sh\n"
                "out=\"$(dirname \"$0\")/seen.txt\"\n"
                ": > \"$out\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                "printf 'PASSWD=%s\\n' \"$PASSWD\" >> \"$out\"\n"
                "cat /proc/$$/cmdline | tr '\\0' ' ' >> \"$out\"\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// The share's password as an administrator leaves it: readable by the terminal's user only,
// unless the file is given another mode.
bool writePassword(test::Env& env, const QByteArray& line, int mode = 0600) {
  env.writeFile("share.pw", line);
  return QFile::setPermissions(env.path("share.pw"), test::permissionsOf(mode));
}

bool waitFor(picture::ShareConnector& c, bool* reachable) {
  bool done = false;
  c.connectShare([&](bool ok) {
    done = true;
    *reachable = ok;
  });
  return QTest::qWaitFor([&] { return done; }, 10000);
}
}  // namespace

void TstJajuRules::connectRunsTheProgramWithoutAShell() {
  test::Env env;
  QDir(env.home()).mkpath("mnt");
  QVERIFY(writePassword(env, "s3cr;et $(x)\n"));
  const QString conf = confPath();
  QVERIFY(profile::writeString(conf, picture::kSection, "CONNECT_PROGRAM", recorder(env)));
  QVERIFY(profile::writeString(conf, picture::kSection, "CONNECT_ARG1", "//picserver/pictures"));
  QVERIFY(profile::writeString(conf, picture::kSection, "CONNECT_ARG2", "a b; touch pwned $(id)"));
  QVERIFY(profile::writeString(conf, picture::kSection, "LOCAL_ROOT", env.path("mnt")));
  QVERIFY(profile::writeString(conf, picture::kSection, "PASSWORD_FILE", env.path("share.pw")));

  picture::ProcessShareConnector c;
  bool reachable = false;
  QVERIFY(waitFor(c, &reachable));
  QVERIFY(reachable);
  const QStringList seen = QString::fromUtf8(env.readFile("seen.txt")).split('\n');
  QCOMPARE(seen.mid(0, 3), (QStringList{"//picserver/pictures", "a b; touch pwned $(id)", "PASSWD=s3cr;et $(x)"}));
  // The password went by the environment only: the command line never carried it.
  QVERIFY(!seen.value(3).contains("s3cr"));
  QVERIFY(!QFile::exists(env.path("pwned")));

  // Connected once, the program is not run again.
  QVERIFY(QFile::remove(env.path("seen.txt")));
  QVERIFY(waitFor(c, &reachable));
  QVERIFY(reachable);
  QVERIFY(!QFile::exists(env.path("seen.txt")));
}

void TstJajuRules::connectFailureLogsNoSecret() {
  test::Env env;
  const QString password = test::throwawaySecret();
  QVERIFY(writePassword(env, (password + "\n").toUtf8()));
  picture::ShareSettings s;
  s.program = "/bin/false";
  s.arguments = {"user=plantuser"};
  s.localRoot = env.path("nowhere");
  s.passwordFile = env.path("share.pw");
  picture::ProcessShareConnector c([s] { return s; });
  bool reachable = true;
  QVERIFY(waitFor(c, &reachable));
  QVERIFY(!reachable);
  QVERIFY(!c.connected());
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  QVERIFY(log.contains("picture share connect failed, exit code 1"));
  QVERIFY(!log.contains(password));
  QVERIFY(!log.contains("plantuser"));

  // A program that does not end in time is stopped and counts as a failure.
  s.program = "/bin/sleep";
  s.arguments = {"30"};
  s.timeoutMs = 200;
  picture::ProcessShareConnector slow([s] { return s; });
  QElapsedTimer waited;
  waited.start();
  QVERIFY(waitFor(slow, &reachable));
  QVERIFY(!reachable);
  QVERIFY(waited.elapsed() < 10000);
  QVERIFY(QString::fromUtf8(env.readFile("202612.err")).contains("picture share connect timed out"));

  // A program that is not there fails the same way, and a later need tries again.
  s.program = env.path("no-such-program");
  picture::ProcessShareConnector missing([s] { return s; });
  QVERIFY(waitFor(missing, &reachable));
  QVERIFY(!reachable);
}

void TstJajuRules::passwordFileFaultsAreNamed_data() {
  QTest::addColumn<QByteArray>("content");  // null: no file; "<folder>": a folder in its place
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("fault");  // what the log says after the file's name; empty: used
  QTest::newRow("0600") << QByteArray("<secret>\n") << 0600 << "";
  QTest::newRow("0400, no line end") << QByteArray("<secret>") << 0400 << "";
  QTest::newRow("missing") << QByteArray() << 0600 << " does not exist; not connected";
  QTest::newRow("empty") << QByteArray("") << 0600 << " holds no password on its first line; not connected";
  QTest::newRow("first line empty") << QByteArray("\n<secret>\n") << 0600
                                    << " holds no password on its first line; not connected";
  // The terminal's user may not read it (a folder stands for that here: the tests run as root).
  QTest::newRow("unreadable") << QByteArray("<folder>") << 0700 << " cannot be read by the terminal's user (";
  // As ssh with a key file: a password that others may read is refused.
  QTest::newRow("0640: the group may read it") << QByteArray("<secret>\n") << 0640
                                               << " can be read by group or others";
  QTest::newRow("0604: others may read it") << QByteArray("<secret>\n") << 0604 << " can be read by group or others";
  QTest::newRow("0644") << QByteArray("<secret>\n") << 0644 << " can be read by group or others";
}

// A password file the connect program cannot be given a password from is named in the log, by
// its name and never its content, and the program is not run (it would run without a password
// and say only its exit code); nothing in the program folder or the database changes.
void TstJajuRules::passwordFileFaultsAreNamed() {
  QFETCH(QByteArray, content);
  QFETCH(int, mode);
  QFETCH(QString, fault);
  test::Env env;
  QVERIFY(env.openDb());
  const QString password = test::throwawaySecret();
  const QString file = env.path("share.pw");
  if (content == "<folder>") {
    QVERIFY(QDir(env.home()).mkdir("share.pw"));
    QVERIFY(QFile::setPermissions(file, test::permissionsOf(mode) | QFileDevice::ExeOwner));
  } else if (!content.isNull()) {
    QVERIFY(writePassword(env, QByteArray(content).replace("<secret>", password.toUtf8()), mode));
  }
  picture::ShareSettings s;
  s.program = recorder(env);
  s.localRoot = env.path("mnt");
  s.passwordFile = file;
  const QStringList before = env.folderState({"202612.err"});
  picture::ProcessShareConnector c([s] { return s; });
  bool reachable = !fault.isEmpty();
  QVERIFY(waitFor(c, &reachable));
  QCOMPARE(reachable, fault.isEmpty());
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  QVERIFY(!log.contains(password));
  if (fault.isEmpty()) {
    QCOMPARE(QString::fromUtf8(env.readFile("seen.txt")).section('\n', 0, 0), "PASSWD=" + password);
    QVERIFY(log.isEmpty());
    return;
  }
  QVERIFY2(log.contains("picture share password file " + file + fault), qPrintable(log));
  // The program never ran: nothing was made, written or touched.
  QCOMPARE(env.folderState({"202612.err"}), before);
}

void TstJajuRules::connectWithNothingToRun() {
  test::Env env;
  picture::ShareSettings s;  // the system mounts the share: no program named
  picture::ProcessShareConnector c([s] { return s; });
  bool reachable = false;
  QVERIFY(waitFor(c, &reachable));
  QVERIFY(reachable);
  // A folder that is a mount point already is not connected again.
  s.program = "/bin/false";
  s.localRoot = "/";
  picture::ProcessShareConnector mounted([s] { return s; });
  QVERIFY(waitFor(mounted, &reachable));
  QVERIFY(reachable);
}

void TstJajuRules::connectLooksAtAStuckShareOffTheWindowThread() {
  test::Env env;
  // A share whose server has gone away holds every look at its folder until the look is let go.
  QSemaphore serverBack;
  std::atomic<bool> looked{false};
  std::atomic<QThread*> lookedFrom{nullptr};
  const auto stuck = [&](bool mounted) {
    return [&, mounted](const QString&) {
      lookedFrom = QThread::currentThread();
      serverBack.tryAcquire(1, 5000);
      looked = true;
      return mounted;
    };
  };
  picture::ShareSettings s;
  s.program = "/bin/false";  // would fail: a success means it was not run
  s.localRoot = env.path("mnt");

  // Mounted: the answer comes once the look ends, and the window went on meanwhile.
  picture::ProcessShareConnector c([s] { return s; }, nullptr, stuck(true));
  bool done = false;
  bool reachable = false;
  c.connectShare([&](bool ok) {
    done = true;
    reachable = ok;
  });
  QVERIFY(!looked);
  QVERIFY(!done);
  serverBack.release();
  QVERIFY(QTest::qWaitFor([&] { return done; }, 10000));
  QVERIFY(reachable);
  QVERIFY(lookedFrom.load() != QThread::currentThread());

  // A look that does not end in time is given up under the connect time-out.
  s.timeoutMs = 200;
  looked = false;
  picture::ProcessShareConnector hung([s] { return s; }, nullptr, stuck(false));
  done = false;
  reachable = true;
  hung.connectShare([&](bool ok) {
    done = true;
    reachable = ok;
  });
  QVERIFY(!looked);
  QVERIFY(QTest::qWaitFor([&] { return done; }, 4000));
  QVERIFY(!reachable);
  QVERIFY(!looked);
  QVERIFY(QString::fromUtf8(env.readFile("202612.err")).contains("picture share connect timed out"));
  serverBack.release();
  QVERIFY(QTest::qWaitFor([&] { return bool(looked); }, 10000));
}

void TstJajuRules::gridLayout() {
  const auto& columns = gridColumns();
  QCOMPARE(columns.size(), 25);
  // The query's fields land in the columns by position.
  const SqlStatement q = inspectionQuery("P", "S", "1");
  for (const spread::Column& c : columns)
    QVERIFY2(q.text.contains("AS [" + c.id + "]"), qPrintable(c.id));
  int visible = 0;
  for (const spread::Column& c : columns) visible += c.hidden ? 0 : 1;
  QCOMPARE(visible, 11);
  QCOMPARE(columns[10].id, col::reading(1));
  QCOMPARE(columns[20].id, col::kVerdict);
  for (const spread::HeaderSpan& s : gridSpans()) QVERIFY(s.column + s.columns - 1 <= columns.size());
}

QTEST_GUILESS_MAIN(TstJajuRules)
#include "tst_jajurules.moc"
