// The on-screen keyboard as it first comes up after the start, on Qt's own keyboard as the
// terminal loads it. Whichever box the worker touches first, in whichever window, the keyboard
// is whole: its language key shows, shift works, and none of its keys is squeezed to nothing.
// On every panel it takes at most 45% of the height, its keys no smaller than on a panel 1024
// pixels wide.
//
// The keyboard is loaded once in a program's life, so each case is a fresh start of this
// program, as the terminal starts: it runs itself with MES_KEYBOARD_CASE set, on an offscreen
// panel of the case's size, and reads what that start saw.
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>

#include "TerminalFixture.h"
#include "TestSupport.h"
#include "rules/production/RunHandOver.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/production/frm_S_dayReport.h"
#include "screens/production/frm_S_employee.h"
#include "screens/quality/frm_S_Search_Rework.h"
#include "screens/workorders/frm_S_Jakup.h"
#include "toolkit/KeyboardFixture.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/Navigator.h"
#include "toolkit/Twips.h"

using namespace mes;
namespace vkb = mes::test::vkb;

namespace {

const char* const kCaseVariable = "MES_KEYBOARD_CASE";

// The demo's order that waits for inspection since yesterday, on 도장 부스 1호.
const QString kWaitingOrder = QStringLiteral("20261211004001");

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QTest::qWait(10);
  return done();
}

// What one start saw, one "name=value" a line.
using Report = QMap<QString, QString>;

// --- the started program

// Opens the case's window as its sender does and gives back its first box.
QLineEdit* openWindow(const QString& which) {
  if (which == "registration")
    return qobject_cast<frm_S_Jakup*>(Navigator::open(workorders::kRegistrationScreen,
                                                      workorders::RegistrationHandOver{"P30", "조립", "E301", "조립 라인 1호"}))
        ->txtPumbun;
  if (which == "production")
    return qobject_cast<frm_S_dayReport*>(
               Navigator::open(dayreport::kFormName,
                               dayreport::RunHandOver{kWaitingOrder, kWaitingOrder, "P20", "E201", "검사대기", "1"}))
        ->txtLot_No;
  if (which == "worker picker") {
    auto* picker = new frm_S_employee(kWaitingOrder, QStringLiteral("P20"));
    picker->open();
    return picker->txtemployee_name;
  }
  if (which == "rework search") {
    auto* search = new frm_S_Search_Rework();
    search->show();
    return search->txtPumbun;
  }
  auto* window = new QWidget();
  window->setGeometry(QRect(panelRect().topLeft(), QSize(400, 100)));
  auto* box = new QLineEdit(window);
  box->setGeometry(20, 20, 300, 40);
  window->show();
  return box;
}

Report startedCase(const QString& which) {
  Report seen;
  // The renderer asked for at the start (the offscreen platform falls back to the software one
  // whatever was asked, once a window is made).
  seen["renderer"] = QQuickWindow::sceneGraphBackend();
  test::setUpAsTheTerminal();
  test::Env env;
  env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
  if (!env.openDb("QSQLITE", true)) return {{"error", "no database"}};
  scaleToPanel();
  KeyboardFollower follower;
  // The screen the worker touched last, which has the focus when the window opens.
  QWidget* list = Navigator::show(workorders::kListScreen);
  QLineEdit* box = openWindow(which);
  QWidget* window = box->window();
  if (!waitFor([window] { return window->isVisible(); })) return {{"error", "the window did not open"}};
  // A window without a window manager takes the focus only when touched, and the X server's
  // answer comes after the touch has ended: as the touch ends, the screen behind still has it.
  // (A modal window blocks the screen behind and has the focus from the start.)
  if (!window->isModal()) {
    list->activateWindow();
    if (!waitFor([list] { return list->isActiveWindow(); })) return {{"error", "the list kept no focus"}};
  }
  vkb::touch(box);
  window->activateWindow();
  seen["up"] = QString::number(waitFor(vkb::up));
  seen["focus"] = QString::number(QApplication::focusWidget() == box);
  // The keyboard settles in its language, its first layout laid anew where it was squeezed, the
  // terminal's keys added and shift alive: at once, or (a keyboard loaded wrong) never.
  auto shift = [] { return vkb::keyOfType("ShiftKey"); };
  waitFor([&shift] {
    return vkb::squeezedKeys() == 0 && vkb::keyNamed(QStringLiteral("changeLanguageKey")) && shift() &&
           shift()->isEnabled();
  }, 3000);
  seen["squeezed"] = QString::number(vkb::squeezedKeys());
  seen["languageKey"] = QString::number(vkb::keyNamed(QStringLiteral("changeLanguageKey")) != nullptr);
  seen["shift"] = QString::number(shift() && shift()->isEnabled());
  if (QQuickItem* k = vkb::keyboard()) {
    const QRectF r = k->mapRectToScene(QRectF(0, 0, k->width(), k->height()));
    seen["keyboard"] = QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    seen["panel"] = QStringLiteral("%1 %2").arg(k->window()->width()).arg(k->window()->height());
  }
  if (QQuickItem* letter = vkb::letterKey(QStringLiteral("ㅅ"))) seen["letterWidth"] = QString::number(letter->width());
  // Shift turns the ㅅ key into ㅆ; Enter puts it in the box.
  if (shift()) vkb::touch(shift());
  waitFor([] { return vkb::letterKey(QStringLiteral("ㅆ")); }, 2000);
  if (QQuickItem* ss = vkb::letterKey(QStringLiteral("ㅆ"))) vkb::touch(ss);
  if (QQuickItem* enter = vkb::keyOfType("EnterKey")) vkb::touch(enter);
  waitFor([box] { return !box->text().isEmpty(); }, 2000);
  seen["typed"] = box->text();
  return seen;
}

