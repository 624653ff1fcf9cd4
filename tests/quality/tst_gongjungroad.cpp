// The road of a product that needs process inspection on the demo database: started, ended on
// the production entry screen, handed to the inspection by "검사 등록", inspected and posted;
// and the gate that keeps an order that is not waiting for inspection from being posted.
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "../production/DayReportFixture.h"
#include "../production/RunFixture.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "rules/production/MaterialGrid.h"
#include "rules/production/ProductionTexts.h"
#include "screens/production/frm_S_dayReport.h"
#include "screens/production/frm_S_lot_select.h"
#include "screens/quality/frm_S_Gongjung_Test.h"
#include "screens/Screens.h"
#include "toolkit/SpreadView.h"
#include "toolkit/TouchButton.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"

using namespace mes;
using namespace mes::inspection;

namespace {

const test::DemoRun& kRun = test::kInspectedRun;

// What the work-order list does when it hands the run over with the row's status text.
frm_S_dayReport* handOver(const QString& status) {
  return test::handOverToDayReport(kRun.orderSeq, kRun.runNo, kRun.process, kRun.equipment, status);
}

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void unloadAll() {
  if (frm_S_Gongjung_Test::isLoaded()) frm_S_Gongjung_Test::instance()->Unload();
  if (frm_S_dayReport::isLoaded()) frm_S_dayReport::instance()->Unload();
  settle();
}

}  // namespace

class TstInspectionRoad : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerScreens(); }
  void cleanup() { unloadAll(); }
  void startEndInspectPost();
  void stoppedOrderIsNotPosted();
};

