// The database build's day placeholders, and the demo database built on days other than the one
// its data was written on: the road a newcomer is told to walk must be there on any day.
#include <QTest>

#include "TestSupport.h"
#include "production/RunFixture.h"
#include "data/DbScript.h"
#include "rules/production/MaterialGrid.h"
#include "rules/workorders/WorkOrderList.h"
#include "rules/production/LotList.h"
#include "rules/reports/ReportLists.h"

using namespace mes;

namespace {

constexpr const char* kDemoAddress = "10.10.1.21";

QList<QStringList> rowsOf(const SqlStatement& st, const QStringList& fields) {
  Recordset rs;
  QList<QStringList> out;
  if (!gfOpenRS(st, rs, QStringLiteral("test"))) return out;
  for (; !rs.eof(); rs.moveNext()) {
    QStringList row;
    for (const QString& f : fields) row << rs.text(f);
    out << row;
  }
  return out;
}

QString yyyyMMdd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

}  // namespace

class TstDbScript : public QObject {
  Q_OBJECT
 private slots:
  void expansion_data();
  void expansion();
  void demoOnAnyDay_data();
  void demoOnAnyDay();
};

void TstDbScript::expansion_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QDate>("day");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("expanded");
  QTest::newRow("the day") << "'{D}'" << QDate(2027, 3, 1) << true << "'2027-03-01'";
  QTest::newRow("back over a leap day") << "'{D-1}'" << QDate(2028, 3, 1) << true << "'2028-02-29'";
  QTest::newRow("lot form over a year end")
      << "'CL-{D-1:yyMMdd}-01'" << QDate(2027, 1, 1) << true << "'CL-261231-01'";
  QTest::newRow("document number ahead")
      << "'{D+2:yyyyMMdd}001'" << QDate(2026, 12, 30) << true << "'20270101001'";
  QTest::newRow("several, text around kept")
      << "('도장 {D-37}', '{D:yyyy-MM-dd}') -- {D-1:yyyyMMdd}/P20" << QDate(2026, 12, 12) << true
      << "('도장 2026-11-05', '2026-12-12') -- 20261211/P20";
  QTest::newRow("nothing to expand needs no day")
      << "INSERT INTO T VALUES ('{x}', 'D-1');" << QDate() << true
      << "INSERT INTO T VALUES ('{x}', 'D-1');";
  QTest::newRow("unknown form") << "'{D-1:dd.MM.yy}'" << QDate(2026, 12, 12) << false << "";
  QTest::newRow("offset not a number") << "'{D-x}'" << QDate(2026, 12, 12) << false << "";
  QTest::newRow("misspelt") << "'{DAY}'" << QDate(2026, 12, 12) << false << "";
  QTest::newRow("no day given") << "'{D}'" << QDate() << false << "";
}

void TstDbScript::expansion() {
  QFETCH(QString, script);
  QFETCH(QDate, day);
  QFETCH(bool, ok);
  QFETCH(QString, expanded);
  QByteArray text = script.toUtf8();
  QString error;
  QCOMPARE(expandDayPlaceholders(text, day, &error), ok);
  if (ok) {
    QCOMPARE(QString::fromUtf8(text), expanded);
  } else {
    // The failure names the placeholder, and the script is left as it was.
    QVERIFY2(error.contains(script.mid(1, script.size() - 2)), qPrintable(error));
    QCOMPARE(QString::fromUtf8(text), script);
  }
}

void TstDbScript::demoOnAnyDay_data() {
  QTest::addColumn<QDate>("day");
  QTest::newRow("the day the demo was written on") << QDate(2026, 12, 12);
  QTest::newRow("a leap day's morrow") << QDate(2028, 3, 1);
  QTest::newRow("new year's day") << QDate(2027, 1, 1);
}

void TstDbScript::demoOnAnyDay() {
  QFETCH(QDate, day);
  test::Env env;
  env.clock.set(QDateTime(day, QTime(7, 55)));
  QVERIFY(env.openDb(QStringLiteral("QSQLITE"), true));
  const QString today = env.clock.today();
  const QString d0 = yyyyMMdd(day);
  const QString d1 = yyyyMMdd(day.addDays(-1));

  // The main list of the demo terminal: today's orders of its equipment (one of them ended
  // early this morning, with its run), yesterday's stopped run and yesterday's run waiting for
  // inspection, each of those with its run.
  using namespace workorders;
  const QList<QStringList> list =
      rowsOf(listQuery(ListFilter::none(), CrewFrom::RunElseOrder, today, kDemoAddress),
             {QStringLiteral("op_seq_sub"), QStringLiteral("지시번호"), QStringLiteral("완료여부"),
              QStringLiteral("제품코드")});
  QStringList runs, seqs, states;
  for (const QStringList& r : list) {
    runs << r[0];
    seqs << r[1];
    states << r[2];
  }
  QCOMPARE(seqs, (QStringList{d1 + "003001", d1 + "004001", d0 + "001001", d0 + "002001",
                              d0 + "003001", d0 + "004001", d0 + "006001"}));
  using namespace order_status;
  QCOMPARE(states, (QStringList{kStoppedText, kAwaitingInspectionText, kRegisteredText,
                                kRegisteredText, kRegisteredText, kRegisteredText, kDoneText}));
  QCOMPARE(runs, (QStringList{d1 + "003001", d1 + "004001", "", "", "", "", d0 + "001001"}));

  // Every material of every listed product has a lot in stock on the lot picker.
  QSet<QString> products;
  for (const QStringList& r : list) products << r[3];
  int materials = 0;
  for (const QString& product : products) {
    for (const QStringList& m : rowsOf(material::bomQuery(product), {QStringLiteral("product_code")})) {
      ++materials;
      const QList<QStringList> lots =
          rowsOf(lotpicker::lotListQuery(m[0], today), {QStringLiteral("LOT NO")});
      QVERIFY2(!lots.isEmpty(), qPrintable(product + " needs " + m[0] + ", which has no lot"));
    }
  }
  QVERIFY(materials > 0);

  // The day's lists have that morning's run, its defects and its downtime.
  using namespace reports;
  QCOMPARE(rowsOf(productionListQuery(day, kDemoAddress, {}), {QStringLiteral("생산실적번호")}),
           (QList<QStringList>{{d0 + "001001"}}));
  QCOMPARE(rowsOf(defectListQuery(day, kDemoAddress, {}), {QStringLiteral("부적합명")}).size(), 2);
  QCOMPARE(rowsOf(downtimeListQuery(day, kDemoAddress, {}), {QStringLiteral("비가동명")}),
           (QList<QStringList>{{QStringLiteral("금형 교체")}}));

  // The demo ledgers' running balances agree with their movements, in the posting order.
  QCOMPARE(test::ledgerBreaks(env, QStringLiteral("S_PRODUCT_STORE")), 0);
  QCOMPARE(test::ledgerBreaks(env, QStringLiteral("P_PRODUCT_STORE")), 0);
  // Nothing is dated after the day the demo was built.
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_PRODUCT_STORE WHERE REG_DATE > ?", {today}).toInt(), 0);
  QVERIFY(env.prompts.asked.isEmpty());
}

QTEST_MAIN(TstDbScript)
#include "tst_dbscript.moc"
