// The rework screen driven as a worker drives it: "재작업" on the main screen, the type list, the
// search, the good quantity on the inspection keypad, the worker picker, "등     록"; every way
// out brings the main screen back, and no window left open writes into a screen that is gone.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "ReworkFixture.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "screens/Screens.h"
#include "screens/quality/frm_S_Rework.h"
#include "screens/quality/frm_S_Rework_List.h"
#include "screens/quality/frm_S_Search_Rework.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::rework;

namespace {

// Runs the pending deferred deletions, so that screens and windows closed with deleteLater are
// really gone before a test asks loaded(), typeList(), search(), workerPicker() or a QPointer
// whether they still exist.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Opens the rework screen the way the worker does, from the work order list's bad-list button; the
// result is whatever frm_S_Rework::loaded() reports after the click, so it is null if the click
// loaded nothing.
frm_S_Rework* openFromTheList() {
  frm_S_jakupjisi_list* list = frm_S_jakupjisi_list::instance();
  list->show();
  QTest::mouseClick(list->btnBadList, Qt::LeftButton);
  return frm_S_Rework::loaded();
}

// Makes column 1 of the 1-based row the active cell, which is what the picker dialogs take as the
// chosen row when their save button is pressed.
void touchRow(GridDialog* w, int row) { w->ss->SetActiveCell(1, row); }

void clickCell(frm_S_Rework* s, const QString& colId, int row) { test::clickCell(s->ss, colId, row); }

// Reads row 1 only: once a defect is copied the rework grid holds that single row.
QString cell(frm_S_Rework* s, const QString& colId) { return s->ss->sheet()->text(s->ss->GetColFromID(colId), 1); }

// The type list's row of that code chosen.
void chooseType(frm_S_Rework* s, const QString& code) {
  // The name label opens the type list; it must come back as a visible, modeless window, because
  // the test goes on to touch its rows right after the click returns.
  QTest::mouseClick(s->lblRework_Name, Qt::LeftButton);
  frm_S_Rework_List* list = s->typeList();
  QVERIFY(list && list->isVisible() && !list->isModal());
  // Each row with the code is touched, so with duplicates the last one stays active; with no match
  // no row is chosen and the save is pressed all the same.
  for (int r = 1; r <= list->ss->MaxRows(); ++r)
    if (list->cells().TextWithColID(col::kReworkCode, r) == code) touchRow(list, r);
  QTest::mouseClick(list->cmdSave, Qt::LeftButton);
}

// The search's row of that re-product copied.
void copyDefect(frm_S_Rework* s, const QString& reProduct) {
  // The search only opens once a type is chosen; without one, search() stays null and the QVERIFY
  // below fails the calling test.
  QTest::mouseClick(s->btnJakup, Qt::LeftButton);
  frm_S_Search_Rework* search = s->search();
  QVERIFY(search && search->isVisible() && !search->isModal());
  for (int r = 1; r <= search->ss->MaxRows(); ++r)
    if (search->cells().TextWithColID(col::kReProductCode, r) == reProduct) touchRow(search, r);
  QTest::mouseClick(search->cmdSave, Qt::LeftButton);
}

// The fifteen values in a fixed order: type code and name, sub operation, run, product and
// re-product codes, car, part number, product name, process, rework, good and bad quantities,
// worker name and worker number. Tests compare the list whole, so the order matters.
QStringList labels(frm_S_Rework* s) {
  return {s->lblRework_Code,        s->lblRework_Name->text(), s->lblOp_seq_sub,
          s->lbl_seq->text(),       s->lblProduct_code,        s->lblRe_Product_Code,
          s->lblcar_name->text(),   s->lblpumbun->text(),      s->lblproduct_name->text(),
          s->lblProcess_Name->text(), s->lblTest_Su->text(),   s->lblOk_Cnt->text(),
          s->lblBad_Cnt->text(),    s->lbl_employee->text(),   s->lblemployee_no};
}

// Unloads any rework screen and settles, so each test starts with none loaded.
void unloadAll() {
  if (frm_S_Rework* s = frm_S_Rework::loaded()) s->Unload();
  settle();
}

}  // namespace

