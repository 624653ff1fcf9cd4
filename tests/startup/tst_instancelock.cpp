// The single-copy lock, between real processes: a copy that really runs refuses the next start
// with its box; no lock outlives the copy that took it, however it ended (its own end, kill -9, the
// hand-over to the updater); a lock file left behind or made by another user (a start as root) is
// no running copy; and a lock that cannot be taken for another reason is named with the system's
// cause while the start goes on.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <optional>

#include "InstalledFolder.h"
#include "TestSupport.h"
#include "data/AppContext.h"
#include "screens/startup/FrmSplash.h"

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mes;
using namespace mes::test::installed;

namespace {

const char* const kTakeLock = "--take-lock";
const char* const kThenStart = "--then-start";

QString outcomeText(InstanceLock outcome, const QString& why) {
  switch (outcome) {
    case InstanceLock::Taken: return QStringLiteral("taken");
    case InstanceLock::HeldByAnotherCopy: return QStringLiteral("held by another copy");
    case InstanceLock::Unavailable: return QStringLiteral("unavailable: ") + why;
  }
  return {};
}

// The helper's side: takes the lock of the home it is given and says how it went; then either
// starts a program as the start-up starts the updater and ends, or holds the lock until its
// standard input closes.
int takeLock(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[2]);
  QString why;
  const InstanceLock outcome = acquireInstanceLock(dir, &why);
  std::printf("%s\n", qPrintable(outcomeText(outcome, why)));
  std::fflush(stdout);
  if (argc > 4 && qstrcmp(argv[3], kThenStart) == 0)
    return FrmSplash::systemHooks().startProgram(QString::fromLocal8Bit(argv[4]), dir) ? 0 : 1;
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  return 0;
}

// A helper process on a home, started from this test program, as another user when asked.
class Holder {
 public:
  explicit Holder(const QString& home, const QStringList& more = {}, std::optional<RunAs> as = {}) {
    p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p_.setChildProcessModifier([as] {
      if (as && (::setgroups(0, nullptr) != 0 || ::setgid(as->group) != 0 || ::setuid(as->user) != 0)) ::_exit(127);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    p_.start(QCoreApplication::applicationFilePath(), QStringList{kTakeLock, home} + more);
  }
  ~Holder() {
    if (p_.state() == QProcess::NotRunning) return;
    p_.kill();
    p_.waitForFinished(10000);
  }
  // What it said of the lock.
  QString outcome() {
    while (!p_.canReadLine() && p_.waitForReadyRead(10000)) {
    }
    return QString::fromLocal8Bit(p_.readLine()).trimmed();
  }
  QProcess& process() { return p_; }

 private:
  QProcess p_;
};

RunAs nobody() {
  const passwd* pw = ::getpwnam("nobody");
  return pw ? RunAs{pw->pw_uid, pw->pw_gid} : RunAs{};
}

bool chownTree(const QString& path, const RunAs& as) {
  if (::lchown(QFile::encodeName(path).constData(), as.user, as.group) != 0) return false;
  const QDir d(path);
  if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink()) return true;
  for (const QString& name : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    if (!chownTree(d.filePath(name), as)) return false;
  return true;
}

}  // namespace

class TstInstanceLock : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void secondCopyIsRefusedWhileOneRuns();
  void lockGoesWithItsCopy_data();
  void lockGoesWithItsCopy();
  void lockFileLeftBehindIsNoRunningCopy_data();
  void lockFileLeftBehindIsNoRunningCopy();
  void lockThatCannotBeTakenIsNamedAndTheStartGoesOn();
  void killedTerminalLeavesNoLock();
  void panelUserStartsAfterAStartAsRoot_data();
  void panelUserStartsAfterAStartAsRoot();
  void lockOnlyRootMayOpenIsNamedInTheLog();

 private:
  // A program folder of the build's terminal and database tool beside the project's scripts,
  // as a panel's is laid out.
  QString programFolder();
  QTemporaryDir tmp_;
};

void TstInstanceLock::initTestCase() {
  QVERIFY(tmp_.isValid());
  // Reachable by another user: a terminal of the panel's user runs in homes under it.
  QVERIFY(QFile::setPermissions(tmp_.path(), test::permissionsOf(0755) | QFileDevice::ExeOwner |
                                                 QFileDevice::ExeGroup | QFileDevice::ExeOther));
}

QString TstInstanceLock::programFolder() {
  const QDir program(tmp_.filePath("program"));
  if (program.exists()) return program.path();
  QDir().mkpath(program.path());
  QFile::link(MES_BUILD_DIR "/src/terminal", program.filePath("terminal"));
  QFile::link(MES_BUILD_DIR "/src/initdb", program.filePath("initdb"));
  QFile::link(MES_DB_DIR, program.filePath("db"));
  return program.path();
}

