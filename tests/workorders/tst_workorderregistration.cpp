// Registration of work orders: the products offered, the numbering from today, the stored
// row with its constant columns, and a failing save.
#include <QTest>

#include "TestSupport.h"
#include "rules/workorders/WorkOrderRegistration.h"

using namespace mes;
using namespace mes::workorders;

namespace {

const QStringList kMasters = {
    "INSERT INTO B_CAR VALUES ('C1', '준중형 세단'), ('C2', '중형 SUV'), ('C3', 'O''Neil 50%_[x]')",
    "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, car_code) VALUES"
    " ('PA', '82305-SD100', '도어 트림 (LH)', 'C1'), ('PB', '82306-SD100', '도어 트림 (RH)', 'C1'),"
    " ('PC', '84610-SV200', '콘솔', 'C2'), ('PD', 'AB''C-1', '클립', 'C3'),"
    " ('PE', 'ABXC-1', '스크류', 'C3'), ('PF', '99999', '남의 제품', 'C1')",
    "INSERT INTO B_EQUIPMENT_TIME VALUES ('E1', 'P30', 'PA'), ('E1', 'P30', 'PB'), ('E1', 'P30', 'PC'),"
    " ('E1', 'P30', 'PD'), ('E1', 'P30', 'PE'), ('E2', 'P30', 'PF'), ('E1', 'P10', 'PF')",
};

QStringList products(const QString& pumbun, const QString& carName) {
  QStringList out;
  Recordset rs;
  gfOpenRS(productQuery("P30", "E1", pumbun, carName), rs, "test");
  for (; !rs.eof(); rs.moveNext()) out << rs.text("product_code");
  return out;
}

// Builds a new order for process P30 on equipment E1, with the equipment code padded by spaces.
// The stored row is expected to hold "E1", so registration must trim it. The final 1 reappears as
// order_qty.
NewOrder order(const QString& product = "PA") {
  return {"P30", "  E1 ", product, "82305-SD100", 1};
}

}  // namespace

class TstWorkOrderRegistration : public QObject {
  Q_OBJECT
 private slots:
  void productsAndFilters_data();
  void productsAndFilters();
  void numberedFromToday();
  void storedRowHasItsConstantColumns();
  void failedSaveLeavesNoRow();
};

void TstWorkOrderRegistration::productsAndFilters_data() {
  QTest::addColumn<QString>("pumbun");
  QTest::addColumn<QString>("carName");
  QTest::addColumn<QStringList>("expected");
  // PF is left out because it is linked only under E2/P30 and E1/P10. The rest come back in
  // product-code order.
  QTest::newRow("no filter") << "" << "" << QStringList{"PA", "PB", "PC", "PD", "PE"};
  // "SD1" is found inside both 82305-SD100 and 82306-SD100 but not inside 84610-SV200.
  QTest::newRow("part number anywhere") << "SD1" << "" << QStringList{"PA", "PB"};
  QTest::newRow("model name anywhere") << "" << "SUV" << QStringList{"PC"};
  // Filters combine with AND: "06" alone picks PB's part number, and "세단" belongs to C1, which PB
  // shares.
  QTest::newRow("both") << "06" << "세단" << QStringList{"PB"};
  // The quote typed by the user must match PD's part number AB'C-1 without breaking the query.
  QTest::newRow("apostrophe") << "B'C" << "" << QStringList{"PD"};
  // The wildcards are taken as typed, not as patterns.
  QTest::newRow("underscore literal") << "B_C" << "" << QStringList{};
  // "50%_" occurs literally in the C3 name, so both C3 products match. No other car name contains
  // it.
  QTest::newRow("percent literal") << "" << "50%_" << QStringList{"PD", "PE"};
  QTest::newRow("bracket literal") << "" << "[x]" << QStringList{"PD", "PE"};
  // A single space is a real filter, not "no filter". No part number contains a space, so nothing
  // matches.
  QTest::newRow("blank as typed") << " " << "" << QStringList{};
}

