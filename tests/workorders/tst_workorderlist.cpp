// The work-order list and the terminal's buttons: which orders a terminal lists, with which
// texts and colours, and which process and equipment buttons it gets.
#include <QRegularExpression>
#include <QSqlError>
#include <QTest>
#include <random>

#include "TestSupport.h"
#include "toolkit/Twips.h"
#include "rules/workorders/WorkOrderList.h"

using namespace mes;
using namespace mes::workorders;

namespace {

const QString kHere = QStringLiteral("10.0.0.1");
const QString kToday = QStringLiteral("2026-12-12");

// Master data: E1 is served through ipaddress, E2 through ipaddress2, E9 by another PC.
// Product PX names a model that does not exist.
const QStringList kMasters = {
    "INSERT INTO B_PROCESS VALUES ('P10', '사출'), ('P20', '도장'), ('P30', '조립')",
    "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress, ipaddress2) VALUES"
    " ('E1', '사출기 1호', '10.0.0.1', ''), ('E2', '도장 부스', '10.0.0.9', '10.0.0.1'),"
    " ('E9', '남의 설비', '10.0.0.9', ''), ('E3', '조립 라인', '10.0.0.1', NULL)",
    "INSERT INTO B_EQUIPMENT_TIME VALUES ('E1', 'P10', 'PA'), ('E1', 'P10', 'PB'),"
    " ('E2', 'P20', 'PA'), ('E9', 'P30', 'PA'), ('E1', 'P20', 'PA'), ('E3', 'P99', 'PA')",
    "INSERT INTO B_CAR VALUES ('C1', '세단')",
    "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, eono, product_name, standard, car_code,"
    " GongJung_Test_Yn) VALUES ('PA', 'PA-100', 'A', '패널', 'LH', 'C1', '1'),"
    " ('PX', 'PX-100', '', '고아', '', 'CX', '0')",
    // 1004 is stored twice, as a plant's employee table may hold a number.
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('1002', '이서연'), ('1003', '박지훈'),"
    " ('1004', '최민수'), ('1004', '최민준')",
};

// Rows of the columns named, in one statement.
bool insertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
  if (rows.isEmpty()) return true;
  const QString marks = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(',') + ')';
  mes::test::Query q;
  q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(table, columns.join(','), QStringList(rows.size(), marks).join(',')));
  for (const QVariantList& row : rows)
    for (const QVariant& v : row) q.addBindValue(v);
  if (!q.exec()) qWarning() << q.lastError();
  return q.isActive();
}

bool insertRow(const QString& table, const QVariantMap& values) {
  return insertRows(table, values.keys(), {values.values()});
}

// One order with sensible defaults; the overrides replace or add columns (a null QVariant
// stores NULL).
bool insertOrder(const QVariantMap& overrides) {
  QVariantMap o{{"prod_no", "20261212001"}, {"seq", "20261212001001"}, {"process_code", "P10"},
                {"jisi_date", kToday},       {"equipment_code", "E1"},    {"product_code", "PA"},
                {"order_qty", 10},           {"end_yn", "1"},             {"Juya_Gubun", "1"},
                {"employee_Su", 2},          {"employee_No", ""}};
  for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) o[it.key()] = it.value();
  return insertRow(QStringLiteral("B_JAKUPJISI_MASTER"), o);
}

struct ListRowSeen {
  QString runKey, status, shift, processName, worker;
  QVariant crew;
};

QList<ListRowSeen> fetchList(const ListFilter& filter, CrewFrom crew) {
  QList<ListRowSeen> out;
  Recordset rs;
  gfOpenRS(listQuery(filter, crew, kToday, kHere), rs, "test");
  const auto& cols = listColumns();
  auto at = [&](const QString& id) {
    for (int i = 0; i < cols.size(); ++i)
      if (cols[i].id == id) return i;
    return -1;
  };
  for (; !rs.eof(); rs.moveNext())
    out.append({rs.text(at(col::kRunKey)), rs.text(at(col::kStatus)), rs.text(at(col::kShift)),
                rs.text(at(col::kProcessName)), rs.text(at(col::kWorker)), rs.value(at(col::kCrew))});
  return out;
}

