// The on-screen keyboard goes away when the worker is done typing: Enter in a one-line box, its
// own hide key, a touch outside it on anything but a text box, or the focus going to a grid; on
// Qt's own keyboard as the terminal loads it, driven by touches on its keys and on the widgets.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>

#include "KeyboardFixture.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/SpreadView.h"
#include "toolkit/clsSpread.h"

using namespace mes;
namespace vkb = mes::test::vkb;

namespace {

// A screen with the things a worker touches around a box: its caption, a button, a grid, a
// second box and a multi-line box with its scroll bar, all in the upper part of the panel, which
// the keyboard leaves free.
struct Screen {
  QWidget window;
  QLineEdit* box = new QLineEdit(&window);
  QLineEdit* otherBox = new QLineEdit(&window);
  QPlainTextEdit* remarks = new QPlainTextEdit(&window);
  QLabel* caption = new QLabel(QStringLiteral("LOT NO"), &window);
  QPushButton* button = new QPushButton(QStringLiteral("작업종료"), &window);
  spread::SpreadView* grid = new spread::SpreadView(&window);
  clsSpread cells;
  Screen() {
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 800, 440);
    box->setGeometry(20, 60, 200, 40);
    caption->setGeometry(20, 10, 200, 40);
    otherBox->setGeometry(240, 60, 200, 40);
    button->setGeometry(460, 60, 200, 40);
    remarks->setGeometry(20, 120, 300, 100);
    remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setGeometry(340, 120, 440, 300);
    cells.Spr(grid);
    cells.SetColumns({{.header = QStringLiteral("품번"), .id = QStringLiteral("p"), .width = 20}});
    grid->setMaxRows(3);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
  // The worker touches the box and the keyboard comes up for it.
  void typeInto(QWidget* w) {
    vkb::touch(w);
    QTRY_VERIFY2(vkb::up() && vkb::keyOfType("EnterKey"), "Qt's keyboard did not load: scripts/setup installs it");
    QCOMPARE(QApplication::focusWidget(), w);
  }
};

}  // namespace

class TstKeyboardClose : public QObject {
  Q_OBJECT
 private slots:
  void init() { QGuiApplication::inputMethod()->hide(); }
  void enterEndsOnlyAOneLineBox();
  void hideKeyOnEveryLayout_data();
  void hideKeyOnEveryLayout();
  void touchOutsideEndsTheTyping_data();
  void touchOutsideEndsTheTyping();
  void pickerOverTheBoxTakesTheKeyboardDown();

 private:
  KeyboardFollower follower_;
};

void TstKeyboardClose::enterEndsOnlyAOneLineBox() {
  Screen s;
  s.typeInto(s.box);
  vkb::touch(vkb::letterKey(QStringLiteral("ㅅ")));
  vkb::touch(vkb::keyOfType("EnterKey"));
  QTRY_VERIFY(!vkb::up());
  // The box keeps what was typed, and the focus: a touch on it brings the keyboard back.
  QCOMPARE(s.box->text(), QStringLiteral("ㅅ"));
  QCOMPARE(QApplication::focusWidget(), s.box);
  // In a box of several lines Enter starts the next one, the keyboard staying up.
  s.typeInto(s.remarks);
  vkb::touch(vkb::letterKey(QStringLiteral("ㅅ")));
  vkb::touch(vkb::keyOfType("EnterKey"));
  vkb::touch(vkb::letterKey(QStringLiteral("ㅅ")));
  QTRY_COMPARE(s.remarks->toPlainText(), QStringLiteral("ㅅ\nㅅ"));
  QVERIFY(vkb::up());
  // A scanner's Enter, or a key's: pressed, and let go a moment later, when the line box brings
  // the keyboard up again as keys are let go.
  s.typeInto(s.box);
  QTest::keyPress(s.box, Qt::Key_Return);
  QTest::qWait(50);
  QTest::keyRelease(s.box, Qt::Key_Return);
  QTRY_VERIFY(!vkb::up());
  QTest::qWait(200);
  QVERIFY(!vkb::up());
}

void TstKeyboardClose::hideKeyOnEveryLayout_data() {
  QTest::addColumn<bool>("symbols");
  QTest::newRow("letters") << false;
  QTest::newRow("digits and signs") << true;
}

