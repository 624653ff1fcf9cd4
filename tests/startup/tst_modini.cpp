// conf.ini rules: names without case, one line changed in place, every other byte kept,
// trimmed values cut at 254, defaults only for what is missing, owner-only new files.
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "data/ModBas.h"
#include "data/ModIP.h"
#include "data/Modini.h"

using namespace mes;

class TstModini : public QObject {
  Q_OBJECT
 private slots:
  void readRules_data();
  void readRules();
  void writeKeepsOtherBytes();
  void writeKeepsTheByteOrderMark();
  void writeAddsKeyAfterItsSectionAndNewSection();
  void writeGoesToTheFirstOfTwoLikeNamedSections();
  void newFileIsOwnerOnly();
  void existingFileTightenedOnEveryWrite_data();
  void existingFileTightenedOnEveryWrite();
  void unusableFileIsNamedInTheLog();
  void fullDiskKeepsTheOldFile_data();
  void fullDiskKeepsTheOldFile();
  void startAsRootLeavesTheFileTheUsers();
  void startRewritesEightKeysAndKeepsTheRest();
  void missingDefaultsWritesNothing();
  void readConfigDefaults();
};

void TstModini::readRules_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("expected");
  const QByteArray f =
      "; plant settings\r\n[db_setting]\r\n dbname = OTHER \r\nIMIP=10.1.2.3,1433\r\n"
      "PW2=ab;cd#x\r\nEMPTY=\r\n[DB_SETTING]\r\nDBNAME=SECOND\r\nONLY2=x\r\n[Other]\r\nK=a = b\r\n";
  QTest::newRow("case-insensitive names, trimmed") << f << "DB_SETTING" << "DBNAME" << "OTHER";
  QTest::newRow("comma kept") << f << "DB_SETTING" << "IMIP" << "10.1.2.3,1433";
  QTest::newRow("semicolon and hash kept") << f << "DB_SETTING" << "pw2" << "ab;cd#x";
  QTest::newRow("empty value is not the default") << f << "DB_SETTING" << "EMPTY" << "";
  QTest::newRow("text after the first equals") << f << "other" << "k" << "a = b";
  QTest::newRow("missing key gives default") << f << "DB_SETTING" << "DBUSER" << "<default>";
  // A section named twice (a line appended to the file a second time): the first one is the
  // section, as the profile functions have it; what stands only in the second is not read.
  QTest::newRow("section named twice: the first one's value") << f << "DB_SETTING" << "DBNAME" << "OTHER";
  QTest::newRow("section named twice: the second one is not read") << f << "DB_SETTING" << "ONLY2" << "<default>";
  QTest::newRow("missing section gives default") << f << "FTP_SETTING" << "FTPPort" << "<default>";
  QTest::newRow("missing file gives default") << QByteArray() << "DB_SETTING" << "DBNAME" << "<default>";
  QTest::newRow("LF line ends") << QByteArray("[A]\nk=v\n") << "a" << "K" << "v";
  QTest::newRow("byte-order mark before the first section")
      << QByteArray("\xEF\xBB\xBF[DB_SETTING]\r\nDBNAME=MES_VORNA\r\n") << "DB_SETTING" << "DBNAME" << "MES_VORNA";
  const QByteArray longValue = "[A]\r\nk=  " + QByteArray(300, 'x') + "  \r\n";
  QTest::newRow("cut to 254") << longValue << "A" << "k" << QString(254, QLatin1Char('x'));
}

void TstModini::readRules() {
  QFETCH(QByteArray, file);
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(QString, expected);
  test::Env env;
  if (!file.isNull()) env.writeFile("conf.ini", file);
  QCOMPARE(profile::readString(env.path("conf.ini"), section, key, "<default>"), expected);
}

void TstModini::writeKeepsOtherBytes() {
  test::Env env;
  const QByteArray before = "; comment\r\n[db_setting]\r\nDbName=OLD\r\nIMIP=10.1.2.3,1433\r\n\r\n[WORK_INFO]\r\nWorkCd=W1\r\n";
  env.writeFile("conf.ini", before);
  QVERIFY(profile::writeString(env.path("conf.ini"), "DB_SETTING", "DBNAME", "MES_VORNA"));
  QCOMPARE(env.readFile("conf.ini"),
           QByteArray("; comment\r\n[db_setting]\r\nDbName=MES_VORNA\r\nIMIP=10.1.2.3,1433\r\n\r\n[WORK_INFO]\r\nWorkCd=W1\r\n"));
}

