// While the panel waits on a slow statement (a SQL Server that answers late: the TDS stand-in
// holding its answer), a touch, a click or a key the worker began before the wait ends as he
// made it, once the wait is over and never inside it, and one he begins during the wait does
// nothing, from its press to its lift, even when he lifts it after the wait. Driven through the window system as a panel's events come,
// on a button, a caption that acts when touched, a grid, a text box's key and Qt's own on-screen
// keyboard as the terminal loads it.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "KeyboardFixture.h"
#include "TdsPeer.h"
#include "TestSupport.h"
#include "data/ModDB.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/clsSpread.h"

using namespace mes;
namespace vkb = mes::test::vkb;

namespace {

// The statement the server holds, long enough for the panel's loop to turn under it many times.
const QString kSlowRead = QStringLiteral("SELECT 9 AS slow_answer");
constexpr int kSlowMs = 700;
// When, into the read, the steps during the wait come. Their timers can fire only while the
// panel's loop turns, which it does in the wait alone; early, so that they come long before the
// answer and before the on-screen keyboard repeats a key held (600 ms after its press) even on
// a loaded machine.
constexpr int kDuringPress = 60, kDuringMove = 80, kDuringLift = 100;

// The things a worker touches, in the upper part of the panel, which the keyboard leaves free.
struct Panel {
  QWidget window;
  QLineEdit* box = new QLineEdit(&window);
  QPushButton* button = new QPushButton(QStringLiteral("작업시작"), &window);
  QLabel* caption = new QLabel(QStringLiteral("투입수량"), &window);
  spread::SpreadView* grid = new spread::SpreadView(&window);
  clsSpread cells;
  int clicks = 0;
  int captionTouches = 0;
  QList<int> chosen;  // the rows the grid reported touched, in order
  int actedInAWait = 0;  // what acted while the connection was still busy with the wait's read
  void acted() { actedInAWait += databaseBusy() ? 1 : 0; }

