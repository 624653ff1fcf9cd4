// The message dialogs: their real windows answered offscreen through the prompt seam (buttons,
// Escape, a close by the window system), their texts and placement, and the helpers that keep
// AA as callers read it, with the scripted prompter as with the real windows.
#include <QApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "toolkit/DialogPrompter.h"
#include "TestSupport.h"
#include "data/AppContext.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/Twips.h"

using namespace mes;

namespace {

// What a test saw of a modal window while it was open.
struct Seen {
  QString name;
  QString message;
  QRect geometry;
  Qt::WindowFlags flags;
};

// Acts on the next modal window as soon as it is up, the way a worker's touch would; a window
// that never comes leaves the action undone and the test fails on what it then finds.
void whenModal(const std::function<void(QWidget*)>& act) {
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(0);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w && ++*tries < 400) return;
    timer->stop();
    timer->deleteLater();
    if (w) act(w);
  });
  timer->start();
}

Seen look(QWidget* w) {
  auto* label = w->findChild<QLabel*>(QStringLiteral("Lb_msg"));
  return {w->objectName(), label ? label->text() : QString(), w->geometry(), w->windowFlags()};
}

void click(QWidget* w, const char* button) {
  auto* b = w->findChild<QPushButton*>(QLatin1String(button));
  QVERIFY2(b, button);
  QTest::mouseClick(b, Qt::LeftButton);
}

// The test's program context with the real windows behind the prompt seam.
struct RealWindows {
  test::Env env;
  DialogPrompter real;
  RealWindows() { app().prompter = &real; }
};

}  // namespace

class TstDialogs : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    registerToolkitDialogs();
    QVERIFY2(installKoreanStandardButtons(), "Qt's Korean translations (qt6-translations-l10n) are missing");
  }
  void cleanup() {
    setScreenScale(1.0);
    frm_MSG_004::onAnswered = nullptr;
  }
  void questionsAnswered_data();
  void questionsAnswered();
  void yesNoShowsCallerTextOrItsDesignText();
  void noticeShowsTextAndCloses();
  void placementFollowsTheMainScreen();
  void scriptedAnswersKeepThePublicValues();
  void plainBoxesInKorean_data();
  void plainBoxesInKorean();
};

void TstDialogs::questionsAnswered_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("answer");
  for (const QString& kind : {dialog::Exit, dialog::YesNo}) {
    QTest::addRow("%s 확인", qPrintable(kind)) << kind << "Command14" << "Exit";
    QTest::addRow("%s 취소", qPrintable(kind)) << kind << "Command1" << "Cancel";
    QTest::addRow("%s Escape", qPrintable(kind)) << kind << "Escape" << "Cancel";
    QTest::addRow("%s window closed", qPrintable(kind)) << kind << "close" << "Cancel";
  }
}

void TstDialogs::questionsAnswered() {
  QFETCH(QString, kind);
  QFETCH(QString, action);
  QFETCH(QString, answer);
  RealWindows ctx;
  QStringList deleteTypes;
  frm_MSG_004::onAnswered = [&](const QString& t) { deleteTypes << t; };
  // A yes given before must never be taken for this answer.
  frm_MSG_002::AA = frm_MSG_004::AA = kAnswerExit;
  Seen seen;
  whenModal([&](QWidget* w) {
    seen = look(w);
    if (action == QLatin1String("Escape"))
      QTest::keyClick(w, Qt::Key_Escape);
    else if (action == QLatin1String("close"))
      w->close();
    else
      click(w, qPrintable(action));
  });
  const bool exit = kind == dialog::Exit;
  const QString got = exit ? askExit() : askYesNo(QStringLiteral("진행중인 작업을 중단합니다."));
  QCOMPARE(seen.name, kind);
  QCOMPARE(got, answer);
  QCOMPARE(exit ? frm_MSG_002::AA : frm_MSG_004::AA, answer);
  QCOMPARE(seen.message, exit ? QString("정말로 종료하시겠습니까?") : QString("진행중인 작업을 중단합니다."));
  QVERIFY(seen.flags & Qt::FramelessWindowHint);
  QVERIFY(seen.flags & Qt::WindowStaysOnTopHint);
  QCOMPARE(seen.geometry.size(), QSize(twips(5955), twips(2820)));
  QCOMPARE(deleteTypes, exit ? QStringList() : QStringList({answer == kAnswerExit ? "OK" : ""}));
}

void TstDialogs::yesNoShowsCallerTextOrItsDesignText() {
  RealWindows ctx;
  QStringList shown;
  whenModal([&](QWidget* w) {
    shown << look(w).message;
    click(w, "Command14");
  });
  QCOMPARE(askYesNo(QStringLiteral("작업완료 시 삭제 불가능합니다. 진행하시겠습니까?")), kAnswerExit);
  // A caller that sets no text gets the design text, never the question asked before.
  whenModal([&](QWidget* w) {
    shown << look(w).message;
    click(w, "Command1");
  });
  QCOMPARE(askYesNo(), kAnswerCancel);
  QCOMPARE(shown, QStringList({"작업완료 시 삭제 불가능합니다. 진행하시겠습니까?", "초중종검사를 삭제하시겠습니까?"}));
}

void TstDialogs::noticeShowsTextAndCloses() {
  RealWindows ctx;
  Seen seen;
  whenModal([&](QWidget* w) {
    seen = look(w);
    click(w, "Command14");
  });
  notice(QStringLiteral("공정을 선택하십시오.\n두 번째 줄"));
  QCOMPARE(seen.name, dialog::Notice);
  QCOMPARE(seen.message, QString("공정을 선택하십시오.\n두 번째 줄"));
  QCOMPARE(seen.geometry.size(), QSize(twips(7710), twips(1965)));
  // A third of the main screen at its design size (1909 x 1040 pixels).
  QCOMPARE(seen.geometry.topLeft(), QPoint(636, 347));
  QVERIFY(!QApplication::activeModalWidget());
}

