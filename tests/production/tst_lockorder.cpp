// One lock order for every save: the work order's row, then the run's row, then the run's own
// rows (defects, downtime, lots), then the stock ledgers, and a document number drawn only once
// the rows it belongs under are locked. On SQL Server two terminals locking in opposite orders
// deadlock; SQLite's single writer never shows it, so every save is run over the SQL Server wire
// (the TDS peer) and what the server sees inside its transaction, reads included, is held to
// the order here.
#include <QRegularExpression>
#include <QTest>

#include "../quality/GongjungFixture.h"
#include "../quality/ReworkFixture.h"
#include "RunFixture.h"
#include "TdsPeer.h"
#include "TestSupport.h"
#include "rules/production/AutoLot.h"
#include "rules/production/DayReportData.h"
#include "rules/production/EntryGrids.h"
#include "rules/production/EmployeeList.h"
#include "rules/production/RunCloseOut.h"
#include "rules/production/StockPosting.h"
#include "rules/quality/GongjungTestRules.h"
#include "rules/quality/JajuTestRules.h"
#include "rules/quality/ReworkRules.h"
#include "rules/reports/MoveTicket.h"
#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderRegistration.h"

using namespace mes;

namespace {

// What a statement touches, in the one order every save keeps.
enum class Kind { Order, Run, RunRows, Ledger, Other };
const char* const kKindNames[] = {"order", "run", "run rows", "ledger", "other"};

Kind kindOf(const QString& text) {
  if (text.contains(QLatin1String("sp_getapplock"))) return Kind::Ledger;
  // The table the statement writes, or the first it reads.
  static const QRegularExpression target(QStringLiteral(R"(\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM|FROM)\s+(#*\w+))"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QString table = target.match(text).captured(1).toUpper();
  if (table == QLatin1String("B_JAKUPJISI_MASTER")) return Kind::Order;
  if (table == QLatin1String("P_SANGSAN_MASTER")) return Kind::Run;
  if (table == QLatin1String("P_BADQTY") || table == QLatin1String("P_BIGADONG") ||
      table == QLatin1String("##TEMP_REAL_LOT"))
    return Kind::RunRows;
  if (table == QLatin1String("S_PRODUCT_STORE") || table == QLatin1String("P_PRODUCT_STORE") ||
      table == QLatin1String("P_PRODUCT_IPGO") || table == QLatin1String("S_LOT_HISTORY"))
    return Kind::Ledger;
  return Kind::Other;
}

// The draw of a document number: the day's highest, read under its lock.
bool drawsANumber(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral(R"(SELECT MAX\(\w+\) FROM \w+ WITH \(UPDLOCK, HOLDLOCK\))")));
}

// The kinds the statements touch, in the order they first touch them. A lock taken out of the
// one order is written into fault: a kind first touched after a later one, or an order, run or
// run row first touched once a number is drawn (the draw may itself be its table's first touch).
QList<Kind> firstTouches(const QStringList& texts, QString& fault) {
  QList<Kind> touched;
  QString drawn;
  for (const QString& text : texts) {
    const Kind k = kindOf(text);
    if (k != Kind::Other && !touched.contains(k)) {
      for (const Kind before : touched)
        if (before > k && fault.isEmpty())
          fault = QStringLiteral("%1 after %2:%3").arg(kKindNames[int(k)], kKindNames[int(before)], text);
      if (!drawn.isEmpty() && k != Kind::Ledger && fault.isEmpty())
        fault = QStringLiteral("%1 locked after a number was drawn:%2\nafter:%3").arg(kKindNames[int(k)], text, drawn);
      touched.append(k);
    }
    if (drawsANumber(text)) drawn = text;
  }
  return touched;
}

workorders::OrderRow orderRow(const QString& equipment) {
  workorders::OrderRow r;
  r.prodNo = QStringLiteral("20261212001");
  r.seq = QStringLiteral("20261212001001");
  r.processCode = QStringLiteral("P10");
  r.equipmentCode = equipment;
  r.productCode = QStringLiteral("FG-1002");
  r.orderDate = QStringLiteral("2026-12-12");
  return r;
}

// Every statement list of the saves, built for the engine given.
QList<std::pair<QString, SqlList>> saves() {
  const QDateTime now(QDate(2026, 12, 12), QTime(9, 30));
  return {
      {"start", workorders::lsBuildStartSQL(orderRow("E1"), "20261212011", "20261212011001", now)},
      {"resume", workorders::lsBuildResumeSQL(orderRow("E1"), "20261212011001", now)},
      {"stop", *closeout::stopStatements(test::finishedScreen())},
      {"cancel", closeout::cancelStatements(test::finishedScreen())},
      {"end, finished product", *closeout::endStatements(test::finishedScreen(), 2)},
      {"end, waits for inspection", *closeout::endStatements(test::inspectedScreen(), 0)},
  };
}

// ---- Over the wire

// An answer of the server to a read whose text holds `when`.
struct ReadAnswer {
  QString when;
  QStringList columns;
  QList<QVariantList> rows;
};

struct WireSave {
  const char* name;
  const char* touches;  // the kinds it touches, in their order
  QList<ReadAnswer> answers;
  std::function<bool()> save;
};

const QString kRun = QStringLiteral("20261212011001");

inspection::Inspection processInspection() {
  inspection::Inspection in;
  in.seq = QStringLiteral("20261212003001");
  in.runNo = kRun;
  in.productCode = QStringLiteral("FG-1001");
  in.processCode = QStringLiteral("P30");
  in.productKind = stock::kFinishedProduct;
  in.inspectorNo = QStringLiteral("1002");
  in.startDate = QStringLiteral("2026-12-12");
  in.startTime = QStringLiteral("09:00");
  in.inspected = 50;
  in.good = 48;
  in.bad = 2;
  in.items = {{QStringLiteral("A001"), 2, 12000, QStringLiteral("OK")}};
  return in;
}

jaju::Inspection articleInspection() {
  jaju::Inspection in;
  in.seq = QStringLiteral("20261212003001");
  in.productCode = QStringLiteral("FG-1001");
  in.standardNo = QStringLiteral("20261201001");
  in.shift = QStringLiteral("1");
  in.inspectorNo = QStringLiteral("1002");
  in.quantity = QStringLiteral("5");
  in.pass = true;
  in.date = QDate(2026, 12, 12);
  in.rows = {{QStringLiteral("20261201001001"), {}, QString(), QString(), QString()}};
  return in;
}

rework::Rework reworkSave() {
  rework::Rework r;
  r.runNo = kRun;
  r.productCode = QStringLiteral("FG-1001");
  r.reProductCode = QStringLiteral("FG-1001");
  r.processCode = QStringLiteral("P30");
  r.reworkCode = QStringLiteral("RW01");
  r.reProductKind = stock::kFinishedProduct;
  r.lot = QStringLiteral("LOT-1212-A");
  r.reworkQty = 3;
  r.good = 2;
  r.bad = 1;
  r.usage = 1;
  r.receipt = 2;
  return r;
}

entry::RunKeys entryRun() { return {kRun, QStringLiteral("FG-1002"), QStringLiteral("P30"), QStringLiteral("E301"), "2"}; }

reports::MoveTicketRow ticketRow() {
  reports::MoveTicketRow r;
  r.runNo = kRun;
  r.okQty = 50;
  r.endDate = QStringLiteral("2026-12-12");
  return r;
}

// Every save that writes an order, a run, a run's own rows or a ledger, as the screens call it.
QList<WireSave> wireSaves() {
  const workorders::OrderRow order = orderRow("E1");
  const ReadAnswer runKey{"SELECT Op_Seq_sub FROM P_SANGSAN_MASTER", {"Op_Seq_sub"}, {{kRun}}};
  // The run's row as a save of its own rows or its end reads it: there, and not ended.
  const ReadAnswer openRun{"SELECT Op_Seq_sub, Edate FROM P_SANGSAN_MASTER", {"Op_Seq_sub", "Edate"}, {{kRun, ""}}};
  return {
      {"start", "order run", {}, [=] { return workorders::startNewRun(order).has_value(); }},
      {"resume", "order run", {runKey}, [=] { return workorders::resumeRun(order).has_value(); }},
      {"continue-input",
       "order run",
       {{"prod_no,",
         {"prod_no", "process_code", "product_code", "order_qty", "jisi_date", "employee_No", "employee_su",
          "equipment_code"},
         {{"20261212001", "P10", "FG-1002", "100", "2026-12-12", "1002", "1", "E1"}}},
        {"SELECT MAX(idx)", {"idx"}, {{"7"}}}},
       [=] { return workorders::continueRun(order.seq, {QStringLiteral("4"), QStringLiteral("7")}).has_value(); }},
      {"order cancel", "order", {}, [=] { return workorders::cancelOrder(order); }},
      {"registration", "order", {},
       [] { return workorders::registerOrder({"P10", "E1", "FG-1002", "86110-AA000", 5}).has_value(); }},
      {"stop", "order run", {}, [] { return closeout::saveStop(test::finishedScreen()).saved; }},
      // The end reads the run's defect rows under the run's lock for the bad quantity it stores.
      {"end, finished product", "order run run rows ledger", {openRun},
       [] { return closeout::saveEnd(test::finishedScreen()).saved; }},
      {"end, waits for inspection", "order run run rows ledger", {openRun},
       [] { return closeout::saveEnd(test::inspectedScreen()).saved; }},
      {"run cancel", "order run run rows", {}, [] { return closeout::saveCancel(test::finishedScreen()).saved; }},
      {"worker picker", "run", {}, [] { return workerpicker::storeWorker(kRun, QStringLiteral("1002")); }},
      {"production remark", "run", {},
       [] { return gfExecSQL(dayreport::runTextUpdate("Sangsan_Bigo", QStringLiteral("점검"), kRun), "t"); }},
      {"crew size", "run", {}, [] { return gfExecSQL(dayreport::crewSizeUpdate(3, kRun), "t"); }},
      {"material lots cleared", "run rows", {{"OBJECT_ID", {"id"}, {{"1"}}}},
       [] { return autolot::deleteTempLots(kRun, "t").ok(); }},
      {"process inspection", "order ledger", {},
       [] { return inspection::saveInspection(processInspection()) == inspection::SaveOutcome::Saved; }},
      {"article inspection", "", {},
       [] { return jaju::saveInspection(articleInspection()) == jaju::SaveOutcome::Saved; }},
      {"rework", "run rows ledger", {},
       [] { return rework::saveRework(reworkSave()) == rework::SaveOutcome::Saved; }},
      {"defect entry", "run run rows", {openRun},
       [] { return entry::defects::save(entryRun(), {{"B02", "1", ""}}, "2026-12-12", "093005", nullptr).ok(); }},
      {"downtime entry", "run run rows", {openRun},
       [] { return entry::downtime::save(entryRun(), {{"D01", "15", ""}}, "2026-12-12", "093005").ok(); }},
      {"move ticket", "run", {{"SELECT P_SM.Qty", {"Qty", "lot_no"}, {{"50", "LOT-1212-A"}}}},
       [] { return reports::prepareMoveTicket(ticketRow()).has_value(); }},
  };
}

}  // namespace