void TstWorkOrderRegistration::productsAndFilters() {
  QFETCH(QString, pumbun);
  QFETCH(QString, carName);
  QFETCH(QStringList, expected);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  QCOMPARE(products(pumbun, carName), expected);
  // Filtering never raises a prompt, even on the odd inputs above.
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstWorkOrderRegistration::numberedFromToday() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // Earlier days do not count; yesterday's high number must not leak into today.
  QVERIFY(env.exec("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq) VALUES ('20261211042', '20261211042001')"));
  // The environment's clock sits on 2026-12-12, so numbering starts at 001 under that prefix. It
  // ignores the 042 already taken on the 11th.
  QCOMPARE(registerOrder(order()), std::optional<QString>("20261212001"));
  QCOMPARE(registerOrder(order("PB")), std::optional<QString>("20261212002"));
  // The line is the number and "001" as text, exactly (not a sum of the two).
  mes::test::Query q;
  // Both rows from today are read back in number order, so the first row is 001 and the second is
  // 002.
  QVERIFY(q.exec("SELECT prod_no, seq, typeof(seq) FROM B_JAKUPJISI_MASTER WHERE jisi_date = '2026-12-12'"
                 " ORDER BY prod_no"));
  QVERIFY(q.next());
  QCOMPARE(q.value(1).toString(), QString("20261212001001"));
  // SQLite reports the stored type; "text" shows the line was joined as a string, not added as
  // numbers.
  QCOMPARE(q.value(2).toString(), QString("text"));
  QVERIFY(q.next());
  QCOMPARE(q.value(0).toString(), QString("20261212002"));
  QCOMPARE(q.value(1).toString(), QString("20261212002001"));
  // The next day starts again at 001.
  env.clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)));
  QCOMPARE(registerOrder(order()), std::optional<QString>("20261213001"));
  // A full day refuses rather than wrap to 000.
  QVERIFY(env.exec("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq) VALUES ('20261213999', '20261213999001')"));
  // Queues the answer for the one prompt the refusal raises, so the test does not wait on it.
  env.prompts.answer(Answer::Ok);
  QCOMPARE(registerOrder(order()), std::nullopt);
  // Only the 001 from earlier and the inserted 999 exist; the refused call added no third row.
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE prod_no LIKE '20261213%'").toInt(), 2);
}

void TstWorkOrderRegistration::storedRowHasItsConstantColumns() {
  test::Env env;
  QVERIFY(env.openDb("SQLite3", false, kMasters));  // the ODBC client path
  QVERIFY(registerOrder(order()));
  mes::test::Query q;
  QVERIFY(q.exec("SELECT prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code,"
                 " product_code, pumbun, palette_code, Plan_Qty, order_qty, end_yn, employee_Su,"
                 " employee, employee_No, Bom_Code, Juya_Gubun, jisi_time, sunbun, last_date,"
                 " last_time, user_id, Qty, Bad_Qty, Jakup_Num FROM B_JAKUPJISI_MASTER"));
  QVERIFY(q.next());
  // The 22 values line up with the first 22 selected columns. They are compared as strings, so 0
  // and "0" are equal. last_date and last_time come from the test clock.
  const QVariantList expected = {"20261212001", "20261212001001", "P30", "2026-12-12", "E1", "PA",
                                 "PA", "82305-SD100", "", 0, 1, "1", 1, "", "", "", "1", "", "1",
                                 "2026-12-12", "093005", ""};
  for (int i = 0; i < expected.size(); ++i)
    QVERIFY2(q.value(i).toString() == expected[i].toString(), qPrintable(QString::number(i)));
  // Quantities stay open until a run ends.
  QVERIFY(q.value(22).isNull());
  QVERIFY(q.value(23).isNull());
  QVERIFY(q.value(24).isNull());
  // The columns the insert gives no value are empty text, not NULL.
  QCOMPARE(env.scalar("SELECT typeof(palette_code) || typeof(employee) || typeof(employee_No) ||"
                      " typeof(Bom_Code) || typeof(jisi_time) || typeof(user_id) FROM B_JAKUPJISI_MASTER")
               .toString(),
           QString("text").repeated(6));
}

void TstWorkOrderRegistration::failedSaveLeavesNoRow() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, kMasters));
  // Aborts every insert into the table with a known message, so the save fails inside the
  // database.
  QVERIFY(env.exec("CREATE TRIGGER refuse BEFORE INSERT ON B_JAKUPJISI_MASTER"
                   " BEGIN SELECT RAISE(ABORT, 'order refused'); END"));
  QCOMPARE(registerOrder(order()), std::nullopt);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER").toInt(), 0);
  // Exactly one prompt is shown, and it carries the database's own error text.
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.contains("order refused"));
  // The error is also appended to a log file named by year and month of the clock.
  QVERIFY(env.readFile("202612.err").contains("ERR LOCATION : frm_S_Jakup"));
}

QTEST_MAIN(TstWorkOrderRegistration)
#include "tst_workorderregistration.moc"