void TstModini::writeKeepsTheByteOrderMark() {
  test::Env env;
  // A file saved by an editor that marks UTF-8: its first section is found and changed in
  // place, not added a second time, and the mark stays.
  env.writeFile("conf.ini", "\xEF\xBB\xBF[DB_SETTING]\r\nDBNAME=OLD\r\nCOMGB=C\r\n");
  QVERIFY(profile::writeString(env.path("conf.ini"), "DB_SETTING", "DBNAME", "MES_VORNA"));
  QVERIFY(profile::writeString(env.path("conf.ini"), "DB_SETTING", "DBUSER", "u"));
  QCOMPARE(env.readFile("conf.ini"), QByteArray("\xEF\xBB\xBF[DB_SETTING]\r\nDBNAME=MES_VORNA\r\nCOMGB=C\r\nDBUSER=u\r\n"));
}

void TstModini::writeAddsKeyAfterItsSectionAndNewSection() {
  test::Env env;
  env.writeFile("conf.ini", "[DB_SETTING]\nDBNAME=A\n\n[WORK_INFO]\nWorkCd=W1");
  QVERIFY(profile::writeString(env.path("conf.ini"), "db_setting", "DBUSER", "u"));
  QVERIFY(profile::writeString(env.path("conf.ini"), "FTP_SETTING", "FTPPort", "21"));
  QCOMPARE(env.readFile("conf.ini"),
           QByteArray("[DB_SETTING]\nDBNAME=A\nDBUSER=u\n\n[WORK_INFO]\nWorkCd=W1\n[FTP_SETTING]\nFTPPort=21\n"));
}

void TstModini::writeGoesToTheFirstOfTwoLikeNamedSections() {
  test::Env env;
  const QByteArray second = "[work_info]\r\nIPADDRESS=10.0.0.2\r\nWorkCd=W2\r\n";
  env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.0.0.1\r\n" + second);
  QVERIFY(profile::writeString(env.path("conf.ini"), "WORK_INFO", "IPADDRESS", "10.0.0.3"));
  QVERIFY(profile::writeString(env.path("conf.ini"), "WORK_INFO", "WorkCd", "W1"));
  QCOMPARE(env.readFile("conf.ini"), "[WORK_INFO]\r\nIPADDRESS=10.0.0.3\r\nWorkCd=W1\r\n" + second);
  QCOMPARE(profile::find(env.path("conf.ini"), "WORK_INFO", "IPADDRESS"), std::optional<QString>("10.0.0.3"));
}

void TstModini::newFileIsOwnerOnly() {
  test::Env env;
  const QString password = test::throwawaySecret();
  QVERIFY(profile::writeString(env.path("conf.ini"), "DB_SETTING", "DBPWD", password));
  QCOMPARE(env.readFile("conf.ini"), ("[DB_SETTING]\r\nDBPWD=" + password + "\r\n").toUtf8());
  QCOMPARE(QFile::permissions(env.path("conf.ini")) &
               (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
           QFileDevice::Permissions());
}

namespace {
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteGroup | QFileDevice::WriteOther;
}

void TstModini::existingFileTightenedOnEveryWrite_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("0644, as an editor or a copy leaves it") << 0644;
  QTest::newRow("0666") << 0666;
  QTest::newRow("0640") << 0640;
}

void TstModini::existingFileTightenedOnEveryWrite() {
  QFETCH(int, mode);
  test::Env env;
  const QString password = test::throwawaySecret();
  env.writeFile("defaults.ini", ("[DB_SETTING]\nDBNAME=MES_VORNA\nDBPWD=" + password + "\n").toUtf8());
  env.writeFile("conf.ini", ("[DB_SETTING]\r\nDBPWD=" + test::throwawaySecret() +
                             "\r\n[WORK_INFO]\r\nWorkCd=W1\r\n").toUtf8());
  const QFileDevice::Permissions p = test::permissionsOf(mode);
  QVERIFY(QFile::setPermissions(env.path("conf.ini"), p));
  QVERIFY(QFile::permissions(env.path("conf.ini")) & kOthers);
  // The start-up writes the password into the file it finds.
  gsWriteDefaultConfig();
  gsReadConfig();
  QCOMPARE(gDBPwd, password);
  QCOMPARE(gWorkCd, QString("W1"));
  QCOMPARE(QFile::permissions(env.path("conf.ini")) & kOthers, QFileDevice::Permissions());
  // A later widening (a restore from a backup) is undone by the next start.
  QVERIFY(QFile::setPermissions(env.path("conf.ini"), p));
  gsWriteDefaultConfig();
  QCOMPARE(QFile::permissions(env.path("conf.ini")) & kOthers, QFileDevice::Permissions());
}

