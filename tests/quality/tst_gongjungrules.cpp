// The process inspection's rules without a screen: minutes and prices, totals, the refusal of
// bad quantities beyond the inspected quantity, and the statements of one save.
#include <QTest>

#include "TestSupport.h"
#include "rules/quality/GongjungTestRules.h"
#include "data/ModBas.h"

using namespace mes;
using namespace mes::inspection;

namespace {
// Prints a value with at most 15 significant digits, the precision a price is stored with, so 1000
// x 5 / 60 compares as "83.3333333333333" rather than as a raw double.
QString text15(const QVariant& v) { return QString::number(v.toDouble(), 'g', 15); }

// An inspection of 100 pieces started at 09:58, whose good 95 and bad 5 agree with the items' bad
// quantities 2 + 3 + 0. Each item is code, bad quantity, hourly rate and mark; the lower-case "ok"
// on the third item is expected back as "OK" in the saved row.
Inspection sample() {
  Inspection in;
  in.seq = "20261212003001";
  in.runNo = "20261212003001";
  in.productCode = "FG-1001";
  in.processCode = "P30";
  in.productKind = "완제품";
  in.inspectorNo = "1004";
  in.startDate = "2026-12-12";
  in.startTime = "09:58";
  in.inspected = 100;
  in.good = 95;
  in.bad = 5;
  in.items = {{"A001", 2, 6000, "OK"}, {"D001", 3, 1000, ""}, {"F001", 0, 250, "ok"}};
  return in;
}
}  // namespace

class TstProcessInspection : public QObject {
  Q_OBJECT
 private slots:
  void minutes_data();
  void minutes();
  void proration_data();
  void proration();
  void headerTotalsTheUnroundedPrices();
  void totals_data();
  void totals();
  void marks_data();
  void marks();
  void saveRows();
  void releaseComparesAndSets();
};

// endDay moves the save's day from 2026-12-12, so -1 is a save dated before the start. The rows
// expect the minutes to count as end minus start within one day when the end day is later: 23:50
// to 00:10 gives 20 whether one or two days have passed, and 10:04 to 10:03 the next day gives
// 1439.
void TstProcessInspection::minutes_data() {
  QTest::addColumn<QString>("startDay");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("end");
  QTest::addColumn<int>("endDay");  // the save's day: days after 2026-12-12
  QTest::addColumn<int>("minutes");
  const QString today = "2026-12-12", yesterday = "2026-12-11";
  QTest::newRow("five minutes") << today << "09:58" << "10:03" << 0 << 5;
  QTest::newRow("same minute") << today << "10:03" << "10:03" << 0 << 0;
  QTest::newRow("across midnight") << yesterday << "23:50" << "00:10" << 0 << 20;
  QTest::newRow("midnight to midnight") << today << "00:00" << "23:59" << 0 << 1439;
  QTest::newRow("one minute back, the next day") << yesterday << "10:04" << "10:03" << 0 << 1439;
  QTest::newRow("later clock, the next day") << yesterday << "10:04" << "10:05" << 0 << 1;
  QTest::newRow("earlier clock, two days on") << yesterday << "23:50" << "00:10" << 1 << 20;
  // The clock set back an hour after the hand-over: no day gone by, nothing to price.
  QTest::newRow("clock set back, the same day") << today << "09:10" << "08:10" << 0 << 0;
  // The clock set back across midnight: a day before the start's, even at a later clock time.
  QTest::newRow("clock set back to the day before") << today << "00:10" << "23:10" << -1 << 0;
  // Once the save's day is before the start's, the expected minutes are 0 whatever the two clock
  // times are.
  QTest::newRow("clock set back a day, later clock") << today << "09:10" << "10:10" << -1 << 0;
  QTest::newRow("clock set back a day, earlier clock") << today << "09:10" << "08:10" << -1 << 0;
  QTest::newRow("clock set back to the same clock") << today << "09:10" << "09:10" << -1 << 0;
  // An empty start, an hour of 24 or an empty start day all expect 0 minutes, not an error.
  QTest::newRow("unreadable start") << today << "" << "10:03" << 0 << 0;
  QTest::newRow("no such hour") << today << "24:10" << "10:03" << 0 << 0;
  QTest::newRow("no start day") << "" << "09:58" << "10:03" << 0 << 0;
}

// The end day is built the same way for every row: 2026-12-12 plus endDay days.
void TstProcessInspection::minutes() {
  QFETCH(QString, startDay);
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(int, endDay);
  QFETCH(int, minutes);
  QCOMPARE(inspectionMinutes(startDay, start, QDate(2026, 12, 12).addDays(endDay), end), minutes);
}