// The list's statement as its screen has always built it, in the embedded engine's words where
// they must differ (COALESCE for ISNULL), with the literals the screen writes into it: what the
// list must equal row for row on any plant.
QString statementOfTheList(CrewFrom crew, const QString& filterLines) {
  QString s = QStringLiteral(
      "\nselect"
      "\nP_SM.OP_SEQ_SUB as [op_seq_sub],"
      "\nB_JAK.PROD_NO as [작업지시번호],"
      "\nB_JAK.SEQ as [지시번호],"
      "\ncase when B_JAK.juya_gubun is not null and B_JAK.juya_gubun='1' then '주간' "
      "\nwhen B_JAK.juya_gubun is not null and B_JAK.juya_gubun='0' then '야간' "
      "\nwhen B_JAK.juya_gubun is  null then '주간' end  as [구분],"
      "\nB_JAK.Jakup_Num as [작업번호],"
      "\nB_JAK.JISI_DATE as [지시일자],"
      "\nB_PR.process_code As [공정코드],"
      "\nB_PR.process_name As [공정명],"
      "\nB_JAK.PRODUCT_CODE as [제품코드],"
      "\nB_E.equipment_name As [설비명],"
      "\nB_C.car_code As [기종코드],"
      "\nB_C.car_name As [기종명],"
      "\nB_PM.PUMBUN as [품번],"
      "\nB_PM.EONO as [Rev.No],"
      "\nB_PM.PRODUCT_NAME as [품명],"
      "\nB_PM.standard as [규격],"
      "\nB_JAK.ORDER_QTY as [지시수량],"
      "\nB_JAK.QTY + B_JAK.bad_QTY as [생산수량],");
  s += crew == CrewFrom::Order ? QStringLiteral("\nB_JAK.EMPLOYEE_Su as [작업인원],")
                               : QStringLiteral("\nCASE WHEN P_SM.employee_su IS NOT NULL THEN P_SM.employee_su"
                                                "\nELSE B_JAK.employee_su END as [작업인원],");
  s += QStringLiteral(
      "\nCOALESCE(B_EM.employee_name,B_EM2.employee_Name ) as [작업자],"
      "\nB_JAK.EMPLOYEE_No AS [작업그룹코드], "
      "\ncase when B_JAK.END_YN = '5' then '작업중단' "
      "\nwhen B_JAK.END_YN = '4' then '완료' "
      "\nwhen B_JAK.END_YN = '3' then '검사대기'"
      "\nwhen B_JAK.END_YN = '2' then '진행중'"
      "\nwhen B_JAK.END_YN = '1' then '미완료' end  as [완료여부],"
      "\nB_JAK.equipment_code as [설비코드],"
      "\nB_PM.GongJung_Test_Yn as [공정검사유무]"
      "\nfrom B_JAKUPJISI_MASTER B_JAK"
      "\nJOIN B_PRODUCT_MASTER B_PM On B_JAK.product_code = B_PM.product_code"
      "\nJoin B_CAR B_C On B_PM.car_code = B_C.car_code"
      "\nLEFT JOIN ("
      "\nSELECT"
      "\nSeq as seq,"
      "\nCOALESCE(OP_SEQ_SUB, '') as op_seq_sub,"
      "\nMAX(employee_no) as employee_no,"
      "\nMAX(employee_su) As employee_su"
      "\nFrom P_SangSan_Master"
      "\nGROUP BY seq, op_seq_sub"
      "\n) P_SM on P_SM.seq = B_JAK.seq"
      "\nleft Join B_EMPLOYEE B_EM On B_EM.EMPLOYEE_NO = B_JAK.EMPLOYEE_NO"
      "\nleft Join B_EMPLOYEE B_EM2 On B_EM2.EMPLOYEE_NO = P_SM.EMPLOYEE_NO"
      "\nleft Join B_PALETTE B_PAL On B_JAK.palette_code = B_PAL.palette_code"
      "\nleft Join B_PROCESS B_PR On B_JAK.process_code = B_PR.process_code"
      "\nJoin B_EQUIPMENT B_E On B_E.equipment_code = B_JAK.equipment_code"
      "\nWHERE ((B_JAK.jisi_date <> '%1' AND (B_JAK.end_yn = '2' or B_JAK.end_yn = '3' or B_JAK.end_yn = '5')) OR B_JAK.jisi_date = '%1')"
      "\nAND (B_E.ipaddress = '%2' or B_E.ipaddress2 = '%2')"
      "\nand b_jak.order_qty <> '0'"
      "\n%3"
      "\n ORDER BY [작업지시번호],[지시번호]");
  return s.arg(kToday, kHere, filterLines);
}

