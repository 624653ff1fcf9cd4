// The keypads driven key by key on their real windows, one table for all four; the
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

// Presses a key by the label the worker sees: kControls maps it to its button's object name, and
// otherwise the name is "cmd" plus the label, so "7" gives "cmd7"; a missing button fails the
// test, naming the control.
void press(QWidget* keypad, const QString& key) {
  // Escape is a key event on the display, not a button, so it takes a branch of its own.
  if (key == QLatin1String("Esc")) {
    // The display has the focus; Escape passes from it to the window.
    QTest::keyClick(keypad->findChild<QLineEdit*>(QStringLiteral("Text2")), Qt::Key_Escape);
    return;
  }
  // Labels without an entry, which are the digits here, fall back to the "cmd" prefix.
  const QString name = kControls.value(key, QStringLiteral("cmd") + key);
  auto* b = keypad->findChild<QPushButton*>(name);
  QVERIFY2(b, qPrintable(name));
  QTest::mouseClick(b, Qt::LeftButton);
}

// The letter keypads' keys: letters and digits by their caption, "clear" for the clear key,
// "shift" for the hidden shift key, the rest as on the numeric keypads.
void pressLetter(QWidget* keypad, const QString& key) {
  // A single letter maps to "cmd" plus its lower case, so "A" gives "cmda"; digits fail isLetter
  // and fall through to press, which makes "9" into "cmd9".
  if (key.size() == 1 && key.at(0).isLetter()) {
    auto* b = keypad->findChild<QPushButton*>(QStringLiteral("cmd") + key.toLower());
    QVERIFY2(b, qPrintable(key));
    QTest::mouseClick(b, Qt::LeftButton);
  } else if (key == QLatin1String("clear")) {
    QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("cmdCrea")), Qt::LeftButton);
  } else if (key == QLatin1String("shift")) {
    // The shift button must exist and be hidden; click() triggers it directly, without going
    // through the mouse.
    auto* b = keypad->findChild<QPushButton*>(QStringLiteral("cmdshift"));
    QVERIFY(b && !b->isVisible());
    b->click();  // hidden: no worker can touch it
  } else if (key == QLatin1String("blank")) {
    // On the letter keypads the blank key is Command20, not the Command19 that kControls uses on
    // the numeric ones.
    QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("Command20")), Qt::LeftButton);
  } else if (key == QLatin1String("-")) {
    QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("Command15")), Qt::LeftButton);
  } else {
    // Digits, the point, enter, close and Esc are named as on the numeric keypads.
    press(keypad, key);
  }
}

// Opens the keypad, checks it starts empty and presses the keys in turn.
void typeOn(KeypadWindow* keypad, const QString& keys, void (*pressKey)(QWidget*, const QString&)) {
  // Every sequence starts on an empty display, even when the stored result is not empty; an empty
  // key string presses nothing, because empty parts are skipped.
  keypad->show();
  QVERIFY(QTest::qWaitForWindowExposed(keypad));
  QCOMPARE(keypad->Text2->text(), QString());
  for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) pressKey(keypad, key);
}

// The four keypads a key sequence runs on.
enum class Pad { Numeric, Inspection, LettersAndDigits, Letters };

// A keypad window with the result it writes and the way its keys are named.
struct OpenPad {
  // The window is owned here; result points at the keypad class's static KEYPAD_no, which is set
  // before the keys are pressed and read afterwards.
  std::unique_ptr<KeypadWindow> window;
  QString* result = nullptr;
  void (*press)(QWidget*, const QString&) = nullptr;
};

// The numeric and inspection keypads take press; the two letter keypads take pressLetter.
OpenPad makePad(Pad pad) {
  switch (pad) {
    case Pad::Numeric: return {std::make_unique<frmKey2>(), &frmKey2::KEYPAD_no, press};
    case Pad::Inspection: return {std::make_unique<frmKey2_jaju>(), &frmKey2_jaju::KEYPAD_no, press};
    case Pad::LettersAndDigits:
      return {std::make_unique<frmKey2_EnglishandNum>(), &frmKey2_EnglishandNum::KEYPAD_no, pressLetter};
    case Pad::Letters: return {std::make_unique<frmKey2_English>(), &frmKey2_English::KEYPAD_no, pressLetter};
  }
  return {};
}

}  // namespace

