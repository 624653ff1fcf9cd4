// Filling a grid from a query: by position whatever the aliases, numbers from either client,
// the result codes (row count, -99 without a connection, 0 after a reported failure), the old
// rows kept on every failure, refills that leave nothing of the old rows, and a long list
// that appears at once.
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "TestSupport.h"
#include "data/ModBas.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::spread;

namespace {

constexpr int kColumns = 24;

// A list grid laid out as the screens do it: number columns 17 to 19, a check box at 24.
struct ListGrid {
  SpreadView ss;
  clsSpread CS1;
  ListGrid() {
    CS1.Spr(&ss);
    CS1.SetInit(0, kColumns, 35, 0, 12, true, true, false);
    for (int c = 1; c <= kColumns; ++c) {
      SprColType t{.argColID = QStringLiteral("id%1").arg(c), .argLock = true};
      if (c >= 17 && c <= 19) {
        t.argCellType = TypeNumber;
        t.argDecPlaces = c == 17 ? 2 : 0;
      }
      if (c == kColumns) t.argCellType = TypeCheckBox;
      CS1.SetColType(c, QStringLiteral("h%1").arg(c), t);
    }
  }
};

// The SELECT list of n rows whose field c of row r is "r-c", aliased so that no alias matches
// a column id, with numbers for the number columns and 1 or 0 for the check box.
QString listQuery(int rows) {
  QString fields;
  for (int c = 1; c <= kColumns; ++c) {
    if (c > 1) fields += QStringLiteral(", ");
    if (c == 17)
      fields += QStringLiteral("i * 1000 + 0.5 AS [id18]");
    else if (c == 18 || c == 19)
      fields += QStringLiteral("i AS [id%1]").arg(c - 1);
    else if (c == kColumns)
      fields += QStringLiteral("i % 2 AS [check]");
    else
      fields += QStringLiteral("CAST(i AS TEXT) || '-%1' AS [id%2]").arg(c).arg(kColumns + 1 - c);
  }
  return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
                        "SELECT %2 FROM n ORDER BY i")
      .arg(rows)
      .arg(fields);
}

}  // namespace

class TstSpreadFill : public QObject {
  Q_OBJECT
 private:

 private slots:
  void fillsByPosition_data() { test::driverRows(); }
  void fillsByPosition();
  void numbersFromTheDatabase_data() { test::driverRows(); }
  void numbersFromTheDatabase();
  void refillLeavesNothingOfTheOldRows();
  void fillKeepsTheWidthTheWorkerGaveAColumn();
  void badSqlReportedOnceRowsKept_data();
  void badSqlReportedOnceRowsKept();
  void closedConnectionReopensSilently();
  void noConnectionGivesMinus99RowsKept();
  void fiveThousandRowsAppearAtOnce();
};

void TstSpreadFill::fillsByPosition() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver));
  ListGrid g;
  g.ss.SetActiveCell(1, 1);
  gBindResult = g.CS1.SetbindRS(listQuery(3), "frm_S_jakupjisi_list");
  QCOMPARE(gBindResult, 3);
  QCOMPARE(g.ss.MaxRows(), 3);
  // Field c - 1 fills column c: the aliases, which name other columns, play no part.
  QCOMPARE(g.CS1.TextWithColID("id1", 1), QString("1-1"));
  QCOMPARE(g.CS1.TextWithColID("id2", 3), QString("3-2"));
  QCOMPARE(g.CS1.TextWithColID("id23", 2), QString("2-23"));
  QCOMPARE(g.CS1.TextWithColID("id17", 2), QString("2,000.50"));
  QCOMPARE(g.CS1.GetCellText("id24", 1), QString("1"));
  QCOMPARE(g.CS1.GetCellText("id24", 2), QString("0"));
  // The columns keep their set-up on the new rows; no row is chosen until the worker picks one.
  QCOMPARE(g.CS1.GetColor(5, 3), QString::number(color::White));
  QVERIFY(!(g.ss.sheet()->flags(g.ss.sheet()->index(2, 4)) & Qt::ItemIsEditable));
  QCOMPARE(g.ss.ActiveRow(), 0);
  QVERIFY(env.prompts.asked.isEmpty());
  // Bound values reach the query as parameters, apostrophes and all.
  QCOMPARE(g.CS1.SetbindRS({"SELECT ?, ?", {"O'Brien --", 5}}, "x"), 1);
  QCOMPARE(g.CS1.GetText(1, 1), QString("O'Brien --"));
  QCOMPARE(g.CS1.GetText(2, 1), QString("5"));
}

