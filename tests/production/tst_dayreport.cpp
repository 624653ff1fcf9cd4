// The production entry screen driven as a worker drives it: a run started on the demo plant is
// handed over, shown and fed; the prompts are answered by the scripted prompter.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DayReportFixture.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "rules/production/EntryGrids.h"
#include "rules/production/MaterialGrid.h"
#include "rules/production/ProductionTexts.h"
#include "screens/production/frm_S_badqty.h"
#include "screens/production/frm_S_dayReport.h"
#include "screens/production/frm_S_employee.h"
#include "screens/production/frm_S_lot_select.h"
#include "screens/Screens.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"

using namespace mes;
namespace mat = mes::material;

namespace {

using test::handOverDoorTrimRun;
using test::kDoorTrimOrder;
using test::kDoorTrimRun;

// Each test gets a fresh screen, as the next hand-over after an unload would, its timers firing
// on the loop at a test's pace.
struct Screen {
  test::Env env;
  frm_S_dayReport* s = nullptr;
  explicit Screen(const QStringList& extra = {}, bool start = true) {
    env.openDb("QSQLITE", true, start ? test::kStartedDoorTrimRun + extra : extra);
    s = handOverDoorTrimRun();
    if (s) test::paceTimers(s);
  }
  ~Screen() {
    if (frm_S_dayReport::isLoaded()) delete frm_S_dayReport::instance();
  }
  QStringList rows() const {
    QStringList out;
    mat::Grid& g = s->materialGrid();
    for (int r = 1; r <= g.rowCount(); ++r)
      out << g.text(mat::kProductCode, r) + " " + g.text(mat::kLotNo, r) + " " +
                 QString::number(g.value(mat::kInput, r));
    return out;
  }
  QStringList notices() const {
    QStringList out;
    for (const PromptRequest& r : env.prompts.asked) out << r.text;
    return out;
  }
  QVariant run(const QString& column) {
    return env.scalar("SELECT " + column + " FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {kDoorTrimRun});
  }
};

}  // namespace

class TstDayReport : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerScreens(); }
  void handedOverRunShows();
  void runNotFoundClearsScreen();
  void timersTickWhileHiddenAndUnderModals();
  void failingTicksShowOneBox_data();
  void failingTicksShowOneBox();
  void quantityModes();
  void materialClicksNeedQuantities();
  void lotChoiceSplitsAndReloadDiscards();
  void automaticLots();
  void textFields_data();
  void textFields();
  void textFieldFailures();
  void crewSizeStoredAtOnce();
  void timePickers();
  void workerPicker();
  void workerStoredOnceByThePicker();
  void lotPickerWindow();
  void inspectionGate_data();
  void inspectionGate();
  void navigationAndExit();
  void endOfRun();
  void scannedLotCutToItsColumns();
  void defectEntryOnTheRoad();
  void endRefusals_data();
  void endRefusals();
  void stopAndCancel();
  void minutesWhileTheQuestionIsOpen_data();
  void minutesWhileTheQuestionIsOpen();
  void minutesUnderATicksBox_data();
  void minutesUnderATicksBox();
  void textsReadableOnTheSmallestPanel();
};

void TstDayReport::handedOverRunShows() {
  Screen t;
  frm_S_dayReport* s = t.s;
  QCOMPARE(s->lblOp_seq_sub, kDoorTrimRun);
  QCOMPARE(s->lbl_jakupjisi_num, kDoorTrimOrder);
  QCOMPARE(s->lblJakupdate->text(), QString("2026-12-12"));
  QCOMPARE(s->lbl_juya->text(), QString("주간"));
  QCOMPARE(s->lblWC_name->text(), QString("조립 (조립 라인 1호)"));
  QCOMPARE(s->lblWC_code, QString("P30"));
  QCOMPARE(s->lblProduct_code, QString("FG-1001"));
  QCOMPARE(s->lblpumbun->text(), QString("82305-SD100"));
  QCOMPARE(s->lblproduct_name->text(), QString("도어 트림 ASSY (LH)"));
  QCOMPARE(s->lblcar_name->text(), QString("준중형 세단"));
  QCOMPARE(s->lblEmployee_name->text(), QString("최유진"));
  QCOMPARE(s->lblemployee_no, QString("1004"));
  QCOMPARE(s->lblJakupsu->text(), QString("2"));
  QCOMPARE(s->lblStDate->text(), QString("2026-12-12"));
  QCOMPARE(s->lblStTime->text(), QString("09:00"));
  QCOMPARE(s->lblEdTime->text(), QString());
  QCOMPARE(s->lblJisi_Cnt->text(), QString("0"));
  QCOMPARE(s->lblOk_Cnt->text(), QString("0"));
  QCOMPARE(s->lblJakup_Cnt->text(), QString("0"));
  QCOMPARE(s->lblProduct_Gubun, QString("완제품"));
  QCOMPARE(s->lblEnd_Yn, QString("미완료"));
  QVERIFY(s->Timer2->isActive());
  QCOMPARE(s->lbl_okcnt2, QString("0"));
  QCOMPARE(t.rows(), QStringList({"RM-3001 0 0", "RM-3002 0 0", "SF-1001 0 0"}));
  QVERIFY(test::fired({s->Timer1}));
  QCOMPARE(s->lblMin->text(), QString("30분"));
  QCOMPARE(s->lblTime->text(), QString("09:30:05"));
  QVERIFY(t.env.prompts.asked.isEmpty());
}

