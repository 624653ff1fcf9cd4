// Start, resume, cancel and the look-up of the running run, on the chosen row of the list:
// the order of the start's checks, the busy rule, run numbering, what a resume changes, and
// that a stale second terminal or a failing save leaves nothing behind.
#include <QSqlError>
#include <QTest>

#include "TestSupport.h"
#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderList.h"
#include "rules/workorders/WorkOrderTexts.h"

using namespace mes;
using namespace mes::workorders;

namespace {

// Equipment master rows that every fixture here loads. E1 is an ordinary machine. R005 is the code
// the start's checks let through while busy, as the "6 exempt R005" row shows.
const QStringList kMasters = {
    "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress) VALUES"
    " ('E1', '사출기', '10.0.0.1'), ('R005', '공용 지그', '10.0.0.1')",
};

// Runs one statement on the test connection, binding the values positionally in list order. A
// failed statement is logged with its error and text. The result is whether the query is active,
// and a failed exec leaves that false.
bool exec(const QString& sql, const QVariantList& binds = {}) {
  mes::test::Query q;
  q.prepare(sql);
  for (const QVariant& v : binds) q.addBindValue(v);
  if (!q.exec()) qWarning() << q.lastError() << sql;
  return q.isActive();
}

// Inserts an order whose prod_no is the first 11 characters of its seq, so "20261212001001" gets
// "20261212001". Process P10, product PA, quantity 100, crew 1 and worker 1002 are fixed; only
// status, equipment and order date vary.
bool addOrder(const QString& seq, const QString& endYn, const QString& equipment = "E1",
              const QString& date = "2026-12-12") {
  return exec("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code,"
              " product_code, order_qty, end_yn, employee_Su, employee_No)"
              " VALUES (?, ?, 'P10', ?, ?, 'PA', 100, ?, 1, '1002')",
              {seq.left(11), seq, date, equipment, endYn});
}

// The list row of an order as the list shows it.
OrderRow rowOf(const QString& seq, const QString& status, const QString& equipment = "E1",
               const QString& date = "2026-12-12") {
  // Builds the row the actions receive. Its quantity and crew differ on purpose from what addOrder
  // stores. That lets newRunWritesItsRow see that the run's JisiQty and employee_Su come from this
  // row and not from the order table.
  OrderRow r;
  r.status = status;
  r.prodNo = seq.left(11);
  r.seq = seq;
  r.processCode = "P10";
  r.equipmentCode = equipment;
  r.productCode = "PA";
  r.orderDate = date;
  r.workerCode = "1002";
  r.orderQty = 12.5;
  r.crew = 3;
  return r;
}

// Reads the first column of a single-row query as an integer, for COUNT(*) checks.
int count(test::Env& env, const QString& sql) { return env.scalar(sql).toInt(); }

}  // namespace

// Each slot drives the work-order action functions directly against a fixture database, with no
// screen in between. The prompts, the clock and the error log are observed through test::Env.
class TstWorkOrderActions : public QObject {
  Q_OBJECT
 private slots:
  void startChecksInOrder_data();
  void startChecksInOrder();
  void busyRule_data();
  void busyRule();
  void newRunNumberedFromTheOrderDate();
  void newRunWritesItsRow();
  void numberingRunsOutInsteadOfWrapping();
  void failedSaveLeavesNothing();
  void resumeStampsOnlyTheResumeMoment();
  void resumeWithoutRunIsRefused();
  void savesRunTheirBuildersStatements_data();
  void savesRunTheirBuildersStatements();
  void staleSecondTerminal_data();
  void staleSecondTerminal();
  void busyCheckedAgainInsideTheSave();
  void runTableReadUnderTheOrderRow_data();
  void runTableReadUnderTheOrderRow();
  void cancelDeletesOnlyAnUnstartedOrder();
  void runningRunKeyOnlyWhenTheRunExists();
  void openRefusals();
};

