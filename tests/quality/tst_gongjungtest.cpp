// The process inspection screen driven as a worker drives it: a run handed over, bad quantities
// and marks keyed on the inspection keypad, the inspector picked, "등     록" pressed; then the
// screen and the database are looked at.
#include <QDateEdit>
#include <QLabel>
#include <QTest>

#include "GongjungFixture.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "rules/quality/QualityTexts.h"
#include "screens/quality/frm_S_Gongjung_Test.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "screens/Screens.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/clsSpread.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"

using namespace mes;
using namespace mes::inspection;

namespace {

// What the production entry screen hands over at "검사 등록" for the FG-1001 run.
frm_S_Gongjung_Test* handOver(const QString& product = "FG-1001") {
  // Builds what the production entry screen hands over for the FG-1001 run: 50 inspected, started
  // 10:05 on 2026-12-12, inspector 1004, process P30. The screen is opened by form name, and the
  // result is cast to the inspection screen, which qobject_cast turns to null if another type
  // comes back. None of the tests shown passes another product.
  InspectionHandOver order;
  order.lbl_seq = test::kInspectedRun.orderSeq;
  order.lblTest_Su = "50";
  order.lblProduct_code = product;
  order.lblpumbun = "82305-SD100";
  order.lblcar_name = "쏘렌토";
  order.lblproduct_name = "도어 트림 ASSY (LH)";
  order.lbl_employee = "최유진";
  order.lblemployee_no = "1004";
  order.lblOp_seq_sub = test::kInspectedRun.runNo;
  order.lblStDate = "2026-12-12";
  // The save counts its minutes from this start: with the clock at 10:35 the header gets 30
  // minutes, and every item's price is its hourly rate times 30/60.
  order.lblStTime = "10:05";
  order.lblProduct_Gubun = "완제품";
  order.lblProcess_code = "P30";
  return qobject_cast<frm_S_Gongjung_Test*>(Navigator::open(kFormName, order));
}

// Forwards to the shared grid click helper on the screen's sheet. Sheet rows count from 1, and row
// 0 is the header, which badQuantitiesOnTheKeypad expects to open nothing.
void clickCell(frm_S_Gongjung_Test* s, const QString& colId, int row) { test::clickCell(s->ss, colId, row); }

// Reads a cell's display text, found by column id. The tests read number columns such as rate and
// bad quantity with value() instead, so they compare the stored number rather than its shown form.
QString cell(frm_S_Gongjung_Test* s, const QString& colId, int row) {
  return s->ss->sheet()->text(s->ss->GetColFromID(colId), row);
}

// Unloads the screen if it is still open, then delivers the pending deferred deletes. Otherwise
// the widgets of one test could still be waiting for deletion when the next test opens its own
// screen.
void unloadAll() {
  if (frm_S_Gongjung_Test::isLoaded()) frm_S_Gongjung_Test::instance()->Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TstGongjungTest : public QObject {
  Q_OBJECT
 private slots:
  // Registered once for the whole case, before the first handOver asks the navigator for
  // kFormName.
  void initTestCase() { registerScreens(); }
  // QTest runs cleanup after every test function, so each test opens a fresh screen.
  void cleanup() { unloadAll(); }
  void handOverListsTheItems();
  void badQuantitiesOnTheKeypad();
  void completionMarks();
  void productWithoutItems();
  void inspectorPicker();
  void saveAsAWorker();
  void refusedWhenBadExceedsInspected();
  void saveThatMissesItsRow_data();
  void saveThatMissesItsRow();
  void failedSaveKeepsTheScreen();
};

void TstGongjungTest::handOverListsTheItems() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun)));
  frm_S_Gongjung_Test* s = handOver();
  QCOMPARE(s->windowTitle(), QString("자주검사등록"));
  QCOMPARE(s->ss->MaxRows(), 3);
  // By type name, then item name: 기능검사, 외관검사, 치수검사.
  QStringList rows;
  for (int r = 1; r <= 3; ++r)
    rows << cell(s, col::kItemCode, r) + ":" + s->ss->sheet()->value(s->ss->GetColFromID(col::kRate), r) +
                ":" + s->ss->sheet()->value(s->ss->GetColFromID(col::kBadQty), r) + ":" +
                cell(s, col::kDone, r);
  // Each row reads item:rate:bad quantity:mark. All bad quantities start at 0, and no item starts
  // with a mark.
  QCOMPARE(rows, (QStringList{"F001:18000:0:", "A001:12000:0:", "D001:15000:0:"}));
  QCOMPARE(cell(s, col::kTypeName, 1), QString("기능검사"));
  QCOMPARE(cell(s, col::kRegName, 1), QString("정하은"));
  // With nothing keyed yet, good equals the 50 handed over, and the end time stays empty until the
  // save stamps it.
  QCOMPARE(s->lblOk_Cnt->text(), QString("50"));
  QCOMPARE(s->lblBad_Cnt->text(), QString("0"));
  QCOMPARE(s->lblEdTime->text(), QString());
  QCOMPARE(s->lblDate->text(), QString("2026-12-12"));
  // The start date is locked, and the test date takes the hand-over's start day.
  QVERIFY(!s->dtpSt_date->isEnabled());
  QCOMPARE(s->dtpTest_date->date(), QDate(2026, 12, 12));
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstGongjungTest::badQuantitiesOnTheKeypad() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun)));
  frm_S_Gongjung_Test* s = handOver();

  // Each click uses the next queued answer. The second answer on the same row replaces the first
  // instead of adding to it: bad 5, good 50 − 5 = 45.
  env.prompts.answer({"3", "5"});
  clickCell(s, col::kBadQty, 1);
  clickCell(s, col::kBadQty, 1);
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].kind, dialog::KeypadJaju);
  QCOMPARE(s->ss->sheet()->value(s->ss->GetColFromID(col::kBadQty), 1), QString("5"));
  QCOMPARE(s->lblOk_Cnt->text(), QString("45"));
  QCOMPARE(s->lblBad_Cnt->text(), QString("5"));

  // Row 3 gets 2.5, so bad is 5 + 2.5 = 7.5 and good is 42.5.
  env.prompts.answer("2.5");
  clickCell(s, col::kBadQty, 3);
  QCOMPARE(s->lblOk_Cnt->text(), QString("42.5"));
  QCOMPARE(s->lblBad_Cnt->text(), QString("7.5"));

  // A closed keypad, and "OK" or "NG" in a number cell, change nothing.
  env.prompts.answer({"", "OK", "NG"});
  // These three clicks use up "", "OK" and "NG" in that order. Each one leaves row 1 at 5.
  clickCell(s, col::kBadQty, 1);
  clickCell(s, col::kBadQty, 1);
  clickCell(s, col::kBadQty, 1);
  QCOMPARE(s->ss->sheet()->value(s->ss->GetColFromID(col::kBadQty), 1), QString("5"));
  QCOMPARE(s->lblOk_Cnt->text(), QString("42.5"));

  // Totals are plain number text, without an exponent, however small the fraction keyed.
  env.prompts.answer({"0", "0.00005"});
  // Row 3 goes back to 0, and row 1 goes to 0.00005, so good is 50 − 0.00005 = 49.99995.
  clickCell(s, col::kBadQty, 3);
  clickCell(s, col::kBadQty, 1);
  QCOMPARE(s->lblBad_Cnt->text(), QString("0.00005"));
  QCOMPARE(s->lblOk_Cnt->text(), QString("49.99995"));

  // A locked column, and a header, open nothing.
  env.prompts.asked.clear();
  // The item name and rate columns are locked, and row 0 is the header, so none of these clicks
  // opens a keypad.
  clickCell(s, col::kItemName, 2);
  clickCell(s, col::kRate, 2);
  clickCell(s, col::kBadQty, 0);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstGongjungTest::completionMarks() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun)));
  frm_S_Gongjung_Test* s = handOver();
  // On the mark column the keypad answer "OK" sets the mark. "NG", or any number such as 7, clears
  // it, and the number is not counted as a bad quantity.
  env.prompts.answer("OK");
  clickCell(s, col::kDone, 2);
  QCOMPARE(cell(s, col::kDone, 2), QString("OK"));
  env.prompts.answer("NG");
  clickCell(s, col::kDone, 2);
  QCOMPARE(cell(s, col::kDone, 2), QString(""));
  env.prompts.answer({"OK", "7"});
  clickCell(s, col::kDone, 2);
  clickCell(s, col::kDone, 2);
  QCOMPARE(cell(s, col::kDone, 2), QString(""));
  QCOMPARE(s->lblBad_Cnt->text(), QString("0"));

  // Typed straight into the cell: only "OK" stays a mark.
  const int c = s->ss->GetColFromID(col::kDone);
  // Model indexes count from 0, and sheet rows and columns count from 1. So index(0, c − 1) is
  // sheet row 1 in the mark column.
  QVERIFY(s->ss->model()->setData(s->ss->model()->index(0, c - 1), "ok"));
  QCOMPARE(cell(s, col::kDone, 1), QString("OK"));
  QVERIFY(s->ss->model()->setData(s->ss->model()->index(0, c - 1), "x'); DROP TABLE B_EMPLOYEE --"));
  QCOMPARE(cell(s, col::kDone, 1), QString(""));
}