void TstDayReport::runNotFoundClearsScreen() {
  Screen t({"UPDATE B_JAKUPJISI_MASTER SET end_yn = '4' WHERE seq = '20261212003001'"});
  frm_S_dayReport* s = t.s;
  QCOMPARE(s->lblOp_seq_sub, QString());
  QCOMPARE(s->lblseq, QString());
  QCOMPARE(s->lblJakupdate->text(), QString());
  QCOMPARE(s->lblOk_Cnt->text(), QString("0"));
  QCOMPARE(s->lbl_okcnt2, QString("0"));
  QCOMPARE(s->lblEnd_Yn, QString("미완료"));    // as the list wrote it
  QCOMPARE(s->lblProcess_code, QString("P30"));  // likewise
  QVERIFY(!s->Timer2->isActive());
  QCOMPARE(s->lblWC_name->text(), QString("조립 (조립 라인 1호)"));
  QCOMPARE(s->ss->MaxRows(), 0);
  // Nothing to click on.
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  QTest::mouseClick(s->lblJakupsu, Qt::LeftButton);
  QVERIFY(t.env.prompts.asked.isEmpty());
}

void TstDayReport::timersTickWhileHiddenAndUnderModals() {
  Screen t;
  frm_S_dayReport* s = t.s;
  s->hide();
  t.env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 15, 30)));
  QVERIFY(t.env.exec("UPDATE P_SANGSAN_MASTER SET Qty = 12, Bad_Qty = 1"));
  QTRY_COMPARE_WITH_TIMEOUT(s->lblMin->text(), QString("75분"), 2500);
  QTRY_COMPARE_WITH_TIMEOUT(s->lbl_okcnt2, QString("12"), 2500);
  QTRY_COMPARE_WITH_TIMEOUT(s->lblTime->text(), QString("10:15:30"), 2500);
  // Shown again, under a modal window (a keypad left open), the clock goes on.
  s->show();
  t.env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 20, 0)));
  t.env.prompts.onAsk = [&](const PromptRequest&) {
    QTRY_COMPARE_WITH_TIMEOUT(s->lblMin->text(), QString("80분"), 2500);
  };
  QTest::mouseClick(s->lblJakupsu, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.size(), 1);
  QCOMPARE(s->lblMin->text(), QString("80분"));
}

void TstDayReport::failingTicksShowOneBox_data() {
  QTest::addColumn<bool>("minutesFirst");  // which tick meets the failure first
  QTest::newRow("the minutes tick's box") << true;
  QTest::newRow("the totals tick's box") << false;
}

void TstDayReport::failingTicksShowOneBox() {
  QFETCH(bool, minutesFirst);
  Screen t;
  frm_S_dayReport* s = t.s;
  QTimer* first = minutesFirst ? s->Timer1 : s->Timer2;
  QTimer* other = minutesFirst ? s->Timer2 : s->Timer1;
  other->stop();
  QVERIFY(t.env.exec("ALTER TABLE P_SANGSAN_MASTER RENAME TO P_SANGSAN_MASTER_GONE"));
  // While the first tick's box is open, a minute passes and the other timer fires again and
  // again under it (a modal window runs its own loop).
  bool firedUnderBox = false;
  t.env.prompts.onAsk = [&](const PromptRequest&) {
    if (firedUnderBox) return;
    t.env.clock.advanceSecs(60);
    other->start();
    firedUnderBox = test::fired({other}, 3);
  };
  QTRY_VERIFY_WITH_TIMEOUT(!t.env.prompts.asked.isEmpty(), 5000);
  QVERIFY(first->isActive());
  QVERIFY(firedUnderBox);
  // Both go on failing on the loop after it.
  QVERIFY(test::ticked(s, 10));
  QCOMPARE(t.env.prompts.asked.size(), 1);
  QCOMPARE(s->lblTime->text(), QString("09:31:05"));  // the clock goes on regardless
}

void TstDayReport::quantityModes() {
  Screen t;
  frm_S_dayReport* s = t.s;
  // Good quantity 100 on the keypad: the production follows it and the totals stop.
  t.env.prompts.answer("100");
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().kind, QString("frmKey2"));
  QCOMPARE(s->lblOk_Cnt->text(), QString("100"));
  QCOMPARE(s->lblJakup_Cnt->text(), QString("100"));
  QVERIFY(!s->Timer2->isActive());
  QCOMPARE(t.rows(), QStringList({"RM-3001 0 600", "RM-3002 0 400", "SF-1001 0 100"}));
  // Five defects saved by the defect entry: production 105, good stays 100, totals back on.
  t.env.prompts.answer("5");
  QTest::mouseClick(s->lblBad_Cnt, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().kind, QString("frm_S_badqty"));
  QCOMPARE(t.env.prompts.asked.last().args.value("run").toString(), kDoorTrimRun);
  QCOMPARE(s->lblBad_Cnt->text(), QString("5"));
  QCOMPARE(s->lblJakup_Cnt->text(), QString("105"));
  QVERIFY(s->Timer2->isActive());
  QVERIFY(test::fired({s->Timer1}));
  QCOMPARE(s->lblOk_Cnt->text(), QString("100"));
  QCOMPARE(t.rows(), QStringList({"RM-3001 0 630", "RM-3002 0 420", "SF-1001 0 105"}));
  // The defect entry closed without saving rebuilds the grid all the same.
  QTest::mouseClick(s->lblBad_Cnt, Qt::LeftButton);
  QCOMPARE(s->lblBad_Cnt->text(), QString("5"));
  // A keypad closed without a value leaves the good quantity and switches the totals on.
  t.env.prompts.answer("40");
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  QVERIFY(!s->Timer2->isActive());
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  QVERIFY(s->Timer2->isActive());
  QCOMPARE(s->lblOk_Cnt->text(), QString("40"));
}