void TstDialogs::placementFollowsTheMainScreen() {
  QCOMPARE(MessageDialog::placement(1.0 / 3.0, QSize(28635, 15600)), QPoint(9545, 5200));
  QCOMPARE(MessageDialog::placement(0.35, QSize(1000, 2000)), QPoint(350, 700));
  // The main screen covers the panel, wherever the panel stands on the display.
  setPanel(QRect(100, 50, 1920, 1080));
  frm_MSG_001 notice;
  frm_MSG_002 exit;
  frm_MSG_004 yesNo;
  QCOMPARE(notice.pos(), QPoint(100 + 640, 50 + 360));
  QCOMPARE(exit.pos(), QPoint(100 + 672, 50 + 378));
  QCOMPARE(yesNo.pos(), QPoint(100 + 768, 50 + 432));
  // The dialogs keep their own size whatever the main screen's.
  QCOMPARE(exit.size(), yesNo.size());
}

void TstDialogs::scriptedAnswersKeepThePublicValues() {
  test::Env env;
  QStringList deleteTypes;
  frm_MSG_004::onAnswered = [&](const QString& t) { deleteTypes << t; };
  env.prompts.answer({"Exit", "Exit", "12", "OK"});
  QCOMPARE(askYesNo(QStringLiteral("진행중인 작업을 취소합니다")), kAnswerExit);
  QCOMPARE(askExit(), kAnswerExit);
  QCOMPARE(keypad(), QString("12"));
  QCOMPARE(keypadJaju(), QString("OK"));
  // Unanswered (a window closed without a choice): every answer is the cancel one.
  QCOMPARE(askYesNo(), kAnswerCancel);
  QCOMPARE(frm_MSG_004::AA, kAnswerCancel);
  QCOMPARE(askExit(), kAnswerCancel);
  QCOMPARE(frm_MSG_002::AA, kAnswerCancel);
  QCOMPARE(keypad(), QString());
  notice(QStringLiteral("저장이 완료되었습니다."));
  QCOMPARE(deleteTypes, QStringList({"OK", ""}));

  QStringList kinds;
  for (const PromptRequest& r : env.prompts.asked) kinds << r.kind;
  QCOMPARE(kinds, QStringList({"frm_MSG_004", "frm_MSG_002", "frmKey2", "frmKey2_jaju", "frm_MSG_004", "frm_MSG_002",
                               "frmKey2", "frm_MSG_001"}));
  QCOMPARE(env.prompts.asked[0].text, QString("진행중인 작업을 취소합니다"));
  QCOMPARE(env.prompts.asked[4].text, QString("초중종검사를 삭제하시겠습니까?"));
  QCOMPARE(env.prompts.asked[7].text, QString("저장이 완료되었습니다."));
}

void TstDialogs::plainBoxesInKorean_data() {
  QTest::addColumn<int>("buttons");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<int>("press");  // index of the button the worker touches
  QTest::addColumn<QString>("answer");
  QTest::newRow("notice") << int(PromptButtons::Ok) << QStringList{"확인"} << 0 << Answer::Ok;
  QTest::newRow("question, yes") << int(PromptButtons::YesNo) << QStringList{"예", "아니요"} << 0
                                 << Answer::Yes;
  QTest::newRow("question, no") << int(PromptButtons::YesNo) << QStringList{"예", "아니요"} << 1
                                << Answer::No;
  QTest::newRow("reconnection, retry") << int(PromptButtons::RetryCancel)
                                       << QStringList{"다시 시도", "취소"} << 0 << Answer::Retry;
  QTest::newRow("reconnection, cancel") << int(PromptButtons::RetryCancel)
                                        << QStringList{"다시 시도", "취소"} << 1 << Answer::Cancel;
  QTest::newRow("ok or cancel") << int(PromptButtons::OkCancel) << QStringList{"확인", "취소"} << 0
                                << Answer::Ok;
}

void TstDialogs::plainBoxesInKorean() {
  QFETCH(int, buttons);
  QFETCH(QStringList, captions);
  QFETCH(int, press);
  QFETCH(QString, answer);
  RealWindows w;
  PromptRequest r;
  r.title = QStringLiteral("입력오류");
  r.text = QStringLiteral("이미 실행중입니다.");
  r.icon = PromptIcon::Warning;
  r.buttons = PromptButtons(buttons);
  QStringList seen;
  QStringList small;
  QString family;
  whenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box);
    family = box->font().family();
    QList<QAbstractButton*> order;
    for (const QString& c : captions)
      for (QAbstractButton* b : box->buttons())
        if (b->text() == c) order << b;
    for (QAbstractButton* b : box->buttons()) {
      seen << b->text();
      // A finger's size, whatever the style would make of the text alone.
      if (b->width() < twips(2100) || b->height() < twips(1000)) small << b->text();
    }
    if (order.size() == captions.size()) QTest::mouseClick(order[press], Qt::LeftButton);
    else box->reject();
  });
  const QString got = w.real.ask(r);
  seen.sort();
  QStringList want = captions;
  want.sort();
  QCOMPARE(seen, want);
  QVERIFY2(small.isEmpty(), qPrintable(small.join(',')));
  QCOMPARE(family, kGulim);
  QCOMPARE(got, answer);
}

QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