// Columns: whether a process is chosen, whether the list has a row, the row's status text, whether
// equipment is chosen, and what the busy callback answers. Then the equipment code and the
// expected refusal, where empty means the start may go on. Each row name begins with the number of
// the check it stops at.
void TstWorkOrderActions::startChecksInOrder_data() {
  QTest::addColumn<bool>("process");
  QTest::addColumn<bool>("row");
  QTest::addColumn<QString>("status");
  QTest::addColumn<bool>("equipment");
  QTest::addColumn<bool>("busy");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("refusal");

  // An empty refusal means every check passed.
  const QString ok;
  QTest::newRow("1 no process, empty list") << false << false << "" << false << true << "E1" << QStringLiteral("공정을 먼저 선택하십시오.");
  QTest::newRow("1 no process, running row") << false << true << "진행중" << true << true << "E1" << QStringLiteral("공정을 먼저 선택하십시오.");
  QTest::newRow("2 empty list") << true << false << "" << true << true << "E1" << QStringLiteral("작업지시가 없습니다.");
  QTest::newRow("3 running, no equipment") << true << true << "진행중" << false << true << "E1" << QStringLiteral("이미 진행중인 작업입니다.");
  QTest::newRow("4 waiting, no equipment") << true << true << "검사대기" << false << true << "E1" << workorders::text::kAlreadyDone;
  // Done is refused at the fourth check even with equipment chosen and the machine idle, so status
  // comes before equipment and busy.
  QTest::newRow("4 done") << true << true << "완료" << true << false << "E1" << workorders::text::kAlreadyDone;
  QTest::newRow("5 registered, no equipment") << true << true << "미완료" << false << true << "E1" << QStringLiteral("설비를 선택해주십시오.");
  // With no equipment chosen the fifth check refuses, and busy=false cannot matter. The busy
  // question is never reached.
  QTest::newRow("5 stopped, no equipment") << true << true << "작업중단" << false << false << "E1" << QStringLiteral("설비를 선택해주십시오.");
  QTest::newRow("6 registered, busy") << true << true << "미완료" << true << true << "E1" << QStringLiteral("이미 가동중인 설비입니다.");
  QTest::newRow("6 stopped, busy") << true << true << "작업중단" << true << true << "E1" << QStringLiteral("이미 가동중인 설비입니다.");
  QTest::newRow("6 empty status, busy") << true << true << "" << true << true << "E1" << QStringLiteral("이미 가동중인 설비입니다.");
  // The exemption compares the code exactly. R005 passes even though the callback would say busy,
  // while the next row's "r005" is refused.
  QTest::newRow("6 exempt R005") << true << true << "미완료" << true << true << "R005" << ok;
  QTest::newRow("6 r005 is not exempt") << true << true << "미완료" << true << true << "r005" << QStringLiteral("이미 가동중인 설비입니다.");
  QTest::newRow("starts") << true << true << "미완료" << true << false << "E1" << ok;
}

void TstWorkOrderActions::startChecksInOrder() {
  QFETCH(bool, process);
  QFETCH(bool, row);
  QFETCH(QString, status);
  QFETCH(bool, equipment);
  QFETCH(bool, busy);
  QFETCH(QString, code);
  QFETCH(QString, refusal);
  OrderRow r = rowOf("20261212001001", status, code);
  QStringList asked;
  // The three flags are process, row and equipment chosen. The lambda records every equipment code
  // the check asks about and answers with the row's busy value. The result is the refusal text, or
  // empty.
  const QString got = startRefusal({process, row, equipment}, r, [&](const QString& c) {
    asked << c;
    return busy;
  });
  QCOMPARE(got, refusal);
  // The database is asked about the equipment only once every earlier check has passed.
  const bool reachesSix = refusal == text::kEquipmentBusy || (refusal.isEmpty() && code != "R005");
  // Worked cases: "starts" passes with E1, so asked is {"E1"}. "6 exempt R005" passes without
  // asking, so asked is empty. "4 done" stops early, so asked is empty too.
  QCOMPARE(asked, reachesSix ? QStringList{code} : QStringList{});
}