void TstDayReport::materialClicksNeedQuantities() {
  Screen t;
  frm_S_dayReport* s = t.s;
  const int input = s->ss->GetColFromID(mat::kInput);
  const int lot = s->ss->GetColFromID(mat::kLotNo);
  test::clickCell(s->ss, input, 1);
  test::clickCell(s->ss, lot, 1);
  test::clickCell(s->ss, 0, 1);
  test::clickCell(s->ss, input, 0);
  test::clickCell(s->ss, s->ss->GetColFromID(mat::kUnit), 1);
  QCOMPARE(t.env.prompts.asked.size(), 2);
  QCOMPARE(t.env.prompts.asked[0].title, QString("입력순서 오류"));
  QCOMPARE(t.env.prompts.asked[0].kind, kMessageBox);
  QCOMPARE(t.env.prompts.asked[1].kind, QString("frm_MSG_001"));
  QCOMPARE(t.env.prompts.asked[1].text, QString("양품수량이나 불량수량을 먼저 입력 하십시오."));
  // With a quantity, the keypad sets the input; closing it keeps what was there.
  t.env.prompts.answer({"10", "77"});
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  test::clickCell(s->ss, input, 2);
  QCOMPARE(s->materialGrid().value(mat::kInput, 2), 77.0);
  test::clickCell(s->ss, input, 2);
  QCOMPARE(s->materialGrid().value(mat::kInput, 2), 77.0);
}

void TstDayReport::lotChoiceSplitsAndReloadDiscards() {
  Screen t;
  frm_S_dayReport* s = t.s;
  const int lot = s->ss->GetColFromID(mat::kLotNo);
  t.env.prompts.answer("50");  // 50 assemblies need 300 clips
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  QCOMPARE(t.rows()[0], QString("RM-3001 0 300"));
  // The first clip lot holds only 200: the row keeps 200 and a new row takes 100.
  t.env.prompts.answer(lotpicker::LotChoice{"CL-261115-01", 200}.toAnswer());
  test::clickCell(s->ss, lot, 1);
  const PromptRequest& asked = t.env.prompts.asked.last();
  QCOMPARE(asked.kind, QString("frm_S_lot_select"));
  QCOMPARE(asked.args.value("material").toString(), QString("RM-3001"));
  QCOMPARE(asked.args.value("lot").toString(), QString("0"));
  QCOMPARE(asked.args.value("run").toString(), kDoorTrimRun);
  QCOMPARE(t.rows(), QStringList({"RM-3001 CL-261115-01 200", "RM-3001 0 100", "RM-3002 0 200",
                                  "SF-1001 0 50"}));
  QCOMPARE(s->materialGrid().value(mat::kLotStock, 1), 200.0);
  // The same lot on the split row is refused; the row keeps no lot.
  t.env.prompts.answer(lotpicker::LotChoice{"CL-261115-01", 200}.toAnswer());
  test::clickCell(s->ss, lot, 2);
  QCOMPARE(t.env.prompts.asked.last().text, QString("이미 등록 된 LOT 입니다.\r\n다시확인하세요."));
  QCOMPARE(s->materialGrid().text(mat::kLotNo, 2), QString("0"));
  // A row with its lot cannot be given another.
  test::clickCell(s->ss, lot, 1);
  QCOMPARE(t.env.prompts.asked.last().text, QString("등록한 LOT NO는 변경할 수 없습니다."));
  // A second lot covers the rest without a split.
  t.env.prompts.answer(lotpicker::LotChoice{"CL-261201-02", 1000}.toAnswer());
  test::clickCell(s->ss, lot, 2);
  QCOMPARE(s->ss->MaxRows(), 4);
  // Keying the good quantity again rebuilds the grid: lots and splits are gone.
  t.env.prompts.answer("50");
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  QCOMPARE(t.rows(), QStringList({"RM-3001 0 300", "RM-3002 0 200", "SF-1001 0 50"}));
}

void TstDayReport::automaticLots() {
  Screen t;
  frm_S_dayReport* s = t.s;
  t.env.prompts.answer("50");  // 300 clips
  QTest::mouseClick(s->lblOk_Cnt, Qt::LeftButton);
  int row = 1, unused = 0;
  QString equipment;
  // The oldest clip lot holds 200: the row takes it all, the copy below waits as lot "0".
  s->lsAutoLot(row, unused, equipment);
  QCOMPARE(t.rows(), QStringList({"RM-3001 CL-261115-01 200", "RM-3001 0 0", "RM-3002 0 200", "SF-1001 0 50"}));
  QCOMPARE(s->CS1->TextWithColID(mat::kLotStock, 2), QString());
  // The list's first lot again is the row above's: the copy keeps lot "0" with the 100 left.
  row = 2;
  s->lsAutoLotCopy(row, unused, equipment);
  QCOMPARE(t.rows()[1], QString("RM-3001 0 100"));
  // No temporary lot table: nothing to delete, nothing said.
  s->lsDeleteTempDB();
  QVERIFY(t.env.prompts.asked.size() == 1);
}

