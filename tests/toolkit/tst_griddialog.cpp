// The picker and entry window base: a save that fails keeps the window open with what was
// keyed, a popup column's cell takes the keypad's entry, the touched row, every picker built on
// it whole on the smallest and the largest panel, and placed on the panel.
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "TestSupport.h"
#include "screens/production/frm_S_employee.h"
#include "screens/production/frm_S_lot_select.h"
#include "screens/quality/frm_S_Search_Rework.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "toolkit/GridDialog.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;

namespace {

const QString kName = QStringLiteral("이름");
const QString kQty = QStringLiteral("수량");

// An entry window of three rows: a name, and a quantity keyed on the keypad.
class EntryWindow : public GridDialog {
 public:
  explicit EntryWindow(KeypadKind keypad = KeypadKind::Numeric)
      : GridDialog({.name = QStringLiteral("frm_test_entry"),
                    .size = {6000, 6000},
                    .grid = {120, 120, 5760, 4000},
                    .columns = {{.header = kName, .id = kName, .width = 12},
                                {.header = kQty, .id = kQty, .width = 8, .type = spread::TypeNumber,
                                 .locked = false, .popup = true, .decimals = 0}},
                    .saveCaption = QStringLiteral("등록"),
                    .save = {120, 4300, 2000, 1000},
                    .close = {3880, 4300, 2000, 1000},
                    .keypad = keypad}) {
    ss->setMaxRows(3);
    for (int r = 1; r <= 3; ++r) CS1->TextWithColID(kName, r, QStringLiteral("row %1").arg(r));
  }
  QString qty(int row) const { return cells().TextWithColID(kQty, row); }

  bool saveSucceeds = false;
  int saves = 0;

 protected:
  bool save() override {
    ++saves;
    if (!saveSucceeds) return false;
    setAnswer(QStringLiteral("row %1").arg(chosenRow()));
    return true;
  }
};

void touch(GridDialog& w, int col, int row) {
  const QModelIndex i = w.ss->model()->index(row - 1, col - 1);
  QTest::mouseClick(w.ss->viewport(), Qt::LeftButton, {}, w.ss->visualRect(i).center());
}

}  // namespace

class TstGridDialog : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { setScreenScale(1.0); }
  void failedSaveKeepsTheEdits();
  void closeAnswersNothing();
  void keypadCells_data();
  void keypadCells();
  void pickerAnswerRoundTrip();
  void pickersWholeOnEveryPanel_data();
  void pickersWholeOnEveryPanel();
  void placedOnThePanel();
};

void TstGridDialog::failedSaveKeepsTheEdits() {
  test::Env env;
  EntryWindow w;
  w.show();
  QCOMPARE(w.chosenRow(), 0);
  env.prompts.answer(QStringLiteral("25"));
  touch(w, 2, 2);
  QCOMPARE(w.chosenRow(), 2);
  QCOMPARE(w.qty(2), QString("25"));

  w.cmdSave->click();
  QCOMPARE(w.saves, 1);
  QVERIFY(w.isVisible());
  QCOMPARE(w.result(), int(QDialog::Rejected));
  QCOMPARE(w.answer(), QString());
  QCOMPARE(w.qty(2), QString("25"));
  QCOMPARE(w.chosenRow(), 2);

  // Corrected and saved again: it closes with its answer.
  w.saveSucceeds = true;
  w.cmdSave->click();
  QCOMPARE(w.saves, 2);
  QVERIFY(!w.isVisible());
  QCOMPARE(w.result(), int(QDialog::Accepted));
  QCOMPARE(w.answer(), QString("row 2"));
}

void TstGridDialog::closeAnswersNothing() {
  test::Env env;
  EntryWindow w;
  w.saveSucceeds = true;
  w.show();
  touch(w, 1, 3);
  w.Command14->click();
  QCOMPARE(w.saves, 0);
  QCOMPARE(w.result(), int(QDialog::Rejected));
  QCOMPARE(w.answer(), QString());
  // An empty list has no chosen row, whatever the grid last had active.
  w.ss->setMaxRows(0);
  QCOMPARE(w.chosenRow(), 0);
}