void TstInspectionRoad::startEndInspectPost() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::startRunSql(kRun)));

  // The run: 50 good, a covering lot for every material, ended at 09:30.
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 10)));
  frm_S_dayReport* day = handOver(QStringLiteral("미완료"));
  test::paceTimers(day);
  env.prompts.answer("50");
  QTest::mouseClick(day->lblOk_Cnt, Qt::LeftButton);
  const QStringList lots{"CL-261201-02", "SC-261101-01", "DPL-261208"};
  for (int r = 1; r <= 3; ++r) {
    env.prompts.answer(lotpicker::LotChoice{lots[r - 1], 1000}.toAnswer());
    test::clickCell(day->ss, material::kLotNo, r);
  }
  QVERIFY(test::fired({day->Timer1}));
  env.prompts.answer("Exit");
  QTest::mouseClick(day->btnEnd, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.last().text, production::text::kSaved);
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kRun.orderSeq}).toString(), QString("3"));
  // The end held the product's own receipts back for the inspection.
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE PRODUCT_CODE = 'FG-1001'").toInt(), 0);
  settle();

  // "생산작업현황" brings the waiting run back; "검사 등록" hands it to the inspection.
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 5, 40)));
  day = handOver(QStringLiteral("검사대기"));
  env.prompts.asked.clear();
  QTest::mouseClick(day->btnProcess_test, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, QString("검사화면으로 이동합니다."));
  QVERIFY(frm_S_Gongjung_Test::isLoaded());
  frm_S_Gongjung_Test* test = frm_S_Gongjung_Test::instance();
  QVERIFY(test->isVisible());
  QVERIFY(!day->isVisible());
  QVERIFY(day->Timer1->isActive());  // hidden, still running
  QCOMPARE(test->lbl_seq->text(), kRun.orderSeq);
  QCOMPARE(test->lblTest_Su->text(), QString("50"));
  QCOMPARE(test->lblOk_Cnt->text(), QString("50"));
  QCOMPARE(test->lblBad_Cnt->text(), QString("0"));
  QCOMPARE(test->lblStTime->text(), QString("10:05"));
  QCOMPARE(test->lbl_employee->text(), QString("이서연"));
  QCOMPARE(test->lblemployee_no, QString("1002"));
  QCOMPARE(test->lblpumbun->text(), QString("82305-SD100"));
  QCOMPARE(test->lblOp_seq_sub, kRun.runNo);
  QCOMPARE(test->lblProduct_Gubun, QString("완제품"));
  QCOMPARE(test->lblProcess_code, QString("P30"));
  QCOMPARE(test->ss->MaxRows(), 3);

  // "취      소": back to the production entry screen as it was; nothing saved.
  QTest::mouseClick(test->btnExit, Qt::LeftButton);
  settle();
  QVERIFY(!frm_S_Gongjung_Test::isLoaded());
  QVERIFY(day->isVisible());
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kRun.orderSeq}).toString(), QString("3"));

  // Again, and this time inspected: 2 bad on the second item, saved 25 minutes later.
  QTest::mouseClick(day->btnProcess_test, Qt::LeftButton);
  test = frm_S_Gongjung_Test::instance();
  env.prompts.answer("2");
  test::clickCell(test->ss, col::kBadQty, 2);
  QCOMPARE(test->lblOk_Cnt->text(), QString("48"));
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5)));
  env.prompts.asked.clear();
  QTest::mouseClick(test->btn_Savejaju, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, production::text::kSaved);
  settle();
  QVERIFY(!frm_S_Gongjung_Test::isLoaded());
  QVERIFY(frm_S_dayReport::isLoaded());  // loaded and hidden until the list hands it a run
  QVERIFY(!frm_S_dayReport::instance()->isVisible());
  QVERIFY(frm_S_jakupjisi_list::instance()->isVisible());

  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kRun.orderSeq}).toString(), QString("4"));
  QCOMPARE(env.scalar("SELECT Test_Time || '|' || Test_Su || '|' || Qty || '|' || Bad_Qty FROM "
                      "S_GONGJUNGTEST_RESULT")
               .toString(),
           QString("25|50|48|2"));
  QCOMPARE(env.scalar("SELECT group_concat(CULGO_TYPE || ':' || IPGO_SU || ':' || CULGO_SU || ':' || JEGO_SU, ',') "
                      "FROM (SELECT * FROM S_PRODUCT_STORE WHERE PRODUCT_CODE = 'FG-1001' AND lot_no = "
                      "'20261212/P30' ORDER BY idx)")
               .toString(),
           QString("재공품추가:48:0:48,제품투입:0:48:0"));
  QCOMPARE(env.scalar("SELECT IPGO_SU || ':' || JEGO_SU FROM P_PRODUCT_STORE WHERE PRODUCT_CODE = 'FG-1001'")
               .toString(),
           QString("48:48"));
  QCOMPARE(env.scalar("SELECT ipgo_su || ':' || operation_no_sub FROM P_PRODUCT_IPGO").toString(),
           QString("48:" + kRun.runNo));
  delete frm_S_jakupjisi_list::instance();
}

// A run brought back through a resume carries "작업중단" and passes the hand-over's gate while
// its order is running: the inspection neither writes nor posts it, and says so.
void TstInspectionRoad::stoppedOrderIsNotPosted() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true, test::startRunSql(kRun)));
  frm_S_dayReport* day = handOver(QStringLiteral("작업중단"));
  QTest::mouseClick(day->btnProcess_test, Qt::LeftButton);
  QVERIFY(frm_S_Gongjung_Test::isLoaded());
  frm_S_Gongjung_Test* test = frm_S_Gongjung_Test::instance();
  QVERIFY(test->isVisible());
  const QVariant ledgerRows = env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE");
  env.prompts.asked.clear();
  QTest::mouseClick(test->btn_Savejaju, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, production::text::kSaveFailed);
  QVERIFY(test->isVisible());
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kRun.orderSeq}).toString(), QString("2"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_GONGJUNGTEST_RESULT").toInt(), 0);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE"), ledgerRows);
}

QTEST_MAIN(TstInspectionRoad)
#include "tst_gongjungroad.moc"
