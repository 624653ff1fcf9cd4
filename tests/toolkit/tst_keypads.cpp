// The numeric keypads driven key by key on their real windows, one table for both; the
// result kept across openings through the prompt seam; Escape as the close key.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "toolkit/DialogPrompter.h"
#include "TestSupport.h"
#include "data/AppContext.h"
#include "toolkit/Keypads.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/Twips.h"

using namespace mes;

namespace {

// The keys as the worker sees them, to their controls.
const QHash<QString, QString> kControls = {
    {"등록", "Command13"}, {"닫기", "Command14"}, {"C", "cmdCrea"},  {"<-", "cmdBackSpace"},
    {".", "Command3"},     {"OK", "cmdOK"},       {"NG", "cmd_NG"},  {"blank", "Command19"},
};

void press(QWidget* keypad, const QString& key) {
  if (key == QLatin1String("Esc")) {
    // The display has the focus; Escape passes from it to the window.
    QTest::keyClick(keypad->findChild<QLineEdit*>(QStringLiteral("Text2")), Qt::Key_Escape);
    return;
  }
  const QString name = kControls.value(key, QStringLiteral("cmd") + key);
  auto* b = keypad->findChild<QPushButton*>(name);
  QVERIFY2(b, qPrintable(name));
  QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

class TstKeypads : public QObject {
  Q_OBJECT
 private slots:
  void keySequences_data();
  void keySequences();
  void resultKeptUntilTheNextEnterOrClose();
  void displays();
};

void TstKeypads::keySequences_data() {
  QTest::addColumn<bool>("inspection");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("result");  // KEYPAD_no afterwards; it held "prev" before
  QTest::addColumn<bool>("closed");
  const QString thirty(30, QLatin1Char('9'));
  QTest::newRow("leading zeros") << false << "0 0 7 등록" << "007" << "007" << true;
  QTest::newRow("enter on empty") << false << "등록" << "" << "prev" << false;
  QTest::newRow("close drops the entry") << false << "1 2 닫기" << "12" << "" << true;
  QTest::newRow("backspace on empty") << false << "<-" << "" << "prev" << false;
  QTest::newRow("backspace to empty, enter") << false << "5 <- 등록" << "" << "prev" << false;
  QTest::newRow("clear") << false << "1 2 C 3" << "3" << "prev" << false;
  QTest::newRow("blank key") << false << "4 blank" << "4" << "prev" << false;
  QTest::newRow("thirty digits") << false << QString("9 ").repeated(30) + "등록" << thirty << thirty << true;
  QTest::newRow("Escape") << false << "1 Esc" << "1" << "" << true;
  QTest::newRow("jaju OK then digit") << true << "OK 5" << "5" << "prev" << false;
  QTest::newRow("jaju NG replaces") << true << "1 2 NG" << "NG" << "prev" << false;
  QTest::newRow("jaju point after OK") << true << "OK ." << "" << "prev" << false;
  QTest::newRow("jaju point on empty") << true << "." << "" << "prev" << false;
  QTest::newRow("jaju points side by side") << true << "1 . . 2 등록" << "1..2" << "1..2" << true;
  QTest::newRow("jaju backspace on NG") << true << "NG <-" << "" << "prev" << false;
  QTest::newRow("jaju backspace digit") << true << "1 2 <-" << "1" << "prev" << false;
  QTest::newRow("jaju OK enter") << true << "OK 등록" << "OK" << "OK" << true;
  QTest::newRow("jaju Escape") << true << "OK Esc" << "OK" << "" << true;
  QTest::newRow("jaju close") << true << "3 닫기" << "3" << "" << true;
}

void TstKeypads::keySequences() {
  QFETCH(bool, inspection);
  QFETCH(QString, keys);
  QFETCH(QString, display);
  QFETCH(QString, result);
  QFETCH(bool, closed);
  std::unique_ptr<KeypadWindow> keypad;
  QString* keypadNo = nullptr;
  if (inspection) {
    keypad = std::make_unique<frmKey2_jaju>();
    keypadNo = &frmKey2_jaju::KEYPAD_no;
  } else {
    keypad = std::make_unique<frmKey2>();
    keypadNo = &frmKey2::KEYPAD_no;
  }
  *keypadNo = QStringLiteral("prev");
  keypad->show();
  QVERIFY(QTest::qWaitForWindowExposed(keypad.get()));
  for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) press(keypad.get(), key);
  QCOMPARE(keypad->Text2->text(), display);
  QCOMPARE(*keypadNo, result);
  QCOMPARE(!keypad->isVisible(), closed);
}

void TstKeypads::resultKeptUntilTheNextEnterOrClose() {
  test::Env env;
  DialogPrompter real;
  app().prompter = &real;
  registerToolkitDialogs();
  frmKey2::KEYPAD_no.clear();

  QRect geometry;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    geometry = w->geometry();
    for (const char* k : {"1", "2", "등록"}) press(w, QString::fromUtf8(k));
  });
  QCOMPARE(keypad(), QString("12"));
  QCOMPARE(geometry, twipsRect(795, 3000, 9615, 9000));

  // The next opening starts empty while the old result still reads "12".
  QString displayAtOpen;
  QString resultWhileOpen;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    displayAtOpen = w->findChild<QLineEdit*>(QStringLiteral("Text2"))->text();
    press(w, "3");
    resultWhileOpen = frmKey2::KEYPAD_no;
    press(w, "닫기");
  });
  QCOMPARE(keypad(), QString());
  QCOMPARE(displayAtOpen, QString());
  QCOMPARE(resultWhileOpen, QString("12"));
  QCOMPARE(frmKey2::KEYPAD_no, QString());

  QTimer::singleShot(0, [&] { press(QApplication::activeModalWidget(), "Esc"); });
  frmKey2_jaju::KEYPAD_no = QStringLiteral("12");
  QCOMPARE(keypadJaju(), QString());
  QCOMPARE(frmKey2_jaju::KEYPAD_no, QString());
}

void TstKeypads::displays() {
  // The numeric display ignores a keyboard; the inspection display takes it, and enter
  // accepts whatever it then holds.
  frmKey2 numeric;
  numeric.show();
  QTest::keyClicks(numeric.Text2, "42");
  QCOMPARE(numeric.Text2->text(), QString());

  frmKey2_jaju jaju;
  jaju.show();
  QCOMPARE(jaju.geometry(), twipsRect(9795, 3000, 9525, 8460));
  QTest::keyClicks(jaju.Text2, "3.5");
  press(&jaju, "등록");
  QCOMPARE(frmKey2_jaju::KEYPAD_no, QString("3.5"));
  // Every key is a touch key that Enter cannot re-press.
  for (QPushButton* b : jaju.findChildren<QPushButton*>()) QVERIFY(!b->autoDefault());
}

QTEST_MAIN(TstKeypads)
#include "tst_keypads.moc"