void TstGridDialog::keypadCells_data() {
  QTest::addColumn<bool>("inspection");
  QTest::addColumn<int>("col");
  QTest::addColumn<QString>("keyed");
  QTest::addColumn<QString>("asked");  // the keypad asked for; empty: none
  QTest::addColumn<QString>("cell");   // the quantity afterwards; it held "7"
  QTest::newRow("popup cell") << false << 2 << "12" << dialog::Keypad << "12";
  QTest::newRow("keypad closed") << false << 2 << "" << dialog::Keypad << "7";
  QTest::newRow("inspection keypad") << true << 2 << "35" << dialog::KeypadJaju << "35";
  QTest::newRow("plain column") << false << 1 << "12" << "" << "7";
}

void TstGridDialog::keypadCells() {
  QFETCH(bool, inspection);
  QFETCH(int, col);
  QFETCH(QString, keyed);
  QFETCH(QString, asked);
  QFETCH(QString, cell);
  test::Env env;
  EntryWindow w(inspection ? KeypadKind::Inspection : KeypadKind::Numeric);
  w.show();
  w.ss->SetActiveCell(2, 1);
  env.prompts.answer(QStringLiteral("7"));
  touch(w, 2, 1);
  env.prompts.asked.clear();
  env.prompts.answer(keyed);
  touch(w, col, 1);
  if (asked.isEmpty()) {
    QVERIFY(env.prompts.asked.isEmpty());
  } else {
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked[0].kind, asked);
  }
  QCOMPARE(w.qty(1), cell);
  QCOMPARE(w.qty(2), QString());
}

void TstGridDialog::pickerAnswerRoundTrip() {
  const QStringList values = {"1009", "오승현", "", "a b"};
  QCOMPARE(PickerAnswer::split(PickerAnswer::join(values)), values);
  QCOMPARE(PickerAnswer::split(QString()), QStringList());
  // A choice takes an answer only with its own number of values and a key.
  QCOMPARE(PickerAnswer::fields(PickerAnswer::join({"1009", ""}), 2), QStringList({"1009", ""}));
  QCOMPARE(PickerAnswer::fields(PickerAnswer::join({"", "오승현"}), 2), std::nullopt);
  QCOMPARE(PickerAnswer::fields(PickerAnswer::join({"1009", "오승현", "x"}), 2), std::nullopt);
  QCOMPARE(PickerAnswer::fields(QStringLiteral("1009"), 2), std::nullopt);
  QCOMPARE(PickerAnswer::fields(QString(), 2), std::nullopt);
}

void TstGridDialog::pickersWholeOnEveryPanel_data() {
  QTest::addColumn<QSize>("panel");
  QTest::addColumn<QString>("picker");
  for (const QSize panel : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)})
    for (const char* picker : {"frm_S_employee", "frm_S_jaju_employee", "frm_S_lot_select"})
      QTest::addRow("%s on %dx%d", picker, panel.width(), panel.height()) << panel << QString(picker);
}

void TstGridDialog::pickersWholeOnEveryPanel() {
  QFETCH(QSize, panel);
  QFETCH(QString, picker);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  // Windows are scaled as the main screen's design is to the panel.
  setScreenScale(fitScale(28635, 15600, panel));
  const std::map<QString, std::function<std::unique_ptr<GridDialog>()>> make = {
      {"frm_S_employee", [] { return std::make_unique<frm_S_employee>("1", "P30"); }},
      {"frm_S_jaju_employee", [] { return std::make_unique<frm_S_jaju_employee>(); }},
      {"frm_S_lot_select", [] { return std::make_unique<frm_S_lot_select>("RM-3001", "0", "1"); }},
  };
  const std::unique_ptr<GridDialog> w = make.at(picker)();
  QCOMPARE(w->objectName(), picker);
  QVERIFY(w->width() <= panel.width() && w->height() <= panel.height());
  const QRect inside = w->rect();
  for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QVERIFY2(inside.contains(child->geometry()),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                            .arg(child->objectName())
                            .arg(child->x())
                            .arg(child->y())
                            .arg(child->width())
                            .arg(child->height())));
  }
  // The buttons stay touchable on the smallest panel.
  QVERIFY(w->cmdSave->height() >= 32);
  QVERIFY(w->Command14->height() >= 32);
}

// Where the panel lies on the display (here below a bar of 40 pixels), a window the design
// centres stands in its middle, and the rework search in its top left corner.
void TstGridDialog::placedOnThePanel() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  setPanel(QRect(0, 40, 1024, 768));
  frm_S_lot_select centred("RM-3001", "0", "1");
  QCOMPARE(centred.geometry().center(), panelRect().center());
  frm_S_Search_Rework corner;
  QCOMPARE(corner.pos(), panelRect().topLeft());
}

QTEST_MAIN(TstGridDialog)
#include "tst_griddialog.moc"