// A copy running in another process holds the lock: the start shows only its "이미 실행중입니다." box and
// ends, and touches nothing of the home; a third copy is refused too.
void TstInstanceLock::secondCopyIsRefusedWhileOneRuns() {
  test::Env env;
  env.writeFile("conf.ini", "[DB_SETTING]\r\nDBNAME=OTHER\r\n");
  Holder running(env.home());
  QCOMPARE(running.outcome(), QString("taken"));
  FrmSplash splash(FrmSplash::systemHooks());
  QVERIFY(!splash.Form_Load());
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, QString("이미 실행중입니다."));
  QCOMPARE(env.prompts.asked[0].title, QString("알림"));
  QCOMPARE(env.prompts.asked[0].icon, PromptIcon::Information);
  QCOMPARE(env.terminated, QList<int>{0});
  QCOMPARE(env.readFile("conf.ini"), QByteArray("[DB_SETTING]\r\nDBNAME=OTHER\r\n"));
  QVERIFY(!QFile::exists(env.path("202612.err")));
  Holder third(env.home());
  QCOMPARE(third.outcome(), QString("held by another copy"));
}

void TstInstanceLock::lockGoesWithItsCopy_data() {
  QTest::addColumn<QString>("end");
  QTest::newRow("its own end") << "end";
  QTest::newRow("kill -9") << "kill";
  // The start-up hands over to the updater and ends: the updater, still running, holds nothing.
  QTest::newRow("ended after starting the updater") << "updater";
}

void TstInstanceLock::lockGoesWithItsCopy() {
  QFETCH(QString, end);
  test::Env env;
  const QString updater = env.path("update");
  env.writeFile("update", "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/update.pid\"\nexec sleep 30\n");
  QVERIFY(QFile::setPermissions(updater, test::permissionsOf(0600) | QFileDevice::ExeOwner));
  Holder copy(env.home(), end == "updater" ? QStringList{kThenStart, updater} : QStringList{});
  QCOMPARE(copy.outcome(), QString("taken"));
  if (end == "end") copy.process().closeWriteChannel();
  if (end == "kill") copy.process().kill();
  QVERIFY(copy.process().waitForFinished(10000));
  pid_t updaterPid = 0;
  const auto endUpdater = qScopeGuard([&] {
    if (updaterPid > 0) ::kill(updaterPid, SIGKILL);
  });
  if (end == "updater") {
    QTRY_VERIFY(QFile::exists(env.path("update.pid")));
    updaterPid = env.readFile("update.pid").trimmed().toInt();
    QVERIFY(updaterPid > 0 && ::kill(updaterPid, 0) == 0);  // it runs on, and must hold nothing
  }
  QCOMPARE(acquireInstanceLock(env.home()), InstanceLock::Taken);
}

void TstInstanceLock::lockFileLeftBehindIsNoRunningCopy_data() {
  QTest::addColumn<QByteArray>("content");
  // A power cut just after the file was made, or a copy of the time when the file named its
  // holder: neither is a running copy.
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("naming a process") << QByteArray("4242\nterminal\npanel\n");
}

void TstInstanceLock::lockFileLeftBehindIsNoRunningCopy() {
  QFETCH(QByteArray, content);
  test::Env env;
  env.writeFile(".terminal.lock", content);
  QCOMPARE(acquireInstanceLock(env.home()), InstanceLock::Taken);
  QCOMPARE(env.readFile(".terminal.lock"), content);  // nothing written into it
  Holder next(env.home());
  QCOMPARE(next.outcome(), QString("held by another copy"));
}

// A home where no lock can be made (here a file stands where the folder should be): the start
// names the lock file and the system's cause, and goes on, as it would with a lock.
void TstInstanceLock::lockThatCannotBeTakenIsNamedAndTheStartGoesOn() {
  test::Env env;
  env.writeFile("not-a-folder", "x");
  const QString home = env.path("not-a-folder");
  QString why;
  QCOMPARE(acquireInstanceLock(home, &why), InstanceLock::Unavailable);
  QCOMPARE(why, QString("Not a directory"));
  app().homeDir = home;
  const test::StandardErrorCapture stderrText;
  FrmSplash splash(FrmSplash::systemHooks());
  QVERIFY(!splash.Form_Load());
  const QString said = stderrText.text();
  QVERIFY2(said.contains("terminal: ERR NO(75) : Not a directory"), qPrintable(said));
  QVERIFY2(said.contains("terminal: ERR LOCATION : FrmSplash / the single-copy lock " + home +
                         "/.terminal.lock cannot be taken; the terminal starts without it"),
           qPrintable(said));
  // It went on to the version check, which ends it for want of its settings.
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.startsWith("서버에 접속할 수 없습니다."));
}