// The price written for one item: rate x minutes / 60 at full precision, stored with at most
// 15 significant digits; the end is the clock at the save with its seconds dropped.
void TstProcessInspection::proration_data() {
  // minutes is what the header's Test_Time should hold; price is rate x minutes / 60 as text15
  // prints it.
  QTest::addColumn<QString>("startDay");
  QTest::addColumn<QString>("start");
  QTest::addColumn<QTime>("saveAt");
  QTest::addColumn<double>("rate");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<QString>("price");
  QTest::newRow("A 6000 for 5 min") << "2026-12-12" << "09:58" << QTime(10, 3, 45) << 6000.0 << 5 << "500";
  QTest::newRow("B 1000 for 5 min") << "2026-12-12" << "09:58" << QTime(10, 3, 45) << 1000.0 << 5
                                    << "83.3333333333333";
  QTest::newRow("C 4500 for 5 min") << "2026-12-12" << "09:58" << QTime(10, 3, 45) << 4500.0 << 5 << "375";
  QTest::newRow("D 0 for 5 min") << "2026-12-12" << "09:58" << QTime(10, 3, 45) << 0.0 << 5 << "0";
  QTest::newRow("E 250 for 5 min") << "2026-12-12" << "09:58" << QTime(10, 3, 45) << 250.0 << 5
                                   << "20.8333333333333";
  QTest::newRow("seconds dropped") << "2026-12-12" << "09:58" << QTime(10, 3, 0) << 6000.0 << 5 << "500";
  // 09:55:59 is taken as 09:55, so 09:30 to the save is 25 minutes and 6000 x 25 / 60 = 2500.
  QTest::newRow("25 min") << "2026-12-12" << "09:30" << QTime(9, 55, 59) << 6000.0 << 25 << "2500";
  // 1234.5 x 7 / 60 = 8641.5 / 60 = 144.025, so the rate is not rounded to a whole number first.
  QTest::newRow("fractional rate") << "2026-12-12" << "14:00" << QTime(14, 7, 10) << 1234.5 << 7 << "144.025";
  QTest::newRow("same minute") << "2026-12-12" << "10:03" << QTime(10, 3, 59) << 6000.0 << 0 << "0";
  QTest::newRow("across midnight") << "2026-12-11" << "23:50" << QTime(0, 10, 30) << 6000.0 << 20 << "2000";
  // The clock set back an hour after the hand-over: no minute, no price (not 23 hours of it).
  QTest::newRow("clock set back an hour") << "2026-12-12" << "09:10" << QTime(8, 10, 30) << 6000.0 << 0 << "0";
}

// With one item the statements are that item's insert followed by the header's, and the header's
// total price must equal the item's price.
void TstProcessInspection::proration() {
  QFETCH(QString, startDay);
  QFETCH(QString, start);
  QFETCH(QTime, saveAt);
  QFETCH(double, rate);
  QFETCH(int, minutes);
  QFETCH(QString, price);
  Inspection in = sample();
  in.startTime = start;
  in.startDate = startDay;
  in.items = {{"A001", 0, rate, ""}};
  // The third argument is the number the item rows extend: saveRows expects "001", "002" and "003"
  // appended to it in bind 3.
  const SqlList rows = inspectionRows(in, "20261212001", QDateTime(QDate(2026, 12, 12), saveAt));
  QCOMPARE(rows.size(), 2);
  QCOMPARE(text15(rows[0].binds[9]), price);  // the item's Test_Price
  const QVariantList& header = rows[1].binds;
  QCOMPARE(header[7].toString(), saveAt.toString("HH:mm"));  // Test_End
  QCOMPARE(header[8].toInt(), minutes);                      // Test_Time
  QCOMPARE(text15(header[12]), price);                       // Test_Price of the one item
}

// Five items at 5 minutes: 500 + 83.333... + 375 + 0 + 20.833... = 979.1666..., which prints as
// 979.166666666667 only if the unrounded prices are summed.
void TstProcessInspection::headerTotalsTheUnroundedPrices() {
  Inspection in = sample();
  in.items = {{"A", 0, 6000, ""}, {"B", 0, 1000, ""}, {"C", 0, 4500, ""}, {"D", 0, 0, ""}, {"E", 0, 250, ""}};
  const SqlList rows = inspectionRows(in, "20261212001", QDateTime(QDate(2026, 12, 12), QTime(10, 3, 45)));
  QCOMPARE(rows.size(), 6);
  QCOMPARE(text15(rows.last().binds[12]), QString("979.166666666667"));
}

void TstProcessInspection::totals_data() {
  QTest::addColumn<double>("inspected");
  QTest::addColumn<QList<double>>("bads");
  QTest::addColumn<double>("good");
  QTest::addColumn<double>("bad");
  QTest::addColumn<bool>("refused");
  QTest::newRow("2 and 3 of 100") << 100.0 << QList<double>{2, 3} << 95.0 << 5.0 << false;
  QTest::newRow("no items") << 100.0 << QList<double>{} << 100.0 << 0.0 << false;
  QTest::newRow("all bad") << 100.0 << QList<double>{60, 40} << 0.0 << 100.0 << false;
  QTest::newRow("one more than inspected") << 100.0 << QList<double>{60, 41} << -1.0 << 101.0 << true;
  QTest::newRow("keyed fractions equal") << 0.3 << QList<double>{0.1, 0.2} << 0.0 << 0.3 << false;
  QTest::newRow("fraction above") << 2.5 << QList<double>{2.6} << -0.1 << 2.6 << true;
}

