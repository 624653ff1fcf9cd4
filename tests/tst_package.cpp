// The panel's Debian package: built from this build as `scripts/package` builds it, unpacked,
// and its terminal started three times: on the embedded database with the on-screen keyboard
// shown, offscreen and on Qt's xcb platform under an X server of the test's own, and offscreen
// through ODBC's FreeTDS driver against a server that refuses. Every shared object the processes
// map is the package's own or belongs to a Debian package inside the closure of the package's
// dependencies: what the package names is what a panel needs. And the packaged terminal started
// without MES_HOME, as a user who cannot write the program folder, says where it looked.
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "InstalledFolder.h"
#include "TestSupport.h"

#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace mes::test::installed;

namespace {

// What the keyboard probe writes once the on-screen keyboard is up.
const QByteArray kKeyboardShown = "keyboard shown";

// The package names of a Depends field, every alternative's, without versions.
QStringList dependencyNames(const QString& field) {
  QStringList names;
  for (const QString& part : field.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
    const QString name = part.section(QLatin1Char('('), 0, 0).trimmed();
    if (!name.isEmpty()) names << name.section(QLatin1Char(':'), 0, 0);
  }
  return names;
}

// The packages that provide a virtual package, as apt knows them.
QStringList providersOf(const QString& name, QString* output) {
  QStringList providers;
  if (!run(QStringLiteral("apt-cache"), {QStringLiteral("showpkg"), name}, output)) return providers;
  bool listed = false;
  for (const QString& line : output->split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("Reverse Provides:"))) {
      listed = true;
    } else if (listed && !line.trimmed().isEmpty()) {
      const QString provider = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
      if (!providers.contains(provider)) providers << provider;
    }
  }
  return providers;
}

// Every package reachable from `names` through Depends and Pre-Depends (alternatives and
// virtual packages with their providers included), as apt sees them on this machine. A name
// apt knows only as a virtual package stands for what provides it: its providers and theirs are
// in it. Each name that is met by nothing is in *unmet, with why.
QSet<QString> closureOf(const QStringList& names, QStringList* unmet, QString* output) {
  QSet<QString> closure;
  QSet<QString> virtuals;
  if (!run(QStringLiteral("apt-cache"),
           QStringList{"depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts", "--no-breaks",
                       "--no-replaces", "--no-enhances"} + names,
           output) &&
      !output->contains(QLatin1String("No packages found"))) {  // what it says when it knows none of them
    *unmet << QStringLiteral("apt-cache: ") + *output;
    return {};
  }
  // Real packages stand alone on their line; a virtual one as <name>, its providers listed only
  // where another package depends on it.
  for (const QString& line : output->split(QLatin1Char('\n'))) {
    // A package's own line holds its name alone; apt's notes ("E: ...") are none.
    if (line.isEmpty() || line.front().isSpace() || line.contains(QLatin1Char(' '))) continue;
    const QString name = line.trimmed();
    if (name.startsWith(QLatin1Char('<')))
      virtuals.insert(name.mid(1, name.size() - 2).section(QLatin1Char(':'), 0, 0));
    else
      closure.insert(name.section(QLatin1Char(':'), 0, 0));
  }
  for (const QString& name : names) {
    if (closure.contains(name)) continue;
    if (!virtuals.contains(name)) {
      *unmet << name + QStringLiteral(" (not known to apt)");
      continue;
    }
    const QStringList providers = providersOf(name, output);
    if (providers.isEmpty()) {
      *unmet << name + QStringLiteral(" (a virtual package that no package provides)");
      continue;
    }
    closure += closureOf(providers, unmet, output);
  }
  return closure;
}

// The packages that own each file, as dpkg knows them. A file the loader reached through the
// /lib link of a merged /usr is known to dpkg under /lib.
QMap<QString, QStringList> ownersOf(const QStringList& files) {
  QMap<QString, QStringList> owners;
  const auto ask = [&owners](const QStringList& paths, const std::function<QString(const QString&)>& toMapped) {
    if (paths.isEmpty()) return;
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), QStringList{"-S"} + paths);
    dpkg.waitForFinished(60000);
    for (const QString& line : QString::fromLocal8Bit(dpkg.readAllStandardOutput()).split(QLatin1Char('\n'))) {
      const qsizetype colon = line.indexOf(QLatin1String(": /"));
      if (colon < 0 || line.startsWith(QLatin1String("diversion "))) continue;
      QStringList packages;
      for (const QString& p : line.left(colon).split(QLatin1Char(','), Qt::SkipEmptyParts))
        packages << p.trimmed().section(QLatin1Char(':'), 0, 0);
      owners[toMapped(line.mid(colon + 2))] = packages;
    }
  };
  ask(files, [](const QString& path) { return path; });
  QStringList underLib;
  for (const QString& f : files)
    if (!owners.contains(f) && f.startsWith(QLatin1String("/usr/"))) underLib << f.mid(4);
  ask(underLib, [](const QString& path) { return QStringLiteral("/usr") + path; });
  return owners;
}

