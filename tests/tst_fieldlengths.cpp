// Every text a worker types that is saved keeps no more characters (UTF-16 code units, as
// nvarchar counts them, and never half a character) than the SQL Server columns it is saved in
// declare (db/mssql/schema.sql, read here, so a changed column cannot leave a bound behind it): a
// longer text would fail the whole save there. Where the screen's own
// layout gives a smaller length (60 in the grids), that one holds.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <limits>

#include "TestSupport.h"
#include "rules/production/EntryGrids.h"
#include "rules/quality/GongjungTestRules.h"
#include "rules/quality/JajuTestRules.h"
#include "rules/quality/ReworkRules.h"
#include "screens/Screens.h"
#include "screens/production/frm_S_dayReport.h"

using namespace mes;

namespace {

// What a scanner or a paste brings at once: longer than any column; and one of characters of two
// code units (emoji) after one of one, so that every even bound falls inside a character.
const QString kLongScan(1000, QChar(u'가'));
const QString kLongEmojiScan = QStringLiteral("가") + QStringLiteral("\U0001F600").repeated(600);

// Whether the text ends in the first half of a character.
bool endsInHalf(const QString& text) { return !text.isEmpty() && text.back().isHighSurrogate(); }

// The code units a box keeps of a long scan; -1 when it cuts a character in half.
int keptBy(QLineEdit* box) {
  box->clear();
  box->insert(kLongEmojiScan);
  if (endsInHalf(box->text())) return -1;
  box->clear();
  box->insert(kLongScan);
  return int(box->text().size());
}
int keptBy(QPlainTextEdit* box) {
  box->clear();
  box->insertPlainText(kLongEmojiScan);
  if (endsInHalf(box->toPlainText())) return -1;
  box->clear();
  box->insertPlainText(kLongScan);
  return int(box->toPlainText().size());
}

// A grid cell's length, as its column table lays it out.
int cellLength(const QList<spread::Column>& columns, const QString& id) {
  for (const spread::Column& c : columns)
    if (c.id == id) return c.type == spread::TypeEdit && !c.locked ? c.maxLength : -1;
  return -1;  // no such typed cell
}

frm_S_dayReport* dayReport() { return frm_S_dayReport::instance(); }

// Each field by the name the table below gives it.
const QHash<QString, std::function<int()>>& fields() {
  static const QHash<QString, std::function<int()>> f = [] {
    QHash<QString, std::function<int()>> m;
    m["run lot"] = [] { return keptBy(dayReport()->txtLot_No); };
    m["production remark"] = [] { return keptBy(dayReport()->TxtSangsan_Bigo); };
    m["equipment history"] = [] { return keptBy(dayReport()->TxtEquipment_History); };
    m["equipment remark"] = [] { return keptBy(dayReport()->TxtEquipment_bigo); };
    m["temperature"] = [] { return keptBy(dayReport()->txtTemperature); };
    m["coolant"] = [] { return keptBy(dayReport()->txtHumidity); };
    m["dew point"] = [] { return keptBy(dayReport()->txtDewPoint); };
    m["defect remark"] = [] { return cellLength(entry::defects::columns(), entry::defects::col::kRemark); };
    for (int n = 1; n <= jaju::kReadings; ++n)
      m[jaju::col::reading(n)] = [n] { return cellLength(jaju::gridColumns(), jaju::col::reading(n)); };
    m["item check"] = [] { return cellLength(jaju::gridColumns(), jaju::col::kCheck); };
    m["item remark"] = [] { return cellLength(jaju::gridColumns(), jaju::col::kRemark); };
    m["rework lot"] = [] { return cellLength(rework::reworkColumns(), rework::col::kLot); };
    m["item done"] = [] { return cellLength(inspection::itemColumns(), inspection::col::kDone); };
    return m;
  }();
  return f;
}

}  // namespace

class TstFieldLengths : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    registerScreens();
    QVERIFY(env_.openDb());
  }
  void cleanupTestCase() {
    if (frm_S_dayReport::isLoaded()) delete frm_S_dayReport::instance();
  }
  void keepsNoMoreThanItsColumns_data();
  void keepsNoMoreThanItsColumns();

 private:
  test::Env env_;
};

