// Every save repeated after a COMMIT that the server carried out and whose answer was lost: the
// TDS stand-in carries the statements out on an SQLite store built from the schema and the demo
// data, carries the save's COMMIT out and drops the connection without its answer, as FreeTDS
// drops one whose COMMIT outlasts its time-out. The worker is asked to reconnect (Retry) and told
// that the save failed; he does the same save again, and the store holds everything once.
#include <QTest>

#include "TdsPeer.h"
#include "TestSupport.h"
#include "data/DbScript.h"
#include "data/ModBas.h"
#include "quality/GongjungFixture.h"
#include "quality/ReworkFixture.h"
#include "rules/production/AutoLot.h"
#include "rules/production/EmployeeList.h"
#include "rules/production/EntryGrids.h"
#include "rules/production/RunCloseOut.h"
#include "rules/quality/GongjungTestRules.h"
#include "rules/quality/JajuTestRules.h"
#include "rules/quality/ReworkRules.h"
#include "rules/reports/MoveTicket.h"
#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderRegistration.h"

using namespace mes;

// One save as the terminal runs it, with the inputs the worker's screen holds: true when the
// terminal says it was saved.
using Save = std::function<bool()>;
Q_DECLARE_METATYPE(Save)
Q_DECLARE_METATYPE(mes::test::TdsPeer::LostCommit)

namespace {

using Peer = test::TdsPeer;
const QString kQuestion = QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?");
const QString kConnected = QStringLiteral("접속되었습니다.");

// Builds the store from the schema and the demo data of the test's day, with the case's own rows,
// and connects the terminal to the peer that carries it.
bool openStore(test::Env& env, Peer& peer, const QStringList& extraSql) {
  const QString file = env.path(QStringLiteral("store.sqlite"));
  QString error;
  if (!applySqlScripts(file, {test::schemaFile(), test::demoFile()}, env.clock.now().date(), &error)) {
    qWarning() << "store:" << error;
    return false;
  }
  peer.useStore(file);
  for (const QString& sql : extraSql) peer.storeRows(sql);
  return test::connectTerminal(peer);
}

// A list row of a demo order on the demo day.
workorders::OrderRow orderRow(const QString& seq, const QString& status, const QString& equipment,
                              const QString& product, const QString& date = QStringLiteral("2026-12-12")) {
  workorders::OrderRow r;
  r.status = status;
  r.prodNo = seq.left(11);
  r.seq = seq;
  r.processCode = QStringLiteral("P10");
  r.equipmentCode = equipment;
  r.productCode = product;
  r.orderDate = date;
  r.workerCode = QStringLiteral("1002");
  r.orderQty = 100;
  r.crew = 1;
  return r;
}

entry::RunKeys runKeys(const test::DemoRun& r) {
  return entry::RunKeys{r.runNo, r.product, r.process, r.equipment, QStringLiteral("2")};
}

jaju::Inspection articleInspection() {
  jaju::Inspection in;
  in.seq = QStringLiteral("20261212003001");
  in.productCode = QStringLiteral("FG-1001");
  in.standardNo = QStringLiteral("QS-2603-001");
  in.shift = QStringLiteral("1");
  in.inspectorNo = QStringLiteral("1004");
  in.quantity = QStringLiteral("50");
  in.pass = true;
  in.date = QDate(2026, 12, 12);
  for (const char* item : {"QS-2603-001-01", "QS-2603-001-02", "QS-2603-001-03"}) {
    jaju::Row row;
    row.itemNo = QString::fromLatin1(item);
    row.readings = {QStringLiteral("OK"), "", "", "", "", "", "", "", ""};
    row.verdict = jaju::text::kPass;
    in.rows << row;
  }
  return in;
}

// Yesterday's painted run, ended with its lot, as the production list hands it to the ticket.
reports::MoveTicketRow ticketRow() {
  reports::MoveTicketRow r;
  r.runNo = test::kPaintedDefectRun;
  r.processName = QStringLiteral("도장");
  r.carName = QStringLiteral("준중형");
  r.okQty = 55.0;
  r.endDate = QStringLiteral("2026-12-11");
  r.productCode = QStringLiteral("SF-2002");
  r.pumbun = QStringLiteral("84616-SV200");
  r.productName = QStringLiteral("콘솔 커버 (도장)");
  r.employeeName = QStringLiteral("박서준");
  return r;
}

}  // namespace