class TstLockOrder : public QObject {
  Q_OBJECT

 private slots:
  void init() { env_ = std::make_unique<test::Env>(); }
  void cleanup() {
    gAdoCn().reset();
    env_.reset();
  }
  void orderRowFirst_data();
  void orderRowFirst();
  void busyCheckLocksWhatItReads_data();
  void busyCheckLocksWhatItReads();
  void busyCheckReadsItsIndex();
  void savesLockInOneOrderOnTheWire_data();
  void savesLockInOneOrderOnTheWire();
  void numberDrawnUnderItsRow_data();
  void numberDrawnUnderItsRow();

 private:
  std::unique_ptr<test::Env> env_;
};

void TstLockOrder::orderRowFirst_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("save");
  for (const auto& [name, engine] : {std::pair{"SQL Server", SqlDialect::Engine::SqlServer},
                                     std::pair{"SQLite", SqlDialect::Engine::SQLite}}) {
    gAdoCn().adopt(SqlDialect(engine));
    const auto all = saves();
    gAdoCn().reset();
    for (int i = 0; i < all.size(); ++i)
      QTest::addRow("%s: %s", name, qPrintable(all[i].first)) << int(engine) << i;
  }
}

void TstLockOrder::orderRowFirst() {
  QFETCH(int, engine);
  QFETCH(int, save);
  gAdoCn().adopt(SqlDialect(SqlDialect::Engine(engine)));
  const SqlList list = saves()[save].second;
  QVERIFY(!list.isEmpty());
  // The order's compare-and-set decides the save: it must hit its one row.
  QCOMPARE(list.first().expectRows, 1);
  QStringList texts;
  for (const SqlStatement& st : list) texts << st.text;
  QString fault;
  const QList<Kind> touched = firstTouches(texts, fault);
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
  QVERIFY(touched.size() >= 2);
  QCOMPARE(touched[0], Kind::Order);
  QCOMPARE(touched[1], Kind::Run);
}