void TstSpreadFill::numbersFromTheDatabase() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, false,
                     {"CREATE TABLE N (k INTEGER, q REAL, t TEXT, d TEXT)",
                      "INSERT INTO N VALUES (1, 1234.5, '100', '2026-12-12'), (2, NULL, NULL, NULL)"}));
  SpreadView ss;
  clsSpread cs;
  cs.Spr(&ss);
  cs.SetInit(0, 4);
  cs.SetColType(1, "k", {.argColID = "k"});
  cs.SetColType(2, "q", {.argColID = "q", .argCellType = TypeNumber});
  cs.SetColType(3, "t", {.argColID = "t", .argCellType = TypeNumber, .argDecPlaces = 0});
  cs.SetColType(4, "d", {.argColID = "d"});
  QCOMPARE(cs.SetbindRS("SELECT k, q, t, d FROM N ORDER BY k", "loc"), 2);
  QCOMPARE(cs.TextWithColID("q", 1), QString("1,234.50"));
  QCOMPARE(cs.ValueWithColID("q", 1), QString("1234.5"));
  QCOMPARE(cs.TextWithColID("t", 1), QString("100"));  // a number that arrives as text
  QCOMPARE(cs.TextWithColID("d", 1), QString("2026-12-12"));
  QCOMPARE(cs.TextWithColID("q", 2), QString());
  QCOMPARE(cs.ValueWithColID("q", 2), QString("0"));  // NULL reads as the number 0
  QCOMPARE(cs.GetValue(2, 2), QString());
  QCOMPARE(cs.TextWithColID("d", 2), QString());
}

void TstSpreadFill::refillLeavesNothingOfTheOldRows() {
  test::Env env;
  QVERIFY(env.openDb());
  ListGrid g;
  QCOMPARE(g.CS1.SetbindRS(listQuery(5), "loc"), 5);
  // The main screen colours each row by its status after the fill.
  g.CS1.SetColor(1, kColumns, 2, 2, 255);
  g.CS1.SetForeColor(3, 2, 255);
  g.CS1.SetText(0, 2, mark::Edited);
  g.CS1.SetRowHidden(3);
  QCOMPARE(g.CS1.SetbindRS(listQuery(3), "loc"), 3);
  QCOMPARE(g.ss.MaxRows(), 3);
  QCOMPARE(g.CS1.GetColor(1, 2), QString::number(color::White));
  QCOMPARE(g.CS1.GetForeColor(3, 2), QString::number(color::Black));
  QCOMPARE(g.CS1.GetText(0, 2), QString());
  QVERIFY(!g.ss.isRowHidden(2));
  QCOMPARE(g.CS1.TextWithColID("id1", 3), QString("3-1"));
  // An empty result is 0 rows.
  QCOMPARE(g.CS1.SetbindRS("SELECT 1 WHERE 1 = 0", "loc"), 0);
  QCOMPARE(g.ss.MaxRows(), 0);
}

void TstSpreadFill::fillKeepsTheWidthTheWorkerGaveAColumn() {
  test::Env env;
  QVERIFY(env.openDb());
  ListGrid g;
  QCOMPARE(g.CS1.SetbindRS(listQuery(3), "loc"), 3);
  const int design = g.ss.columnWidth(1);
  QCOMPARE(design, columnPixels(10));
  // The worker drags the second column wider; the lists refresh after every action.
  g.ss.horizontalHeader()->resizeSection(1, design + 120);
  QCOMPARE(g.CS1.SetbindRS(listQuery(5), "loc"), 5);
  QCOMPARE(g.ss.columnWidth(1), design + 120);
  QCOMPARE(g.ss.columnWidth(2), design);
  // A width the screen gives the column wins again, and so does a new set-up.
  g.CS1.SetColType(2, "h2", {.argColID = "id2", .argColWidth = 15, .argLock = true});
  QCOMPARE(g.ss.columnWidth(1), columnPixels(15));
  g.ss.horizontalHeader()->resizeSection(1, design + 120);
  g.CS1.SetInit(0, kColumns, 35, 0, 12, true, true, false);
  QCOMPARE(g.ss.columnWidth(1), columnPixels(10));
}