bool sharedObject(const QString& path) {
  static const QRegularExpression so(QStringLiteral("\\.so(\\.[0-9]+)*$"));
  return so.match(path).hasMatch();
}

// An X server of the test's own (Xvfb), for a start on Qt's xcb platform as on a panel's desktop:
// what the xcb plugin loads while it runs is seen by no offscreen start.
class XServer {
 public:
  XServer() {
    x_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // It picks a free display itself and writes its number on its output.
    x_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  }
  ~XServer() {
    x_.terminate();
    if (!x_.waitForFinished(10000)) x_.kill();
    x_.waitForFinished(10000);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  // ":N" once the server is up; empty when it did not come up, with why in *error.
  QString display(QString* error) {
    QDeadlineTimer deadline(30000);
    while (!said_.contains('\n') && x_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      x_.waitForReadyRead(100);
      said_ += x_.readAllStandardOutput();
    }
    *error = x_.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(x_.readAllStandardError());
    return said_.contains('\n') ? QLatin1Char(':') + QString::fromLatin1(said_.trimmed()) : QString();
  }

 private:
  QProcess x_;
  QByteArray said_;
};

}  // namespace

class TstPackage : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void dependencyCheck_data();
  void dependencyCheck();
  void packageNamesEverythingTheTerminalLoads();
  void startWithoutAHomeItCanWriteSaysWhere();

 private:
  QTemporaryDir tmp_;
  QString deb_, root_, program_;
};

void TstPackage::initTestCase() {
  // The terminal chooses the on-screen keyboard itself when the environment names no input method.
  qunsetenv("QT_IM_MODULE");
  QVERIFY(tmp_.isValid());
  QString output;
  QVERIFY2(run(QStringLiteral(MES_CPACK), {"--config", MES_BUILD_DIR "/CPackConfig.cmake", "-G", "DEB", "-B", tmp_.filePath("out")},
               &output),
           qPrintable(output));
  const QStringList debs = QDir(tmp_.filePath("out")).entryList({QStringLiteral("vorna-terminal_*.deb")});
  QCOMPARE(debs.size(), 1);
  deb_ = QDir(tmp_.filePath("out")).filePath(debs.first());
  root_ = tmp_.filePath(QStringLiteral("root"));
  QVERIFY2(run(QStringLiteral("dpkg-deb"), {"-x", deb_, root_}, &output), qPrintable(output));
  program_ = QDir(root_).filePath(QStringLiteral("opt/vorna"));
}

void TstPackage::dependencyCheck_data() {
  QTest::addColumn<QString>("name");      // a name in Depends
  QTest::addColumn<QString>("member");    // a package the closure must hold; empty: none
  QTest::addColumn<QString>("unmet");     // what is said of a name met by nothing; empty: met
  QTest::newRow("a package") << "libxcursor1" << "libx11-6" << "";
  QTest::newRow("a virtual package and what provides it") << "qt6-base-abi" << "libqt6core6" << "";
  QTest::newRow("a virtual package that nothing provides")
      << "unixodbc-bin" << "" << "unixodbc-bin (a virtual package that no package provides)";
  QTest::newRow("a name apt does not know") << "vorna-no-such-package" << "" << "vorna-no-such-package (not known to apt)";
}

// What the check of the package's dependencies makes of each kind of name: a name apt knows only
// as a virtual package counts by what provides it, and one that nothing meets is named.
void TstPackage::dependencyCheck() {
  QFETCH(QString, name);
  QFETCH(QString, member);
  QFETCH(QString, unmet);
  QStringList said;
  QString output;
  const QSet<QString> closure = closureOf({name}, &said, &output);
  QCOMPARE(said, unmet.isEmpty() ? QStringList() : QStringList{unmet});
  if (!member.isEmpty()) QVERIFY2(closure.contains(member), qPrintable(output));
}

