// The report lists of a terminal: which defect, downtime and production rows each shows, which
// process buttons the terminal gets, that every list is read on its indexes, and the print
// counts of the production list.
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include "ReportFixture.h"
#include "TestSupport.h"
#include "rules/reports/ReportLists.h"

using namespace mes;
using namespace mes::reports;
using namespace mes::test::reports;

namespace {

enum class List { Defects, Downtime, Production };

SqlStatement queryOf(List list, const QDate& day, const QString& address, const QString& process) {
  switch (list) {
    case List::Defects: return defectListQuery(day, address, process);
    case List::Downtime: return downtimeListQuery(day, address, process);
    case List::Production: return productionListQuery(day, address, process);
  }
  return {};
}

const QList<spread::Column>& columnsOf(List list) {
  switch (list) {
    case List::Defects: return defectColumns();
    case List::Downtime: return downtimeColumns();
    case List::Production: return productionColumns();
  }
  return defectColumns();
}

// One text per row: the listed columns' values joined by "/", sorted (no list asks for an order).
QStringList rowsOf(List list, const QDate& day, const QString& address, const QString& process,
                   const QStringList& ids) {
  const ReadResult read = readRows(queryOf(list, day, address, process), ReadPolicy::command(), "test");
  if (!read.ok()) return {"failed"};
  Recordset rs = read.rows;
  const auto& cols = columnsOf(list);
  // The fill is by position: the query delivers exactly the grid's columns.
  if (rs.recordCount() > 0 && rs.fieldCount() != cols.size()) return {QStringLiteral("fields: %1").arg(rs.fieldCount())};
  QStringList out;
  for (; !rs.eof(); rs.moveNext()) {
    QStringList cells;
    for (const QString& id : ids)
      for (int i = 0; i < cols.size(); ++i)
        if (cols[i].id == id) cells << (rs.isNull(i) ? QStringLiteral("NULL") : rs.text(i));
    out << cells.join('/');
  }
  out.sort();
  return out;
}

}  // namespace

Q_DECLARE_METATYPE(List)
Q_DECLARE_METATYPE(mes::SqlStatement)

class TstReportLists : public QObject {
  Q_OBJECT
 private slots:
  void rows_data();
  void rows();
  void rowsUnderAnotherLocale();
  void processButtons_data();
  void processButtons();
  void listsRunOnTheirIndexes_data();
  void listsRunOnTheirIndexes();
  void printCounts_data();
  void printCounts();
};

