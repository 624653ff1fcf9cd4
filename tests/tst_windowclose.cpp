// A full screen closed from the desktop (the window manager's close, Alt+F4) or by close() on its
// window: it asks the exit question of "종료" and the program ends on "Exit", or the screen stays;
// never a program left running with no window. A close during a wait on the database is refused
// without a question.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "ScreenFixture.h"
#include "TerminalFixture.h"
#include "TestSupport.h"
#include "data/ModDB.h"
#include "rules/quality/ReworkHandOver.h"
#include "rules/reports/ReportHandOver.h"
#include "screens/production/frm_S_dayReport.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/Navigator.h"
#include "toolkit/ToolkitDialogs.h"

using namespace mes;

namespace {

// The demo terminal on its database.
bool demo(test::Env& env) {
  env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
  return env.openDb("QSQLITE", true);
}

// Closes the screen's window as the desktop does (through its window, as the window system
// delivers a close), or by close() on the widget.
void closeScreen(QWidget* screen, const QString& way) {
  if (way == "desktop")
    screen->windowHandle()->close();
  else
    screen->close();
}

}  // namespace

class TstWindowClose : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { test::setUpAsTheTerminal(); }
  void cleanup() { test::unloadScreens(); }
  void closeAsksTheExitQuestion_data();
  void closeAsksTheExitQuestion();
  void closeDuringAWaitIsRefused();
};

void TstWindowClose::closeAsksTheExitQuestion_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("way");
  const QStringList fullScreens{workorders::kListScreen,  dayreport::kFormName,     inspection::kFormName,
                                rework::kFormName,        reports::kSangsanScreen,  reports::kBadqtyScreen,
                                reports::kBigadongScreen};
  for (const QString& key : fullScreens)
    for (const char* way : {"desktop", "close()"})
      QTest::addRow("%s, %s", qPrintable(key), way) << key << QString(way);
}

void TstWindowClose::closeAsksTheExitQuestion() {
  QFETCH(QString, key);
  QFETCH(QString, way);
  test::Env env;
  QVERIFY(demo(env));
  QWidget* screen = test::openScreen(key, env);
  QVERIFY2(screen, qPrintable(key + " could not be opened"));
  QVERIFY(screen->isVisible());
  QVERIFY(screen->windowHandle());
  const qsizetype before = env.prompts.asked.size();

  // "Cancel": the screen stays, the program goes on.
  env.prompts.answer(kAnswerCancel);
  closeScreen(screen, way);
  QCOMPARE(env.prompts.asked.size(), before + 1);
  QCOMPARE(env.prompts.asked.last().kind, dialog::Exit);
  QCOMPARE(env.prompts.asked.last().text, frm_MSG_002::kDesignText);
  QVERIFY(screen->isVisible());
  QVERIFY(env.terminated.isEmpty());

  // "Exit": the program ends at once, as on "종료".
  env.prompts.answer(kAnswerExit);
  closeScreen(screen, way);
  QCOMPARE(env.prompts.asked.size(), before + 2);
  QCOMPARE(env.terminated, QList<int>{0});
}

// The desktop's close comes while the main screen waits on a slow read: it is refused without a
// question and the screen stays; once the wait is over, a close asks again.
void TstWindowClose::closeDuringAWaitIsRefused() {
  test::Env env;
  QVERIFY(demo(env));
  QVERIFY(env.addSleepFunction());
  QWidget* screen = Navigator::show(workorders::kListScreen);
  QVERIFY(screen->isVisible());
  const qsizetype before = env.prompts.asked.size();
  bool closedInTheWait = false;
  QTimer::singleShot(200, screen, [&] {
    closedInTheWait = databaseBusy();
    screen->windowHandle()->close();
  });
  QCOMPARE(gfGetValue(SqlStatement("SELECT sleep_ms(1500)"), QStringLiteral("test")).toInt(), 1);
  QVERIFY(closedInTheWait);
  QCOMPARE(env.prompts.asked.size(), before);
  QVERIFY(screen->isVisible());
  QVERIFY(env.terminated.isEmpty());

  env.prompts.answer(kAnswerExit);
  screen->windowHandle()->close();
  QCOMPARE(env.prompts.asked.size(), before + 1);
  QCOMPARE(env.terminated, QList<int>{0});
}

QTEST_MAIN(TstWindowClose)
#include "tst_windowclose.moc"