// No inspection items: an empty grid, the hand-over's totals, and the save still posts the
// whole inspected quantity.
void TstGongjungTest::productWithoutItems() {
  test::Env env;
  // The items are removed before the screen opens, so the screen loads an empty grid.
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun) +
                                          QStringList{"DELETE FROM B_PRODUCT_TESTLIST WHERE product_code = 'FG-1001'"}));
  frm_S_Gongjung_Test* s = handOver();
  QCOMPARE(s->ss->MaxRows(), 0);
  QCOMPARE(s->lblOk_Cnt->text(), QString("50"));
  // With no rows the header saves the whole 50 as good, at price 0, and no item rows are written.
  s->btn_Savejaju->click();
  QCOMPARE(env.scalar("SELECT Qty || '/' || Bad_Qty || '/' || Test_Price FROM S_GONGJUNGTEST_RESULT").toString(),
           QString("50/0/0"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_GONGJUNGTEST_RESULT_SUB").toInt(), 0);
  QCOMPARE(env.scalar("SELECT IPGO_SU FROM P_PRODUCT_STORE").toInt(), 50);
}

void TstGongjungTest::inspectorPicker() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun)));
  frm_S_Gongjung_Test* s = handOver();
  // Closed without a choice: the hand-over's inspector stays.
  QTest::mouseClick(s->lbl_employee, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].kind, inspectorpicker::kKind);
  QCOMPARE(env.prompts.asked[0].args.value(inspectorpicker::kArgRework).toString(), QString());
  QCOMPARE(s->lbl_employee->text(), QString("최유진"));
  QCOMPARE(s->lblemployee_no, QString("1004"));

  // The chosen name goes to the label, and the number goes to lblemployee_no, a string member
  // rather than a widget.
  env.prompts.answer(inspectorpicker::InspectorChoice{"1009", "오승현"}.toAnswer());
  QTest::mouseClick(s->lbl_employee, Qt::LeftButton);
  QCOMPARE(s->lbl_employee->text(), QString("오승현"));
  QCOMPARE(s->lblemployee_no, QString("1009"));
}

