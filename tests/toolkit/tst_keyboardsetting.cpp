// Whether the terminal starts with the on-screen keyboard, and in Korean: conf.ini's key, the
// panel's own input method and locale, and the key outliving the start-up's rewrite of conf.ini.
#include <QTest>

#include "TestSupport.h"
#include "data/Modini.h"
#include "toolkit/OnScreenKeyboard.h"

using namespace mes;

namespace {
using Changes = QList<keyboard::Change>;

// Builds the environment from nothing but the listed "NAME=value" strings, splitting each at its
// first '=' only, so "QT_IM_MODULE=" gives a variable that is present with an empty value, which
// the rows below treat differently from one that is absent.
QProcessEnvironment environment(const QStringList& assignments) {
  QProcessEnvironment env;
  for (const QString& a : assignments) env.insert(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
  return env;
}
}  // namespace

class TstKeyboardSetting : public QObject {
  Q_OBJECT
 private slots:
  void confKeyTurnsItOff_data();
  void confKeyTurnsItOff();
  void startupChanges_data();
  void startupChanges();
  void keyOutlivesTheStartupRewrite();
  void renderer_data();
  void renderer();
};

// Each row's conf.ini text against whether the keyboard is wanted: only the words 0, off, N, no
// and false turn it off, and every other value, or no key or file, keeps it on.
void TstKeyboardSetting::confKeyTurnsItOff_data() {
  QTest::addColumn<QByteArray>("conf");
  QTest::addColumn<bool>("wanted");
  QTest::newRow("no conf.ini") << QByteArray() << true;
  QTest::newRow("no key") << QByteArray("[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n") << true;
  QTest::newRow("0") << QByteArray("[KEYBOARD]\r\nONSCREEN=0\r\n") << false;
  // The section and key in other cases, and a value with spaces around it, still read as off.
  QTest::newRow("off, any case") << QByteArray("[keyboard]\r\nOnScreen= Off \r\n") << false;
  QTest::newRow("N") << QByteArray("[KEYBOARD]\r\nONSCREEN=N\r\n") << false;
  QTest::newRow("no") << QByteArray("[KEYBOARD]\r\nONSCREEN=no\r\n") << false;
  QTest::newRow("false") << QByteArray("[KEYBOARD]\r\nONSCREEN=FALSE\r\n") << false;
  QTest::newRow("1") << QByteArray("[KEYBOARD]\r\nONSCREEN=1\r\n") << true;
  // What the administrator did not mean as off leaves a touch-only panel usable.
  QTest::newRow("anything else") << QByteArray("[KEYBOARD]\r\nONSCREEN=maybe\r\n") << true;
  // A key given with no value counts as on, like an unknown value.
  QTest::newRow("empty") << QByteArray("[KEYBOARD]\r\nONSCREEN=\r\n") << true;
}

void TstKeyboardSetting::confKeyTurnsItOff() {
  QFETCH(QByteArray, conf);
  QFETCH(bool, wanted);
  test::Env env;
  // The first row's default QByteArray is null, so no conf.ini is written at all, unlike a file
  // that holds no key.
  if (!conf.isNull()) env.writeFile("conf.ini", conf);
  QCOMPARE(keyboard::wanted(confPath()), wanted);
}

// Each row gives an environment, conf.ini's wish, and the exact list of variable changes expected;
// for "fresh panel", LANG=C.UTF-8 with the keyboard wanted gives QT_IM_MODULE=qtvirtualkeyboard,
// then LC_MESSAGES=ko_KR.UTF-8.
void TstKeyboardSetting::startupChanges_data() {
  QTest::addColumn<QStringList>("env");
  QTest::addColumn<bool>("wanted");
  QTest::addColumn<Changes>("changes");
  const QString im = QStringLiteral("QT_IM_MODULE");
  const QString ko = QStringLiteral("ko_KR.UTF-8");
  const QString messages = QStringLiteral("LC_MESSAGES");
  QTest::newRow("fresh panel") << QStringList{"LANG=C.UTF-8"} << true
                               << Changes{{im, "qtvirtualkeyboard"}, {messages, ko}};
  QTest::newRow("no locale at all") << QStringList{} << true << Changes{{im, "qtvirtualkeyboard"}, {messages, ko}};
  // A Korean LANG already makes the messages Korean, so only the input method is set.
  QTest::newRow("Korean panel") << QStringList{"LANG=ko_KR.UTF-8"} << true << Changes{{im, "qtvirtualkeyboard"}};
  QTest::newRow("Korean messages") << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=ko_KR.UTF-8"} << true
                                   << Changes{{im, "qtvirtualkeyboard"}};
  // LC_ALL stands over LC_MESSAGES: only it can make the keyboard Korean.
  QTest::newRow("LC_ALL over everything") << QStringList{"LC_ALL=C.UTF-8", "LC_MESSAGES=ko_KR.UTF-8"} << true
                                          << Changes{{im, "qtvirtualkeyboard"}, {"LC_ALL", ko}};
  // With the keyboard not wanted and no input method named, nothing changes, not even the locale.
  QTest::newRow("turned off") << QStringList{"LANG=C.UTF-8"} << false << Changes{};
  // The panel's own choice of input method stands, whatever conf.ini says.
  QTest::newRow("panel runs another") << QStringList{"QT_IM_MODULE=ibus", "LANG=C.UTF-8"} << true << Changes{};
  // QT_IM_MODULE present but empty still counts as the panel's own choice, so nothing is set.
  QTest::newRow("panel runs none") << QStringList{"QT_IM_MODULE=", "LANG=C.UTF-8"} << true << Changes{};
  // The panel has already picked the keyboard while conf.ini is off: the input method is left as
  // it is and only the locale is made Korean.
  QTest::newRow("panel asks for the keyboard, conf.ini off")
      << QStringList{"QT_IM_MODULE=qtvirtualkeyboard", "LANG=C.UTF-8"} << false << Changes{{messages, ko}};
}

void TstKeyboardSetting::startupChanges() {
  QFETCH(QStringList, env);
  QFETCH(bool, wanted);
  QFETCH(Changes, changes);
  // QList equality also compares order, so the input method has to come before the locale change,
  // as listed in the rows.
  QCOMPARE(keyboard::startupChanges(environment(env), wanted), changes);
}

// defaults.ini says ONSCREEN=1 while the existing conf.ini says 0; after gsWriteDefaultConfig
// rewrites conf.ini, the 0 must still be there, with its CRLF line ends, and must still read as
// off.
void TstKeyboardSetting::keyOutlivesTheStartupRewrite() {
  test::Env env;
  env.writeFile("defaults.ini", "[DB_SETTING]\nDBNAME=MES_VORNA\nDRIVER=QSQLITE\n[KEYBOARD]\nONSCREEN=1\n");
  env.writeFile("conf.ini", "[DB_SETTING]\r\nDBNAME=OLD\r\n[KEYBOARD]\r\nONSCREEN=0\r\n");
  gsWriteDefaultConfig();
  QVERIFY(env.readFile("conf.ini").contains("[KEYBOARD]\r\nONSCREEN=0\r\n"));
  QVERIFY(!keyboard::wanted(confPath()));
}

// The software renderer is chosen only when the panel names none of QT_QUICK_BACKEND,
// QMLSCENE_DEVICE or QSG_RHI_BACKEND.
void TstKeyboardSetting::renderer_data() {
  QTest::addColumn<QStringList>("env");
  QTest::addColumn<bool>("software");
  QTest::newRow("fresh panel") << QStringList{"LANG=C.UTF-8"} << true;
  // Unlike an empty QT_IM_MODULE, an empty QT_QUICK_BACKEND does not count as a choice, so
  // software is still chosen.
  QTest::newRow("a renderer named empty") << QStringList{"QT_QUICK_BACKEND="} << true;
  // The panel's own renderer stands, even the same one.
  QTest::newRow("panel's backend") << QStringList{"QT_QUICK_BACKEND=software"} << false;
  QTest::newRow("panel's backend, older name") << QStringList{"QMLSCENE_DEVICE=softwarecontext"} << false;
  QTest::newRow("panel's graphics API") << QStringList{"QSG_RHI_BACKEND=opengl"} << false;
}

void TstKeyboardSetting::renderer() {
  QFETCH(QStringList, env);
  QFETCH(bool, software);
  QCOMPARE(keyboard::softwareRenderer(environment(env)), software);
}

// No slot here opens a window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstKeyboardSetting)
#include "tst_keyboardsetting.moc"