void TstDayReport::textFields_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("save");
  QTest::addColumn<QString>("clear");
  QTest::addColumn<QString>("column");
  QTest::addColumn<int>("length");  // the column's, on SQL Server
  QTest::newRow("production remark") << "TxtSangsan_Bigo" << "CmdSangsan_Bigo_OK" << "CmdSangsan_Bigo_D"
                                     << "Sangsan_Bigo" << 500;
  QTest::newRow("equipment history") << "TxtEquipment_History" << "CmdEquipment_History_Ok"
                                     << "CmdEquipment_History_D" << "Equipment_History" << 500;
  QTest::newRow("equipment remark") << "TxtEquipment_bigo" << "CmdEquipment_bigo_OK"
                                    << "CmdEquipment_bigo_D" << "Equipment_bigo" << 500;
  QTest::newRow("temperature") << "txtTemperature" << "CmdTemperature_OK" << "CmdTemperature_D"
                               << "Temperature" << 100;
  QTest::newRow("coolant") << "txtHumidity" << "CmdHumidity_OK" << "CmdHumidity_D" << "Humidity" << 100;
  QTest::newRow("dew point") << "txtDewPoint" << "CmdDewPoint_OK" << "CmdDewPoint_D" << "DewPoint" << 100;
}

void TstDayReport::textFields() {
  QFETCH(QString, box);
  QFETCH(QString, save);
  QFETCH(QString, clear);
  QFETCH(QString, column);
  Screen t;
  auto* text = t.s->findChild<QPlainTextEdit*>(box);
  auto* saveButton = t.s->findChild<QPushButton*>(save);
  auto* clearButton = t.s->findChild<QPushButton*>(clear);
  QVERIFY(text && saveButton && clearButton);
  // Empty: nothing happens.
  QTest::mouseClick(saveButton, Qt::LeftButton);
  QTest::mouseClick(clearButton, Qt::LeftButton);
  QVERIFY(t.env.prompts.asked.isEmpty());
  // Stored verbatim, apostrophes and all, in its own column only.
  const QString typed = "it's 23'5\"; x', Qty=9 --";
  text->setPlainText(typed);
  QTest::mouseClick(saveButton, Qt::LeftButton);
  QCOMPARE(t.notices(), QStringList({production::text::kStored}));
  QCOMPARE(t.run(column).toString(), typed);
  QCOMPARE(t.run("Qty").toInt(), 0);
  // Clear empties the column and the box.
  QTest::mouseClick(clearButton, Qt::LeftButton);
  QCOMPARE(t.notices().last(), QString("취소 완료"));
  QCOMPARE(t.run(column), QVariant(QString("")));  // empty text, not NULL
  QCOMPARE(text->toPlainText(), QString());
  // The hand-over brings what was stored back into the box.
  text->setPlainText("25.1");
  QTest::mouseClick(saveButton, Qt::LeftButton);
  text->clear();
  handOverDoorTrimRun();
  QCOMPARE(text->toPlainText(), QString("25.1"));
  // A scan longer than the column is cut to it as it is typed, and saved.
  QFETCH(int, length);
  text->clear();
  QTest::keyClicks(text, QString(length + 20, QLatin1Char('7')));
  QCOMPARE(text->toPlainText(), QString(length, QLatin1Char('7')));
  QTest::mouseClick(saveButton, Qt::LeftButton);
  QCOMPARE(t.notices().last(), production::text::kStored);
  QCOMPARE(t.run(column).toString(), QString(length, QLatin1Char('7')));
}

void TstDayReport::textFieldFailures() {
  Screen t({"CREATE TRIGGER no_texts BEFORE UPDATE OF Sangsan_Bigo ON P_SANGSAN_MASTER "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
  frm_S_dayReport* s = t.s;
  // A failed clear keeps the text and says so, after the data access's own box.
  s->TxtSangsan_Bigo->setPlainText("keep me");
  QTest::mouseClick(s->CmdSangsan_Bigo_D, Qt::LeftButton);
  QCOMPARE(t.notices().size(), 2);
  QVERIFY(t.notices()[0].contains("refused"));
  QCOMPARE(t.notices()[1], production::text::kSaveFailed);
  QCOMPARE(s->TxtSangsan_Bigo->toPlainText(), QString("keep me"));
  // A save for a run that is no longer there fails instead of reporting success.
  QVERIFY(t.env.exec("DELETE FROM P_SANGSAN_MASTER"));
  s->txtDewPoint->setPlainText("3");
  QTest::mouseClick(s->CmdDewPoint_OK, Qt::LeftButton);
  QCOMPARE(t.notices().last(), production::text::kSaveFailed);
}

void TstDayReport::crewSizeStoredAtOnce() {
  Screen t;
  t.env.prompts.answer("4");
  QTest::mouseClick(t.s->lblJakupsu, Qt::LeftButton);
  QCOMPARE(t.s->lblJakupsu->text(), QString("4"));
  QCOMPARE(t.run("employee_su").toInt(), 4);
  QCOMPARE(t.env.prompts.asked.size(), 1);  // the keypad, no notice
  // A keypad closed without a number changes nothing.
  QTest::mouseClick(t.s->lblJakupsu, Qt::LeftButton);
  QCOMPARE(t.s->lblJakupsu->text(), QString("4"));
}

void TstDayReport::timePickers() {
  Screen t;
  frm_S_dayReport* s = t.s;
  t.env.prompts.answer({"08:30", "", "25:00", "08:00"});
  QTest::mouseClick(s->lblStTime, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().kind, QString("frm_S_starttime"));
  QCOMPARE(s->lblStTime->text(), QString("08:30"));
  QTest::mouseClick(s->lblStTime, Qt::LeftButton);  // closed
  QTest::mouseClick(s->lblStTime, Qt::LeftButton);  // no time of day
  QCOMPARE(s->lblStTime->text(), QString("08:30"));
  // An end time before the start lies on the next day once that day has come; on the start's own
  // day it is no day gone by, and no minute worked.
  QTest::mouseClick(s->lblEdTime, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().kind, QString("frm_S_endtime"));
  t.env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(8, 40)));
  QVERIFY(test::fired({s->Timer1}));
  QCOMPARE(s->lblMin->text(), QString("0분"));
  t.env.clock.set(QDateTime(QDate(2026, 12, 13), QTime(8, 10)));
  QVERIFY(test::fired({s->Timer1}));
  QCOMPARE(s->lblMin->text(), QString("1410분"));
}