  Panel() {
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 800, 440);
    box->setGeometry(20, 20, 200, 40);
    button->setGeometry(240, 20, 200, 40);
    caption->setGeometry(460, 20, 200, 40);
    grid->setGeometry(20, 80, 440, 350);
    cells.Spr(grid);
    cells.SetColumns({{.header = QStringLiteral("품번"), .id = QStringLiteral("p"), .width = 20}});
    grid->setMaxRows(8);
    grid->setOperationMode(3);
    box->setText(QStringLiteral("abc"));
    QObject::connect(button, &QPushButton::clicked, [this] {
      ++clicks;
      acted();
    });
    onTouch(caption, [this] {
      ++captionTouches;
      acted();
    });
    QObject::connect(grid, &spread::SpreadView::Click, [this](int, int row) {
      chosen.append(row);
      acted();
    });
    QObject::connect(box, &QLineEdit::textChanged, [this] { acted(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
  QWindow* handle() { return window.windowHandle(); }
  QPoint onButton() const { return button->mapTo(&window, button->rect().center()); }
  QPoint onCaption() const { return caption->mapTo(&window, caption->rect().center()); }
  QPoint onRow(int row) const {
    const QRect cell = grid->visualRect(grid->sheet()->index(row - 1, 0));
    return grid->viewport()->mapTo(&window, cell.center());
  }
};

QPointingDevice* finger() {
  static QPointingDevice* device = QTest::createTouchDevice();
  return device;
}

// A press, its going on (a move, a repeat) and its lift, as the window system brings them.
struct Touch {
  std::function<void()> press, goOn, lift;
};

Touch touchOf(const QString& what, Panel& p) {
  QWindow* w = p.handle();
  if (what == "button")
    return {[=, &p] { QTest::mousePress(w, Qt::LeftButton, {}, p.onButton()); },
            [=, &p] { QTest::mouseMove(w, p.onButton() + QPoint(3, 1)); },
            [=, &p] { QTest::mouseRelease(w, Qt::LeftButton, {}, p.onButton() + QPoint(3, 1)); }};
  if (what == "finger on button")
    return {[=, &p] { QTest::touchEvent(w, finger()).press(0, p.onButton(), w); },
            [=, &p] { QTest::touchEvent(w, finger()).move(0, p.onButton() + QPoint(3, 1), w); },
            [=, &p] { QTest::touchEvent(w, finger()).release(0, p.onButton() + QPoint(3, 1), w); }};
  if (what == "caption")
    return {[=, &p] { QTest::mousePress(w, Qt::LeftButton, {}, p.onCaption()); },
            [=, &p] { QTest::mouseMove(w, p.onCaption() + QPoint(3, 1)); },
            [=, &p] { QTest::mouseRelease(w, Qt::LeftButton, {}, p.onCaption() + QPoint(3, 1)); }};
  if (what == "grid row 3")
    return {[=, &p] { QTest::mousePress(w, Qt::LeftButton, {}, p.onRow(3)); },
            [=, &p] { QTest::mouseMove(w, p.onRow(3) + QPoint(2, 1)); },
            [=, &p] { QTest::mouseRelease(w, Qt::LeftButton, {}, p.onRow(3) + QPoint(2, 1)); }};
  if (what == "backspace held")
    return {[=] { QTest::keyPress(w, Qt::Key_Backspace); },
            [=] { qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_Backspace, {}, QString(), true); },
            [=] { QTest::keyRelease(w, Qt::Key_Backspace); }};
  // The on-screen keyboard's backspace: it deletes as the finger leaves it.
  const auto at = [] {
    QQuickItem* key = vkb::keyOfType("BackspaceKey");
    return key->mapToScene(QPointF(key->width() / 2, key->height() / 2)).toPoint();
  };
  return {[=] { QTest::mousePress(vkb::window(), Qt::LeftButton, {}, at()); },
          [=] { QTest::mouseMove(vkb::window(), at() + QPoint(2, 1)); },
          [=] { QTest::mouseRelease(vkb::window(), Qt::LeftButton, {}, at() + QPoint(2, 1)); }};
}

// What the worker sees of the touch: clicks of the button, rows chosen on the grid, the box's text.
QString shown(const QString& what, const Panel& p) {
  if (what.contains("button")) return QString::number(p.clicks);
  if (what == "caption") return QString::number(p.captionTouches);
  if (what.startsWith("grid")) {
    QStringList rows;
    for (int r : p.chosen) rows << QString::number(r);
    return rows.join(',') + QStringLiteral(" current ") + QString::number(p.grid->ActiveRow());
  }
  return p.box->text();
}

}  // namespace

class TstHeldInput : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init() { QGuiApplication::inputMethod()->hide(); }
  void touchAcrossAWait_data();
  void touchAcrossAWait();
  void gridTouchWhoseLiftABoxTook();

 private:
  // The read the window thread waits on; gives back how long it took.
  qint64 slowRead();

  test::Env env_;
  test::TdsPeer server_;
  KeyboardFollower follower_;
};

void TstHeldInput::initTestCase() {
  registerToolkitDialogs();
  server_.setScript([](const test::TdsPeer::Event& e) -> std::optional<test::TdsPeer::Reply> {
    if (!e.text.contains(kSlowRead)) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(kSlowMs));
    test::TdsPeer::Reply r;
    r.columns = QStringList{QStringLiteral("slow_answer")};
    r.rows = {{QStringLiteral("9")}};
    return r;
  });
  QVERIFY(test::connectTerminal(server_));
}

qint64 TstHeldInput::slowRead() {
  QElapsedTimer took;
  took.start();
  const QVariant answer = gfGetValue(SqlStatement(kSlowRead), QStringLiteral("test"));
  if (answer.toInt() != 9) return -1;
  return took.elapsed();
}