class TstLostCommit : public QObject {
  Q_OBJECT
 private slots:
  void repeatStoresNothingTwice_data();
  void repeatStoresNothingTwice();
  void registrationKnowsItsOwnRow_data();
  void registrationKnowsItsOwnRow();
};

void TstLostCommit::repeatStoresNothingTwice_data() {
  QTest::addColumn<QStringList>("setup");
  QTest::addColumn<Save>("save");
  // The repeat finds its own earlier attempt stored and says so (saved), or finds that the state
  // has moved on and fails with the save's own failure.
  QTest::addColumn<bool>("repeatSaved");
  using namespace workorders;
  const QString today = QStringLiteral("20261212");
  const auto order = [today](const char* n) { return today + QLatin1String(n) + QStringLiteral("001"); };

  QTest::newRow("registration of a work order")
      << QStringList() << Save([] {
           return registerOrder({QStringLiteral("P10"), QStringLiteral("E101"), QStringLiteral("SF-1001"),
                                 QStringLiteral("82315-SD100"), 1})
               .has_value();
         })
      << true;
  QTest::newRow("start of a run") << QStringList() << Save([=] {
    return startNewRun(orderRow(order("001"), order_status::kRegisteredText, "E101", "SF-1001")).has_value();
  }) << false;
  QTest::newRow("resume of a run") << QStringList() << Save([] {
    return resumeRun(orderRow("20261211003001", order_status::kStoppedText, "E102", "SF-1002", "2026-12-11"))
        .has_value();
  }) << false;
  QTest::newRow("further run of an order") << QStringList() << Save([=] {
    // The continue-input question, confirmed on what it showed when it opened.
    static std::optional<OrderView> seen;
    if (!seen) seen = readOrderView(order("006"));
    return seen && continueRun(order("006"), *seen).has_value();
  }) << false;
  QTest::newRow("cancel of an order") << QStringList() << Save([=] {
    return cancelOrder(orderRow(order("002"), order_status::kRegisteredText, "E201", "SF-2002"));
  }) << false;

  const QStringList runs = test::allRunsSql();
  QTest::newRow("stop of a run") << runs << Save([] { return closeout::saveStop(test::partScreen()).saved; })
                                 << false;
  QTest::newRow("cancel of a run") << runs << Save([] { return closeout::saveCancel(test::partScreen()).saved; })
                                   << false;
  QTest::newRow("end of a run, finished goods") << runs << Save([] {
    return closeout::saveEnd(test::finishedScreen()).saved;
  }) << false;
  QTest::newRow("end of a run, waiting for inspection") << runs << Save([] {
    return closeout::saveEnd(test::inspectedScreen()).saved;
  }) << false;
  QTest::newRow("defect entry") << runs << Save([] {
    return entry::defects::save(runKeys(test::kPartRun),
                                {{"ER001", "2", "버 발생"}, {"ER002", "1", ""}, {"ER999", "0", ""}},
                                "2026-12-12", "093005", nullptr)
        .ok();
  }) << true;
  QTest::newRow("downtime entry") << runs << Save([] {
    return entry::downtime::save(runKeys(test::kPartRun), {{"BG01", "10", ""}, {"BG03", "5", ""}}, "2026-12-12",
                                 "093005")
        .ok();
  }) << true;
  QTest::newRow("material lots of the run") << runs << Save([] {
    return autolot::deleteTempLots(test::kPartRun.runNo, QStringLiteral("frm_S_dayReport")).ok();
  }) << true;
  QTest::newRow("worker of the run") << runs << Save([] {
    return workerpicker::storeWorker(test::kPartRun.runNo, QStringLiteral("1003"));
  }) << true;
  QTest::newRow("process inspection") << test::waitingSql(test::kInspectedRun) << Save([] {
    const auto in = test::inspectionOf(test::kInspectedRun, {{"A001", 2, 12000, "OK"}, {"D001", 3, 15000, ""}});
    return inspection::saveInspection(in) == quality::SaveOutcome::Saved;
  }) << false;
  QTest::newRow("article inspection") << QStringList() << Save([] {
    return jaju::saveInspection(articleInspection()) == quality::SaveOutcome::Saved;
  }) << true;
  QTest::newRow("rework") << QStringList() << Save([] {
    // The rework screen as the worker left it: the defect copied in, 3 good keyed.
    static std::optional<rework::Rework> onScreen;
    if (!onScreen) onScreen = test::reworkOf(test::searchRows(QStringLiteral("RW02")).value(0), 3, "RW02");
    return rework::saveRework(*onScreen) == quality::SaveOutcome::Saved;
  }) << false;
  QTest::newRow("move ticket") << QStringList() << Save([] {
    return reports::prepareMoveTicket(ticketRow()).has_value();
  }) << true;
}