// Columns: the equipment code under test, the status and date of another order on that machine,
// and whether the machine counts as busy. Only status '2' makes it busy, whatever the date.
void TstWorkOrderActions::busyRule_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("otherEndYn");
  QTest::addColumn<QString>("otherDate");
  QTest::addColumn<bool>("busy");
  QTest::newRow("running today") << "E1" << "2" << "2026-12-12" << true;
  QTest::newRow("running last month") << "E1" << "2" << "2026-11-03" << true;
  QTest::newRow("other stopped") << "E1" << "5" << "2026-12-12" << false;
  QTest::newRow("other waiting") << "E1" << "3" << "2026-12-12" << false;
  // The server compares codes without regard to case; only the exemption is exact.
  QTest::newRow("r005 counts R005") << "r005" << "2" << "2026-12-12" << true;
}

void TstWorkOrderActions::busyRule() {
  QFETCH(QString, code);
  QFETCH(QString, otherEndYn);
  QFETCH(QString, otherDate);
  QFETCH(bool, busy);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // The other order is stored under the upper-case code. For "r005" the check must therefore match
  // "R005" to report busy.
  QVERIFY(addOrder("20261112001001", otherEndYn, code.toUpper(), otherDate));
  // The order being started is stored as stopped ('5'). If stopped orders counted as busy, the
  // rows expecting false would fail.
  QVERIFY(addOrder("20261212002001", "5", code));  // the stopped order itself never counts
  QCOMPARE(equipmentBusy(code), busy);
  const OrderRow r = rowOf("20261212002001", "작업중단", code);
  // Here the real equipmentBusy is the callback, and every earlier check passes for a stopped row.
  // So the refusal is empty exactly when the machine is not busy.
  QCOMPARE(startRefusal({true, true, true}, r, equipmentBusy).isEmpty(), !busy);
}

// A run key is the order date plus a three-digit counter for that date (Op_Seq), then "001"
// (Op_Seq_sub). The counter ignores runs of other dates and the order's own line number.
void TstWorkOrderActions::newRunNumberedFromTheOrderDate() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // Runs of another date, and an order whose line differs from the run key it will get.
  QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES"
               " ('x', '20261212001', '20261212001001'), ('y', '20261210007', '20261210007001')"));
  QVERIFY(addOrder("20261211004001", "1", "E1", "2026-12-11"));
  QVERIFY(addOrder("20261211009001", "1", "R005", "2026-12-11"));

  // Yesterday's order started today is numbered from yesterday.
  QCOMPARE(startNewRun(rowOf("20261211004001", "미완료", "E1", "2026-12-11")),
           std::optional<QString>("20261211001001"));
  // The counter of that date is shared by every order of that date.
  QCOMPARE(startNewRun(rowOf("20261211009001", "미완료", "R005", "2026-12-11")),
           std::optional<QString>("20261211002001"));

  // Checks the first run: Seq is the order's seq, and Op_Seq comes from the order date. Sdate is
  // the clock's day, 2026-12-12, while JISI_DATE and jakup_Date keep the order date.
  mes::test::Query q;
  QVERIFY(q.exec("SELECT Seq, Op_Seq, Op_Seq_sub, Sdate, JISI_DATE, jakup_Date FROM P_SANGSAN_MASTER"
                 " WHERE Op_Seq LIKE '20261211%' ORDER BY idx"));
  QVERIFY(q.next());
  QCOMPARE(q.value(0).toString(), QString("20261211004001"));
  QCOMPARE(q.value(1).toString(), QString("20261211001"));
  QCOMPARE(q.value(2).toString(), QString("20261211001001"));
  QCOMPARE(q.value(3).toString(), QString("2026-12-12"));
  QCOMPARE(q.value(4).toString(), QString("2026-12-11"));
  QCOMPARE(q.value(5).toString(), QString("2026-12-11"));
  QVERIFY(q.next());
  QCOMPARE(q.value(2).toString(), QString("20261211002001"));
  // Both orders are now running, one on E1 and one on R005, so the second start met no busy
  // conflict.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '2'"), 2);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstWorkOrderActions::newRunWritesItsRow() {
  test::Env env;
  QVERIFY(env.openDb("SQLite3", false, kMasters));  // the ODBC client path
  QVERIFY(addOrder("20261212003001", "1"));
  // No run exists for 2026-12-12, so the counter starts at 001 and the key becomes
  // "20261212001001".
  QCOMPARE(startNewRun(rowOf("20261212003001", "미완료")), std::optional<QString>("20261212001001"));
  mes::test::Query q;
  QVERIFY(q.exec("SELECT Prod_no, Seq, Process_Code, Equipment_Code, Product_Code, JisiQty, Qty,"
                 " Bad_Qty, Sdate, Edate, Stime, Etime, Min, employee_Su, employee_No, Last_date,"
                 " Last_time, User_id, StopDate, lot_no FROM P_SANGSAN_MASTER"));
  QVERIFY(q.next());
  // JisiQty 12.5 and employee_Su 3 come from the row, not the order table. Stime and Last_time
  // come from the test clock: Stime in minutes with a colon, Last_time in seconds without
  // separators. Qty, Bad_Qty and Min start at zero.
  const QVariantList expected = {"20261212003", "20261212003001", "P10", "E1", "PA", 12.5, 0, 0,
                                 "2026-12-12", "", "09:30", "", 0, 3, "1002", "2026-12-12",
                                 "093005", ""};
  for (int i = 0; i < expected.size(); ++i)
    QVERIFY2(q.value(i).toString() == expected[i].toString(), qPrintable(QString::number(i)));
  QVERIFY(q.value(18).isNull());  // StopDate: not resumed yet
  QVERIFY(q.value(19).isNull());  // lot_no: the end of the run writes it
  // The end day and time and the audit user are empty text, not NULL.
  QCOMPARE(env.scalar("SELECT typeof(Edate) || typeof(Etime) || typeof(User_id) FROM P_SANGSAN_MASTER")
               .toString(),
           QString("texttexttext"));
  // The start also marks the order running ('2').
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER").toString(), QString("2"));
}