// Lets Pad be a column type in the data tables.
Q_DECLARE_METATYPE(Pad)

class TstKeypads : public QObject {
  Q_OBJECT
 private slots:
  void keySequences_data();
  void keySequences();
  void resultKeptUntilTheNextEnterOrClose();
  void displays();
  void letterKeypadsThroughThePromptSeam();
};

// Each row: the keypad, KEYPAD_no before it opens, the keys, the display afterwards, KEYPAD_no
// afterwards and whether the window closed; for "close drops the entry", "prev" and the keys 1 2
// close leave "12" on the display, an empty result and the window closed.
void TstKeypads::keySequences_data() {
  QTest::addColumn<Pad>("pad");
  QTest::addColumn<QString>("before");  // KEYPAD_no when the keypad opens
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("result");  // KEYPAD_no afterwards
  QTest::addColumn<bool>("closed");
  // Thirty nines go through untouched, to the display and the result alike.
  const QString thirty(30, QLatin1Char('9'));
  QTest::newRow("leading zeros") << Pad::Numeric << "prev" << "0 0 7 등록" << "007" << "007" << true;
  // Enter on an empty display keeps the old result and the window open.
  QTest::newRow("enter on empty") << Pad::Numeric << "prev" << "등록" << "" << "prev" << false;
  QTest::newRow("close drops the entry") << Pad::Numeric << "prev" << "1 2 닫기" << "12" << "" << true;
  QTest::newRow("backspace on empty") << Pad::Numeric << "prev" << "<-" << "" << "prev" << false;
  QTest::newRow("backspace to empty, enter") << Pad::Numeric << "prev" << "5 <- 등록" << "" << "prev" << false;
  QTest::newRow("clear") << Pad::Numeric << "prev" << "1 2 C 3" << "3" << "prev" << false;
  QTest::newRow("blank key") << Pad::Numeric << "prev" << "4 blank" << "4" << "prev" << false;
  // Thirty "9 " presses, then enter.
  QTest::newRow("thirty digits") << Pad::Numeric << "prev" << QString("9 ").repeated(30) + "등록" << thirty << thirty << true;
  QTest::newRow("Escape") << Pad::Numeric << "prev" << "1 Esc" << "1" << "" << true;
  QTest::newRow("jaju OK then digit") << Pad::Inspection << "prev" << "OK 5" << "5" << "prev" << false;
  // NG replaces the digits on the display, so "12" becomes "NG".
  QTest::newRow("jaju NG replaces") << Pad::Inspection << "prev" << "1 2 NG" << "NG" << "prev" << false;
  QTest::newRow("jaju point after OK") << Pad::Inspection << "prev" << "OK ." << "" << "prev" << false;
  QTest::newRow("jaju point on empty") << Pad::Inspection << "prev" << "." << "" << "prev" << false;
  // The inspection keypad allows one point after another.
  QTest::newRow("jaju points side by side") << Pad::Inspection << "prev" << "1 . . 2 등록" << "1..2" << "1..2" << true;
  QTest::newRow("jaju backspace on NG") << Pad::Inspection << "prev" << "NG <-" << "" << "prev" << false;
  QTest::newRow("jaju backspace digit") << Pad::Inspection << "prev" << "1 2 <-" << "1" << "prev" << false;
  QTest::newRow("jaju OK enter") << Pad::Inspection << "prev" << "OK 등록" << "OK" << "OK" << true;
  QTest::newRow("jaju Escape") << Pad::Inspection << "prev" << "OK Esc" << "OK" << "" << true;
  QTest::newRow("jaju close") << Pad::Inspection << "prev" << "3 닫기" << "3" << "" << true;
  QTest::newRow("letters and digits: capitals and digits") << Pad::LettersAndDigits << "" << "A B 1" << "AB1" << "" << false;
  QTest::newRow("letters and digits: accepted") << Pad::LettersAndDigits << "" << "Q 0 - Z 등록" << "Q0-Z" << "Q0-Z" << true;
  // The letters-and-digits keypad allows only one point in each entry; clear frees it again, and
  // backspace frees it only once the display is empty.
  QTest::newRow("letters and digits: one point only") << Pad::LettersAndDigits << "" << ". ." << "." << "" << false;
  QTest::newRow("letters and digits: clear allows a point again") << Pad::LettersAndDigits << "" << ". clear ." << "." << "" << false;
  QTest::newRow("letters and digits: backspace keeps the point used") << Pad::LettersAndDigits << "" << "A . <- ." << "A" << "" << false;
  QTest::newRow("letters and digits: backspace to empty frees it") << Pad::LettersAndDigits << "" << "A . <- <- ." << "." << "" << false;
  QTest::newRow("letters and digits: point first") << Pad::LettersAndDigits << "" << ". 5" << ".5" << "" << false;
  // Reopening over the result "AB": nothing typed keeps it, and a letter, digit or dash empties
  // it, while a single point leaves it as it is.
  QTest::newRow("letters and digits: reopened: nothing typed") << Pad::LettersAndDigits << "AB" << "" << "" << "AB" << false;
  QTest::newRow("letters and digits: reopened: letter starts afresh") << Pad::LettersAndDigits << "AB" << "Z" << "Z" << "" << false;
  QTest::newRow("letters and digits: reopened: digit starts afresh") << Pad::LettersAndDigits << "AB" << "7" << "7" << "" << false;
  QTest::newRow("letters and digits: reopened: dash starts afresh") << Pad::LettersAndDigits << "AB" << "-" << "-" << "" << false;
  QTest::newRow("letters and digits: reopened: point keeps the result") << Pad::LettersAndDigits << "AB" << "." << "." << "AB" << false;
  // The new entry wipes the point it showed, so a point is allowed again.
  QTest::newRow("letters and digits: reopened: point, digit, point") << Pad::LettersAndDigits << "AB" << ". 5 ." << "5." << "" << false;
  QTest::newRow("letters and digits: enter on empty") << Pad::LettersAndDigits << "AB" << "등록" << "" << "AB" << false;
  QTest::newRow("letters and digits: close after typing") << Pad::LettersAndDigits << "" << "A B 닫기" << "AB" << "" << true;
  QTest::newRow("letters and digits: Escape") << Pad::LettersAndDigits << "AB" << "Esc" << "" << "" << true;
  // One shift leaves capitals, a second gives lower case, and a third gives capitals again.
  QTest::newRow("letters and digits: shift once keeps capitals") << Pad::LettersAndDigits << "" << "shift A" << "A" << "" << false;
  QTest::newRow("letters and digits: shift twice: lower case") << Pad::LettersAndDigits << "" << "shift shift A" << "a" << "" << false;
  QTest::newRow("letters and digits: shift thrice: capitals") << Pad::LettersAndDigits << "" << "shift shift shift A" << "A" << "" << false;
  QTest::newRow("letters and digits: blank keys") << Pad::LettersAndDigits << "" << "A blank" << "A" << "" << false;
  // The letters-only keypad still takes the dash and the point.
  QTest::newRow("letters only: accepted") << Pad::Letters << "" << "M E S - . 등록" << "MES-." << "MES-." << true;
  QTest::newRow("letters only: reopened") << Pad::Letters << "X" << ". K" << "K" << "" << false;
  QTest::newRow("letters only: close") << Pad::Letters << "X" << "닫기" << "" << "" << true;
}