// Rows as texts, each field as the grid would show it, NULL as empty.
QStringList rowsOf(const SqlStatement& st) {
  Recordset rs;
  gfOpenRS(st, rs, "test");
  if (!rs.isOpen()) return {QStringLiteral("failed")};
  QStringList out;
  for (; !rs.eof(); rs.moveNext()) {
    QStringList fields;
    for (int f = 0; f < rs.fieldCount(); ++f) fields << rs.text(f);
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

// A small plant drawn at random: orders of every state, day (none and an empty one included) and
// quantity, on this terminal's equipment, another PC's and equipment, products, models and
// processes the masters lack; up to four runs an order line, numbered or not, their numbers
// shared within and across order lines where the run key allows it; worker numbers stored once,
// twice, with no name or not at all, named by orders and runs or by neither.
bool drawPlant(std::mt19937& rng, bool numbersShared) {
  auto pick = [&rng](std::initializer_list<QVariant> values) {
    return values.begin()[std::uniform_int_distribution<int>(0, int(values.size()) - 1)(rng)];
  };
  auto chance = [&rng](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  const QVariant null;
  QList<QVariantList> employees;
  for (const char* no : {"1001", "1002", "1003", "1004", "1005"}) {
    const int stored = std::discrete_distribution<int>({15, 55, 30})(rng);
    for (int i = 0; i < stored; ++i)
      employees.append({no, chance(10) ? null : QVariant(QStringLiteral("사원%1-%2").arg(no).arg(i))});
  }
  auto workerNo = [&] { return pick({null, "", "1001", "1002", "1003", "1004", "1005", "9999"}); };
  QList<QVariantList> orders, runs;
  const int count = std::uniform_int_distribution<int>(6, 24)(rng);
  for (int i = 0; i < count; ++i) {
    // Two order lines to an order number, so that the lines' order counts as well.
    const QString prodNo = QStringLiteral("20261212%1").arg(i / 2, 3, 10, QLatin1Char('0'));
    const QString seq = prodNo + QStringLiteral("00%1").arg(i % 2 + 1);
    orders.append({prodNo, seq,
                   pick({"P10", "P10", "P20", "P99", null}),
                   pick({kToday, kToday, kToday, "2026-12-11", "2026-12-11", "2024-03-05", "", null}),
                   pick({"E1", "E1", "E1", "E2", "E2", "E3", "E9", "EX", null}),
                   pick({"PA", "PA", "PA", "PB", "PB", "PX", "NOPE"}),
                   pick({null, "PL1", "PL2", "PLX"}),
                   pick({10, 10, 10, 10, 10, 0, null}),
                   pick({"1", "2", "2", "3", "3", "4", "5", "5", "9", null}),
                   pick({1, 2, 3, null}),
                   workerNo(),
                   pick({"1", "0", "7", null}),
                   pick({"J1", null}),
                   pick({4, null}), pick({1, null})});
    const int runCount = std::discrete_distribution<int>({30, 35, 20, 10, 5})(rng);
    for (int r = 0; r < runCount; ++r) {
      QVariant number = chance(25) ? null : QVariant(seq + QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')));
      if (numbersShared && !number.isNull())
        number = pick({seq + "001", seq + "001", seq + "002", "", "A1"});
      runs.append({seq, number, workerNo(), pick({1, 5, 9, null})});
    }
  }
  // A run of an order line the plant no longer has.
  runs.append({"20260101001001", null, "1001", 7});
  return insertRows("B_EMPLOYEE", {"employee_no", "employee_name"}, employees) &&
         insertRows("B_JAKUPJISI_MASTER",
                    {"prod_no", "seq", "process_code", "jisi_date", "equipment_code", "product_code",
                     "palette_code", "order_qty", "end_yn", "employee_Su", "employee_No", "Juya_Gubun",
                     "Jakup_Num", "Qty", "Bad_Qty"},
                    orders) &&
         insertRows("P_SANGSAN_MASTER", {"Seq", "Op_Seq_sub", "employee_No", "employee_Su"}, runs);
}

}  // namespace

Q_DECLARE_METATYPE(mes::workorders::ListFilter)
Q_DECLARE_METATYPE(mes::workorders::CrewFrom)

class TstWorkOrderList : public QObject {
  Q_OBJECT
 private slots:
  void inclusionTextsAndColours_data();
  void inclusionTextsAndColours();
  void filtersNarrowTheList();
  void crewOfTheRefreshComesFromTheRun();
  void oncePerRunNumber_data();
  void oncePerRunNumber();
  void equalsItsStatementOnGeneratedPlants_data();
  void equalsItsStatementOnGeneratedPlants();
  void queryRunsOnBothClientPaths_data();
  void queryRunsOnBothClientPaths();
  void listRunsOnItsIndexes_data();
  void listRunsOnItsIndexes();
  void onlyThisTerminalsOpenOrdersOfOtherDays_data();
  void onlyThisTerminalsOpenOrdersOfOtherDays();
  void buttonsOfThisTerminal();
};

void TstWorkOrderList::inclusionTextsAndColours_data() {
  QTest::addColumn<QVariantMap>("order");
  QTest::addColumn<int>("runs");  // run rows of the order, each its own key, worked by 1003
  QTest::addColumn<int>("rows");  // rows listed
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("shift");
  QTest::addColumn<QString>("processName");
  QTest::addColumn<QString>("worker");

  const QString y = QStringLiteral("2026-12-11");
  // Today's orders in every state are listed, with their texts.
  QTest::newRow("today 1") << QVariantMap{{"end_yn", "1"}} << 0 << 1 << "미완료" << "주간" << "사출" << "";
  QTest::newRow("today 2") << QVariantMap{{"end_yn", "2"}} << 1 << 1 << "진행중" << "주간" << "사출" << "박지훈";
  QTest::newRow("today 3") << QVariantMap{{"end_yn", "3"}} << 1 << 1 << "검사대기" << "주간" << "사출" << "박지훈";
  QTest::newRow("today 4") << QVariantMap{{"end_yn", "4"}} << 1 << 1 << "완료" << "주간" << "사출" << "박지훈";
  QTest::newRow("today 5") << QVariantMap{{"end_yn", "5"}} << 1 << 1 << "작업중단" << "주간" << "사출" << "박지훈";
  QTest::newRow("today code 9") << QVariantMap{{"end_yn", "9"}} << 0 << 1 << "" << "주간" << "사출" << "";
  // Earlier days: only what still runs, waits for inspection or is stopped.
  QTest::newRow("earlier 1") << QVariantMap{{"jisi_date", y}, {"end_yn", "1"}} << 0 << 0 << "" << "" << "" << "";
  QTest::newRow("earlier 4") << QVariantMap{{"jisi_date", y}, {"end_yn", "4"}} << 1 << 0 << "" << "" << "" << "";
  QTest::newRow("earlier 2") << QVariantMap{{"jisi_date", y}, {"end_yn", "2"}} << 1 << 1 << "진행중" << "주간" << "사출" << "박지훈";
  QTest::newRow("earlier 3") << QVariantMap{{"jisi_date", y}, {"end_yn", "3"}} << 1 << 1 << "검사대기" << "주간" << "사출" << "박지훈";
  QTest::newRow("earlier 5") << QVariantMap{{"jisi_date", y}, {"end_yn", "5"}} << 1 << 1 << "작업중단" << "주간" << "사출" << "박지훈";
  // An open order without an order date: neither date condition holds for it.
  QTest::newRow("open, no date") << QVariantMap{{"jisi_date", QVariant()}, {"end_yn", "2"}} << 1 << 0 << "" << "" << "" << "";
  // Quantity 0 and missing master rows drop the order; a missing process only empties it.
  QTest::newRow("order_qty 0") << QVariantMap{{"order_qty", 0}} << 0 << 0 << "" << "" << "" << "";
  QTest::newRow("no product") << QVariantMap{{"product_code", "NOPE"}} << 0 << 0 << "" << "" << "" << "";
  QTest::newRow("no model") << QVariantMap{{"product_code", "PX"}} << 0 << 0 << "" << "" << "" << "";
  QTest::newRow("no equipment") << QVariantMap{{"equipment_code", "NOPE"}} << 0 << 0 << "" << "" << "" << "";
  QTest::newRow("no process") << QVariantMap{{"process_code", "P99"}} << 0 << 1 << "미완료" << "주간" << "" << "";
  // Which terminal: the second address serves as well as the first; another PC's is not here.
  QTest::newRow("ipaddress2") << QVariantMap{{"equipment_code", "E2"}} << 0 << 1 << "미완료" << "주간" << "사출" << "";
  QTest::newRow("other PC") << QVariantMap{{"equipment_code", "E9"}} << 0 << 0 << "" << "" << "" << "";
  // Shift texts.
  QTest::newRow("night") << QVariantMap{{"Juya_Gubun", "0"}} << 0 << 1 << "미완료" << "야간" << "사출" << "";
  QTest::newRow("shift NULL") << QVariantMap{{"Juya_Gubun", QVariant()}} << 0 << 1 << "미완료" << "주간" << "사출" << "";
  QTest::newRow("shift other") << QVariantMap{{"Juya_Gubun", "7"}} << 0 << 1 << "미완료" << "" << "사출" << "";
  // One row per run; the worker is the order's, else the run's.
  QTest::newRow("two runs") << QVariantMap{{"end_yn", "2"}} << 2 << 2 << "진행중" << "주간" << "사출" << "박지훈";
  QTest::newRow("order's worker") << QVariantMap{{"end_yn", "2"}, {"employee_No", "1002"}} << 1 << 1 << "진행중" << "주간" << "사출" << "이서연";
  QTest::newRow("run's worker") << QVariantMap{{"end_yn", "2"}, {"employee_No", "9999"}} << 1 << 1 << "진행중" << "주간" << "사출" << "박지훈";
}

void TstWorkOrderList::inclusionTextsAndColours() {
  QFETCH(QVariantMap, order);
  QFETCH(int, runs);
  QFETCH(int, rows);
  QFETCH(QString, status);
  QFETCH(QString, shift);
  QFETCH(QString, processName);
  QFETCH(QString, worker);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(insertOrder(order));
  for (int i = 1; i <= runs; ++i)
    QVERIFY(insertRow("P_SANGSAN_MASTER", {{"Seq", "20261212001001"},
                                          {"Op_Seq_sub", QString("2026121100%1001").arg(i)},
                                          {"employee_No", "1003"}}));
  const auto seen = fetchList(ListFilter::none(), CrewFrom::RunElseOrder);
  QCOMPARE(seen.size(), rows);
  for (const auto& r : seen) {
    QCOMPARE(r.status, status);
    QCOMPARE(r.shift, shift);
    QCOMPARE(r.processName, processName);
    QCOMPARE(r.worker, worker);
    QCOMPARE(r.runKey.isEmpty(), runs == 0);
  }
  if (rows == 2) QVERIFY(seen[0].runKey != seen[1].runKey);

  // Colours follow the text: three statuses colour the row, the rest keep the grid's own.
  const std::optional<unsigned> colour = rowColour(status);
  if (status == "완료") QCOMPARE(colour, std::optional<unsigned>(rgbColor(255, 128, 128)));
  else if (status == "검사대기") QCOMPARE(colour, std::optional<unsigned>(rgbColor(255, 247, 166)));
  else if (status == "진행중") QCOMPARE(colour, std::optional<unsigned>(rgbColor(0, 192, 0)));
  else QVERIFY(!colour);
}

void TstWorkOrderList::filtersNarrowTheList() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(insertOrder({}));
  QVERIFY(insertOrder({{"prod_no", "20261212002"}, {"seq", "20261212002001"}, {"process_code", "P20"}}));
  QVERIFY(insertOrder({{"prod_no", "20261212003"}, {"seq", "20261212003001"}, {"process_code", "P20"},
                       {"equipment_code", "E2"}}));
  QVERIFY(insertOrder({{"prod_no", "20261212004"}, {"seq", "20261212004001"}, {"process_code", "P99"}}));
  auto count = [](const ListFilter& f) { return fetchList(f, CrewFrom::Order).size(); };
  QCOMPARE(count(ListFilter::none()), 4);
  QCOMPARE(count(ListFilter::process("P20")), 2);
  // The process filter goes through the process table, so an order of an unknown process
  // falls out of it while the equipment filter still finds it by the order's own code.
  QCOMPARE(count(ListFilter::process("P99")), 0);
  QCOMPARE(count(ListFilter::equipment("E1", "P99")), 1);
  QCOMPARE(count(ListFilter::equipment("E2", "P20")), 1);
  QCOMPARE(count(ListFilter::equipment("E1", "P20")), 1);
  // A code that carries an apostrophe is a value like any other.
  QCOMPARE(count(ListFilter::process("P1' OR '1'='1")), 0);
}

void TstWorkOrderList::crewOfTheRefreshComesFromTheRun() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QVERIFY(insertOrder({{"end_yn", "2"}, {"employee_Su", 2}}));
  QVERIFY(insertOrder({{"prod_no", "20261212002"}, {"seq", "20261212002001"}, {"employee_Su", 4}}));
  QVERIFY(insertRow("P_SANGSAN_MASTER",
                    {{"Seq", "20261212001001"}, {"Op_Seq_sub", "20261212001001"}, {"employee_Su", 5}}));
  const auto refresh = fetchList(ListFilter::none(), CrewFrom::RunElseOrder);
  const auto filtered = fetchList(ListFilter::process("P10"), CrewFrom::Order);
  QCOMPARE(refresh.size(), 2);
  QCOMPARE(refresh[0].crew.toInt(), 5);
  QCOMPARE(refresh[1].crew.toInt(), 4);
  QCOMPARE(filtered[0].crew.toInt(), 2);
  QCOMPARE(filtered[1].crew.toInt(), 4);
}

// Old runs of a plant database may share a run number (its run key could not be made unique over
// them) or have none: the list shows an order once per order line and run number, with the
// highest worker number and crew of that number's runs, the first run's place in the list.
void TstWorkOrderList::oncePerRunNumber_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("orderWorker");  // the order's own worker
  QTest::addColumn<QStringList>("runs");     // of the first order: "number|worker|crew", "-" no number
  QTest::addColumn<QStringList>("rows");     // listed: "line/run/worker/crew"
  const QString first = "20261212001001", second = "20261212002001";
  // The second order always has one run without a number, by 박지훈 with a crew of 9: the first
  // order's runs without one are a group of their own.
  const QString other = second + "//박지훈/9";
  QTest::newRow("one run") << "QSQLITE" << "" << QStringList{"A1|1002|3"}
                           << QStringList{first + "/A1/이서연/3", other};
  QTest::newRow("a shared number") << "QSQLITE" << "" << QStringList{"A1|1003|3", "A1|1002|5"}
                                   << QStringList{first + "/A1/박지훈/5", other};
  QTest::newRow("a shared number, ODBC") << "SQLite3" << "" << QStringList{"A1|1003|3", "A1|1002|5"}
                                         << QStringList{first + "/A1/박지훈/5", other};
  QTest::newRow("three under one number") << "QSQLITE" << "" << QStringList{"A1|1002|3", "A1|1003|1", "A1|1002|7"}
                                          << QStringList{first + "/A1/박지훈/7", other};
  QTest::newRow("shared and distinct numbers")
      << "QSQLITE" << "" << QStringList{"A2|1002|2", "A1|1002|3", "A2|1003|1"}
      << QStringList{first + "/A2/박지훈/2", first + "/A1/이서연/3", other};
  QTest::newRow("no numbers") << "QSQLITE" << "" << QStringList{"-|1002|4", "-|1002|2"}
                              << QStringList{first + "//이서연/4", other};
  QTest::newRow("no numbers, ODBC") << "SQLite3" << "" << QStringList{"-|1002|4", "-|1002|2"}
                                    << QStringList{first + "//이서연/4", other};
  QTest::newRow("a number and none") << "QSQLITE" << "" << QStringList{"-|1002|4", "A1|1003|1", "-|1002|6"}
                                     << QStringList{first + "//이서연/6", first + "/A1/박지훈/1", other};
  QTest::newRow("the order's worker first") << "QSQLITE" << "1002" << QStringList{"A1|1003|3", "A1|1003|5"}
                                            << QStringList{first + "/A1/이서연/5", other};
  // A worker number stored twice gives the statement's rows: one for each of its rows, whether
  // the run names it or the order does, even where the order's own name is the one shown.
  QTest::newRow("the run's worker stored twice, the order's once")
      << "QSQLITE" << "1002" << QStringList{"A1|1004|3"}
      << QStringList{first + "/A1/이서연/3", first + "/A1/이서연/3", other};
  QTest::newRow("the order's worker stored twice") << "QSQLITE" << "1004" << QStringList{"A1|1003|3"}
                                                   << QStringList{first + "/A1/최민수/3", first + "/A1/최민준/3", other};
  QTest::newRow("both workers stored twice")
      << "QSQLITE" << "1004" << QStringList{"A1|1004|3"}
      << QStringList{first + "/A1/최민수/3", first + "/A1/최민수/3", first + "/A1/최민준/3", first + "/A1/최민준/3", other};
  QTest::newRow("no run") << "QSQLITE" << "" << QStringList{} << QStringList{first + "///2", other};
}