// A run numbered 999 already exists for the date, so the next counter would need four digits. The
// start returns nothing, writes no run and leaves the order registered. The prompts are primed
// with Ok so any box it raises is answered.
void TstWorkOrderActions::numberingRunsOutInsteadOfWrapping() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(addOrder("20261212001001", "1"));
  QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES ('x', '20261212999', '20261212999001')"));
  env.prompts.answer(Answer::Ok);
  QCOMPARE(startNewRun(rowOf("20261212001001", "미완료")), std::nullopt);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_SANGSAN_MASTER"), 1);
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER").toString(), QString("1"));
}

void TstWorkOrderActions::failedSaveLeavesNothing() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(addOrder("20261212001001", "1"));
  // Aborts every run insert. The order's statement runs before the run's, as
  // savesRunTheirBuildersStatements checks, so a status still at '1' proves that statement was
  // undone too.
  QVERIFY(env.exec("CREATE TRIGGER refuse BEFORE INSERT ON P_SANGSAN_MASTER"
                   " BEGIN SELECT RAISE(ABORT, 'run refused'); END"));
  QCOMPARE(startNewRun(rowOf("20261212001001", "미완료")), std::nullopt);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_SANGSAN_MASTER"), 0);
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER").toString(), QString("1"));
  // The data access has told the database's reason and logged it.
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.contains("run refused"));
  // Errors go to a log named by year and month, with the list screen as location.
  QVERIFY(env.readFile("202612.err").contains("ERR LOCATION : frm_S_jakupjisi_list"));
}

