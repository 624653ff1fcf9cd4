// The installed program folder: `cmake --install` of this build into a folder of its own, moved
// elsewhere, laid out as a panel's demo, and the installed terminal started offscreen until its
// main screen is shown, with its own libraries from the folder's lib/.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "InstalledFolder.h"

using namespace mes::test::installed;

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

  // The demo's settings in the folder itself, the demo database built by the installed tool from
  // the installed scripts; the home is the executable's folder.
  const QString laidOut = layOutHome(home, home, "DBNAME=MES_VORNA\nDRIVER=QSQLITE");
  QVERIFY2(laidOut.isEmpty(), qPrintable(laidOut));
  Terminal terminal(home, QString());
  QVERIFY2(terminal.started(&output), qPrintable(output));
  QVERIFY2(terminal.waitToSay(kMainScreenShown, 120000),
           qPrintable(QString::fromLocal8Bit(terminal.said()) + terminal.errorLog()));

  // The layers' libraries it runs on are the folder's own.
  const QString lib = QFileInfo(QDir(home).filePath(QStringLiteral("lib"))).canonicalFilePath() + QLatin1Char('/');
  QStringList ours;
  for (const QString& mapped : terminal.mapped())
    if (mapped.contains(QLatin1String("/libmes_"))) ours << mapped;
  QVERIFY(!ours.isEmpty());
  for (const QString& mapped : ours) QVERIFY2(mapped.startsWith(lib), qPrintable(mapped));
}

QTEST_GUILESS_MAIN(TstInstall)
#include "tst_install.moc"