void TstWorkOrderList::oncePerRunNumber() {
  QFETCH(QString, driver);
  QFETCH(QString, orderWorker);
  QFETCH(QStringList, runs);
  QFETCH(QStringList, rows);
  // The run key stands wherever the runs allow it, so that both of a numbered run's ways to the
  // others under its number are met: the run-number index, and the order line's index where
  // the key could not be made.
  QStringList numbers;
  for (const QString& run : runs)
    if (!run.startsWith('-')) numbers << run.section('|', 0, 0);
  const bool shared = numbers.removeDuplicates() > 0;
  test::Env env;
  QVERIFY(env.openDb(driver, false,
                     shared ? kMasters + QStringList{"DROP INDEX UX_P_SANGSAN_MASTER_op_seq_sub"} : kMasters));
  QVERIFY(insertOrder({{"end_yn", "2"}, {"employee_No", orderWorker}}));
  QVERIFY(insertOrder({{"prod_no", "20261212002"}, {"seq", "20261212002001"}, {"end_yn", "2"}}));
  auto insertRun = [](const QString& seq, const QString& run) {
    const QStringList f = run.split('|');
    return insertRow("P_SANGSAN_MASTER", {{"Seq", seq},
                                          {"Op_Seq_sub", f[0] == "-" ? QVariant() : QVariant(f[0])},
                                          {"employee_No", f[1]}, {"employee_Su", f[2].toInt()}});
  };
  for (const QString& run : runs) QVERIFY(insertRun("20261212001001", run));
  QVERIFY(insertRun("20261212002001", "-|1003|9"));

  Recordset rs;
  QVERIFY(gfOpenRS(listQuery(ListFilter::none(), CrewFrom::RunElseOrder, kToday, kHere), rs, "test"));
  QStringList seen;
  for (; !rs.eof(); rs.moveNext())
    seen << QStringList{rs.text("지시번호"), rs.text("op_seq_sub"), rs.text("작업자"), rs.text("작업인원")}.join('/');
  QCOMPARE(seen, rows);
  // The filtered fill lists the same rows.
  QVERIFY(gfOpenRS(listQuery(ListFilter::process("P10"), CrewFrom::Order, kToday, kHere), rs, "test"));
  QCOMPARE(rs.recordCount(), rows.size());
  QVERIFY(env.prompts.asked.isEmpty());
}