void TstLockOrder::busyCheckLocksWhatItReads_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("equipment");
  QTest::addColumn<QString>("expected");
  QTest::newRow("SQL Server") << int(SqlDialect::Engine::SqlServer) << "E1"
                              << "FROM B_JAKUPJISI_MASTER B_BUSY WITH (UPDLOCK, HOLDLOCK)";
  QTest::newRow("SQLite: the write lock serves") << int(SqlDialect::Engine::SQLite) << "E1"
                                                 << "FROM B_JAKUPJISI_MASTER B_BUSY\n";
  QTest::newRow("exempt machine: no check") << int(SqlDialect::Engine::SqlServer) << "R005" << "";
}

void TstLockOrder::busyCheckLocksWhatItReads() {
  QFETCH(int, engine);
  QFETCH(QString, equipment);
  QFETCH(QString, expected);
  gAdoCn().adopt(SqlDialect(SqlDialect::Engine(engine)));
  const QDateTime now(QDate(2026, 12, 12), QTime(9, 30));
  for (const SqlList& list :
       {workorders::lsBuildStartSQL(orderRow(equipment), "20261212011", "20261212011001", now),
        workorders::lsBuildResumeSQL(orderRow(equipment), "20261212011001", now)}) {
    const QString order = list.first().text;
    if (expected.isEmpty())
      QVERIFY(!order.contains(QLatin1String("B_BUSY")));
    else
      QVERIFY2(order.contains(expected), qPrintable(order));
  }
}