void TstPackage::packageNamesEverythingTheTerminalLoads() {
  // The program folder, its binaries without debug information.
  for (const char* name : {"terminal", "initdb", "lib/libmes_data.so", "lib/libmes_toolkit.so", "lib/libmes_rules.so",
                           "lib/libmes_screens.so"}) {
    QFile binary(QDir(program_).filePath(QLatin1String(name)));
    QVERIFY2(binary.open(QIODevice::ReadOnly), name);
    QVERIFY2(!binary.readAll().contains(".debug_info"), name);
  }
  for (const char* name : {"db/schema.sql", "db/demo.sql", "db/mssql/indexes.sql", "defaults.ini.example"})
    QVERIFY2(QFile::exists(QDir(program_).filePath(QLatin1String(name))), name);

  QString output;
  QVERIFY2(run(QStringLiteral("dpkg-deb"), {"-f", deb_, "Depends"}, &output), qPrintable(output));
  const QStringList depends = dependencyNames(output);
  QVERIFY2(depends.contains(QStringLiteral("libqt6widgets6")), qPrintable(output));  // found in the binaries
  QStringList unmet;
  const QSet<QString> closure = closureOf(depends, &unmet, &output);
  QVERIFY2(unmet.isEmpty(), qPrintable(QStringLiteral("dependencies met by nothing: ") + unmet.join(QStringLiteral(", "))));

  // On the embedded database, with the on-screen keyboard brought up over the main screen.
  const QString sqliteHome = tmp_.filePath(QStringLiteral("sqlite-home"));
  QString laidOut = layOutHome(sqliteHome, program_, "DBNAME=MES_VORNA\nDRIVER=QSQLITE");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  QProcessEnvironment probe;
  probe.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(MES_PROBE_PLUGINS));
  probe.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("mes_keyboardprobe"));
  Terminal embedded(program_, sqliteHome, probe);

  // The same on Qt's xcb platform, on an X server, as on a panel's desktop.
  XServer x;
  const QString display = x.display(&output);
  QVERIFY2(!display.isEmpty(), qPrintable(output));
  const QString xcbHome = tmp_.filePath(QStringLiteral("xcb-home"));
  laidOut = layOutHome(xcbHome, program_, "DBNAME=MES_VORNA\nDRIVER=QSQLITE");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  QProcessEnvironment onX = probe;
  onX.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  onX.insert(QStringLiteral("DISPLAY"), display);
  Terminal xcb(program_, xcbHome, onX);

  // Through ODBC's FreeTDS driver, as on SQL Server; the server's port refuses, so the start
  // stops at its failure box with the driver loaded.
  const QString odbcHome = tmp_.filePath(QStringLiteral("odbc-home"));
  const mes::test::RefusedPort server;
  laidOut = layOutHome(odbcHome, program_,
                       "DBNAME=MES_VORNA\nDBUSER=terminal\nDBPWD=" + mes::test::throwawaySecret().toUtf8() +
                           "\nIMIP=127.0.0.1," + QByteArray::number(server.port()) +
                           "\nDRIVER=FreeTDS");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  Terminal freetds(program_, odbcHome);

  QVERIFY2(embedded.started(&output), qPrintable(output));
  QVERIFY2(xcb.started(&output), qPrintable(output));
  QVERIFY2(freetds.started(&output), qPrintable(output));
  QVERIFY2(embedded.waitToSay(kKeyboardShown, 150000),
           qPrintable(QString::fromLocal8Bit(embedded.said()) + embedded.errorLog()));
  QVERIFY2(xcb.waitToSay(kKeyboardShown, 150000), qPrintable(QString::fromLocal8Bit(xcb.said()) + xcb.errorLog()));
  const auto driverLoaded = [&] {
    const QStringList m = freetds.mapped();
    return std::any_of(m.begin(), m.end(), [](const QString& f) { return f.endsWith(QLatin1String("/libtdsodbc.so")); });
  };
  QTRY_VERIFY_WITH_TIMEOUT(driverLoaded() || !freetds.running(), 150000);
  QVERIFY2(freetds.running(), qPrintable(QString::fromLocal8Bit(freetds.said()) + freetds.errorLog()));

  // What the keyboard loads as it settles (its layouts, its Korean input) and what the driver
  // loads as it tries the server are mapped before long: read once nothing more comes.
  QStringList mapped;
  QDeadlineTimer settled(60000);
  for (QStringList before; !settled.hasExpired(); before = mapped) {
    QTest::qWait(1500);
    mapped = embedded.mapped() + xcb.mapped() + freetds.mapped();
    if (mapped == before) break;
  }
  for (const char* needed : {"/platforms/libqoffscreen.so", "/platforms/libqxcb.so", "/libXcursor.so.1",
                             "/sqldrivers/libqsqlite.so", "/sqldrivers/libqsqlodbc.so", "/libtdsodbc.so",
                             "/platforminputcontexts/libqtvirtualkeyboardplugin.so", "/libqtvkbhangulplugin.so"}) {
    // The loader maps a library by its file's own name (libXcursor.so.1.0.2 for libXcursor.so.1).
    QVERIFY2(std::any_of(mapped.begin(), mapped.end(), [&](const QString& m) { return m.contains(QLatin1String(needed)); }),
             needed);
  }

  const QString ours = QFileInfo(program_).canonicalFilePath() + QLatin1Char('/');
  const QString probes = QFileInfo(QStringLiteral(MES_PROBE_PLUGINS)).canonicalFilePath() + QLatin1Char('/');
  QStringList shared;
  for (const QString& m : mapped)
    if (sharedObject(m) && !m.startsWith(ours) && !m.startsWith(probes) && !shared.contains(m)) shared << m;
  const QMap<QString, QStringList> owners = ownersOf(shared);
  QStringList outside;
  for (const QString& m : shared) {
    const QStringList packages = owners.value(m);
    if (packages.isEmpty())
      outside << m + QStringLiteral(" (in no package)");
    else if (std::none_of(packages.begin(), packages.end(), [&](const QString& p) { return closure.contains(p); }))
      outside << m + QStringLiteral(" (") + packages.join(QStringLiteral(", ")) + QStringLiteral(", not depended on)");
  }
  QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('\n'))));
}