// On plants drawn at random the list is its statement row for row, in every fill: the same rows
// as often, in the order lines' order. Each plant is drawn from its own seed, which a failure
// names.
void TstWorkOrderList::equalsItsStatementOnGeneratedPlants_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<bool>("numbersShared");  // the run key dropped, as on an old plant database
  QTest::addColumn<int>("plants");
  QTest::newRow("run key kept") << "QSQLITE" << false << 200;
  QTest::newRow("run numbers shared") << "QSQLITE" << true << 200;
  QTest::newRow("run numbers shared, ODBC") << "SQLite3" << true << 40;
}

void TstWorkOrderList::equalsItsStatementOnGeneratedPlants() {
  QFETCH(QString, driver);
  QFETCH(bool, numbersShared);
  QFETCH(int, plants);
  test::Env env;
  QStringList setUp = {
      // Hundreds of plants are written and cleared: no sync to disk for each.
      "PRAGMA synchronous = OFF",
      "INSERT INTO B_PROCESS VALUES ('P10', '사출'), ('P20', '도장')",
      "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress, ipaddress2) VALUES"
      " ('E1', '사출기 1호', '10.0.0.1', ''), ('E2', '도장 부스', '10.0.0.9', '10.0.0.1'),"
      " ('E9', '남의 설비', '10.0.0.9', NULL), ('E3', '조립 라인', '10.0.0.1', NULL)",
      "INSERT INTO B_CAR VALUES ('C1', '세단'), ('C2', '트럭')",
      "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, eono, product_name, standard, car_code,"
      " GongJung_Test_Yn) VALUES ('PA', 'PA-100', 'A', '패널', 'LH', 'C1', '1'),"
      " ('PB', 'PB-200', NULL, '브래킷', NULL, 'C2', '0'), ('PX', 'PX-100', '', '고아', '', 'CX', '0')",
      "INSERT INTO B_PALETTE (palette_code) VALUES ('PL1'), ('PL2')"};
  // Where run numbers repeat the run key cannot stand; the number keeps an index of its own.
  if (numbersShared)
    setUp << "DROP INDEX UX_P_SANGSAN_MASTER_op_seq_sub"
          << "CREATE INDEX IX_P_SANGSAN_MASTER_op_seq_sub ON P_SANGSAN_MASTER (Op_Seq_sub)";
  QVERIFY(env.openDb(driver, false, setUp));
  struct Fill {
    const char* name;
    ListFilter filter;
    CrewFrom crew;
    QString lines;  // the filter lines the screen appends
  };
  const Fill fills[] = {
      {"refresh", ListFilter::none(), CrewFrom::RunElseOrder, ""},
      {"unfiltered", ListFilter::none(), CrewFrom::Order, ""},
      {"process P10", ListFilter::process("P10"), CrewFrom::Order, "AND B_PR.process_code = 'P10'"},
      {"process P20", ListFilter::process("P20"), CrewFrom::Order, "AND B_PR.process_code = 'P20'"},
      {"equipment E1", ListFilter::equipment("E1", "P10"), CrewFrom::Order,
       "\nAND B_JAK.equipment_code = 'E1'\nAND B_JAK.process_code = 'P10'"},
      {"equipment E2", ListFilter::equipment("E2", "P20"), CrewFrom::Order,
       "\nAND B_JAK.equipment_code = 'E2'\nAND B_JAK.process_code = 'P20'"},
  };
  int listed = 0;
  for (int seed = 1; seed <= plants; ++seed) {
    for (const char* table : {"B_EMPLOYEE", "B_JAKUPJISI_MASTER", "P_SANGSAN_MASTER"})
      QVERIFY(env.exec(QStringLiteral("DELETE FROM %1").arg(table)));
    std::mt19937 rng(seed);
    QVERIFY(drawPlant(rng, numbersShared));
    for (const Fill& fill : fills) {
      const QStringList expected = rowsOf(SqlStatement(statementOfTheList(fill.crew, fill.lines)));
      const QStringList seen = rowsOf(listQuery(fill.filter, fill.crew, kToday, kHere));
      // The order lines in the statement's order; rows of one line as often each, in whatever
      // order the database gives them.
      auto lines = [](const QStringList& rows) {
        QStringList out;
        for (const QString& row : rows) out << row.section('|', 1, 2);
        return out;
      };
      QStringList expectedSorted = expected, seenSorted = seen;
      expectedSorted.sort();
      seenSorted.sort();
      const QString where = QStringLiteral("plant %1, %2:\nstatement\n  %3\nlist\n  %4")
                                .arg(seed).arg(fill.name, expected.join("\n  "), seen.join("\n  "));
      QVERIFY2(lines(seen) == lines(expected) && seenSorted == expectedSorted, qPrintable(where));
      listed += int(seen.size());
    }
  }
  // The plants drew rows to compare, not empty lists.
  QVERIFY(listed > plants * 10);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstWorkOrderList::queryRunsOnBothClientPaths_data() {
  test::driverRows();
}

void TstWorkOrderList::queryRunsOnBothClientPaths() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false, kMasters));
  QVERIFY(insertOrder({{"end_yn", "3"}}));
  const auto seen = fetchList(ListFilter::equipment("E1", "P10"), CrewFrom::RunElseOrder);
  QCOMPARE(seen.size(), 1);
  // The Korean texts come back intact from bound values.
  QCOMPARE(seen[0].status, QString("검사대기"));
  QCOMPARE(seen[0].processName, QString("사출"));
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstWorkOrderList::listRunsOnItsIndexes_data() {
  QTest::addColumn<ListFilter>("filter");
  QTest::addColumn<CrewFrom>("crew");
  QTest::newRow("everything, refresh") << ListFilter::none() << CrewFrom::RunElseOrder;
  QTest::newRow("everything, fill") << ListFilter::none() << CrewFrom::Order;
  QTest::newRow("a process") << ListFilter::process("P10") << CrewFrom::Order;
  QTest::newRow("an equipment") << ListFilter::equipment("E1", "P10") << CrewFrom::Order;
}