void TstHeldInput::touchAcrossAWait_data() {
  QTest::addColumn<QString>("what");
  QTest::addColumn<bool>("pressedBefore");  // else pressed during the wait
  QTest::addColumn<bool>("liftedInWait");   // else lifted after the wait
  QTest::addColumn<QString>("shows");       // what the panel shows once the touch has ended
  QTest::addColumn<QString>("thenShows");   // ... and after the same touch once more, no wait
  QTest::newRow("button, pressed before") << "button" << true << true << "1" << "2";
  QTest::newRow("button, pressed in it") << "button" << false << true << "0" << "1";
  QTest::newRow("button, pressed in it, lifted after") << "button" << false << false << "0" << "1";
  QTest::newRow("finger on button, before") << "finger on button" << true << true << "1" << "2";
  QTest::newRow("finger on button, in it, lifted after") << "finger on button" << false << false << "0" << "1";
  QTest::newRow("grid, pressed before") << "grid row 3" << true << true << "3 current 3" << "3,6 current 6";
  QTest::newRow("grid, pressed in it") << "grid row 3" << false << true << " current 0" << "6 current 6";
  QTest::newRow("grid, pressed in it, lifted after")
      << "grid row 3" << false << false << " current 0" << "6 current 6";
  // A caption that acts when the touch on it ends, as the screens' captions that open a keypad.
  QTest::newRow("caption, pressed before") << "caption" << true << true << "1" << "2";
  // A key held down repeats: the press deletes, and its repeat in the wait once more.
  QTest::newRow("key, held before") << "backspace held" << true << true << "a" << "";
  QTest::newRow("key, pressed in it, lifted after") << "backspace held" << false << false << "abc" << "ab";
  QTest::newRow("keyboard's key, before") << "keyboard backspace" << true << true << "ab" << "a";
  QTest::newRow("keyboard's key, in it, lifted after") << "keyboard backspace" << false << false << "abc"
                                                         << "ab";
}

void TstHeldInput::touchAcrossAWait() {
  QFETCH(QString, what);
  QFETCH(bool, pressedBefore);
  QFETCH(bool, liftedInWait);
  QFETCH(QString, shows);
  QFETCH(QString, thenShows);
  Panel p;
  if (what.contains("backspace")) {
    if (what.startsWith("keyboard")) {
      vkb::touch(p.box);
      QTRY_VERIFY2(vkb::up() && vkb::keyOfType("BackspaceKey"), "Qt's keyboard did not load: scripts/setup installs it");
    } else {
      p.box->setFocus();
    }
    p.box->end(false);
    QTRY_COMPARE(QApplication::focusWidget(), p.box);
  }
  const Touch touch = touchOf(what, p);

  // Each step in the wait notes that it came; the test does nothing else while it reads, so a
  // step that came before the answer came during the wait.
  int stepsInWait = 0;
  const auto during = [&](int at, const std::function<void()>& step) {
    QTimer::singleShot(at, &p.window, [&stepsInWait, step] {
      step();
      ++stepsInWait;
    });
  };
  if (pressedBefore)
    touch.press();
  else
    during(kDuringPress, touch.press);
  during(kDuringMove, touch.goOn);
  if (liftedInWait) during(kDuringLift, touch.lift);
  const qint64 took = slowRead();
  QVERIFY2(took >= kSlowMs - 50, qPrintable(QString::number(took)));
  QCOMPARE(stepsInWait, 1 + (pressedBefore ? 0 : 1) + (liftedInWait ? 1 : 0));
  if (!liftedInWait) touch.lift();
  QTest::qWait(50);
  QCOMPARE(shown(what, p), shows);
  // Nothing of it acted inside the wait, where the connection would refuse what it does.
  QCOMPARE(p.actedInAWait, 0);
  QVERIFY(!p.button->isDown());

  // Nothing of it is left over: the next touch, with no wait, is a touch of its own.
  if (what.startsWith("grid")) {
    QTest::mouseClick(p.handle(), Qt::LeftButton, {}, p.onRow(6));
  } else {
    touch.press();
    touch.lift();
  }
  QTRY_COMPARE(shown(what, p), thenShows);
}

// A box that opens while a finger is down on a grid (a timer's) takes the finger's lift: the
// grid's next touch chooses its own row, not the row of the touch whose lift it never had.
void TstHeldInput::gridTouchWhoseLiftABoxTook() {
  Panel p;
  QTest::mousePress(p.handle(), Qt::LeftButton, {}, p.onRow(3));
  QDialog box(&p.window);
  box.setModal(true);
  box.setGeometry(500, 100, 200, 100);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QTest::mouseRelease(p.handle(), Qt::LeftButton, {}, p.onRow(3));
  box.reject();
  QTRY_VERIFY(!box.isVisible());
  QTest::mouseClick(p.handle(), Qt::LeftButton, {}, p.onRow(6));
  QTRY_COMPARE(shown("grid", p), QStringLiteral("6 current 6"));
}

int main(int argc, char* argv[]) { return mes::test::vkb::run<TstHeldInput>(argc, argv); }

#include "tst_heldinput.moc"