class TstRework : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerScreens(); }
  // Runs after every test function, including one that failed part-way.
  void cleanup() { unloadAll(); }
  void opensEmptyFromTheMainScreen();
  void roadOfARework();
  void goodQuantityKeypad_data();
  void goodQuantityKeypad();
  void typedGoodQuantityFollowsTheSameRule();
  void searchNeedsATypeAndNothingToSave();
  void aNewTypeKeepsTheCopiedRow();
  void cancelEmptiesTheScreenAndClosesItsWindows();
  void waysOut_data();
  void waysOut();
  void defectReworkedElsewhereKeepsTheScreen();
  void staysWholeOnEveryPanel_data();
  void staysWholeOnEveryPanel();
};

void TstRework::opensEmptyFromTheMainScreen() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  QVERIFY(s && s->isVisible());
  QVERIFY(!frm_S_jakupjisi_list::instance()->isVisible());
  QCOMPARE(s->windowTitle(), kCaption);
  QCOMPARE(s->lblDate->text(), QString("2026-12-12"));
  QCOMPARE(s->dtptest_date->date(), QDate(2026, 12, 12));
  QVERIFY(!s->dtptest_date->isEnabled());
  QCOMPARE(s->ss->MaxRows(), 0);
  // The grid has its 21 columns before any row is copied.
  QCOMPARE(s->ss->MaxCols(), 21);
  for (const QString& l : labels(s)) QVERIFY(l.isEmpty());
  // The button texts are compared with their inner spaces exactly as shown on the panel.
  QCOMPARE(s->btnExit->text(), QString("취      소"));
  QCOMPARE(s->btn_Savejaju->text(), QString("등     록"));
}

void TstRework::roadOfARework() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW02");
  // The type list closes itself after its save; typeList() only turns null once the deferred
  // deletion has run.
  settle();
  QVERIFY(!s->typeList());
  QCOMPARE(s->lblRework_Name->text(), QString("재도장"));

  copyDefect(s, "SF-2002");
  settle();
  QVERIFY(!s->search());
  // The run fills both the run label and the sub operation; before the keypad, the good count
  // equals the 3 to rework and the bad count is 0.
  QCOMPARE(labels(s), QStringList({"RW02", "재도장", test::kPaintedDefectRun, test::kPaintedDefectRun,
                                   "SF-2002", "SF-2002", "중형 SUV", "84616-SV200", "콘솔 커버 (도장)", "도장",
                                   "3", "3", "0", "", ""}));
  QCOMPARE(s->ss->MaxRows(), 1);
  QCOMPARE(cell(s, col::kLot), test::kPaintedRunLot);
  QCOMPARE(cell(s, col::kReceiptQty), QString("3"));

  // Queues two answers in order: "2" for the good-quantity keypad, then an inspector choice.
  env.prompts.answer({"2", inspectorpicker::InspectorChoice{"1005", "정하은"}.toAnswer()});
  clickCell(s, col::kGoodQty, 1);
  QCOMPARE(s->lblOk_Cnt->text(), QString("2"));
  // Bad follows as the rework quantity less the good: 3 − 2 = 1.
  QCOMPARE(s->lblBad_Cnt->text(), QString("1"));
  // The worker picker stands in front without waiting and hands its choice back.
  QTest::mouseClick(s->lbl_employee, Qt::LeftButton);
  frm_S_jaju_employee* picker = s->workerPicker();
  QVERIFY(picker && picker->isVisible() && !picker->isModal());
  QCOMPARE(picker->lblRework, inspectorpicker::kRework);
  for (int r = 1; r <= picker->ss->MaxRows(); ++r)
    if (picker->cells().TextWithColID(employees::col::kNo, r) == "1005") touchRow(picker, r);
  QTest::mouseClick(picker->cmdSave, Qt::LeftButton);
  QCOMPARE(s->lbl_employee->text(), QString("정하은"));
  QCOMPARE(s->lblemployee_no, QString("1005"));

  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(15, 20, 0)));
  // Cleared so that only what the save asks is counted.
  env.prompts.asked.clear();
  QTest::mouseClick(s->btn_Savejaju, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, text::kSaved);
  settle();
  // A save that succeeds unloads the screen and brings the work order list back.
  QVERIFY(!frm_S_Rework::loaded());
  QVERIFY(frm_S_jakupjisi_list::instance()->isVisible());

  // Expected: rework number 20261212001, type RW02, 3 reworked, 2 good, 1 bad, 2 received again,
  // the run's lot and worker 1005.
  QCOMPARE(env.scalar("SELECT ReWork_Num || '|' || Rework_Code || '|' || Rework_Su || '|' || Qty || '|' || "
                      "Bad_Qty || '|' || Reipgo_Su || '|' || lot_no || '|' || Rework_Employee FROM S_REWORK_MASTER")
               .toString(),
           "20261212001|RW02|3|2|1|2|" + test::kPaintedRunLot + "|1005");
  QCOMPARE(env.scalar("SELECT IPGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = 'Rework(재작업)'").toInt(), 2);
  // The defect just reworked no longer appears in the search for RW02.
  QVERIFY(test::searchRows("RW02").isEmpty());
}