void TstSpreadFill::badSqlReportedOnceRowsKept_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("location");
  QTest::newRow("QSQLITE") << "QSQLITE" << "frm_S_jakupjisi_list";
  QTest::newRow("ODBC") << "SQLite3" << "frm_S_jakupjisi_list";
  QTest::newRow("no location") << "QSQLITE" << "";
}

void TstSpreadFill::badSqlReportedOnceRowsKept() {
  QFETCH(QString, driver);
  QFETCH(QString, location);
  test::Env env;
  QVERIFY(env.openDb(driver));
  ListGrid g;
  QCOMPARE(g.CS1.SetbindRS(listQuery(2), location), 2);
  gBindResult = g.CS1.SetbindRS("SELECT * FROM NoSuchTable", location);
  QCOMPARE(gBindResult, 0);
  QCOMPARE(g.ss.MaxRows(), 2);
  QCOMPARE(g.CS1.TextWithColID("id1", 2), QString("2-1"));
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.contains("NoSuchTable"));
  const QByteArray log = env.readFile("202612.err");
  QVERIFY(log.startsWith("[2026년12월12일 09시30분05초]\r\nERR NO("));
  QCOMPARE(log.count("[2026년"), 1);
  QCOMPARE(log.count("ERR LOCATION : "), location.isEmpty() ? 0 : 1);
  if (!location.isEmpty()) QVERIFY(log.contains("ERR LOCATION : frm_S_jakupjisi_list / "));
  // The grid fills again on the next good query.
  QCOMPARE(g.CS1.SetbindRS(listQuery(4), location), 4);
}

void TstSpreadFill::closedConnectionReopensSilently() {
  test::Env env;
  QVERIFY(env.openDb());
  ListGrid g;
  gAdoCn().reset();
  QCOMPARE(g.CS1.SetbindRS(listQuery(3), "loc"), 3);
  QVERIFY(env.prompts.asked.isEmpty());
  QVERIFY(gAdoCn().isOpen());
}

void TstSpreadFill::noConnectionGivesMinus99RowsKept() {
  test::Env env;
  QVERIFY(env.openDb());
  ListGrid g;
  QCOMPARE(g.CS1.SetbindRS(listQuery(2), "loc"), 2);
  gAdoCn().reset();
  gDBName = QStringLiteral("GONE");  // the database cannot be opened again
  QString loggedAtTheBox;
  env.prompts.onAsk = [&](const PromptRequest&) { loggedAtTheBox = QString::fromUtf8(env.readFile("202612.err")); };
  gBindResult = g.CS1.SetbindRS(listQuery(5), "loc");
  QCOMPARE(gBindResult, -99);
  QCOMPARE(g.ss.MaxRows(), 2);
  QCOMPARE(g.CS1.TextWithColID("id1", 2), QString("2-1"));
  // The worker is told once, by the connection's own box; the failure is in the log before it.
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.startsWith("데이타베이스를 OPEN 할수 없습니다."));
  QCOMPARE(loggedAtTheBox.count("ERR NO("), 1);
  QVERIFY(loggedAtTheBox.contains("ERR LOCATION : loc / "));
  QCOMPARE(QString::fromUtf8(env.readFile("202612.err")), loggedAtTheBox);
}

void TstSpreadFill::fiveThousandRowsAppearAtOnce() {
  test::Env env;
  QVERIFY(env.openDb());
  ListGrid g;
  g.ss.resize(1900, 1000);
  g.ss.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g.ss));
  // The rows arrive in one step: the view hears of them once, never row by row (how long that
  // takes is the benchmark's business, not a test's).
  QAbstractItemModel* model = g.ss.sheet();
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
  QCOMPARE(g.CS1.SetbindRS(listQuery(5000), "loc"), 5000);
  g.ss.scrollToBottom();
  QCoreApplication::processEvents();  // the grid paints the new rows
  QVERIFY2(resets.count() + inserts.count() <= 1 && changes.count() <= 1,
           qPrintable(QStringLiteral("%1 resets, %2 inserts, %3 changes")
                          .arg(resets.count()).arg(inserts.count()).arg(changes.count())));
  QCOMPARE(g.CS1.TextWithColID("id1", 5000), QString("5000-1"));
  QCOMPARE(g.CS1.TextWithColID("id17", 5000), QString("5,000,000.50"));
}

QTEST_MAIN(TstSpreadFill)
#include "tst_spreadfill.moc"
