// The panel's Debian package: built from this build as `scripts/package` builds it, unpacked,
// and its terminal started offscreen twice, once on the embedded database with the on-screen
// keyboard shown and once through ODBC's FreeTDS driver against a server that refuses. Every
// shared object either process maps is the package's own or belongs to a Debian package inside
// the closure of the package's dependencies: what the package names is what a panel needs.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "InstalledFolder.h"
#include "TestSupport.h"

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

// Every package reachable from `names` through Depends and Pre-Depends (alternatives and
// virtual packages with their providers included), as apt sees them on this machine; a name
// apt does not know is not in it.
QSet<QString> closureOf(const QStringList& names, QString* output) {
  QSet<QString> closure;
  if (!run(QStringLiteral("apt-cache"),
           QStringList{"depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts", "--no-breaks",
                       "--no-replaces", "--no-enhances"} + names,
           output))
    return {};
  for (const QString& line : output->split(QLatin1Char('\n'))) {
    if (line.isEmpty() || line.front().isSpace()) continue;
    QString name = line.trimmed();
    if (name.startsWith(QLatin1Char('<'))) name = name.mid(1, name.size() - 2);
    closure.insert(name.section(QLatin1Char(':'), 0, 0));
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

}  // namespace

class TstPackage : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void packageNamesEverythingTheTerminalLoads();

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
  const QSet<QString> closure = closureOf(depends, &output);
  QVERIFY2(!closure.isEmpty(), qPrintable(output));
  QStringList unknown;
  for (const QString& name : depends)
    if (!closure.contains(name)) unknown << name;
  QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("not known to apt: ") + unknown.join(QStringLiteral(", "))));

  // On the embedded database, with the on-screen keyboard brought up over the main screen.
  const QString sqliteHome = tmp_.filePath(QStringLiteral("sqlite-home"));
  QString laidOut = layOutHome(sqliteHome, program_, "DBNAME=MES_VORNA\nDRIVER=QSQLITE");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  QProcessEnvironment probe;
  probe.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(MES_PROBE_PLUGINS));
  probe.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("mes_keyboardprobe"));
  Terminal embedded(program_, sqliteHome, probe);

  // Through ODBC's FreeTDS driver, as on SQL Server; the server's port refuses, so the start
  // stops at its failure box with the driver loaded.
  const QString odbcHome = tmp_.filePath(QStringLiteral("odbc-home"));
  quint16 port = 0;
  {
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    port = closed.serverPort();
  }
  laidOut = layOutHome(odbcHome, program_,
                       "DBNAME=MES_VORNA\nDBUSER=terminal\nDBPWD=" + mes::test::throwawaySecret().toUtf8() +
                           "\nIMIP=127.0.0.1," + QByteArray::number(port) +
                           "\nDRIVER=FreeTDS");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  Terminal freetds(program_, odbcHome);

  QVERIFY2(embedded.started(&output), qPrintable(output));
  QVERIFY2(freetds.started(&output), qPrintable(output));
  QVERIFY2(embedded.waitToSay(kKeyboardShown, 150000),
           qPrintable(QString::fromLocal8Bit(embedded.said()) + embedded.errorLog()));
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
    mapped = embedded.mapped() + freetds.mapped();
    if (mapped == before) break;
  }
  for (const char* needed : {"/platforms/libqoffscreen.so", "/sqldrivers/libqsqlite.so", "/sqldrivers/libqsqlodbc.so",
                             "/libtdsodbc.so", "/platforminputcontexts/libqtvirtualkeyboardplugin.so",
                             "/libqtvkbhangulplugin.so"}) {
    QVERIFY2(std::any_of(mapped.begin(), mapped.end(), [&](const QString& m) { return m.endsWith(QLatin1String(needed)); }),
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

QTEST_GUILESS_MAIN(TstPackage)
#include "tst_package.moc"