void TstDayReport::workerPicker() {
  Screen t;
  frm_S_dayReport* s = t.s;
  {
    frm_S_employee w(kDoorTrimRun, "P30");
    QCOMPARE(w.lblOp_seq_sub, kDoorTrimRun);
    QCOMPARE(w.ss->MaxRows(), 6);  // the one who left is not listed
    w.txtemployee_name->setText("서");
    QTest::mouseClick(w.cmd_query, Qt::LeftButton);
    QCOMPARE(w.ss->MaxRows(), 1);
    // Saving with nobody touched keeps the window open.
    w.show();
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    QVERIFY(w.isVisible());
    QCOMPARE(t.run("employee_no").toString(), QString("1004"));
    test::clickCell(w.ss, 2, 1);
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // Stored at once, before the run ends.
    QCOMPARE(t.run("employee_no").toString(), QString("1002"));
    t.env.prompts.answer(w.answer());
  }
  QTest::mouseClick(s->lblEmployee_name, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().kind, QString("frm_S_employee"));
  QCOMPARE(s->lblEmployee_name->text(), QString("이서연"));
  QCOMPARE(s->lblemployee_no, QString("1002"));
  // Closing the picker changes nothing.
  QTest::mouseClick(s->lblEmployee_name, Qt::LeftButton);
  QCOMPARE(s->lblemployee_no, QString("1002"));
}

void TstDayReport::workerStoredOnceByThePicker() {
  // Every store of the run's worker is counted; the second one is refused by the database.
  Screen t({"CREATE TABLE worker_stores (n INTEGER)",
            "CREATE TRIGGER count_store AFTER UPDATE OF employee_no ON P_SANGSAN_MASTER "
            "BEGIN INSERT INTO worker_stores VALUES (1); END",
            "CREATE TRIGGER refuse_second BEFORE UPDATE OF employee_no ON P_SANGSAN_MASTER "
            "WHEN (SELECT COUNT(*) FROM worker_stores) > 0 BEGIN SELECT RAISE(ABORT, 'refused'); END"});
  frm_S_dayReport* s = t.s;
  // The real picker answers the screen: the worker touches the first employee and saves.
  t.env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.kind != workerpicker::kKind) return;
    frm_S_employee w(r.args.value(workerpicker::kArgRun).toString(),
                     r.args.value(workerpicker::kArgProcess).toString());
    w.show();
    test::clickCell(w.ss, 2, 1);
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    t.env.prompts.answer(w.answer());
  };
  auto stores = [&] { return t.env.scalar("SELECT COUNT(*) FROM worker_stores").toInt(); };

  QTest::mouseClick(s->lblEmployee_name, Qt::LeftButton);
  QCOMPARE(stores(), 1);
  QCOMPARE(t.run("employee_no").toString(), QString("1001"));
  QCOMPARE(s->lblemployee_no, QString("1001"));
  QCOMPARE(s->lblEmployee_name->text(), QString("김민수"));
  QCOMPARE(t.notices(), QStringList{QString()});  // the picker itself, nothing more

  // A store that fails is told once: the database's reason, then production::text::kSaveFailed. The screen
  // shows the choice all the same.
  t.env.prompts.asked.clear();
  QTest::mouseClick(s->lblEmployee_name, Qt::LeftButton);
  QCOMPARE(stores(), 1);
  QCOMPARE(t.env.prompts.asked.size(), 3);
  QCOMPARE(t.env.prompts.asked[0].kind, workerpicker::kKind);
  QVERIFY(t.env.prompts.asked[1].text.contains("refused"));
  QCOMPARE(t.env.prompts.asked[2].text, production::text::kSaveFailed);
  QCOMPARE(s->lblEmployee_name->text(), QString("김민수"));
}

void TstDayReport::lotPickerWindow() {
  Screen t;
  frm_S_lot_select w("RM-3001", "0", kDoorTrimRun);
  QCOMPARE(w.ss->MaxRows(), 3);
  QCOMPARE(w.lblProduct_code, QString("RM-3001"));
  w.show();
  QTest::mouseClick(w.cmdSave, Qt::LeftButton);  // nothing touched yet
  QVERIFY(w.isVisible());
  // "전체조회" shows what was posted meanwhile.
  QVERIFY(t.env.exec("INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, CULGO_SU, REG_DATE) "
                     "VALUES ('RM-3001', 'CL-261115-01', 0, 200, '2026-12-12')"));
  QTest::mouseClick(w.btn_Query, Qt::LeftButton);
  QCOMPARE(w.ss->MaxRows(), 2);
  test::clickCell(w.ss, 3, 2);
  QTest::mouseClick(w.cmdSave, Qt::LeftButton);
  QVERIFY(!w.isVisible());
  const auto choice = lotpicker::LotChoice::fromAnswer(w.answer());
  QVERIFY(choice);
  QCOMPARE(choice->lot, QString("CL-261210-03"));
  QCOMPARE(choice->stock, 2000.0);
  frm_S_lot_select closed("RM-3001", "0", kDoorTrimRun);
  closed.show();
  QTest::mouseClick(closed.Command14, Qt::LeftButton);
  QCOMPARE(closed.answer(), QString());
}