// A stopped order with one run: 40 good, 2 bad, 95 minutes, started 2026-12-11 13:10. The clock is
// set to 2026-12-12 07:05:09 so the resume stamps can be told apart from the stored values.
void TstWorkOrderActions::resumeStampsOnlyTheResumeMoment() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(addOrder("20261211005001", "5", "E1", "2026-12-11"));
  QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Qty, Bad_Qty, Min,"
               " Sdate, Stime, Edate, JISI_DATE, employee_Su, Last_date, Last_time)"
               " VALUES ('20261211005', '20261211005001', '20261211003', '20261211003001', 40, 2, 95,"
               " '2026-12-11', '13:10', '', '2026-12-11', 2, '2026-12-11', '150000')"));
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(7, 5, 9)));
  // The resume goes on with the existing run and returns its Op_Seq_sub.
  QCOMPARE(resumeRun(rowOf("20261211005001", "작업중단", "E1", "2026-12-11")),
           std::optional<QString>("20261211003001"));
  mes::test::Query q;
  QVERIFY(q.exec("SELECT StopDate, StopTime, Last_date, Last_time, User_id, Min, Qty, Bad_Qty,"
                 " Sdate, Stime, Edate, Op_Seq, employee_Su FROM P_SANGSAN_MASTER"));
  QVERIFY(q.next());
  // Only StopDate/StopTime, Last_date/Last_time and User_id change. Counts, minutes, start time,
  // run number and the crew of 2 stay, although the row says 3.
  const QVariantList expected = {"2026-12-12", "07:05", "2026-12-12", "070509", "", 95, 40, 2,
                                 "2026-12-11", "13:10", "", "20261211003", 2};
  for (int i = 0; i < expected.size(); ++i)
    QVERIFY2(q.value(i).toString() == expected[i].toString(), qPrintable(QString::number(i)));
  QCOMPARE(env.scalar("SELECT typeof(User_id) FROM P_SANGSAN_MASTER").toString(), QString("text"));
  // A resume adds no run row.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_SANGSAN_MASTER"), 1);
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER").toString(), QString("2"));
}

void TstWorkOrderActions::resumeWithoutRunIsRefused() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(addOrder("20261212001001", "5"));
  // The stopped order has no run in P_SANGSAN_MASTER, so the resume has nothing to go on with.
  QCOMPARE(resumeRun(rowOf("20261212001001", "작업중단")), std::nullopt);
  // Left running with no run, the order could never be opened, ended or cancelled again.
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER").toString(), QString("5"));
  // The refusal raises no box of its own here.
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstWorkOrderActions::savesRunTheirBuildersStatements_data() {
  QTest::addColumn<QString>("action");
  QTest::newRow("start") << "start";
  QTest::newRow("resume") << "resume";
}

// The start and the resume run what lsBuildStartSQL and lsBuildResumeSQL build: the order's
// statement first, the run's number drawn or the run looked up in the run table under it, then
// the run's statement.
void TstWorkOrderActions::savesRunTheirBuildersStatements() {
  QFETCH(QString, action);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  const QString seq = "20261212001001";
  QVERIFY(addOrder(seq, action == "start" ? "1" : "5"));
  if (action == "resume")
    QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES (?, '20261212001', '20261212001001')",
                 {seq}));
  const OrderRow row = rowOf(seq, action == "start" ? "미완료" : "작업중단");
  const QDateTime now = env.clock.now();
  // The builders get the same row, keys and clock time the save will use, so their text can match
  // what actually runs.
  const SqlList built = action == "start" ? lsBuildStartSQL(row, "20261212001", "20261212001001", now)
                                          : lsBuildResumeSQL(row, "20261212001001", now);
  std::optional<QString> key;
  // Collects the text of every statement executed while the action runs.
  const QStringList ran = env.statementsRun([&] {
    key = action == "start" ? startNewRun(row) : resumeRun(row);
  });
  QCOMPARE(key, std::optional<QString>("20261212001001"));
  QCOMPARE(built.size(), 2);
  const qsizetype order = ran.indexOf(built[0].text);
  const qsizetype run = ran.indexOf(built[1].text);
  // The order's statement must come first, with at least one statement before the run's.
  QVERIFY2(order >= 0 && run > order + 1, qPrintable(ran.join("\n----")));
  const QStringList between = ran.mid(order + 1, run - order - 1);
  // Exactly one statement sits between them, and it touches the run table: the number draw for a
  // start, the run look-up for a resume.
  QCOMPARE(between.size(), 1);
  QVERIFY2(between[0].contains("P_SANGSAN_MASTER"), qPrintable(between[0]));
}