void TstRework::goodQuantityKeypad_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("good");
  QTest::addColumn<QString>("bad");
  QTest::addColumn<QString>("receipt");
  QTest::addColumn<bool>("told");
  // The assembly's defect of 4 pieces, reworked into 2 covers each.
  QTest::newRow("all") << "4" << "4" << "0" << "8" << false;
  QTest::newRow("none") << "0" << "0" << "4" << "0" << false;
  QTest::newRow("decimal") << "2.5" << "2.5" << "1.5" << "5" << false;
  QTest::newRow("too many") << "9" << "4" << "0" << "8" << true;
  QTest::newRow("closed") << "" << "4" << "0" << "8" << false;
  QTest::newRow("OK refused") << "OK" << "4" << "0" << "8" << false;
}

void TstRework::goodQuantityKeypad() {
  QFETCH(QString, answer);
  test::Env env;
  // Sets re_usage to 2 for FG-2001, so received quantities double the good ones.
  QVERIFY(env.openDb("QSQLITE", true,
                     {"UPDATE B_REWORK_SETTING SET re_usage = 2 WHERE product_code = 'FG-2001'"}));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW03");
  copyDefect(s, "SF-2002");
  QCOMPARE(cell(s, col::kLot), QString("0"));  // another part: no lot of the run
  env.prompts.asked.clear();
  env.prompts.answer(answer);
  clickCell(s, col::kGoodQty, 1);
  QCOMPARE(env.prompts.asked[0].kind, dialog::KeypadJaju);
  QFETCH(QString, good);
  QFETCH(QString, bad);
  QFETCH(QString, receipt);
  QFETCH(bool, told);
  QCOMPARE(QStringList({s->lblOk_Cnt->text(), s->lblBad_Cnt->text()}), QStringList({good, bad}));
  QCOMPARE(QStringList({cell(s, col::kGoodQty), cell(s, col::kBadQty), cell(s, col::kReceiptQty)}),
           QStringList({good, bad, receipt}));
  // One prompt is the keypad itself; a second appears only when the good quantity exceeded the
  // rework quantity.
  QCOMPARE(env.prompts.asked.size(), told ? 2 : 1);
  if (told) QCOMPARE(env.prompts.asked[1].text, text::kGoodExceedsRework);

  // Another column, or the header, opens nothing.
  env.prompts.asked.clear();
  clickCell(s, col::kReworkQty, 1);
  clickCell(s, col::kLot, 1);
  // Clicks the header just inside the good-quantity column's left edge, which must not open the
  // keypad either.
  QTest::mouseClick(s->ss->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(s->ss->columnViewportPosition(s->ss->GetColFromID(col::kGoodQty) - 1) + 5, 5));
  QVERIFY(env.prompts.asked.isEmpty());
  QCOMPARE(s->lblOk_Cnt->text(), good);
}