void TstReportLists::rows_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<List>("list");
  QTest::addColumn<QDate>("day");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("process");
  QTest::addColumn<QStringList>("ids");
  QTest::addColumn<QStringList>("expected");
  const QStringList defectIds{col::kRunNo, col::kProcessName, col::kDefectName, col::kBadQty, col::kBigo};
  const QStringList downtimeIds{col::kRunNo2, col::kProcessName, col::kEquipmentName, col::kDowntimeName,
                                col::kMinutes};
  const QStringList runIds{col::kRunNo, col::kProcessName, col::kProducedQty, col::kOkQty, col::kBadQty,
                           col::kEmployeeName, col::kSmallPackQty};
  for (const char* driver : test::kDrivers) {
    const QString tag = QString::fromLatin1(driver) + ": ";
    auto row = [&](const QString& name) -> QTestData& { return QTest::newRow(qPrintable(tag + name)) << QString(driver); };
    // Only the run of today's order on this PC's own equipment; yesterday's running order, the
    // equipment served through ipaddress2, another PC's and a product without its type drop out.
    row("defects of today") << List::Defects << kToday << kHere << QString() << defectIds
                            << QStringList{"R1/사출/찍힘/2/표면"};
    row("defects of one process") << List::Defects << kToday << kHere << "P10" << defectIds
                                  << QStringList{"R1/사출/찍힘/2/표면"};
    row("defects of a process without any") << List::Defects << kToday << kHere << "P20" << defectIds
                                            << QStringList{};
    row("defects of an address that serves nothing") << List::Defects << kToday << "10.9.9.9" << QString()
                                                     << defectIds << QStringList{};
    // Yesterday's run's row saved again today is today's; an unknown cause lists without a name;
    // E2's row (ipaddress2) and the row dated yesterday do not.
    row("downtime of today") << List::Downtime << kToday << kHere << QString() << downtimeIds
                             << QStringList{"R1/사출/사출기 1호/NULL/5", "R1/사출/사출기 1호/금형 교체/15",
                                            "R2/도장/사출기 1호/금형 교체/30"};
    row("downtime by the run's process") << List::Downtime << kToday << kHere << "P20" << downtimeIds
                                         << QStringList{"R2/도장/사출기 1호/금형 교체/30"};
    row("downtime of yesterday") << List::Downtime << kYesterday << kHere << QString() << downtimeIds
                                 << QStringList{"R7/사출/사출기 1호/금형 교체/20"};
    // Runs of every state; the produced quantity is good plus bad, and stays empty when the bad
    // quantity is; the package quantity comes empty.
    row("runs of today") << List::Production << kToday << kHere << QString() << runIds
                         << QStringList{"R1/사출/10/8/2/이서연/", "R5/조립/NULL/7/NULL/이서연/",
                                        "R7/사출/0/0/0/이서연/"};
    row("runs of one process") << List::Production << kToday << kHere << "P30" << runIds
                               << QStringList{"R5/조립/NULL/7/NULL/이서연/"};
    row("runs of yesterday") << List::Production << kYesterday << kHere << QString() << runIds
                             << QStringList{"R2/도장/5/5/0/이서연/"};
  }
}

void TstReportLists::rows() {
  QFETCH(QString, driver);
  QFETCH(List, list);
  QFETCH(QDate, day);
  QFETCH(QString, address);
  QFETCH(QString, process);
  QFETCH(QStringList, ids);
  QFETCH(QStringList, expected);
  test::Env env;
  QVERIFY(env.openDb(driver, false, reportFixture()));
  QCOMPARE(rowsOf(list, day, address, process, ids), expected);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstReportLists::rowsUnderAnotherLocale() {
  // A panel whose short date is "12.12.26" still finds the rows stored as "2026-12-12".
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, reportFixture()));
  const QStringList ids{col::kRunNo};
  const QStringList defects = rowsOf(List::Defects, kToday, kHere, QString(), ids);
  const QStringList downtime = rowsOf(List::Downtime, kToday, kHere, QString(), ids);
  const QStringList runs = rowsOf(List::Production, kToday, kHere, QString(), ids);
  const QList<workorders::TerminalButton> buttons = loadProcessButtons(kHere, kToday);
  QLocale::setDefault(before);
  QCOMPARE(defects, QStringList{"R1"});
  QCOMPARE(downtime.size(), 3);
  QCOMPARE(runs.size(), 3);
  QCOMPARE(buttons.size(), 3);
}

void TstReportLists::processButtons_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QDate>("day");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QStringList>("expected");
  for (const char* driver : test::kDrivers) {
    const QString tag = QString::fromLatin1(driver) + ": ";
    // Today's orders in any state and yesterday's running one, by name; not E2's (ipaddress2)
    // and not another PC's.
    QTest::newRow(qPrintable(tag + "today")) << QString(driver) << kToday << kHere
                                             << QStringList{"P20 도장", "P10 사출", "P30 조립"};
    // Yesterday: its orders in any state, and today's running one.
    QTest::newRow(qPrintable(tag + "yesterday")) << QString(driver) << kYesterday << kHere
                                                 << QStringList{"P20 도장", "P10 사출"};
    QTest::newRow(qPrintable(tag + "a day without orders")) << QString(driver) << QDate(2026, 11, 1) << kHere
                                                            << QStringList{"P20 도장", "P10 사출"};
    QTest::newRow(qPrintable(tag + "an address that serves nothing"))
        << QString(driver) << kToday << "10.9.9.9" << QStringList{};
  }
}