// The packaged terminal started as it was on a panel whose autostart forgot MES_HOME: its home
// is then the program folder, root's, which the panel's user cannot write and which holds no
// settings. The start ends at the version check with its box, and says on the standard error,
// which the session's journal keeps, which folder it tried and why it ended; nothing is written
// into the program folder.
void TstPackage::startWithoutAHomeItCanWriteSaysWhere() {
  const QString program = QFileInfo(program_).canonicalFilePath();
  std::optional<RunAs> panelUser;
  const QFileDevice::Permissions before = QFile::permissions(program);
  if (::geteuid() == 0) {
    // The test runs as root, who may write anywhere: the terminal runs as another user, who can
    // reach the folder and not write into it.
    const passwd* nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    panelUser = RunAs{nobody->pw_uid, nobody->pw_gid};
    QVERIFY(QFile::setPermissions(tmp_.path(),
                                  QFile::permissions(tmp_.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther));
  } else {
    QVERIFY(QFile::setPermissions(program, before & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser)));
  }
  // Its lock goes to the temporary folder, under a name made from the folder's path; the start is
  // ended by the test, so the test takes the lock away.
  const QString lock = QDir::temp().filePath(
      "terminal-" + QCryptographicHash::hash(program.toUtf8(), QCryptographicHash::Sha1).toHex().left(16) + ".lock");
  const auto restore = qScopeGuard([&] {
    QFile::setPermissions(program, before);
    QFile::remove(lock);
  });
  const QStringList files = QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

  Terminal terminal(program_, QString(), {}, panelUser);
  QString output;
  QVERIFY2(terminal.started(&output), qPrintable(output));
  const QByteArray cause = "terminal: ERR NO(-1) : no update source: " + program.toUtf8() + "/defaults.ini does not exist";
  QVERIFY2(terminal.waitToSay(cause, 60000), terminal.said().constData());
  const QString said = QString::fromUtf8(terminal.said());
  QVERIFY2(said.contains("terminal: home folder " + program +
                         " (the program's folder: MES_HOME is not set) cannot be written ("),
           qPrintable(said));
  QVERIFY2(said.contains("terminal: the error log " + program + "/"), qPrintable(said));
  QVERIFY2(said.contains("terminal: ERR LOCATION : FrmSplash / the version check failed; the program ends"),
           qPrintable(said));
  // It waits at its box for the worker's touch.
  QVERIFY(terminal.running());
  QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), files);
  QVERIFY(QFile::exists(lock));
}

QTEST_GUILESS_MAIN(TstPackage)
#include "tst_package.moc"
