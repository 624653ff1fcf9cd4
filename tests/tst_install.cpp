// The installed program folder: `cmake --install` of this build into a folder of its own, moved
// elsewhere, laid out as a panel's demo, and the installed terminal started offscreen until its
// main screen is shown, with its own libraries from the folder's lib/.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>

namespace {

// What the start-up says once the main screen is up, when asked to (QT_LOGGING_RULES).
const QByteArray kMainScreenShown = "main screen shown";

bool writeFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Runs a program to its end; its output on failure.
bool run(const QString& program, const QStringList& args, QString* output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  const bool ended = p.waitForFinished(120000);
  *output = QString::fromLocal8Bit(p.readAll());
  return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

class TstInstall : public QObject {
  Q_OBJECT
 private slots:
  void installedFolderRunsToTheMainScreen();
};

void TstInstall::installedFolderRunsToTheMainScreen() {
  QTemporaryDir tmp;
  QVERIFY(tmp.isValid());
  const QString installed = tmp.filePath(QStringLiteral("installed"));
  QString output;
  QVERIFY2(run(QStringLiteral(MES_CMAKE), {"--install", MES_BUILD_DIR, "--prefix", installed}, &output),
           qPrintable(output));
  // Moved after the install: nothing in it may point back to where it was put, or to the build.
  const QString home = tmp.filePath(QStringLiteral("panel"));
  QVERIFY(QDir().rename(installed, home));
  for (const char* name : {"terminal", "initdb", "lib/libmes_data.so", "lib/libmes_toolkit.so", "lib/libmes_rules.so",
                           "lib/libmes_screens.so", "db/schema.sql", "db/demo.sql", "db/demo-pictures/FG-1001.png",
                           "db/mssql/schema.sql", "db/mssql/indexes.sql", "db/mssql/check.sql",
                           "db/mssql/grants.sql", "defaults.ini.example"})
    QVERIFY2(QFile::exists(QDir(home).filePath(QLatin1String(name))), name);

  // The demo's settings, an update source in a folder holding the installed version, the demo
  // panel's address, and the demo database built by the installed tool from the installed scripts.
  const QDir h(home);
  QVERIFY(h.mkpath(QStringLiteral("update-source/VORNA")));
  QVERIFY(writeFile(h.filePath("update-source/VORNA/VORNA_pnversion.txt"), "1.0\n"));
  QVERIFY(writeFile(h.filePath("VORNA_pnversion.txt"), "1.0\n"));
  QVERIFY(writeFile(h.filePath("defaults.ini"),
                    "[DB_SETTING]\nDBNAME=MES_VORNA\nDRIVER=QSQLITE\n[UPDATE]\nURL=" +
                        QUrl::fromLocalFile(h.filePath("update-source/VORNA")).toEncoded() + "/\nTIMEOUT=10\n"));
  QVERIFY(writeFile(h.filePath("conf.ini"), "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n"));
  QVERIFY2(run(h.filePath("initdb"), {h.filePath("MES_VORNA.sqlite"), h.filePath("db/schema.sql"), h.filePath("db/demo.sql")},
               &output),
           qPrintable(output));

  QProcess terminal;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mes.startup.info=true"));
  env.remove(QStringLiteral("MES_HOME"));  // the home is the executable's folder
  env.remove(QStringLiteral("LD_LIBRARY_PATH"));
  terminal.setProcessEnvironment(env);
  terminal.setProcessChannelMode(QProcess::MergedChannels);
  // The terminal goes with the test, however the test ends.
  terminal.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  terminal.start(h.filePath(QStringLiteral("terminal")), {});
  QVERIFY2(terminal.waitForStarted(10000), qPrintable(terminal.errorString()));
  QByteArray said;
  const auto ended = [&] {
    said += terminal.readAll();
    return said.contains(kMainScreenShown) || terminal.state() == QProcess::NotRunning;
  };
  QTRY_VERIFY_WITH_TIMEOUT(ended(), 120000);
  const QString log = QString::fromUtf8([&] {
    QFile f(h.filePath(QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral(".err")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }());
  QVERIFY2(said.contains(kMainScreenShown), qPrintable(QString::fromLocal8Bit(said) + log));

  // The layers' libraries it runs on are the folder's own.
  QFile maps(QStringLiteral("/proc/%1/maps").arg(terminal.processId()));
  QVERIFY(maps.open(QIODevice::ReadOnly));
  QStringList ours;
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.contains("/libmes_")) ours << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
  QVERIFY(!ours.isEmpty());
  const QString lib = QFileInfo(h.filePath(QStringLiteral("lib"))).canonicalFilePath() + QLatin1Char('/');
  for (const QString& mapped : ours) QVERIFY2(mapped.startsWith(lib), qPrintable(mapped));

  terminal.terminate();
  if (!terminal.waitForFinished(10000)) {
    terminal.kill();
    terminal.waitForFinished(10000);
  }
}

QTEST_GUILESS_MAIN(TstInstall)
#include "tst_install.moc"