void TstFieldLengths::keepsNoMoreThanItsColumns_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QStringList>("columns");  // every column the text is saved in
  QTest::addColumn<int>("layout");           // the layout's own length, 0 when it gives none
  const QStringList lot = {"S_PRODUCT_STORE.lot_no", "P_PRODUCT_STORE.lot_no", "P_PRODUCT_IPGO.lot_no"};
  // The production entry's boxes: the run's lot goes into the run, the ledgers, the lot history
  // and the move ticket; remarks and readings into the run.
  QTest::newRow("run lot") << "run lot"
                           << QStringList{"P_SANGSAN_MASTER.lot_no", "S_LOT_HISTORY.lot_no",
                                          "S_DATAREPORT1.Lot_no", "S_DATAREPORT1.Lot_no2"} + lot
                           << 0;
  QTest::newRow("production remark") << "production remark" << QStringList{"P_SANGSAN_MASTER.Sangsan_Bigo"} << 0;
  QTest::newRow("equipment history") << "equipment history" << QStringList{"P_SANGSAN_MASTER.Equipment_History"}
                                     << 0;
  QTest::newRow("equipment remark") << "equipment remark" << QStringList{"P_SANGSAN_MASTER.Equipment_bigo"} << 0;
  QTest::newRow("temperature") << "temperature" << QStringList{"P_SANGSAN_MASTER.Temperature"} << 0;
  QTest::newRow("coolant") << "coolant" << QStringList{"P_SANGSAN_MASTER.Humidity"} << 0;
  QTest::newRow("dew point") << "dew point" << QStringList{"P_SANGSAN_MASTER.DewPoint"} << 0;
  // Typed grid cells.
  QTest::newRow("defect remark") << "defect remark" << QStringList{"P_BADQTY.Bigo"} << 60;
  for (int n = 1; n <= jaju::kReadings; ++n) {
    const QString x = jaju::col::reading(n);
    QTest::newRow(qPrintable("article reading " + x))
        << x << QStringList{"Q_CHOJUNGJONGTEST_RESULT_SUB." + x} << 60;
  }
  QTest::newRow("article item check") << "item check" << QStringList{"Q_CHOJUNGJONGTEST_RESULT_SUB.process_check"}
                                      << 60;
  QTest::newRow("article item remark") << "item remark" << QStringList{"Q_CHOJUNGJONGTEST_RESULT_SUB.contents_sub"}
                                       << 60;
  QTest::newRow("rework lot") << "rework lot" << QStringList{"S_REWORK_MASTER.lot_no"} + lot << 60;
  QTest::newRow("process inspection mark") << "item done" << QStringList{"S_GONGJUNGTEST_RESULT_SUB.Test_Fin"} << 60;
}

void TstFieldLengths::keepsNoMoreThanItsColumns() {
  QFETCH(QString, field);
  QFETCH(QStringList, columns);
  QFETCH(int, layout);
  static const test::MssqlTables tables = test::mssqlTables(test::mssqlScript("schema.sql"));
  static const QRegularExpression nvarchar(QStringLiteral(R"(^nvarchar\((\d+)\)$)"));
  int declared = std::numeric_limits<int>::max();
  for (const QString& tc : columns) {
    const QStringList parts = tc.split('.');
    QVERIFY2(tables.value(parts[0]).contains(parts[1]), qPrintable(tc + " not in schema.sql"));
    // A bound counts characters, as nvarchar does; varchar counts the code page's bytes, two to
    // a Korean character.
    const auto m = nvarchar.match(tables[parts[0]][parts[1]].type);
    QVERIFY2(m.hasMatch(), qPrintable(tc + " is " + tables[parts[0]][parts[1]].type));
    declared = std::min(declared, m.captured(1).toInt());
  }
  const int expected = layout > 0 ? std::min(layout, declared) : declared;
  QVERIFY(fields().contains(field));
  QCOMPARE(fields()[field](), expected);
}

QTEST_MAIN(TstFieldLengths)
#include "tst_fieldlengths.moc"