void TstDayReport::inspectionGate_data() {
  QTest::addColumn<QString>("seq");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("flag");
  QTest::addColumn<QString>("notice");
  QTest::newRow("no order") << "" << "검사대기" << "1" << "";
  QTest::newRow("done") << kDoorTrimOrder << "완료" << "1" << production::text::kAlreadyDone;
  QTest::newRow("running") << kDoorTrimOrder << "진행중" << "1" << "작업이 완료되지 않았습니다.";
  QTest::newRow("registered") << kDoorTrimOrder << "미완료" << "1" << "작업이 완료되지 않았습니다.";
  QTest::newRow("needs no inspection") << kDoorTrimOrder << "검사대기" << "0" << "검사 대상이 아닙니다.";
  QTest::newRow("waiting for inspection") << kDoorTrimOrder << "검사대기" << "1" << "검사화면으로 이동합니다.";
}

void TstDayReport::inspectionGate() {
  QFETCH(QString, seq);
  QFETCH(QString, status);
  QFETCH(QString, flag);
  QFETCH(QString, notice);
  Screen t;
  // Without an order the list has no run to hand over either.
  test::handOverToDayReport(seq, seq.isEmpty() ? QString() : kDoorTrimRun, QStringLiteral("P30"),
                            QStringLiteral("E301"), status, flag);
  QCOMPARE(t.s->lblseq, seq);
  QTest::mouseClick(t.s->btnProcess_test, Qt::LeftButton);
  QCOMPARE(t.notices(), notice.isEmpty() ? QStringList() : QStringList{notice});
}

void TstDayReport::navigationAndExit() {
  Screen t;
  frm_S_dayReport* s = t.s;
  QVERIFY(s->btnDayReport->isChosen());
  QTest::mouseClick(s->btnJakupJisi, Qt::LeftButton);
  QVERIFY(frm_S_jakupjisi_list::instance()->isVisible());
  QVERIFY(!s->isVisible());
  QVERIFY(s->Timer1->isActive());
  t.env.prompts.answer({"Cancel", "Exit"});
  QTest::mouseClick(s->btnExit, Qt::LeftButton);
  QVERIFY(t.env.terminated.isEmpty());
  QTest::mouseClick(s->btnExit, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().kind, QString("frm_MSG_002"));
  QCOMPARE(t.env.terminated, QList<int>({0}));
  delete frm_S_jakupjisi_list::instance();
}

namespace {
// Keys the good quantity and chooses a covering lot for every material row; false when the
// minutes tick did not come after it.
bool produceWithLots(Screen& t, const QString& good) {
  t.env.prompts.answer(good);
  QTest::mouseClick(t.s->lblOk_Cnt, Qt::LeftButton);
  const int lot = t.s->ss->GetColFromID(mat::kLotNo);
  const QStringList lots{"CL-261201-02", "SC-261101-01", "DPL-261208"};
  for (int r = 1; r <= 3; ++r) {
    t.env.prompts.answer(lotpicker::LotChoice{lots[r - 1], 1000}.toAnswer());
    test::clickCell(t.s->ss, lot, r);
  }
  return test::fired({t.s->Timer1});
}
}  // namespace

void TstDayReport::endOfRun() {
  Screen t;
  QVERIFY(produceWithLots(t, "50"));
  t.s->txtLot_No->setText("L-7");
  t.s->TxtSangsan_Bigo->setPlainText("it's done");
  t.env.prompts.answer("Exit");
  QTest::mouseClick(t.s->btnEnd, Qt::LeftButton);
  const int n = int(t.env.prompts.asked.size());
  QCOMPARE(t.env.prompts.asked[n - 2].kind, QString("frm_MSG_004"));
  QCOMPARE(t.env.prompts.asked[n - 2].text, QString("작업완료 시 삭제 불가능합니다. 진행하시겠습니까?"));
  QCOMPARE(t.env.prompts.asked[n - 1].text, production::text::kSaved);
  // The product waits for process inspection: the order goes to '3', the materials are issued.
  QCOMPARE(t.env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kDoorTrimOrder}).toString(),
           QString("3"));
  QCOMPARE(t.run("Qty").toInt(), 50);
  QCOMPARE(t.run("lot_no").toString(), QString("L-7"));
  QCOMPARE(t.run("Sangsan_Bigo").toString(), QString("it's done"));
  QCOMPARE(t.run("Min").toInt(), 30);
  QCOMPARE(t.env.scalar("SELECT COUNT(*) FROM S_LOT_HISTORY WHERE ipgo_no_sub = ?", {kDoorTrimRun}).toInt(), 3);
  QCOMPARE(t.env.scalar("SELECT CULGO_SU FROM S_PRODUCT_STORE WHERE CULGO_NO_SUB = ? AND "
                        "PRODUCT_CODE = 'RM-3001'",
                        {kDoorTrimRun})
               .toInt(),
           300);
  // Back to the refreshed list; the screen is gone, the next hand-over builds it afresh.
  QVERIFY(!frm_S_dayReport::isLoaded());
  QVERIFY(frm_S_jakupjisi_list::instance()->isVisible());
  delete frm_S_jakupjisi_list::instance();
}

// The run's lot goes into the run, the ledgers and the lot history, whose lot columns hold 100
// characters on SQL Server: a longer scan is cut there as it is typed, so the end is saved.
void TstDayReport::scannedLotCutToItsColumns() {
  Screen t;
  QVERIFY(produceWithLots(t, "50"));
  const QString scan = QStringLiteral("LOT-") + QString(120, QLatin1Char('7'));
  QTest::keyClicks(t.s->txtLot_No, scan);
  const QString lot = scan.left(100);
  QCOMPARE(t.s->txtLot_No->text(), lot);
  t.env.prompts.answer("Exit");
  QTest::mouseClick(t.s->btnEnd, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().text, production::text::kSaved);
  QCOMPARE(t.run("lot_no").toString(), lot);
  QCOMPARE(t.env.scalar("SELECT COUNT(*) FROM S_LOT_HISTORY WHERE ipgo_no_sub = ? AND lot_no = ?",
                        {kDoorTrimRun, lot})
               .toInt(),
           3);
  delete frm_S_jakupjisi_list::instance();
}