void TstWorkOrderActions::staleSecondTerminal_data() {
  QTest::addColumn<QString>("action");
  QTest::newRow("start") << "start";
  QTest::newRow("resume") << "resume";
  QTest::newRow("cancel") << "cancel";
  QTest::newRow("continue-input") << "continue";
}

void TstWorkOrderActions::staleSecondTerminal() {
  QFETCH(QString, action);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // R005 is exempt from the busy rule, so only the status guards the second attempt.
  const bool resume = action == "resume";
  // The status each action starts from: stopped for resume, done for continue-input, registered
  // for start and cancel.
  QVERIFY(addOrder("20261212001001", resume ? "5" : action == "continue" ? "4" : "1", "R005"));
  if (resume)
    QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub, Min) VALUES"
                 " ('20261212001001', '20261212001', '20261212001001', 30)"));
  // Both terminals read the row while it still showed its old status.
  const OrderRow stale = rowOf("20261212001001", resume ? "작업중단" : "미완료", "R005");
  // The order as the dialog would have shown it, read before either attempt. continueRun is judged
  // against this snapshot.
  const auto seen = readOrderView(stale.seq);
  QVERIFY(seen);
  auto act = [&]() -> bool {
    if (action == "start") return startNewRun(stale).has_value();
    if (action == "continue") return continueRun(stale.seq, *seen).has_value();
    if (action == "resume") return resumeRun(stale).has_value();
    return cancelOrder(stale);
  };
  QVERIFY(act());  // the first terminal
  // Kept from the first attempt. The clock then moves 600 seconds, so a second resume that wrote
  // anything would change StopTime.
  const QString stopTime = env.scalar("SELECT StopTime FROM P_SANGSAN_MASTER").toString();
  env.clock.advanceSecs(600);
  QVERIFY(!act());  // the second, with its stale list
  // A cancel deletes the order and there is no run. Each other action leaves the one run of the
  // first attempt.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_SANGSAN_MASTER"), action == "cancel" ? 0 : 1);
  QCOMPARE(env.scalar("SELECT StopTime FROM P_SANGSAN_MASTER").toString(), stopTime);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER"), action == "cancel" ? 0 : 1);
  // A lost race is a row count, not a database error: no box of the data access.
  QVERIFY(env.prompts.asked.isEmpty());
}

// Order 1 is registered. Order 2 is stopped with a run. Order 3 is inserted already running on the
// same E1 after those rows, standing for a start on another terminal.
void TstWorkOrderActions::busyCheckedAgainInsideTheSave() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(addOrder("20261212001001", "1"));
  QVERIFY(addOrder("20261212002001", "5"));
  QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES"
               " ('20261212002001', '20261212001', '20261212001001')"));
  // Another terminal started an order of the same equipment after this one's check.
  QVERIFY(addOrder("20261212003001", "2"));
  // Neither save is given a busy callback, so both refusals come from the check inside the save
  // itself.
  QCOMPARE(startNewRun(rowOf("20261212001001", "미완료")), std::nullopt);
  QCOMPARE(resumeRun(rowOf("20261212002001", "작업중단")), std::nullopt);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM P_SANGSAN_MASTER"), 1);
  // Only order 3 is running, and the run table still holds just order 2's run.
  QCOMPARE(count(env, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '2'"), 1);
}

void TstWorkOrderActions::runTableReadUnderTheOrderRow_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("status");     // the order's
  QTest::addColumn<QString>("meanwhile");  // the run committed while the save waited for the order
  QTest::addColumn<QString>("key");        // the run the save goes on with
  for (const char* d : test::kDrivers) {
    // Another order's run takes counter 001 while the save waits, so the start draws 002.
    QTest::addRow("%s start", d) << d << "start" << "1" << "'other', '20261212001', '20261212001001'"
                                 << "20261212002001";
    // The order already has run 001 and the other run takes 002, so the continue-input draws 003.
    QTest::addRow("%s continue-input", d) << d << "continue" << "4"
                                          << "'other', '20261212002', '20261212002001'" << "20261212003001";
    // The inserted run belongs to this order (NEW.seq). The resume must go on with it, 002001, not
    // with the older 001001.
    QTest::addRow("%s resume", d) << d << "resume" << "5" << "NEW.seq, '20261212002', '20261212002001'"
                                  << "20261212002001";
  }
}