void TstLostCommit::repeatStoresNothingTwice() {
  QFETCH(QStringList, setup);
  QFETCH(Save, save);
  QFETCH(bool, repeatSaved);
  test::Env env;
  Peer peer;
  QVERIFY(openStore(env, peer, setup));
  const QStringList before = peer.storeDump();

  // The first attempt: its COMMIT is carried out, its answer lost. The worker answers the
  // reconnection question with Retry and is told that the save failed.
  peer.loseCommit();
  env.prompts.answer(Answer::Retry);
  const int commitsBefore = peer.commits();
  QVERIFY(!save());
  QCOMPARE(peer.commits(), commitsBefore + 1);
  QCOMPARE(env.prompts.asked.value(0).text, kQuestion);
  QCOMPARE(env.prompts.asked.value(1).text, kConnected);
  QVERIFY(gAdoCn().isOpen());
  const QStringList stored = peer.storeDump();
  QVERIFY(stored != before || QTest::currentDataTag() == QLatin1String("material lots of the run"));

  // The very same save again. It adds no row and removes none; one that fails writes nothing at
  // all, one that saves may write its rows again in place.
  QCOMPARE(save(), repeatSaved);
  const QStringList after = peer.storeDump();
  const auto rowKey = [](const QString& row) { return row.section(QLatin1Char('|'), 0, 1); };
  QStringList added, removed, rewritten;
  for (const QString& row : after)
    if (!stored.contains(row)) added << row;
  for (const QString& row : stored)
    if (!after.contains(row)) removed << row;
  for (const QString& row : added)
    for (const QString& old : removed)
      if (rowKey(row) == rowKey(old)) rewritten << row;
  if (repeatSaved) {
    for (const QString& row : rewritten) {
      added.removeAll(row);
      removed.removeIf([&](const QString& old) { return rowKey(old) == rowKey(row); });
    }
  }
  QVERIFY2(added.isEmpty() && removed.isEmpty(),
           qPrintable(QStringLiteral("added:\n%1\nremoved:\n%2").arg(added.join('\n'), removed.join('\n'))));
}

