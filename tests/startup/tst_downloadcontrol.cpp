// The download control as a window: 480 twips square whatever its host asks, nothing drawn,
// and the start-up window's one idle instance carrying the defaults.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"
#include "data/AppContext.h"
#include "toolkit/DialogPrompter.h"
#include "toolkit/ToolkitDialogs.h"
#include "screens/startup/DownLoadControl.h"
#include "screens/startup/FrmSplash.h"
#include "toolkit/Twips.h"

using namespace mes;

class TstDownLoadControl : public QObject {
  Q_OBJECT
 private slots:
  void keepsItsSize_data();
  void keepsItsSize();
  void startUpCarriesOneIdleInstance();
  void inputBoxOfTheOverwriteQuestion();
};

void TstDownLoadControl::keepsItsSize_data() {
  QTest::addColumn<double>("scale");
  QTest::addColumn<QSize>("asked");
  QTest::newRow("design size, larger") << 1.0 << QSize(200, 90);
  QTest::newRow("design size, smaller") << 1.0 << QSize(5, 5);
  QTest::newRow("small panel") << 0.536 << QSize(64, 64);
}

void TstDownLoadControl::keepsItsSize() {
  QFETCH(double, scale);
  QFETCH(QSize, asked);
  setScreenScale(scale);
  QWidget host;
  DownLoad dn(&host);
  host.show();
  dn.resize(asked);
  QCOMPARE(dn.size(), QSize(twips(480), twips(480)));
  QCOMPARE(dn.width(), scale == 1.0 ? 32 : twips(480));
  // It draws nothing of its own and holds no child windows.
  QVERIFY(!dn.autoFillBackground());
  QVERIFY(dn.findChildren<QWidget*>().isEmpty());
  setScreenScale(1.0);
}

void TstDownLoadControl::startUpCarriesOneIdleInstance() {
  test::Env env;
  FrmSplash splash(FrmSplash::Hooks{});
  QCOMPARE(splash.findChildren<DownLoad*>().size(), 1);
  QVERIFY(splash.DN);
  QVERIFY(splash.DN->isHidden());
  DownLoadEngine& e = splash.DN->engine();
  QCOMPARE(e.Url(), QString("http://localhost/"));
  QCOMPARE(e.CHUNK(), 1024);
  QCOMPARE(e.SaveLocation(), QString("C:\\File1.tmp"));
  QVERIFY(!e.KeepType() && !e.OnlineCheck() && !e.PromptOverwrite() && !e.InDL());
}

void TstDownLoadControl::inputBoxOfTheOverwriteQuestion() {
  // The real input box: its proposed answer, the answer typed, and cancel as empty text.
  test::Env env;
  DialogPrompter real;
  app().prompter = &real;
  registerToolkitDialogs();
  PromptRequest r;
  r.kind = kInputBox;
  r.text = QStringLiteral("Please type in a new file path and name.");
  r.title = QStringLiteral("New File...");
  r.args.insert(kInputBoxDefault, QStringLiteral("/tmp/a.tmp"));
  for (const bool accept : {true, false}) {
    QString proposed;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      QVERIFY(box);
      proposed = box->textValue();
      box->setTextValue(QStringLiteral("/tmp/b.tmp"));
      accept ? box->accept() : box->reject();
    });
    QCOMPARE(prompter().ask(r), accept ? QStringLiteral("/tmp/b.tmp") : QString());
    QCOMPARE(proposed, QStringLiteral("/tmp/a.tmp"));
  }
}

QTEST_MAIN(TstDownLoadControl)
#include "tst_downloadcontrol.moc"