void TstDayReport::defectEntryOnTheRoad() {
  Screen t;
  // The touch on the bad quantity opens the defect entry on this run; the worker keys 2
  // scratches and saves.
  t.env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.kind != entry::defects::kWindow) return;
    frm_S_badqty w(entry::RunKeys::fromArgs(r.args));
    QCOMPARE(w.run.lblWC_code, QString("P30"));
    QCOMPARE(w.rows().size(), 3);
    QCOMPARE(w.rows()[0].code, QString("ER007"));
    t.env.prompts.answer("2");
    w.show();
    test::clickCell(w.ss, w.ss->GetColFromID(entry::defects::col::kQty), 1);
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    t.env.prompts.answer(w.answer());
  };
  QTest::mouseClick(t.s->lblBad_Cnt, Qt::LeftButton);
  t.env.prompts.onAsk = nullptr;
  QCOMPARE(t.s->lblBad_Cnt->text(), QString("2"));
  QCOMPARE(t.run("Bad_Qty").toInt(), 2);
  QCOMPARE(t.env.scalar("SELECT Bad_Qty FROM P_BADQTY WHERE Op_seq_sub = ? AND ProcessBad_code = 'ER007'",
                        {kDoorTrimRun})
               .toInt(),
           2);
  // The end of the run posts the defects with it: 52 assemblies' clips are issued.
  QVERIFY(produceWithLots(t, "50"));
  QCOMPARE(t.s->lblJakup_Cnt->text(), QString("52"));
  t.s->txtLot_No->setText("L-8");
  t.env.prompts.answer("Exit");
  QTest::mouseClick(t.s->btnEnd, Qt::LeftButton);
  QCOMPARE(t.env.prompts.asked.last().text, production::text::kSaved);
  QCOMPARE(t.run("Bad_Qty").toInt(), 2);
  QCOMPARE(t.env.scalar("SELECT Bad_Qty FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kDoorTrimOrder}).toInt(), 2);
  QCOMPARE(t.env.scalar("SELECT CULGO_SU FROM S_PRODUCT_STORE WHERE CULGO_NO_SUB = ? AND PRODUCT_CODE = 'RM-3001'",
                        {kDoorTrimRun})
               .toInt(),
           312);
  delete frm_S_jakupjisi_list::instance();
}

void TstDayReport::endRefusals_data() {
  QTest::addColumn<QString>("good");
  QTest::addColumn<bool>("lots");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("notice");
  QTest::newRow("nothing produced") << "" << false << "" << "생산수량이 0입니다.";
  QTest::newRow("a lot missing") << "50" << false << "" << "LOT NO를 입력하지 않았습니다.";
  QTest::newRow("question refused") << "50" << true << "Cancel" << "작업완료 시 삭제 불가능합니다. 진행하시겠습니까?";
}

void TstDayReport::endRefusals() {
  QFETCH(QString, good);
  QFETCH(bool, lots);
  QFETCH(QString, answer);
  QFETCH(QString, notice);
  Screen t;
  if (lots)
    QVERIFY(produceWithLots(t, good));
  else if (!good.isEmpty()) {
    t.env.prompts.answer(good);
    QTest::mouseClick(t.s->lblOk_Cnt, Qt::LeftButton);
  }
  t.env.prompts.answer(answer);
  QTest::mouseClick(t.s->btnEnd, Qt::LeftButton);
  QCOMPARE(t.notices().last(), notice);
  QCOMPARE(t.env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kDoorTrimOrder}).toString(),
           QString("2"));
  QVERIFY(frm_S_dayReport::isLoaded());
  QVERIFY(t.s->isVisible());
}

void TstDayReport::stopAndCancel() {
  {
    Screen t;
    QVERIFY(test::fired({t.s->Timer1}));
    t.env.prompts.answer("Exit");
    QTest::mouseClick(t.s->btnStop, Qt::LeftButton);
    QCOMPARE(t.env.prompts.asked[0].text, QString("진행중인 작업을 중단합니다."));
    QCOMPARE(t.notices().last(), production::text::kSaved);
    QCOMPARE(t.env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kDoorTrimOrder}).toString(),
             QString("5"));
    QCOMPARE(t.run("Min").toInt(), 30);
    QVERIFY(!frm_S_dayReport::isLoaded());
  }
  {
    Screen t;
    t.env.prompts.answer("Exit");
    QTest::mouseClick(t.s->btnCancel, Qt::LeftButton);
    QCOMPARE(t.notices().last(), production::text::kCancelled);
    QCOMPARE(t.env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kDoorTrimOrder}).toString(),
             QString("1"));
    QVERIFY(t.run("Qty").isNull());
    // Hidden, kept, still ticking.
    QVERIFY(frm_S_dayReport::isLoaded());
    QVERIFY(!t.s->isVisible());
    QVERIFY(t.s->Timer1->isActive());
  }
  delete frm_S_jakupjisi_list::instance();
}