void TstLostCommit::registrationKnowsItsOwnRow_data() {
  QTest::addColumn<Peer::LostCommit>("lost");
  // Another panel's order stored under the number the first attempt drew, before the repeat:
  // "|"-joined product and moment (HHmmss), or empty for none.
  QTest::addColumn<QString>("otherPanel");
  // The day's new orders after the repeat, "number|product|moment" by number.
  QTest::addColumn<QStringList>("orders");
  using Lost = Peer::LostCommit;
  const QString ours = QStringLiteral("20261212007|SF-1001|093005");
  QTest::newRow("carried out, the connection dropped") << Lost::Dropped << QString() << QStringList{ours};
  QTest::newRow("carried out, its answer held past the time-out") << Lost::Held << QString() << QStringList{ours};
  QTest::newRow("not carried out") << Lost::NotCarriedOut << QString()
                                   << QStringList{"20261212007|SF-1001|093010"};
  // The number was free again: another panel took it for another order, or for the same product
  // a moment later. Neither is taken for ours.
  QTest::newRow("not carried out, the number taken for another product")
      << Lost::NotCarriedOut << "SF-1002|093005"
      << QStringList{"20261212007|SF-1002|093005", "20261212008|SF-1001|093010"};
  QTest::newRow("not carried out, the number taken for the same product")
      << Lost::NotCarriedOut << "SF-1001|093007"
      << QStringList{"20261212007|SF-1001|093007", "20261212008|SF-1001|093010"};
}

// The registration, a pure insert with a drawn number, knows the row its earlier attempt wrote by
// every value it wrote: a repeat after a COMMIT carried out stores nothing; after one that was not,
// it stores its order, beside whatever another panel stored under the number meanwhile.
void TstLostCommit::registrationKnowsItsOwnRow() {
  QFETCH(Peer::LostCommit, lost);
  QFETCH(QString, otherPanel);
  QFETCH(QStringList, orders);
  test::Env env;
  // The held answer outlasts the driver's time-out, and the panel's wait, in a second or two.
  gDBTimeout = 1;
  Peer peer;
  QVERIFY(openStore(env, peer, {}));
  const workorders::NewOrder order{QStringLiteral("P10"), QStringLiteral("E101"), QStringLiteral("SF-1001"),
                                   QStringLiteral("82315-SD100"), 1};
  peer.loseCommit(1, lost);
  env.prompts.answer(Answer::Retry);
  QVERIFY(!workorders::registerOrder(order));
  QCOMPARE(env.prompts.asked.value(0).text, kQuestion);
  QCOMPARE(env.prompts.asked.value(1).text, kConnected);
  if (!otherPanel.isEmpty())
    peer.storeRows(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, "
                                  "equipment_code, cproduct_code, product_code, pumbun, palette_code, Plan_Qty, "
                                  "order_qty, end_yn, employee_Su, employee, employee_No, Bom_Code, Juya_Gubun, "
                                  "jisi_time, sunbun, last_date, last_time, user_id) VALUES ('20261212007', "
                                  "'20261212007001', 'P10', '2026-12-12', 'E101', ?1, ?1, '82315-SD100', '', 0, 1, "
                                  "'1', 1, '', '', '', '1', '', '1', '2026-12-12', ?2, '')"),
                   {otherPanel.section('|', 0, 0), otherPanel.section('|', 1)});

  // The worker repeats it a few seconds later, on a connection with the terminal's own time-out:
  // the one-second one is for the held answer alone, and the store's COMMIT of the repeat may take
  // longer on a busy disk.
  env.clock.set(env.clock.now().addSecs(5));
  gDBTimeout = 100;
  QVERIFY(test::connectTerminal(peer));
  const auto number = workorders::registerOrder(order);
  QVERIFY(number);
  QStringList stored;
  for (const QVariantList& r : peer.storeRows(
           "SELECT prod_no || '|' || product_code || '|' || last_time FROM B_JAKUPJISI_MASTER "
           "WHERE prod_no > '20261212006' ORDER BY prod_no"))
    stored << r.value(0).toString();
  QCOMPARE(stored, orders);
  // Ours is the last.
  QCOMPARE(*number, orders.last().section('|', 0, 0));
}

QTEST_GUILESS_MAIN(TstLostCommit)
#include "tst_lostcommit.moc"