void TstKeyboardClose::hideKeyOnEveryLayout() {
  QFETCH(bool, symbols);
  Screen s;
  s.typeInto(s.box);
  if (symbols) {
    vkb::touch(vkb::keyOfType("SymbolModeKey"));
    QTRY_VERIFY(vkb::letterKey(QStringLiteral("1")));
  }
  QTRY_VERIFY(vkb::keyNamed(QStringLiteral("hideKeyboardKey")));
  vkb::touch(vkb::keyNamed(QStringLiteral("hideKeyboardKey")));
  QTRY_VERIFY(!vkb::up());
  QCOMPARE(QApplication::focusWidget(), s.box);
  // Back on the letters for the next test.
  s.typeInto(s.box);
  if (!vkb::letterKey(QStringLiteral("ㅅ"))) vkb::touch(vkb::keyOfType("SymbolModeKey"));
  QTRY_VERIFY(vkb::letterKey(QStringLiteral("ㅅ")));
}

void TstKeyboardClose::touchOutsideEndsTheTyping_data() {
  QTest::addColumn<QString>("typed");  // the box the keyboard is up for
  QTest::addColumn<QString>("what");   // what the worker touches then
  QTest::addColumn<bool>("finger");    // a touch screen's touch rather than its mouse
  QTest::addColumn<bool>("closes");
  QTest::newRow("a caption") << "box" << "caption" << false << true;
  QTest::newRow("a caption, by finger") << "box" << "caption" << true << true;
  QTest::newRow("the screen's own face") << "box" << "window" << false << true;
  QTest::newRow("a button") << "box" << "button" << false << true;
  QTest::newRow("a grid") << "box" << "grid" << false << true;
  QTest::newRow("another text box") << "box" << "otherBox" << false << false;
  QTest::newRow("inside the box typed into") << "remarks" << "remarks" << false << false;
}

void TstKeyboardClose::touchOutsideEndsTheTyping() {
  QFETCH(QString, typed);
  QFETCH(QString, what);
  QFETCH(bool, finger);
  QFETCH(bool, closes);
  Screen s;
  const QMap<QString, QWidget*> targets{{"box", s.box},         {"caption", s.caption},
                                        {"window", &s.window},  {"button", s.button},
                                        {"grid", s.grid->viewport()}, {"otherBox", s.otherBox},
                                        {"remarks", s.remarks->viewport()}};
  QWidget* target = targets.value(what);
  QVERIFY(target);
  // The screen's face: a spot no control covers.
  const QPoint at = what == "window" ? QPoint(700, 20) : target->rect().center();
  s.typeInto(typed == "box" ? static_cast<QWidget*>(s.box) : s.remarks);
  int wentDown = 0;
  const QMetaObject::Connection counting = connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this,
                                                   [&wentDown] { wentDown += vkb::up() ? 0 : 1; });
  if (finger) {
    static QPointingDevice* screen = QTest::createTouchDevice();
    const QPoint onWindow = target->mapTo(&s.window, at);
    QTest::touchEvent(&s.window, screen).press(0, onWindow);
    QTest::touchEvent(&s.window, screen).release(0, onWindow);
  } else {
    vkb::touch(target, at);
  }
  if (closes) {
    QTRY_VERIFY(!vkb::up());
  } else {
    QTest::qWait(100);
    QVERIFY(vkb::up());
    // Moving about in the box typed into keeps the keyboard up all the while.
    if (typed == what) QCOMPARE(wentDown, 0);
  }
  disconnect(counting);
}

void TstKeyboardClose::pickerOverTheBoxTakesTheKeyboardDown() {
  Screen s;
  s.typeInto(s.box);
  // A picker opened over the box: the worker now chooses a row, which the keyboard would cover.
  QDialog picker(&s.window);
  auto* list = new spread::SpreadView(&picker);
  list->setGeometry(0, 0, 400, 300);
  picker.setGeometry(100, 100, 400, 300);
  picker.open();
  QVERIFY(QTest::qWaitForWindowActive(&picker));
  list->setFocus();
  QTRY_VERIFY(!vkb::up());
}

int main(int argc, char* argv[]) { return mes::test::vkb::run<TstKeyboardClose>(argc, argv); }

#include "tst_keyboardclose.moc"