// --- the test

// Runs the case in a fresh start of this program on an offscreen panel of that size.
Report start(const QString& which, const QSize& panel) {
  QTemporaryDir dir;
  QFile config(dir.filePath(QStringLiteral("panel.json")));
  const QJsonObject screen{{"name", "panel"}, {"x", 0}, {"y", 0}, {"width", panel.width()}, {"height", panel.height()},
                           {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
  if (!config.open(QIODevice::WriteOnly)) return {{"error", "no panel"}};
  config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
  config.close();
  QProcess started;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kCaseVariable, which);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
  started.setProcessEnvironment(env);
  started.start(QCoreApplication::applicationFilePath(), {});
  if (!started.waitForFinished(120000)) return {{"error", "the start did not end"}};
  Report seen;
  for (const QByteArray& line : started.readAllStandardOutput().split('\n'))
    if (line.contains('=')) seen[QString::fromUtf8(line.left(line.indexOf('=')))] = QString::fromUtf8(line.mid(line.indexOf('=') + 1));
  if (seen.isEmpty()) seen["error"] = QString::fromUtf8(started.readAllStandardError().right(2000));
  return seen;
}

QList<double> numbers(const QString& text) {
  QList<double> out;
  for (const QString& n : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out << n.toDouble();
  return out;
}

}  // namespace

class StartedCase : public QObject {
  Q_OBJECT
 public:
  Report seen;
 private slots:
  void run() { seen = startedCase(qEnvironmentVariable(kCaseVariable)); }
};

class TstFirstKeyboard : public QObject {
  Q_OBJECT
 private slots:
  void firstKeyboardIsWhole_data();
  void firstKeyboardIsWhole();
  void heightOnEveryPanel_data();
  void heightOnEveryPanel();
};

void TstFirstKeyboard::firstKeyboardIsWhole_data() {
  QTest::addColumn<QString>("which");
  QTest::newRow("registration, part number filter") << "registration";
  QTest::newRow("production screen, LOT NO") << "production";
  QTest::newRow("worker picker, name filter") << "worker picker";
  QTest::newRow("rework search, part number filter") << "rework search";
}

void TstFirstKeyboard::firstKeyboardIsWhole() {
  QFETCH(QString, which);
  const Report seen = start(which, QSize(1280, 1024));
  QVERIFY2(!seen.contains("error"), qPrintable(seen.value("error")));
  QCOMPARE(seen.value("up"), "1");
  QCOMPARE(seen.value("focus"), "1");
  QCOMPARE(seen.value("squeezed"), "0");
  QCOMPARE(seen.value("languageKey"), "1");
  QCOMPARE(seen.value("shift"), "1");
  QCOMPARE(seen.value("typed"), "ㅆ");
  // Drawn by Qt Quick's software renderer, a panel's own choice of renderer aside.
  QCOMPARE(seen.value("renderer"), QStringLiteral("software"));
}

void TstFirstKeyboard::heightOnEveryPanel_data() {
  QTest::addColumn<QSize>("panel");
  for (const QSize& s : {QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768), QSize(1920, 1080)})
    QTest::addRow("%dx%d", s.width(), s.height()) << s;
}

void TstFirstKeyboard::heightOnEveryPanel() {
  QFETCH(QSize, panel);
  static const Report smallest = start(QString(), QSize(1024, 768));
  const Report seen = start(QString(), panel);
  QVERIFY2(!seen.contains("error"), qPrintable(seen.value("error")));
  QCOMPARE(numbers(seen.value("panel")), (QList<double>{double(panel.width()), double(panel.height())}));
  const QList<double> k = numbers(seen.value("keyboard"));
  QCOMPARE(k.size(), 4);
  const double x = k[0], y = k[1], width = k[2], height = k[3];
  QVERIFY2(height <= kKeyboardHeightShare * panel.height(), qPrintable(seen.value("keyboard")));
  // At the panel's foot, centred where it is narrower than the panel.
  QCOMPARE(y + height, double(panel.height()));
  QVERIFY(qAbs(x - (panel.width() - width) / 2) <= 1);
  QVERIFY(seen.value("letterWidth").toDouble() >= smallest.value("letterWidth").toDouble());
  QVERIFY(smallest.value("letterWidth").toDouble() > 0);
}

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet(kCaseVariable)) {
    QApplication app(argc, argv);
    TstFirstKeyboard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
  }
  // Started as the terminal starts, on a panel with no keyboard setting of its own: with the
  // keyboard's input method, in Korean, on its renderer.
  keyboard::prepareStartup(QString());
  QApplication app(argc, argv);
  vkb::KeyboardTakesNoFocus noFocus;
  StartedCase started;
  char* args[] = {argv[0], nullptr};
  QTest::qExec(&started, 1, args);
  for (auto i = started.seen.cbegin(); i != started.seen.cend(); ++i) std::printf("%s=%s\n", qPrintable(i.key()), qPrintable(i.value()));
  // As the terminal ends: the keyboard, once shown, aborts when torn down after the application.
  std::fflush(nullptr);
  ::_exit(0);
}

#include "tst_firstkeyboard.moc"