// A terminal killed outright (kill -9) leaves no lock: the next start runs to its main screen.
void TstInstanceLock::killedTerminalLeavesNoLock() {
  const QString home = tmp_.filePath("killed");
  const QString laidOut = layOutHome(home, programFolder(), "DBNAME=MES_VORNA\nDRIVER=QSQLITE");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  QString error;
  {
    Terminal first(programFolder(), home);
    QVERIFY2(first.started(&error), qPrintable(error));
    QVERIFY2(first.waitToSay(kMainScreenShown, 120000), first.said().constData());
    QCOMPARE(::kill(pid_t(first.processId()), SIGKILL), 0);
    QTRY_VERIFY(!first.running());
  }
  Terminal next(programFolder(), home);
  QVERIFY2(next.started(&error), qPrintable(error));
  QVERIFY2(next.waitToSay(kMainScreenShown, 120000), next.said().constData());
  QCOMPARE(next.errorLog(), QString());
}

void TstInstanceLock::panelUserStartsAfterAStartAsRoot_data() {
  QTest::addColumn<bool>("homeIsRoots");
  // The panel's home, where a technician started the terminal as root and ended it; or a home of
  // root's that the panel's user reads its settings from, an empty lock left in it.
  QTest::newRow("the panel's home after a start as root") << false;
  QTest::newRow("a home of root's with an empty lock") << true;
}

// The panel's user's next start runs to its main screen, and in its own home finds its settings
// as it left them, with nothing to say.
void TstInstanceLock::panelUserStartsAfterAStartAsRoot() {
  QFETCH(bool, homeIsRoots);
  if (::geteuid() != 0) QSKIP("a start as root and one as another user need root");
  const RunAs panelUser = nobody();
  QVERIFY(panelUser.user != 0);
  const QString home = tmp_.filePath(homeIsRoots ? "home-of-roots" : "panel-home");
  const QString laidOut = layOutHome(home, programFolder(), "DBNAME=MES_VORNA\nDRIVER=QSQLITE");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  QString error;
  if (homeIsRoots) {
    // What the user cannot write, it can still read: the settings a start would copy are there.
    QVERIFY(writeFile(QDir(home).filePath("conf.ini"),
                      "[DB_SETTING]\r\nDBNAME=MES_VORNA\r\nDRIVER=QSQLITE\r\n[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n"));
    QVERIFY(writeFile(QDir(home).filePath(".terminal.lock"), QByteArray()));
  } else {
    QVERIFY(chownTree(home, panelUser));
    Terminal asRoot(programFolder(), home);
    QVERIFY2(asRoot.started(&error), qPrintable(error));
    QVERIFY2(asRoot.waitToSay(kMainScreenShown, 120000), asRoot.said().constData());
  }
  Terminal asUser(programFolder(), home, {}, panelUser);
  QVERIFY2(asUser.started(&error), qPrintable(error));
  QVERIFY2(asUser.waitToSay(kMainScreenShown, 60000),
           qPrintable(QString::fromLocal8Bit(asUser.said()) + asUser.errorLog()));
  const QString said = QString::fromLocal8Bit(asUser.said());
  QVERIFY2(!said.contains(".terminal.lock"), qPrintable(said));
  if (!homeIsRoots) {
    QVERIFY2(!said.contains("terminal: "), qPrintable(said));
    QCOMPARE(asUser.errorLog(), QString());
  }
}

// A lock file only root may open, in the panel's home: the start names it with the system's
// cause on the standard error and in the log, and runs to its main screen.
void TstInstanceLock::lockOnlyRootMayOpenIsNamedInTheLog() {
  if (::geteuid() != 0) QSKIP("a lock file of root's and a start as another user need root");
  const RunAs panelUser = nobody();
  const QString home = tmp_.filePath("root-only-lock");
  const QString laidOut = layOutHome(home, programFolder(), "DBNAME=MES_VORNA\nDRIVER=QSQLITE");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  QVERIFY(chownTree(home, panelUser));
  const QString lock = QDir(home).filePath(".terminal.lock");
  QVERIFY(writeFile(lock, QByteArray()));
  QVERIFY(QFile::setPermissions(lock, test::permissionsOf(0600)));
  Terminal asUser(programFolder(), home, {}, panelUser);
  QString error;
  QVERIFY2(asUser.started(&error), qPrintable(error));
  QVERIFY2(asUser.waitToSay(kMainScreenShown, 120000),
           qPrintable(QString::fromLocal8Bit(asUser.said()) + asUser.errorLog()));
  const QString said = QString::fromLocal8Bit(asUser.said());
  const QString named = "the single-copy lock " + lock + " cannot be taken; the terminal starts without it";
  QVERIFY2(said.contains("terminal: " + named) && said.contains("(Permission denied)"), qPrintable(said));
  const QString log = asUser.errorLog();
  QVERIFY2(log.contains("ERR NO(75) : Permission denied"), qPrintable(log));
  QVERIFY2(log.contains("ERR LOCATION : FrmSplash / " + named), qPrintable(log));
}

int main(int argc, char** argv) {
  if (argc > 2 && qstrcmp(argv[1], kTakeLock) == 0) return takeLock(argc, argv);
  QApplication app(argc, argv);
  TstInstanceLock tc;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&tc, argc, argv);
}

#include "tst_instancelock.moc"