void TstRework::typedGoodQuantityFollowsTheSameRule() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW02");
  copyDefect(s, "SF-2002");
  const QModelIndex i = s->ss->model()->index(0, s->ss->GetColFromID(col::kGoodQty) - 1);
  // An edit straight into the cell takes the keypad's rule: good 1 of 3 leaves 2 bad and 1
  // received.
  QVERIFY(s->ss->model()->setData(i, "1"));
  QCOMPARE(QStringList({s->lblOk_Cnt->text(), s->lblBad_Cnt->text(), cell(s, col::kReceiptQty)}),
           QStringList({"1", "2", "1"}));
  env.prompts.asked.clear();
  // 7 exceeds the 3 to rework: one message, good cut to 3, bad 0.
  QVERIFY(s->ss->model()->setData(i, "7"));
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(QStringList({s->lblOk_Cnt->text(), cell(s, col::kGoodQty), cell(s, col::kBadQty)}),
           QStringList({"3", "3", "0"}));
}

void TstRework::searchNeedsATypeAndNothingToSave() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  QTest::mouseClick(s->btnJakup, Qt::LeftButton);
  QVERIFY(!s->search());
  // With no defect copied, saving is refused and stores nothing; both messages come from this one
  // test run, in order.
  QTest::mouseClick(s->btn_Savejaju, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].text, text::kChooseRework);
  QCOMPARE(env.prompts.asked[1].text, text::kNothingToSave);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_REWORK_MASTER").toInt(), 0);
  QVERIFY(frm_S_Rework::loaded() == s && s->isVisible());

  // The search with its filters; a touch on "등록" without a row keeps it open.
  chooseType(s, "RW02");
  QTest::mouseClick(s->btnJakup, Qt::LeftButton);
  frm_S_Search_Rework* search = s->search();
  QCOMPARE(search->ss->MaxRows(), 1);
  // The process filter leaves no rows, so the following "등록" has nothing to copy and the search
  // stays open.
  search->txtprocess_name->setText("사출");
  QTest::mouseClick(search->cmd_query, Qt::LeftButton);
  QCOMPARE(search->ss->MaxRows(), 0);
  QTest::mouseClick(search->cmdSave, Qt::LeftButton);
  QVERIFY(search->isVisible());
  QCOMPARE(s->ss->MaxRows(), 0);
  // "닫기" changes nothing on the screen.
  QTest::mouseClick(search->Command14, Qt::LeftButton);
  settle();
  QVERIFY(!s->search());
  QCOMPARE(s->ss->MaxRows(), 0);
}

void TstRework::aNewTypeKeepsTheCopiedRow() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW02");
  copyDefect(s, "SF-2002");
  chooseType(s, "RW01");
  // A new type changes the screen's labels and its rework record, while the grid row already
  // copied keeps the earlier RW02.
  QCOMPARE(s->lblRework_Code, QString("RW01"));
  QCOMPARE(s->lblRework_Name->text(), QString("사상 재작업"));
  QCOMPARE(cell(s, col::kReworkCode), QString("RW02"));
  QCOMPARE(s->rework().reworkCode, QString("RW01"));
  QCOMPARE(s->rework().reProductCode, QString("SF-2002"));
}

void TstRework::cancelEmptiesTheScreenAndClosesItsWindows() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW02");
  QTest::mouseClick(s->btnJakup, Qt::LeftButton);
  QTest::mouseClick(s->lbl_employee, Qt::LeftButton);
  QTest::mouseClick(s->lblRework_Name, Qt::LeftButton);
  // QPointers turn null once their windows are destroyed, which is how the test sees they went
  // with the old screen.
  const QPointer<frm_S_Search_Rework> search = s->search();
  const QPointer<frm_S_jaju_employee> picker = s->workerPicker();
  const QPointer<frm_S_Rework_List> list = s->typeList();
  QVERIFY(search && picker && list);

  // Cancel replaces the screen with a fresh, empty one rather than returning to the list.
  QTest::mouseClick(s->btnCancel, Qt::LeftButton);
  settle();
  frm_S_Rework* fresh = frm_S_Rework::loaded();
  QVERIFY(fresh && fresh != s && fresh->isVisible());
  QVERIFY(!frm_S_jakupjisi_list::instance()->isVisible());
  for (const QString& l : labels(fresh)) QVERIFY(l.isEmpty());
  // The windows of the screen that is gone went with it.
  QVERIFY(!search && !picker && !list);
  QVERIFY(!fresh->search() && !fresh->workerPicker() && !fresh->typeList());
}