void TstWorkOrderList::listRunsOnItsIndexes() {
  QFETCH(ListFilter, filter);
  QFETCH(CrewFrom, crew);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // The list is read at every refresh: this terminal's equipment first, then each one's open
  // orders of other days by their status and its orders of today by their date, never the
  // plant's open orders nor an equipment's whole history.
  const QStringList plan = env.plan(listQuery(filter, crew, kToday, kHere));
  const QString shown = plan.join('\n');
  QVERIFY2(plan.filter(QRegularExpression("^SCAN")).isEmpty(), qPrintable(shown));
  QVERIFY2(plan.value(0).startsWith("SEARCH B_E ") || plan.value(0) == "MULTI-INDEX OR", qPrintable(shown));
  const QStringList orders = plan.filter(QRegularExpression("^SEARCH B_JAK "));
  QCOMPARE(orders, QStringList({
      "SEARCH B_JAK USING INDEX IX_B_JAKUPJISI_MASTER_equip_end (equipment_code=? AND end_yn=?)",
      "SEARCH B_JAK USING INDEX IX_B_JAKUPJISI_MASTER_equip_date (equipment_code=? AND jisi_date=?)"}));
  // The runs of each listed order on the order line's index. A numbered run looks for another
  // run under its number (P_OTHER, and the earlier one between them) on the run-number index by
  // that number, one look however many runs the order line has; every other search, those of the
  // runs without a number among them, keeps to the order line's index: never the plant's runs
  // without a number through the run-number index.
  const QStringList runs = plan.filter(QRegularExpression("^SEARCH (P_SM|P_OTHER|P_RUN) "));
  QCOMPARE(runs.size(), crew == CrewFrom::Order ? 5 : 6);
  const QStringList byNumber = runs.filter("USING INDEX UX_P_SANGSAN_MASTER_op_seq_sub (Op_Seq_sub=?)");
  QCOMPARE(byNumber.size(), 2);
  QVERIFY2(byNumber[0].startsWith("SEARCH P_OTHER ") && byNumber[1].startsWith("SEARCH P_RUN "), qPrintable(shown));
  QVERIFY2(runs.value(0).startsWith("SEARCH P_SM USING INDEX IX_P_SANGSAN_MASTER_seq (Seq=?)"), qPrintable(shown));
  for (const QString& step : runs)
    QVERIFY2(byNumber.contains(step) || step.contains("USING INDEX IX_P_SANGSAN_MASTER_seq (Seq=?"), qPrintable(shown));
  // The equipment button's list seeks the one piece of equipment by its key.
  if (filter.by == ListFilter::By::EquipmentAndProcess)
    QCOMPARE(plan.value(0), QString("SEARCH B_E USING INDEX sqlite_autoindex_B_EQUIPMENT_1 (equipment_code=?)"));
}

