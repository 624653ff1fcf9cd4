// The on-screen keyboard on a touch-only panel: which boxes and grid cells ask for it (text boxes
// and typed cells; never a cell or box the program's keypads fill), and where the focused box's
// window goes while the keyboard covers the lower part of the panel.
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "rules/production/EntryGrids.h"
#include "rules/production/MaterialGrid.h"
#include "rules/quality/GongjungTestRules.h"
#include "rules/quality/JajuTestRules.h"
#include "rules/quality/ReworkRules.h"
#include "rules/reports/ReportLists.h"
#include "screens/startup/FrmLogIn.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/Keypads.h"
#include "toolkit/SpreadView.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::spread;

namespace {

struct Grid {
  SpreadView ss;
  clsSpread CS1;
  explicit Grid(const QList<Column>& columns) {
    CS1.Spr(&ss);
    CS1.SetColumns(columns);
    ss.setMaxRows(1);
    ss.resize(4000, 300);
  }
  QModelIndex at(const QString& id) const { return ss.sheet()->index(0, ss.GetColFromID(id) - 1); }
  // The editor a touch on the cell opens, or none.
  QLineEdit* open(const QString& id) {
    ss.SetActiveCell(ss.GetColFromID(id), 1);
    ss.editActiveCell();
    return ss.viewport()->findChild<QLineEdit*>();
  }
  void close() {
    ss.setCurrentIndex({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// A window of the panel's height with a box low in it and the box's own button under it.
struct LowBox {
  QWidget window;
  QPlainTextEdit* box = new QPlainTextEdit(&window);
  QPushButton* button = new QPushButton(QStringLiteral("등록/저장"), &window);
  LowBox() {
    // Frameless, as the terminal's screens are.
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 800, 600);
    box->setGeometry(20, 450, 400, 60);
    button->setGeometry(20, 514, 200, 36);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
};

}  // namespace

class TstOnScreenKeyboard : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { setScreenScale(1.0); }
  void gridCellsAskForTheKeyboardOnlyWhenTyped_data();
  void gridCellsAskForTheKeyboardOnlyWhenTyped();
  void oneTouchOpensATypedCellOnTheKeyboard();
  void keypadBoxesNeverAskForIt();
  void liftAboveKeyboard_data();
  void liftAboveKeyboard();
  void keptInSight_data();
  void keptInSight();
  void followerLiftsTheWindowAndPutsItBack();
  void windowMovedMeanwhileStaysWhereItWasMoved();
  void tallBoxKeepsItsTopOnThePanel();
  void keyboardBelongsToTheModalWindowTypedIn();
};

void TstOnScreenKeyboard::gridCellsAskForTheKeyboardOnlyWhenTyped_data() {
  QTest::addColumn<QList<Column>>("columns");
  QTest::addColumn<QStringList>("typed");   // cells the worker types into
  QTest::addColumn<QStringList>("keypad");  // cells a touch opens one of the program's keypads for
  QTest::newRow("rework") << rework::reworkColumns() << QStringList{rework::col::kLot}
                          << QStringList{rework::col::kGoodQty};
  QTest::newRow("defect entry") << entry::defects::columns() << QStringList{entry::defects::col::kRemark}
                                << QStringList{entry::defects::col::kQty};
  QTest::newRow("downtime entry") << entry::downtime::columns() << QStringList{}
                                  << QStringList{entry::downtime::col::kMinutes};
  QTest::newRow("materials") << material::columns() << QStringList{} << QStringList{material::kInput};
  QTest::newRow("process inspection") << inspection::itemColumns() << QStringList{}
                                      << QStringList{inspection::col::kBadQty, inspection::col::kDone};
  QTest::newRow("article inspection")
      << jaju::gridColumns() << QStringList{}
      << QStringList{jaju::col::reading(1), jaju::col::reading(2), jaju::col::reading(3)};
}

void TstOnScreenKeyboard::gridCellsAskForTheKeyboardOnlyWhenTyped() {
  QFETCH(QList<Column>, columns);
  QFETCH(QStringList, typed);
  QFETCH(QStringList, keypad);
  Grid g(columns);
  // Every cell the worker can reach and change is one or the other.
  QStringList reachable;
  for (const Column& c : columns)
    if (!c.locked && !c.hidden) reachable << c.id;
  QCOMPARE(QSet<QString>(reachable.cbegin(), reachable.cend()),
           QSet<QString>(typed.cbegin(), typed.cend()) | QSet<QString>(keypad.cbegin(), keypad.cend()));
  for (const QString& id : typed + keypad) {
    QLineEdit* editor = g.open(id);
    QVERIFY2(editor, qPrintable(id));
    QCOMPARE(editor->testAttribute(Qt::WA_InputMethodEnabled), typed.contains(id));
    // The keyboard's text handles would stand over the cell's text.
    if (typed.contains(id)) QVERIFY(editor->inputMethodHints() & Qt::ImhNoTextHandles);
    g.close();
  }
}

void TstOnScreenKeyboard::oneTouchOpensATypedCellOnTheKeyboard() {
  Grid g(rework::reworkColumns());
  g.ss.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g.ss));
  auto touch = [&g](const QString& id) {
    QTest::mouseClick(g.ss.viewport(), Qt::LeftButton, {}, g.ss.visualRect(g.at(id)).center());
  };
  // With a hardware keyboard the grid keeps its own way: a first touch only chooses the cell.
  touch(rework::col::kLot);
  QVERIFY(!g.ss.isEditing());
  g.close();

  qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
  touch(rework::col::kLot);
  const bool typedOpened = g.ss.isEditing();
  g.close();
  touch(rework::col::kGoodQty);
  const bool keypadOpened = g.ss.isEditing();
  qunsetenv("QT_IM_MODULE");
  QVERIFY(typedOpened);
  QVERIFY(!keypadOpened);
}

void TstOnScreenKeyboard::keypadBoxesNeverAskForIt() {
  // The keypads' displays, the inspection keypad's one the worker may also type into.
  frmKey2 numeric;
  frmKey2_jaju inspection;
  for (KeypadWindow* k : std::initializer_list<KeypadWindow*>{&numeric, &inspection})
    QVERIFY(!k->Text2->testAttribute(Qt::WA_InputMethodEnabled));
  // Both log-in boxes open the letter-and-digit keypad when touched.
  FrmLogIn login(std::nullopt);
  QVERIFY(!login.txt_member_code->testAttribute(Qt::WA_InputMethodEnabled));
  QVERIFY(!login.txt_member_pass->testAttribute(Qt::WA_InputMethodEnabled));
}

void TstOnScreenKeyboard::liftAboveKeyboard_data() {
  QTest::addColumn<QRect>("box");
  QTest::addColumn<QRect>("keyboard");
  QTest::addColumn<int>("lift");
  const QRect keyboard(0, 624, 1280, 400);
  QTest::newRow("no keyboard") << QRect(10, 900, 300, 60) << QRect() << 0;
  QTest::newRow("clear above it") << QRect(10, 200, 300, 60) << keyboard << 0;
  QTest::newRow("just clear") << QRect(10, 556, 300, 60) << keyboard << 0;
  QTest::newRow("touching its edge") << QRect(10, 560, 300, 64) << keyboard << kKeyboardGap;
  QTest::newRow("under it") << QRect(10, 900, 300, 60) << keyboard << 900 + 60 + kKeyboardGap - 624;
  // Taller than the room above the keyboard: its top stays on the panel.
  QTest::newRow("too tall") << QRect(10, 300, 300, 700) << keyboard << 300;
}

void TstOnScreenKeyboard::liftAboveKeyboard() {
  QFETCH(QRect, box);
  QFETCH(QRect, keyboard);
  QFETCH(int, lift);
  QCOMPARE(mes::liftAboveKeyboard(box, keyboard, QRect(0, 0, 1280, 1024)), lift);
}

void TstOnScreenKeyboard::keptInSight_data() {
  QTest::addColumn<QList<QRect>>("neighbours");
  QTest::addColumn<QRect>("kept");
  const QRect box(100, 400, 400, 60);
  QTest::newRow("none") << QList<QRect>{} << box;
  QTest::newRow("its buttons") << QList<QRect>{{100, 464, 195, 36}, {305, 464, 195, 36}}
                               << QRect(100, 400, 400, 100);
  QTest::newRow("above it, beside it, far below, or a grid")
      << QList<QRect>{{100, 300, 400, 60}, {600, 464, 200, 36}, {100, 600, 400, 36}, {0, 470, 800, 400}}
      << box;
}

void TstOnScreenKeyboard::keptInSight() {
  QFETCH(QList<QRect>, neighbours);
  QFETCH(QRect, kept);
  QCOMPARE(mes::keptInSight(QRect(100, 400, 400, 60), neighbours), kept);
}

void TstOnScreenKeyboard::followerLiftsTheWindowAndPutsItBack() {
  LowBox w;
  KeyboardFollower follower;
  const QPoint home = w.window.pos();
  const QRect keyboard(0, 360, 800, 240);
  const QPoint boxAt = w.box->mapToGlobal(QPoint(0, 0));
  follower.follow(w.box, keyboard);
  // The box and its button stand just above the keyboard.
  QCOMPARE(w.button->mapToGlobal(QPoint(0, w.button->height())).y() + kKeyboardGap, keyboard.y());
  QCOMPARE(w.box->mapToGlobal(QPoint(0, 0)).x(), boxAt.x());
  // A keyboard that grows lifts it further, from where it stood at first.
  follower.follow(w.box, keyboard.adjusted(0, -40, 0, 0));
  QCOMPARE(w.button->mapToGlobal(QPoint(0, w.button->height())).y() + kKeyboardGap, keyboard.y() - 40);
  // The keyboard gone, or the focus on what takes no typing: the window is back.
  follower.follow(w.box, QRect());
  QCOMPARE(w.window.pos(), home);
  follower.follow(w.box, keyboard);
  QVERIFY(w.window.pos() != home);
  follower.follow(w.button, keyboard);
  QCOMPARE(w.window.pos(), home);
  QVERIFY(!follower.liftedWindow());
  // A grid takes typing only in a cell's editor: touched, it lifts nothing.
  QTableView grid(&w.window);
  grid.setGeometry(20, 300, 400, 280);
  grid.show();
  QVERIFY(grid.testAttribute(Qt::WA_InputMethodEnabled));
  follower.follow(&grid, keyboard);
  QCOMPARE(w.window.pos(), home);
}

void TstOnScreenKeyboard::windowMovedMeanwhileStaysWhereItWasMoved() {
  LowBox w;
  KeyboardFollower follower;
  follower.follow(w.box, QRect(0, 360, 800, 240));
  QVERIFY(follower.liftedWindow());
  // A screen placed anew while lifted (the navigator bringing it back) keeps its new place.
  w.window.move(50, 10);
  follower.follow(nullptr, QRect());
  QCOMPARE(w.window.pos(), QPoint(50, 10));
}

// A box taller than the room above the keyboard goes up only until its top meets the panel's,
// here below a bar of 40 pixels.
void TstOnScreenKeyboard::tallBoxKeepsItsTopOnThePanel() {
  setPanel(QRect(0, 40, 800, 560));
  LowBox w;
  w.box->setGeometry(20, 100, 400, 400);
  KeyboardFollower follower;
  follower.follow(w.box, QRect(0, 360, 800, 240));
  QCOMPARE(w.box->mapToGlobal(QPoint(0, 0)).y(), panelRect().y());
}

void TstOnScreenKeyboard::keyboardBelongsToTheModalWindowTypedIn() {
  // The keyboard's own window: no widget's, covering the panel and holding the keys below.
  QWindow keyboardWindow;
  keyboardWindow.setFlags(Qt::FramelessWindowHint);
  keyboardWindow.setGeometry(0, 0, 800, 600);
  keyboardWindow.show();
  QVERIFY(QTest::qWaitForWindowExposed(&keyboardWindow));
  QDialog entry;
  entry.setModal(true);
  entry.setGeometry(100, 100, 400, 300);
  entry.show();
  QVERIFY(QTest::qWaitForWindowExposed(&entry));
  QVERIFY(QGuiApplication::modalWindow() == entry.windowHandle());
  // A window that only touches the keyboard's place, or is a widget's, is not the keyboard.
  LowBox screen;
  KeyboardFollower::bringKeyboardTo(QRect(0, 360, 800, 240), entry.windowHandle());
  QCOMPARE(keyboardWindow.transientParent(), entry.windowHandle());
  QVERIFY(!screen.window.windowHandle()->transientParent());
}

QTEST_MAIN(TstOnScreenKeyboard)
#include "tst_onscreenkeyboard.moc"