void TstModini::unusableFileIsNamedInTheLog() {
  test::Env env;
  env.writeFile("defaults.ini", "[DB_SETTING]\nDBNAME=MES_VORNA\n");
  // A folder where the file should be can be neither read nor written over, even as root.
  QVERIFY(QDir(env.home()).mkdir("conf.ini"));
  QVERIFY(!profile::writeString(env.path("conf.ini"), "DB_SETTING", "DBNAME", "X"));
  gsWriteDefaultConfig();
  gsReadConfig();
  // The start goes on with the read's defaults; the log says which file failed, and how.
  QCOMPARE(gDBName, QString("None"));
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  QVERIFY2(log.contains("ERR NO(75) : "), qPrintable(log));
  QVERIFY2(log.contains("ERR LOCATION : gsWriteDefaultConfig / " + env.path("conf.ini") + " could not be written"),
           qPrintable(log));
  QVERIFY2(log.contains("ERR LOCATION : gsReadConfig / " + env.path("conf.ini") +
                        " could not be read; the built-in defaults are used"),
           qPrintable(log));
  QVERIFY(!log.contains("MES_VORNA"));
}

void TstModini::fullDiskKeepsTheOldFile_data() {
  QTest::addColumn<QString>("disk");
  QTest::addColumn<QString>("cause");
  QTest::newRow("a disk with no room left") << "full" << "No space left on device";
  QTest::newRow("a disk with room for part of the file") << "nearly full" << "No space left on device";
  QTest::newRow("a file size limit below the file's") << "size limit" << "File too large";
}

// The start's rewrite of conf.ini on a disk that cannot take it: the file the panel was set up
// with stays byte for byte, the log (or, where the log cannot be written either, the standard
// error) names the file and the system's reason, and once there is room again the next start
// writes its keys and reads the administrator's settings as they were.
void TstModini::fullDiskKeepsTheOldFile() {
  QFETCH(QString, disk);
  QFETCH(QString, cause);
  test::Env env;
  std::unique_ptr<test::SmallFileSystem> small;
  if (disk != "size limit") {
    small = std::make_unique<test::SmallFileSystem>(env.home(), 64);
    if (!small->mounted()) QSKIP(qPrintable(small->why()));
  }
  env.writeFile("defaults.ini", "[DB_SETTING]\nDBNAME=MES_VORNA\nDBUSER=mesuser\nDRIVER=QSQLITE\n");
  // What the administrator set up, behind the start's keys and long enough that a part of it
  // may find room where the whole cannot.
  const QByteArray before = "[DB_SETTING]\r\nDBNAME=OLD\r\n[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n"
                            "[KEYBOARD]\r\nONSCREEN=0\r\n[PICTURE_SHARE]\r\nUNC_ROOT=\\\\picserver\\pictures\r\n"
                            "LOCAL_ROOT=/mnt/pictures\r\n; " + QByteArray(9000, '-') + "\r\n";
  env.writeFile("conf.ini", before);
  {
    const test::StandardErrorCapture stderrText;
    std::unique_ptr<test::FileSizeLimit> limit;
    if (disk == "size limit") limit = std::make_unique<test::FileSizeLimit>(before.size());
    if (small) QVERIFY(small->fill(disk == "nearly full" ? 4096 : 0));
    gsWriteDefaultConfig();
    QCOMPARE(env.readFile("conf.ini"), before);
    const QString said = QString::fromUtf8(env.readFile("202612.err")) + stderrText.text();
    QVERIFY2(said.contains("ERR NO(75) : " + cause), qPrintable(said));
    QVERIFY2(said.contains("ERR LOCATION : gsWriteDefaultConfig / " + env.path("conf.ini") + " could not be written"),
             qPrintable(said));
  }
  // Nothing of the attempt is left beside it.
  QStringList left = QDir(env.home()).entryList(QDir::Files | QDir::Hidden);
  left.removeAll(".filler");
  left.removeAll("202612.err");
  QCOMPARE(left, QStringList({"conf.ini", "defaults.ini"}));

  if (small) small->empty();
  gsWriteDefaultConfig();
  gsReadConfig();
  QCOMPARE(gDBName, QString("MES_VORNA"));
  QCOMPARE(gDBUser, QString("mesuser"));
  QCOMPARE(gfGetLocalIP(), QString("10.10.1.21"));
  QCOMPARE(profile::find(env.path("conf.ini"), "KEYBOARD", "ONSCREEN"), std::optional<QString>("0"));
  QCOMPARE(profile::find(env.path("conf.ini"), "PICTURE_SHARE", "UNC_ROOT"),
           std::optional<QString>("\\\\picserver\\pictures"));
  QCOMPARE(profile::find(env.path("conf.ini"), "PICTURE_SHARE", "LOCAL_ROOT"), std::optional<QString>("/mnt/pictures"));
}