void TstProcessInspection::totals() {
  QFETCH(double, inspected);
  QFETCH(QList<double>, bads);
  QFETCH(double, good);
  QFETCH(double, bad);
  QFETCH(bool, refused);
  const Totals t = inspectionTotals(inspected, bads);
  // The totals are compared within 1e-9 because sums such as 0.1 + 0.2 are not exact in doubles.
  QVERIFY(qAbs(t.good - good) < 1e-9);
  QVERIFY(qAbs(t.bad - bad) < 1e-9);
  QCOMPARE(badExceedsInspected(inspected, t.bad), refused);
}

// An answer that trims to "ok" in any case becomes "OK"; any other text, a number or "NG" gives an
// empty mark.
void TstProcessInspection::marks_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("mark");
  QTest::newRow("OK") << "OK" << "OK";
  QTest::newRow("typed ok") << " ok " << "OK";
  QTest::newRow("NG clears") << "NG" << "";
  QTest::newRow("number clears") << "3" << "";
  QTest::newRow("typed text clears") << "OK'; DELETE FROM B_EMPLOYEE --" << "";
}

void TstProcessInspection::marks() {
  QFETCH(QString, answer);
  QFETCH(QString, mark);
  const QString m = completionMark(answer);
  QCOMPARE(m, mark);
  QVERIFY(!m.isNull());  // stored as empty text, never NULL
}

// The item rows and the header, in that order, every value bound; gUserID (empty on the road)
// is empty text, not NULL.
void TstProcessInspection::saveRows() {
  // gUserID is cleared first so that a value set elsewhere cannot reach the last bind, which must
  // come out as "".
  gUserID = QString();
  const Inspection in = sample();
  const SqlList rows = inspectionRows(in, "20261212007", QDateTime(QDate(2026, 12, 12), QTime(10, 3, 45)));
  // Three items give three statements, then the header last.
  QCOMPARE(rows.size(), 4);
  for (int i = 0; i < 3; ++i) {
    QVERIFY(rows[i].text.contains("INSERT INTO S_GONGJUNGTEST_RESULT_SUB"));
    // Each item insert carries -1 as its expected row count, whereas the release statement expects
    // exactly 1.
    QCOMPARE(rows[i].expectRows, -1);
    QCOMPARE(rows[i].binds.size(), 14);
  }
  // The trailing newline tells the header's table apart from S_GONGJUNGTEST_RESULT_SUB, whose name
  // starts with the same text.
  QVERIFY(rows[3].text.contains("INSERT INTO S_GONGJUNGTEST_RESULT\n"));

  const QVariantList& first = rows[0].binds;
  // Item binds in order: seq, run, base number, item number, start day, inspector, product, item
  // code, bad quantity, price (6000 x 5 / 60 = 500), mark, save day, save time as HHmmss, user id.
  const QVariantList expectedFirst{"20261212003001", "20261212003001", "20261212007", "20261212007001",
                                   "2026-12-12", "1004", "FG-1001", "A001", 2, 500, "OK",
                                   "2026-12-12", "100345", ""};
  for (int i = 0; i < expectedFirst.size(); ++i) QCOMPARE(first[i].toString(), expectedFirst[i].toString());
  QCOMPARE(rows[1].binds[3].toString(), QString("20261212007002"));
  QCOMPARE(rows[1].binds[10].toString(), QString(""));  // no mark
  QCOMPARE(rows[2].binds[3].toString(), QString("20261212007003"));
  QCOMPARE(rows[2].binds[10].toString(), QString("OK"));

  const QVariantList& h = rows[3].binds;
  // Header binds: seq, run, base number, start day, inspector, product, start, end 10:03 (the
  // seconds dropped), 5 minutes, inspected, good, bad, total price, an empty value, save day, save
  // time, user id.
  const QVariantList expectedHeader{"20261212003001", "20261212003001", "20261212007", "2026-12-12",
                                    "1004", "FG-1001", "09:58", "10:03", 5, 100, 95, 5,
                                    "", "", "2026-12-12", "100345", ""};
  QCOMPARE(h.size(), expectedHeader.size());
  // Bind 12 is a double, so it is checked below through text15 rather than as plain text.
  for (int i = 0; i < h.size(); ++i)
    if (i != 12) QCOMPARE(h[i].toString(), expectedHeader[i].toString());
  // 500 + 83.333... + 20.833...
  QCOMPARE(text15(h[12]), QString("604.166666666667"));
}

// The release moves an order's end_yn from "3" to "4" and must touch exactly one row. The binds
// hold the new value, the seq, then the value the order must still have, so an order in any other
// state is left as it is.
void TstProcessInspection::releaseComparesAndSets() {
  const SqlStatement st = releaseOrder("20261212003001");
  QCOMPARE(st.expectRows, 1);
  QVERIFY(st.text.contains("end_yn = ?"));
  QCOMPARE(st.binds, (QVariantList{"4", "20261212003001", "3"}));
}

QTEST_MAIN(TstProcessInspection)
#include "tst_gongjungrules.moc"