void TstLockOrder::busyCheckReadsItsIndex() {
  // The lock covers only the machine's running orders because the check seeks its index.
  QVERIFY(env_->openDb());
  const QDateTime now(QDate(2026, 12, 12), QTime(9, 30));
  const SqlStatement order =
      workorders::lsBuildStartSQL(orderRow("E1"), "20261212011", "20261212011001", now).first();
  const QStringList plan = env_->plan(order);
  QVERIFY2(!plan.filter(QStringLiteral("IX_B_JAKUPJISI_MASTER_equip_end")).isEmpty(),
           qPrintable(plan.join('\n')));
  QVERIFY2(plan.filter(QRegularExpression(QStringLiteral("^SCAN"))).isEmpty(), qPrintable(plan.join('\n')));
}

void TstLockOrder::savesLockInOneOrderOnTheWire_data() {
  QTest::addColumn<int>("save");
  const auto all = wireSaves();
  for (int i = 0; i < all.size(); ++i) QTest::newRow(all[i].name) << i;
}

void TstLockOrder::savesLockInOneOrderOnTheWire() {
  QFETCH(int, save);
  const WireSave w = wireSaves()[save];
  test::TdsPeer peer;
  QVERIFY(test::connectTerminal(peer));
  peer.setScript([&](const test::TdsPeer::Event& e) -> std::optional<test::TdsPeer::Reply> {
    for (const ReadAnswer& a : w.answers) {
      if (!e.text.contains(a.when)) continue;
      test::TdsPeer::Reply r;
      r.columns = a.columns;
      r.rows = a.rows;
      return r;
    }
    return std::nullopt;
  });
  peer.clear();
  QVERIFY(w.save());
  QVERIFY(env_->prompts.asked.isEmpty());

  // Every statement, reads included, inside the save's one transaction.
  QStringList texts;
  for (const auto& e : test::oneTransaction(peer.events(), QStringLiteral("commit"), true)) texts << e.text;
  QVERIFY(!texts.isEmpty());
  QString fault;
  QStringList names;
  for (const Kind k : firstTouches(texts, fault)) names << kKindNames[int(k)];
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
  QCOMPARE(names.join(' '), QString(w.touches));
}