// A start as root on the panel's home (a technician trying the command of the set-up in his own
// shell) rewrites conf.ini: the file stays the panel's user's, who could otherwise neither read
// his settings nor write them at his next start.
void TstModini::startAsRootLeavesTheFileTheUsers() {
  if (::geteuid() != 0) QSKIP("only root can start as root on another user's file");
  const passwd* nobody = ::getpwnam("nobody");
  QVERIFY(nobody);
  test::Env env;
  env.writeFile("defaults.ini", "[DB_SETTING]\nDBNAME=MES_VORNA\n");
  env.writeFile("conf.ini", "[DB_SETTING]\r\nDBNAME=OLD\r\n[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
  QCOMPARE(::chown(QFile::encodeName(env.path("conf.ini")).constData(), nobody->pw_uid, nobody->pw_gid), 0);
  QVERIFY(QFile::setPermissions(env.path("conf.ini"), test::permissionsOf(0600)));
  gsWriteDefaultConfig();
  QCOMPARE(profile::find(env.path("conf.ini"), "DB_SETTING", "DBNAME"), std::optional<QString>("MES_VORNA"));
  struct stat st {};
  QCOMPARE(::stat(QFile::encodeName(env.path("conf.ini")).constData(), &st), 0);
  QCOMPARE(st.st_uid, nobody->pw_uid);
  QCOMPARE(st.st_gid, nobody->pw_gid);
  QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void TstModini::startRewritesEightKeysAndKeepsTheRest() {
  test::Env env;
  // The password carries the characters a connection text would have to quote.
  const QString password = test::throwawaySecret() + ";1}";
  const QString ftpPassword = test::throwawaySecret();
  env.writeFile("defaults.ini",
                ("[DB_SETTING]\nDBNAME=MES_VORNA\nDBUSER=mesuser\nDBPWD=" + password +
                 "\nIMIP=10.0.0.5,1433\n"
                 "[FTP_SETTING]\nFTPServer=10.0.0.6,13579\nFTPPort=21\nFTPUser=ftp\nFTPPass=" +
                 ftpPassword + "\n")
                    .toUtf8());
  env.writeFile("conf.ini",
                "[DB_SETTING]\r\nDBNAME=OTHER_DB\r\nCOMGB=  C1  \r\n[WORK_INFO]\r\nWorkCd=W9\r\nIPADDRESS=10.10.1.21\r\n");
  gsWriteDefaultConfig();
  gsReadConfig();
  QCOMPARE(gDBName, QString("MES_VORNA"));
  QCOMPARE(gDBUser, QString("mesuser"));
  QCOMPARE(gDBPwd, password);
  QCOMPARE(gServerIP, QString("10.0.0.5,1433"));
  QCOMPARE(gComGb, QString("C1"));
  QCOMPARE(gWorkCd, QString("W9"));
  QCOMPARE(gFTPServer, QString("10.0.0.6,13579"));
  QCOMPARE(gFTPPort, 21);
  QCOMPARE(gFTPUser, QString("ftp"));
  QCOMPARE(gFTPPass, ftpPassword);
  const QByteArray conf = env.readFile("conf.ini");
  QVERIFY(conf.startsWith("[DB_SETTING]\r\nDBNAME=MES_VORNA\r\nCOMGB=  C1  \r\nDBUSER=mesuser\r\n"));
  QVERIFY(conf.contains("[WORK_INFO]\r\nWorkCd=W9\r\nIPADDRESS=10.10.1.21\r\n"));
}

void TstModini::missingDefaultsWritesNothing() {
  test::Env env;
  env.writeFile("conf.ini", "[DB_SETTING]\r\nDBNAME=KEEP\r\n");
  gsWriteDefaultConfig();
  QCOMPARE(env.readFile("conf.ini"), QByteArray("[DB_SETTING]\r\nDBNAME=KEEP\r\n"));
  // A defaults file that lacks a key skips only that key.
  env.writeFile("defaults.ini", "[DB_SETTING]\nDBUSER=u\n");
  gsWriteDefaultConfig();
  QCOMPARE(env.readFile("conf.ini"), QByteArray("[DB_SETTING]\r\nDBNAME=KEEP\r\nDBUSER=u\r\n"));
}

void TstModini::readConfigDefaults() {
  test::Env env;
  env.writeFile("conf.ini", "[FTP_SETTING]\nFTPPort=abc\n");
  gsReadConfig();
  QCOMPARE(gDBName, QString("None"));
  QCOMPARE(gDBUser, QString("None"));
  QCOMPARE(gDBPwd, QString());
  QCOMPARE(gFTPPort, 0);
  QCOMPARE(gDBDriver, QString("FreeTDS"));
}

QTEST_GUILESS_MAIN(TstModini)
#include "tst_modini.moc"