void TstGongjungTest::saveAsAWorker() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun)));
  frm_S_Gongjung_Test* s = handOver();
  // The answers match the four clicks in order: 2 bad on row 1 (F001), OK on row 1, 3 bad on row 3
  // (D001), and then the inspector.
  env.prompts.answer({"2", "OK", "3", inspectorpicker::InspectorChoice{"1009", "오승현"}.toAnswer()});
  clickCell(s, col::kBadQty, 1);
  clickCell(s, col::kDone, 1);
  clickCell(s, col::kBadQty, 3);
  QTest::mouseClick(s->lbl_employee, Qt::LeftButton);
  // The clock is set only after keying, because the save stamps the end time when it runs: 10:35,
  // 30 minutes after the hand-over's 10:05.
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 35, 20)));
  env.prompts.asked.clear();
  QTest::mouseClick(s->btn_Savejaju, Qt::LeftButton);

  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].kind, dialog::Notice);
  QCOMPARE(env.prompts.asked[0].text, inspection::text::kSaved);
  // After a save the screen unloads through a deferred delete, so the pending deletes are flushed
  // before isLoaded is checked. The work order list is then shown.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!frm_S_Gongjung_Test::isLoaded());
  QVERIFY(frm_S_jakupjisi_list::instance()->isVisible());

  // 30 minutes of (18000 + 12000 + 15000) an hour.
  QCOMPARE(env.scalar("SELECT Gongjung_Test_ID || '|' || Test_Su || '|' || Qty || '|' || Bad_Qty || '|' || "
                      "Test_Time || '|' || Test_Price || '|' || Test_End FROM S_GONGJUNGTEST_RESULT")
               .toString(),
           QString("1009|50|45|5|30|22500|10:35"));
  // Each item costs its rate times 30/60: 18000 → 9000, 12000 → 6000, 15000 → 7500. These sum to
  // the header's 22500.
  QCOMPARE(env.scalar("SELECT group_concat(Testlist_code || ':' || Bad_Qty || ':' || Test_Price || ':' || "
                      "Test_Fin, ',') FROM (SELECT * FROM S_GONGJUNGTEST_RESULT_SUB ORDER BY "
                      "Gongjung_Test_Num_SUB)")
               .toString(),
           QString("F001:2:9000:OK,A001:0:6000:,D001:3:7500:"));
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {test::kInspectedRun.orderSeq})
               .toString(),
           QString("4"));
  // The good quantity, 50 − 5 = 45, is received into the day's lot of process P30.
  QCOMPARE(env.scalar("SELECT IPGO_SU FROM S_PRODUCT_STORE WHERE CULGO_TYPE = '재공품추가' AND lot_no = "
                      "'20261212/P30'")
               .toInt(),
           45);
  QCOMPARE(env.scalar("SELECT IPGO_SU FROM P_PRODUCT_STORE WHERE lot_no = '20261212/P30'").toInt(), 45);
}