void TstWorkOrderList::onlyThisTerminalsOpenOrdersOfOtherDays_data() {
  QTest::addColumn<ListFilter>("filter");
  // Listed as order line, then run key after a slash, in the list's order.
  QTest::addColumn<QStringList>("rows");
  const QString g1 = "20261211001001/202612110010", g2 = "20261211001001/202612110011";
  QTest::newRow("everything") << ListFilter::none()
                              << QStringList{"20230101001001/", "20240305001001/202403050010",
                                             "20240305002001/202403050020", g1, g2, "20261212001001/",
                                             "20261212002001/202612120020", "20261212004001/202612120040",
                                             "20261212005001/"};
  QTest::newRow("a process") << ListFilter::process("P10")
                             << QStringList{"20230101001001/", "20240305001001/202403050010",
                                            "20240305002001/202403050020", "20261212001001/",
                                            "20261212002001/202612120020"};
  QTest::newRow("another process") << ListFilter::process("P20")
                                   << QStringList{g1, g2, "20261212004001/202612120040"};
  QTest::newRow("an equipment") << ListFilter::equipment("E1", "P10")
                                << QStringList{"20240305001001/202403050010", "20240305002001/202403050020",
                                               "20261212001001/", "20261212002001/202612120020"};
  QTest::newRow("equipment by its second address")
      << ListFilter::equipment("E2", "P20") << QStringList{g1, g2, "20261212004001/202612120040"};
  QTest::newRow("another PC's equipment") << ListFilter::equipment("E9", "P10") << QStringList{};
}