void TstReportLists::processButtons() {
  QFETCH(QString, driver);
  QFETCH(QDate, day);
  QFETCH(QString, address);
  QFETCH(QStringList, expected);
  test::Env env;
  QVERIFY(env.openDb(driver, false, reportFixture()));
  QStringList seen;
  for (const auto& b : loadProcessButtons(address, day)) seen << b.code + ' ' + b.name;
  QCOMPARE(seen, expected);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstReportLists::listsRunOnTheirIndexes_data() {
  QTest::addColumn<SqlStatement>("query");
  QTest::addColumn<QString>("drivenBy");
  for (const QString& process : {QString(), QStringLiteral("P10")}) {
    const QString tag = process.isEmpty() ? QStringLiteral(", all") : QStringLiteral(", one process");
    QTest::newRow(qPrintable("defects" + tag))
        << defectListQuery(kToday, kHere, process) << "IX_P_SANGSAN_MASTER_jakup_date (jakup_Date=?)";
    QTest::newRow(qPrintable("downtime" + tag))
        << downtimeListQuery(kToday, kHere, process) << "IX_P_BIGADONG_biga_date (Biga_date=?)";
    QTest::newRow(qPrintable("runs" + tag))
        << productionListQuery(kToday, kHere, process) << "IX_P_SANGSAN_MASTER_jisi_date (JISI_DATE=?)";
  }
  // The buttons start from this terminal's equipment and seek each one's own orders, never the
  // plant's running orders or its day.
  QTest::newRow("buttons, this terminal's equipment")
      << processButtonsQuery(kHere, kToday) << "SEARCH B_EQ USING INDEX IX_B_EQUIPMENT_ipaddress (ipaddress=?)";
  QTest::newRow("buttons, its running orders")
      << processButtonsQuery(kHere, kToday)
      << "IX_B_JAKUPJISI_MASTER_equip_end (equipment_code=? AND end_yn=?)";
  QTest::newRow("buttons, its orders of the day")
      << processButtonsQuery(kHere, kToday)
      << "IX_B_JAKUPJISI_MASTER_equip_date (equipment_code=? AND jisi_date=?)";
}

void TstReportLists::listsRunOnTheirIndexes() {
  QFETCH(SqlStatement, query);
  QFETCH(QString, drivenBy);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, reportFixture()));
  // Read at every refresh and process touch: the day's rows are found through the day, every
  // other table by its key, never by walking a history.
  const QStringList plan = env.plan(query);
  QVERIFY2(plan.filter(QRegularExpression("^SCAN")).isEmpty(), qPrintable(plan.join('\n')));
  QVERIFY2(!plan.filter(drivenBy).isEmpty(), qPrintable(plan.join('\n')));
}

void TstReportLists::printCounts_data() {
  QTest::addColumn<QString>("packageQty");
  QTest::addColumn<QString>("good");
  QTest::addColumn<QString>("count");
  QTest::newRow("rounded up") << "100" << "250" << "3";
  QTest::newRow("a whole multiple") << "100" << "300" << "3";
  QTest::newRow("less than one package") << "100" << "1" << "1";
  QTest::newRow("nothing good") << "100" << "0" << "0";
  QTest::newRow("package of 0") << "0" << "250" << "0";
  QTest::newRow("package empty") << "" << "250" << "0";
  QTest::newRow("package no number") << "abc" << "250" << "0";
  QTest::newRow("a quotient a hair below whole") << "0.1" << "0.3" << "3";
  QTest::newRow("large") << "7" << "1000000" << "142858";
}

void TstReportLists::printCounts() {
  QFETCH(QString, packageQty);
  QFETCH(QString, good);
  QFETCH(QString, count);
  QCOMPARE(printCount(packageQty, good), count);
}

QTEST_MAIN(TstReportLists)
#include "tst_reportlists.moc"
