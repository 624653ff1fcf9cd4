/*
 * Test helpers for the installed terminal program. layOutHome fills a home folder with matching
 * version files, settings pointing at a local update folder, and a demo database made by initdb.
 * Terminal starts the terminal as a child process in an offscreen test environment, optionally as
 * another user, gathers its merged output for waitToSay, and reads its monthly error log and the
 * files mapped into its memory; its destructor stops a process that is still running.
 */
#include "InstalledFolder.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace mes::test::installed {

bool writeFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  // True only when the file opens and every byte is written.
  return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

bool run(const QString& program, const QStringList& args, QString* output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // Waits up to three minutes; the output is returned whether or not the program ended.
  const bool ended = p.waitForFinished(180000);
  *output = QString::fromLocal8Bit(p.readAll());
  if (!ended) *output += QStringLiteral("\n%1 did not end: %2").arg(program, p.errorString());
  // Success needs a normal exit with code 0.
  return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString layOutHome(const QString& home, const QString& program, const QByteArray& dbSettings) {
  const QDir h(home);
  if (!h.mkpath(QStringLiteral("update-source/VORNA"))) return QStringLiteral("cannot make ") + home;
  // The update URL is the local update-source folder as a file URL with a trailing slash.
  const QByteArray url = QUrl::fromLocalFile(h.filePath(QStringLiteral("update-source/VORNA"))).toEncoded() + '/';
  if (!writeFile(h.filePath(QStringLiteral("update-source/VORNA/VORNA_pnversion.txt")), "1.0\n") ||
      !writeFile(h.filePath(QStringLiteral("VORNA_pnversion.txt")), "1.0\n") ||
      !writeFile(h.filePath(QStringLiteral("defaults.ini")),
                 "[DB_SETTING]\n" + dbSettings + "\n[UPDATE]\nURL=" + url + "\nTIMEOUT=10\n") ||
      !writeFile(h.filePath(QStringLiteral("conf.ini")), "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n"))
    return QStringLiteral("cannot write the settings in ") + home;
  const QDir p(program);
  QString output;
  // An empty result means success; otherwise the text is the error or initdb's output.
  if (!run(p.filePath(QStringLiteral("initdb")),
           {h.filePath(QStringLiteral("MES_VORNA.sqlite")), p.filePath(QStringLiteral("db/schema.sql")),
            p.filePath(QStringLiteral("db/demo.sql"))},
           &output))
    return output;
  return {};
}

Terminal::Terminal(const QString& program, const QString& home, const QProcessEnvironment& extra,
                   std::optional<RunAs> as)
    : home_(home.isEmpty() ? program : home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mes.startup.info=true"));
  // The test's library path is not passed on to the terminal.
  env.remove(QStringLiteral("LD_LIBRARY_PATH"));
  if (home.isEmpty())
    env.remove(QStringLiteral("MES_HOME"));
  else
    env.insert(QStringLiteral("MES_HOME"), home);
  // The extra variables go in last, so they override the ones set above.
  env.insert(extra);
  process_.setProcessEnvironment(env);
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // Runs in the child before the program starts; groups and group id are dropped before the user
  // id, since afterwards the process may no longer change them, and any failure exits with 127.
  process_.setChildProcessModifier([as] {
    // The user is changed first: a change of user clears the signal asked for at the parent's end.
    if (as && (::setgroups(0, nullptr) != 0 || ::setgid(as->group) != 0 || ::setuid(as->user) != 0)) ::_exit(127);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  process_.start(QDir(program).filePath(QStringLiteral("terminal")), {});
}

Terminal::~Terminal() {
  if (process_.state() == QProcess::NotRunning) return;
  // Asks politely first, then kills after 10 seconds and waits another 10.
  process_.terminate();
  if (!process_.waitForFinished(10000)) {
    process_.kill();
    process_.waitForFinished(10000);
  }
}

bool Terminal::started(QString* error) {
  const bool ok = process_.waitForStarted(10000);
  *error = process_.errorString();
  return ok;
}

bool Terminal::waitToSay(const QByteArray& text, int ms) {
  const auto ended = [&] {
    // Output gathers in said_ across calls, so text the terminal said before this call still
    // counts.
    said_ += process_.readAll();
    return said_.contains(text) || process_.state() == QProcess::NotRunning;
  };
  QDeadlineTimer deadline(ms);
  while (!ended() && !deadline.hasExpired()) QTest::qWait(50);
  return said_.contains(text);
}

QString Terminal::errorLog() const {
  // The log is named by six digits of year and month plus ".err"; empty text when it cannot be
  // opened.
  QFile f(QDir(home_).filePath(QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral(".err")));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList Terminal::mapped() const {
  // What whoever runs the test preloads into every process (a tool that slows the disk, say) is
  // theirs, not the terminal's.
  QStringList preloaded;
  static const QRegularExpression separator(QStringLiteral("[: ]"));
  // LD_PRELOAD entries are split on colons or spaces and compared by canonical path.
  for (const QString& p : QString::fromLocal8Bit(qgetenv("LD_PRELOAD")).split(separator, Qt::SkipEmptyParts))
    preloaded << QFileInfo(p).canonicalFilePath();
  QFile maps(QStringLiteral("/proc/%1/maps").arg(process_.processId()));
  QStringList files;
  // An empty list when the maps file cannot be read.
  if (!maps.open(QIODevice::ReadOnly)) return files;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    // Lines without a slash are mappings with no file and are skipped; each file is listed once,
    // in first-seen order.
    const qsizetype slash = line.indexOf('/');
    if (slash < 0) continue;
    const QString file = QString::fromLocal8Bit(line.mid(slash));
    if (!files.contains(file) && !preloaded.contains(file)) files << file;
  }
  return files;
}

}  // namespace mes::test::installed