void TstWorkOrderList::onlyThisTerminalsOpenOrdersOfOtherDays() {
  QFETCH(ListFilter, filter);
  QFETCH(QStringList, rows);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // This terminal serves E1, E2 (by its second address) and E3; E9 is another PC's. Orders of
  // every status, today's and of earlier years, on all of them, inserted out of their order.
  struct Order {
    const char* no;
    const char* equipment;
    const char* process;
    const char* date;
    const char* status;
    int runs;
  };
  const Order orders[] = {
      {"20261212005", "E3", "P99", "2026-12-12", "1", 0},  // a process B_PROCESS does not know
      {"20261212004", "E2", "P20", "2026-12-12", "5", 1}, {"20261212003", "E9", "P10", "2026-12-12", "1", 0},
      {"20261212002", "E1", "P10", "2026-12-12", "4", 1}, {"20261212001", "E1", "P10", "2026-12-12", "1", 0},
      {"20261211002", "E9", "P20", "2026-12-11", "2", 1}, {"20261211001", "E2", "P20", "2026-12-11", "2", 2},
      {"20240305006", "E9", "P10", "2024-03-05", "3", 1}, {"20240305005", "E9", "P10", "2024-03-05", "5", 1},
      {"20240305004", "E1", "P10", "2024-03-05", "4", 1}, {"20240305003", "E1", "P10", "2024-03-05", "1", 0},
      {"20240305002", "E1", "P10", "2024-03-05", "3", 1}, {"20240305001", "E1", "P10", "2024-03-05", "5", 1},
      {"20230101001", "E3", "P10", "2023-01-01", "5", 0},  // stopped, its run gone
  };
  for (const Order& o : orders) {
    const QString no = o.no;
    QVERIFY(insertOrder({{"prod_no", no}, {"seq", no + "001"}, {"equipment_code", o.equipment},
                         {"process_code", o.process}, {"jisi_date", o.date}, {"end_yn", o.status}}));
    for (int r = 0; r < o.runs; ++r)
      QVERIFY(insertRow("P_SANGSAN_MASTER",
                        {{"Seq", no + "001"}, {"Op_Seq_sub", no + QString::number(r)},
                         {"employee_No", "1003"}}));
  }
  for (const CrewFrom crew : {CrewFrom::Order, CrewFrom::RunElseOrder}) {
    Recordset rs;
    QVERIFY(gfOpenRS(listQuery(filter, crew, kToday, kHere), rs, "test") || rows.isEmpty());
    QStringList seen;
    for (; !rs.eof(); rs.moveNext()) seen << rs.text("지시번호") + "/" + rs.text("op_seq_sub");
    QCOMPARE(seen, rows);
  }
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstWorkOrderList::buttonsOfThisTerminal() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // P30 runs only on another PC's equipment, P99 is not in the process table.
  QCOMPARE(loadProcessButtons(kHere),
           (QList<TerminalButton>{{"P10", "사출"}, {"P20", "도장"}}));
  // The second address serves as well as the first.
  QCOMPARE(loadEquipmentButtons(processEquipmentQuery(kHere, "P20")),
           (QList<TerminalButton>{{"E1", "사출기 1호"}, {"E2", "도장 부스"}}));
  QCOMPARE(loadEquipmentButtons(processEquipmentQuery(kHere, "P30")), QList<TerminalButton>{});
  QCOMPARE(loadProcessButtons("10.9.9.9"), QList<TerminalButton>{});

  // The row query finds the row's equipment only when an order of that process, equipment
  // and date exists on this terminal.
  QVERIFY(insertOrder({{"equipment_code", "E2"}, {"process_code", "P20"}}));
  QCOMPARE(loadEquipmentButtons(rowEquipmentQuery(kHere, "P20", "E2", kToday)),
           (QList<TerminalButton>{{"E2", "도장 부스"}}));
  QCOMPARE(loadEquipmentButtons(rowEquipmentQuery(kHere, "P20", "E2", "2026-12-11")),
           QList<TerminalButton>{});
  QVERIFY(env.prompts.asked.isEmpty());
}

QTEST_MAIN(TstWorkOrderList)
#include "tst_workorderlist.moc"