// The worker takes two minutes over the question while the one-second refresh goes on: the end
// and the stop alike store the minutes the clock gives when the answer comes, the end with the
// end time of that moment.
void TstDayReport::minutesWhileTheQuestionIsOpen_data() {
  QTest::addColumn<bool>("end");
  QTest::addColumn<int>("minutes");
  QTest::newRow("end") << true << 32;
  QTest::newRow("stop") << false << 32;
}

void TstDayReport::minutesWhileTheQuestionIsOpen() {
  QFETCH(bool, end);
  QFETCH(int, minutes);
  Screen t;
  QVERIFY(produceWithLots(t, "50"));
  QCOMPARE(t.s->lblMin->text(), QString("30분"));
  t.env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.kind != dialog::YesNo) return;
    t.env.clock.advanceSecs(120);
    QVERIFY(test::fired({t.s->Timer1}));
  };
  t.env.prompts.answer("Exit");
  QTest::mouseClick(end ? t.s->btnEnd : t.s->btnStop, Qt::LeftButton);
  t.env.prompts.onAsk = nullptr;
  QCOMPARE(t.notices().last(), production::text::kSaved);
  QCOMPARE(t.run("Min").toInt(), minutes);
  if (end) QCOMPARE(t.run("ETIME").toString(), QString("09:32"));
  delete frm_S_jakupjisi_list::instance();
}

void TstDayReport::minutesUnderATicksBox_data() {
  QTest::addColumn<QString>("column");  // lost, it fails the read of one tick alone
  QTest::addColumn<int>("stored");      // minutes stored at a stop, resumed at the start
  QTest::newRow("the minutes tick's box") << "Min" << 0;
  QTest::newRow("the totals tick's box") << "Bad_Qty" << 0;
  // The failed read does not take the minutes stored at the stop away.
  QTest::newRow("the minutes tick's box, a resumed run") << "Min" << 100;
}

// A tick's error box stays up while eleven minutes pass on the clock, the screen's real timers
// running: the elapsed minutes go on under it. The worker closes it and touches 작업중단 at once,
// before any tick has run again: the question shows the minutes the clock gives, and the stop
// stores those.
void TstDayReport::minutesUnderATicksBox() {
  QFETCH(QString, column);
  QFETCH(int, stored);
  Screen t({QString("UPDATE P_SANGSAN_MASTER SET Min = %1, Stopdate = '2026-12-12', Stoptime = '09:00'")
                .arg(stored)});
  frm_S_dayReport* s = t.s;
  const auto shown = [stored](int minutes) { return QString::number(stored + minutes) + "분"; };
  QTRY_COMPARE_WITH_TIMEOUT(s->lblMin->text(), shown(30), 2500);
  QVERIFY(t.env.exec("ALTER TABLE P_SANGSAN_MASTER RENAME COLUMN " + column + " TO gone"));
  QString underBox, inQuestion;
  int boxes = 0;
  t.env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.kind == dialog::YesNo) {
      inQuestion = s->lblMin->text();
      t.env.prompts.answer("Exit");
      return;
    }
    if (r.kind != kMessageBox || boxes++ > 0) return;
    t.env.clock.advanceSecs(11 * 60);
    (void)QTest::qWaitFor([&] { return s->lblMin->text() == shown(41); }, 3000);
    underBox = s->lblMin->text();
    QVERIFY(t.env.exec("ALTER TABLE P_SANGSAN_MASTER RENAME COLUMN gone TO " + column));
    // The touch lands the moment the box has closed, ahead of any tick.
    QTimer::singleShot(0, s, [s] { QTest::mouseClick(s->btnStop, Qt::LeftButton); });
  };
  QTRY_VERIFY_WITH_TIMEOUT(!frm_S_dayReport::isLoaded(), 10000);
  t.env.prompts.onAsk = nullptr;
  QCOMPARE(boxes, 1);
  QCOMPARE(underBox, shown(41));
  QCOMPARE(inQuestion, shown(41));
  QCOMPARE(t.notices().last(), production::text::kSaved);
  QCOMPARE(t.run("Min").toInt(), stored + 41);
  delete frm_S_jakupjisi_list::instance();
}

// On the smallest panel the whole screen shrinks; no text the worker reads or touches may shrink
// below the field captions, the smallest lettering of the design. A widget that sets no font of
// its own falls back to the program's default, which is far smaller there.
void TstDayReport::textsReadableOnTheSmallestPanel() {
  setScreenScale(panelScale(QSize(1024, 768)));
  {
    Screen t;
    int smallest = 0;
    for (const QLabel* l : t.s->findChildren<QLabel*>())
      if (l->text() == QStringLiteral("비고(생산)")) smallest = QFontInfo(l->font()).pixelSize();
    QVERIFY(smallest > 0);
    QStringList tooSmall;
    auto check = [&](const QWidget* w, const QString& text) {
      if (text.isEmpty() || !w->isVisibleTo(t.s)) return;
      const int px = QFontInfo(w->font()).pixelSize();
      if (px < smallest) tooSmall << QStringLiteral("%1 \"%2\" %3px").arg(w->objectName(), text).arg(px);
    };
    for (const QLabel* l : t.s->findChildren<QLabel*>()) check(l, l->text());
    for (const QAbstractButton* b : t.s->findChildren<QAbstractButton*>()) check(b, b->text());
    for (const QLineEdit* e : t.s->findChildren<QLineEdit*>()) check(e, e->objectName());
    for (const QPlainTextEdit* e : t.s->findChildren<QPlainTextEdit*>()) check(e, e->objectName());
    QVERIFY2(tooSmall.isEmpty(), qPrintable(tooSmall.join(QLatin1Char('\n'))));
  }
  setScreenScale(1.0);
}

QTEST_MAIN(TstDayReport)
#include "tst_dayreport.moc"