void TstLockOrder::numberDrawnUnderItsRow_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("save");
  for (const char* d : test::kDrivers)
    for (const char* save : {"process inspection", "rework"}) QTest::addRow("%s %s", d, save) << d << save;
}

// A save draws its number once it holds the row the number belongs under (the order an
// inspection releases, the defect a rework closes): a number another terminal's save committed
// while this one waited for that row is not drawn again. The trigger on the row stands for that
// save.
void TstLockOrder::numberDrawnUnderItsRow() {
  QFETCH(QString, driver);
  QFETCH(QString, save);
  const bool inspected = save == "process inspection";
  const QString meanwhile =
      inspected ? "CREATE TRIGGER meanwhile AFTER UPDATE OF end_yn ON B_JAKUPJISI_MASTER BEGIN "
                  "INSERT INTO S_GONGJUNGTEST_RESULT (Gongjung_Test_Num, Gongjung_Test_Date) "
                  "VALUES ('20261212001', '2026-12-12'); END"
                : "CREATE TRIGGER meanwhile AFTER UPDATE OF Rework_Chk ON P_BADQTY BEGIN "
                  "INSERT INTO S_REWORK_MASTER (ReWork_Num, Rework_Date) VALUES ('20261212001', '2026-12-12'); END";
  QVERIFY(env_->openDb(driver, true, (inspected ? test::waitingSql(test::kInspectedRun) : QStringList{}) << meanwhile));
  QString numbers;
  if (inspected) {
    inspection::Inspection in = processInspection();
    in.seq = test::kInspectedRun.orderSeq;
    in.runNo = test::kInspectedRun.runNo;
    QCOMPARE(inspection::saveInspection(in), inspection::SaveOutcome::Saved);
    numbers = env_->scalar("SELECT group_concat(Gongjung_Test_Num) FROM "
                           "(SELECT Gongjung_Test_Num FROM S_GONGJUNGTEST_RESULT ORDER BY rowid)").toString();
  } else {
    rework::ReworkDefect painted;
    for (const rework::ReworkDefect& d : test::searchRows("RW02"))
      if (d.runNo == test::kPaintedDefectRun) painted = d;
    QVERIFY(!painted.runNo.isEmpty());
    QCOMPARE(rework::saveRework(test::reworkOf(painted, 2, "RW02")), rework::SaveOutcome::Saved);
    numbers = env_->scalar("SELECT group_concat(ReWork_Num) FROM "
                           "(SELECT ReWork_Num FROM S_REWORK_MASTER ORDER BY rowid)").toString();
  }
  QCOMPARE(numbers, QString("20261212001,20261212002"));
  QVERIFY(env_->prompts.asked.isEmpty());
}

QTEST_MAIN(TstLockOrder)
#include "tst_lockorder.moc"