// Presets the static result, types the keys, then checks the display, the result and whether the
// window was hidden.
void TstKeypads::keySequences() {
  QFETCH(Pad, pad);
  QFETCH(QString, before);
  QFETCH(QString, keys);
  QFETCH(QString, display);
  QFETCH(QString, result);
  QFETCH(bool, closed);
  const OpenPad keypad = makePad(pad);
  // The letter keypad has no digit row.
  if (pad == Pad::Letters) QVERIFY(!keypad.window->findChild<QPushButton*>(QStringLiteral("cmd1")));
  *keypad.result = before;
  typeOn(keypad.window.get(), keys, keypad.press);
  QCOMPARE(keypad.window->Text2->text(), display);
  QCOMPARE(*keypad.result, result);
  // The window counts as closed when it is no longer visible.
  QCOMPARE(!keypad.window->isVisible(), closed);
}

// With the real prompter in place and the toolkit dialogs registered, keypad() opens a modal
// window and waits until it closes; the zero-delay timer runs once that wait has begun, and
// presses keys on the active modal widget.
void TstKeypads::resultKeptUntilTheNextEnterOrClose() {
  test::Env env;
  DialogPrompter real;
  app().prompter = &real;
  registerToolkitDialogs();
  // Empties the static result so that the first opening begins with no result left over.
  frmKey2::KEYPAD_no.clear();

  QRect geometry;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    geometry = w->geometry();
    for (const char* k : {"1", "2", "등록"}) press(w, QString::fromUtf8(k));
  });
  QCOMPARE(keypad(), QString("12"));
  // The keypad opens at a fixed spot, given in twips.
  QCOMPARE(geometry, twipsRect(795, 3000, 9615, 9000));

  // The next opening starts empty while the old result still reads "12".
  QString displayAtOpen;
  QString resultWhileOpen;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    QVERIFY(w);
    displayAtOpen = w->findChild<QLineEdit*>(QStringLiteral("Text2"))->text();
    press(w, "3");
    // After "3" on the second opening the static still reads "12"; only close then empties it.
    resultWhileOpen = frmKey2::KEYPAD_no;
    press(w, "닫기");
  });
  QCOMPARE(keypad(), QString());
  QCOMPARE(displayAtOpen, QString());
  QCOMPARE(resultWhileOpen, QString("12"));
  QCOMPARE(frmKey2::KEYPAD_no, QString());

  // The timer is queued before keypadJaju opens, so Esc reaches the inspection keypad and empties
  // the "12" preset below.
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
  // Typed keys leave the numeric display empty.
  QTest::keyClicks(numeric.Text2, "42");
  QCOMPARE(numeric.Text2->text(), QString());

  frmKey2_jaju jaju;
  jaju.show();
  QCOMPARE(jaju.geometry(), twipsRect(9795, 3000, 9525, 8460));
  QTest::keyClicks(jaju.Text2, "3.5");
  // Enter accepts the "3.5" typed from the keyboard as the result.
  press(&jaju, "등록");
  QCOMPARE(frmKey2_jaju::KEYPAD_no, QString("3.5"));
  // Every key is a touch key that Enter cannot re-press.
  for (QPushButton* b : jaju.findChildren<QPushButton*>()) QVERIFY(!b->autoDefault());
}

// keypadEnglishAndNum(true) opens a masked display, and keypadEnglish a plain one; each keypad has
// its own twips geometry.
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
    // "P" and "9" reach cmdp and cmd9 through pressLetter.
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
  // Closing without typing also empties a result left by an earlier opening.
  frmKey2_English::KEYPAD_no = QStringLiteral("OLD");
  QCOMPARE(keypadEnglish(), QString());
  QCOMPARE(frmKey2_English::KEYPAD_no, QString());
  QCOMPARE(echo, QLineEdit::Normal);
  QCOMPARE(geometry, twipsRect(795, 3000, 12000, 7005));
}

// Keypad windows are shown, so a full QApplication is needed.
QTEST_MAIN(TstKeypads)
#include "tst_keypads.moc"