// What a save reads of the run table (the next number, the run to resume) it reads once the
// order's update holds the order row: on SQL Server another terminal's save of the same order
// waits there, so a run it commits meanwhile is seen. The trigger stands for that save.
void TstWorkOrderActions::runTableReadUnderTheOrderRow() {
  QFETCH(QString, driver);
  QFETCH(QString, action);
  QFETCH(QString, status);
  QFETCH(QString, meanwhile);
  QFETCH(QString, key);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kMasters));
  const QString seq = "20261212005001";
  QVERIFY(addOrder(seq, status));
  if (action != "start")
    QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES (?, '20261212001', '20261212001001')",
                 {seq}));
  const auto seen = readOrderView(seq);
  QVERIFY(seen);
  // Fires when the order's update sets status '2'. That is the save's first statement, so the run
  // appears before the save reads the run table.
  QVERIFY(env.exec("CREATE TRIGGER meanwhile AFTER UPDATE OF end_yn ON B_JAKUPJISI_MASTER WHEN NEW.end_yn = '2' "
                   "BEGIN INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub) VALUES (" + meanwhile + "); END"));
  std::optional<QString> got;
  if (action == "start") got = startNewRun(rowOf(seq, "미완료"));
  if (action == "continue") got = continueRun(seq, *seen);
  if (action == "resume") got = resumeRun(rowOf(seq, "작업중단"));
  QCOMPARE(got, std::optional<QString>(key));
  // Seeing the extra run is normal flow: no box and no error.
  QVERIFY(env.prompts.asked.isEmpty());
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER").toString(), QString("2"));
}

// Only a registered order is deleted. An order that has started by the time the cancel saves is
// kept, and one error-log entry is written.
void TstWorkOrderActions::cancelDeletesOnlyAnUnstartedOrder() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(addOrder("20261212001001", "1"));
  QVERIFY(addOrder("20261212002001", "1"));
  QVERIFY(cancelOrder(rowOf("20261212001001", "미완료")));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER"), 1);
  // Started behind the list: the order and its run stay together.
  QVERIFY(exec("UPDATE B_JAKUPJISI_MASTER SET end_yn = '2'"));
  QVERIFY(!cancelOrder(rowOf("20261212002001", "미완료")));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM B_JAKUPJISI_MASTER"), 1);
  // The failed cancel leaves exactly one entry with the list screen's location.
  QCOMPARE(env.readFile("202612.err").count("ERR LOCATION : frm_S_jakupjisi_list / "), 1);
}

// A run row exists only under Op_Seq_sub "20261212001001". The key is returned only when the row's
// runKey names an existing run, so an unknown or empty key gives empty text.
void TstWorkOrderActions::runningRunKeyOnlyWhenTheRunExists() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(exec("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq_sub) VALUES ('s', '20261212001001')"));
  OrderRow r = rowOf("20261212004001", "진행중");
  r.runKey = "20261212001001";
  QCOMPARE(runningRunKey(r), QString("20261212001001"));
  r.runKey = "20261212009001";
  QCOMPARE(runningRunKey(r), QString());
  r.runKey.clear();
  QCOMPARE(runningRunKey(r), QString());
}

// Three statuses get a refusal text. Any other status, the empty one included, gets empty text,
// which lets the open go on.
void TstWorkOrderActions::openRefusals() {
  QCOMPARE(openRefusal("미완료"), QStringLiteral("미완료인 품번은 작업시작을 눌러주세요."));
  QCOMPARE(openRefusal("작업중단"), QStringLiteral("작업중단 품번은 작업시작을 눌러주세요."));
  QCOMPARE(openRefusal("완료"), QStringLiteral("완료된 품번입니다."));
  QCOMPARE(openRefusal("진행중"), QString());
  QCOMPARE(openRefusal("검사대기"), QString());
  QCOMPARE(openRefusal(""), QString());
}

// Generates a main that runs every private slot. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstWorkOrderActions)
#include "tst_workorderactions.moc"
