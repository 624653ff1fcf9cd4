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

// The letter keypads' keys: letters and digits by their caption, "clear" for the clear key,
// "shift" for the hidden shift key, the rest as on the numeric keypads.
void pressLetter(QWidget* keypad, const QString& key) {
  if (key.size() == 1 && key.at(0).isLetter()) {
    auto* b = keypad->findChild<QPushButton*>(QStringLiteral("cmd") + key.toLower());
    QVERIFY2(b, qPrintable(key));
    QTest::mouseClick(b, Qt::LeftButton);
  } else if (key == QLatin1String("clear")) {
    QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("cmdCrea")), Qt::LeftButton);
  } else if (key == QLatin1String("shift")) {
    auto* b = keypad->findChild<QPushButton*>(QStringLiteral("cmdshift"));
    QVERIFY(b && !b->isVisible());
    b->click();  // hidden: no worker can touch it
  } else if (key == QLatin1String("blank")) {
    QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("Command20")), Qt::LeftButton);
  } else if (key == QLatin1String("-")) {
    QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("Command15")), Qt::LeftButton);
  } else {
    press(keypad, key);
  }
}

// Opens the keypad, checks it starts empty and presses the keys in turn.
void typeOn(KeypadWindow* keypad, const QString& keys, void (*pressKey)(QWidget*, const QString&)) {
  keypad->show();
  QVERIFY(QTest::qWaitForWindowExposed(keypad));
  QCOMPARE(keypad->Text2->text(), QString());
  for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) pressKey(keypad, key);
}

}  // namespace

class TstKeypads : public QObject {
  Q_OBJECT
 private slots:
  void keySequences_data();
  void keySequences();
  void resultKeptUntilTheNextEnterOrClose();
  void displays();
  void letterKeySequences_data();
  void letterKeySequences();
  void letterKeypadsThroughThePromptSeam();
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
  typeOn(keypad.get(), keys, press);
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

void TstKeypads::letterKeySequences_data() {
  QTest::addColumn<bool>("digits");     // the letter-and-digit keypad, else the letter keypad
  QTest::addColumn<QString>("before");  // KEYPAD_no when the keypad opens
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("result");
  QTest::addColumn<bool>("closed");
  QTest::newRow("capitals and digits") << true << "" << "A B 1" << "AB1" << "" << false;
  QTest::newRow("accepted") << true << "" << "Q 0 - Z 등록" << "Q0-Z" << "Q0-Z" << true;
  QTest::newRow("one point only") << true << "" << ". ." << "." << "" << false;
  QTest::newRow("clear allows a point again") << true << "" << ". clear ." << "." << "" << false;
  QTest::newRow("backspace keeps the point used") << true << "" << "A . <- ." << "A" << "" << false;
  QTest::newRow("backspace to empty frees it") << true << "" << "A . <- <- ." << "." << "" << false;
  QTest::newRow("point first") << true << "" << ". 5" << ".5" << "" << false;
  QTest::newRow("reopened: nothing typed") << true << "AB" << "" << "" << "AB" << false;
  QTest::newRow("reopened: letter starts afresh") << true << "AB" << "Z" << "Z" << "" << false;
  QTest::newRow("reopened: digit starts afresh") << true << "AB" << "7" << "7" << "" << false;
  QTest::newRow("reopened: dash starts afresh") << true << "AB" << "-" << "-" << "" << false;
  QTest::newRow("reopened: point keeps the result") << true << "AB" << "." << "." << "AB" << false;
  // The new entry wipes the point it showed, so a point is allowed again.
  QTest::newRow("reopened: point, digit, point") << true << "AB" << ". 5 ." << "5." << "" << false;
  QTest::newRow("enter on empty") << true << "AB" << "등록" << "" << "AB" << false;
  QTest::newRow("close after typing") << true << "" << "A B 닫기" << "AB" << "" << true;
  QTest::newRow("Escape") << true << "AB" << "Esc" << "" << "" << true;
  QTest::newRow("shift once keeps capitals") << true << "" << "shift A" << "A" << "" << false;
  QTest::newRow("shift twice: lower case") << true << "" << "shift shift A" << "a" << "" << false;
  QTest::newRow("shift thrice: capitals") << true << "" << "shift shift shift A" << "A" << "" << false;
  QTest::newRow("blank keys") << true << "" << "A blank" << "A" << "" << false;
  QTest::newRow("letters only: accepted") << false << "" << "M E S - . 등록" << "MES-." << "MES-." << true;
  QTest::newRow("letters only: reopened") << false << "X" << ". K" << "K" << "" << false;
  QTest::newRow("letters only: close") << false << "X" << "닫기" << "" << "" << true;
}

void TstKeypads::letterKeySequences() {
  QFETCH(bool, digits);
  QFETCH(QString, before);
  QFETCH(QString, keys);
  QFETCH(QString, display);
  QFETCH(QString, result);
  QFETCH(bool, closed);
  std::unique_ptr<KeypadWindow> keypad;
  QString* keypadNo = nullptr;
  if (digits) {
    keypad = std::make_unique<frmKey2_EnglishandNum>();
    keypadNo = &frmKey2_EnglishandNum::KEYPAD_no;
  } else {
    keypad = std::make_unique<frmKey2_English>();
    keypadNo = &frmKey2_English::KEYPAD_no;
    QVERIFY(!keypad->findChild<QPushButton*>(QStringLiteral("cmd1")));
  }
  *keypadNo = before;
  typeOn(keypad.get(), keys, pressLetter);
  QCOMPARE(keypad->Text2->text(), display);
  QCOMPARE(*keypadNo, result);
  QCOMPARE(!keypad->isVisible(), closed);
}

void TstKeypads::letterKeypadsThroughThePromptSeam() {
  test::Env env;
  DialogPrompter real;
  app().prompter = &real;
  registerToolkitDialogs();

  // A secret is masked on the display; the keys still build the entry.
  QRect geometry;
  QLineEdit::EchoMode echo = QLineEdit::Normal;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    geometry = w->geometry();
    echo = w->findChild<QLineEdit*>(QStringLiteral("Text2"))->echoMode();
    for (const char* k : {"P", "9", "등록"}) pressLetter(w, QString::fromUtf8(k));
  });
  QCOMPARE(keypadEnglishAndNum(true), QString("P9"));
  QCOMPARE(frmKey2_EnglishandNum::KEYPAD_no, QString("P9"));
  QCOMPARE(echo, QLineEdit::Password);
  QCOMPARE(geometry, twipsRect(3510, 6000, 12000, 7500));

  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    geometry = w->geometry();
    echo = w->findChild<QLineEdit*>(QStringLiteral("Text2"))->echoMode();
    pressLetter(w, "닫기");
  });
  frmKey2_English::KEYPAD_no = QStringLiteral("OLD");
  QCOMPARE(keypadEnglish(), QString());
  QCOMPARE(frmKey2_English::KEYPAD_no, QString());
  QCOMPARE(echo, QLineEdit::Normal);
  QCOMPARE(geometry, twipsRect(795, 3000, 12000, 7005));
}

QTEST_MAIN(TstKeypads)
#include "tst_keypads.moc"