void TstRework::waysOut_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("reloaded");
  // "취      소" reloads the work order list; "작업지시목록" returns to it without a reload.
  QTest::newRow("취      소") << "btnExit" << true;
  QTest::newRow("작업지시목록") << "btnJakupJisi" << false;
}

void TstRework::waysOut() {
  QFETCH(QString, button);
  QFETCH(bool, reloaded);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW02");
  QTest::mouseClick(s->btnJakup, Qt::LeftButton);
  const QPointer<frm_S_Search_Rework> search = s->search();
  // The title shows whether the list was reloaded (the reload writes it).
  frm_S_jakupjisi_list* list = frm_S_jakupjisi_list::instance();
  // A marker the reload would overwrite with the find button's text; if it survives, no reload
  // happened.
  list->lblWC_name->setText("x");
  QTest::mouseClick(button == "btnExit" ? s->btnExit : s->btnJakupJisi, Qt::LeftButton);
  settle();
  QVERIFY(!frm_S_Rework::loaded());
  QVERIFY(!search);
  QVERIFY(list->isVisible());
  QCOMPARE(list->lblWC_name->text(), reloaded ? list->btnFind->text() : QString("x"));
}

void TstRework::defectReworkedElsewhereKeepsTheScreen() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW02");
  copyDefect(s, "SF-2002");
  // The defect is marked finished behind the screen's back after it was copied, so the save must
  // fail.
  QVERIFY(env.exec("UPDATE P_BADQTY SET Rework_Chk = 'Fin' WHERE ProcessBad_code = 'ER999'"));
  const QStringList before = labels(s);
  env.prompts.asked.clear();
  QTest::mouseClick(s->btn_Savejaju, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, text::kSaveFailed);
  QCOMPARE(frm_S_Rework::loaded(), s);
  // The failed save leaves every label, the grid row and the database as they were.
  QCOMPARE(labels(s), before);
  QCOMPARE(s->ss->MaxRows(), 1);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_REWORK_MASTER").toInt(), 0);
}

void TstRework::staysWholeOnEveryPanel_data() {
  QTest::addColumn<QSize>("panel");
  QTest::newRow("1024x768") << QSize(1024, 768);
  QTest::newRow("1280x1024") << QSize(1280, 1024);
  QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TstRework::staysWholeOnEveryPanel() {
  QFETCH(QSize, panel);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  // The screen scale is shared by every screen, so it is kept here and put back at the end.
  const double before = screenScale();
  setScreenScale(fitScale(28635, 15600, panel));
  frm_S_Rework* s = openFromTheList();
  chooseType(s, "RW02");
  copyDefect(s, "SF-2002");
  QTest::mouseClick(s->btnJakup, Qt::LeftButton);
  QTest::mouseClick(s->lblRework_Name, Qt::LeftButton);
  // The screen, the search and the type list are all open at once and each must fit the panel.
  const QList<QWidget*> windows = {s, s->search(), s->typeList()};
  for (QWidget* w : windows) {
    QVERIFY2(w->width() <= panel.width() && w->height() <= panel.height(), qPrintable(w->objectName()));
    for (QWidget* c : w->findChildren<QWidget*>()) {
      // Children of scroll areas are skipped: their viewports scroll, so they may lie outside
      // their parent.
      if (!c->isVisible() || c->isWindow() || c->parentWidget()->inherits("QAbstractScrollArea")) continue;
      QVERIFY2(c->parentWidget()->rect().contains(c->geometry()), qPrintable(w->objectName() + "/" + c->objectName()));
    }
  }
  // The right and bottom edges are inclusive, so they must fall strictly inside the panel's width
  // and height.
  QVERIFY(s->geometry().right() < panel.width() && s->geometry().bottom() < panel.height());
  // The shown columns fit the grids without a horizontal scroll bar.
  QVERIFY(!s->ss->horizontalScrollBar()->isVisible());
  QVERIFY(!s->search()->ss->horizontalScrollBar()->isVisible());
  unloadAll();
  setScreenScale(before);
}

QTEST_MAIN(TstRework)
#include "tst_rework.moc"