void TstGongjungTest::refusedWhenBadExceedsInspected() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun)));
  frm_S_Gongjung_Test* s = handOver();
  // 30 + 21 = 51 bad out of 50 inspected, so good shows as −1.
  env.prompts.answer({"30", "21"});
  clickCell(s, col::kBadQty, 1);
  clickCell(s, col::kBadQty, 2);
  QCOMPARE(s->lblOk_Cnt->text(), QString("-1"));  // shown as it is
  const QStringList before = test::dumpDatabase();
  env.prompts.asked.clear();
  // The refusal comes before any write: one message, the database unchanged, and the screen kept
  // open.
  s->btn_Savejaju->click();
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, kBadExceedsInspected);
  QCOMPARE(test::dumpDatabase(), before);
  QVERIFY(frm_S_Gongjung_Test::isLoaded());
  QVERIFY(s->isVisible());
}

// Another terminal has released the order meanwhile, or the product has left the master: nothing
// is written, and the worker is told (the data access shows no box for a missed row count).
void TstGongjungTest::saveThatMissesItsRow_data() {
  QTest::addColumn<QString>("meanwhile");
  QTest::newRow("order released elsewhere")
      << "UPDATE B_JAKUPJISI_MASTER SET end_yn = '4' WHERE seq = '20261212003001'";
  QTest::newRow("product gone from the master")
      << "DELETE FROM B_PRODUCT_MASTER WHERE product_code = 'FG-1001'";
}

void TstGongjungTest::saveThatMissesItsRow() {
  QFETCH(QString, meanwhile);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::waitingSql(test::kInspectedRun)));
  frm_S_Gongjung_Test* s = handOver();
  // The change is applied after the screen has loaded its items, as another terminal would make
  // it, and only the save meets it.
  QVERIFY(env.exec(meanwhile));
  const QStringList before = test::dumpDatabase();
  s->btn_Savejaju->click();
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].kind, dialog::Notice);
  QCOMPARE(env.prompts.asked[0].text, inspection::text::kSaveFailed);
  QCOMPARE(test::dumpDatabase(), before);
  QVERIFY(s->isVisible());
}

void TstGongjungTest::failedSaveKeepsTheScreen() {
  test::Env env;
  // The trigger aborts every insert into P_PRODUCT_STORE, one of the save's later writes. The
  // inspection header must then be rolled back with it.
  QVERIFY(env.openDb("QSQLITE", true,
                     test::waitingSql(test::kInspectedRun) +
                         QStringList{"CREATE TRIGGER fault BEFORE INSERT ON P_PRODUCT_STORE BEGIN "
                                     "SELECT RAISE(ABORT, 'ledger closed'); END"}));
  frm_S_Gongjung_Test* s = handOver();
  // 4 bad on row 2 leaves good at 46. This value must survive the failed save on screen and then
  // be the quantity written on retry.
  env.prompts.answer("4");
  clickCell(s, col::kBadQty, 2);
  env.prompts.asked.clear();
  s->btn_Savejaju->click();
  // Only the data access's box, with the database's words.
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].kind, kMessageBox);
  QVERIFY(env.prompts.asked[0].text.contains("ledger closed"));
  QVERIFY(s->isVisible());
  QCOMPARE(s->lblOk_Cnt->text(), QString("46"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_GONGJUNGTEST_RESULT").toInt(), 0);

  // The next press draws its number afresh and saves.
  QVERIFY(env.exec("DROP TRIGGER fault"));
  // The same screen saves once the trigger is gone. It gets number 001, so the failed attempt used
  // up no number of the day.
  s->btn_Savejaju->click();
  QCOMPARE(env.scalar("SELECT Gongjung_Test_Num || '|' || Qty FROM S_GONGJUNGTEST_RESULT").toString(),
           QString("20261212001|46"));
}

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstGongjungTest)
#include "tst_gongjungtest.moc"
