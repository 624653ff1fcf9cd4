// The spreadsheet move ticket: a real .xlsx workbook whose sheet "공정이동표" holds the run's
// cells, read back from the unzipped file; a fresh workbook per ticket; the refusals.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QXmlStreamReader>

#include "TestSupport.h"
#include "rules/reports/ReportTexts.h"
#include "screens/reports/frm_S_operation_sheet.h"

using namespace mes;
using namespace mes::reports;
using namespace mes::reports::text;

namespace {

QByteArray unzipped(const QString& file, const QString& member) {
  QProcess p;
  p.start("unzip", {"-p", file, member});
  p.waitForFinished(30000);
  return p.readAllStandardOutput();
}

// Cell reference -> text, through the shared strings, of the first worksheet.
QMap<QString, QString> cellsOf(const QString& file) {
  QStringList shared;
  QXmlStreamReader ss(unzipped(file, "xl/sharedStrings.xml"));
  while (!ss.atEnd()) {
    ss.readNext();
    if (ss.isStartElement() && ss.name() == u"si") shared << QString();
    if (ss.isStartElement() && ss.name() == u"t") shared.last() += ss.readElementText();
  }
  QMap<QString, QString> cells;
  QXmlStreamReader ws(unzipped(file, "xl/worksheets/sheet1.xml"));
  QString ref, type;
  while (!ws.atEnd()) {
    ws.readNext();
    if (ws.isStartElement() && ws.name() == u"c") {
      ref = ws.attributes().value("r").toString();
      type = ws.attributes().value("t").toString();
    } else if (ws.isStartElement() && ws.name() == u"v") {
      const QString v = ws.readElementText();
      cells[ref] = type == "s" ? shared.value(v.toInt()) : v;
    }
  }
  return cells;
}

struct RowLook {
  double height = 0;      // the row's stated height in points, 0 when it states none
  bool custom = false;    // kept as stated when the file opens
  double largestFont = 0; // the largest font of its cells, in points
};

// Row number -> the row's height and the largest font its cells use, through the styles.
QMap<int, RowLook> rowsOf(const QString& file) {
  QList<double> fontSizes;
  QList<int> formatFont;
  QXmlStreamReader st(unzipped(file, "xl/styles.xml"));
  QString list;
  while (!st.atEnd()) {
    st.readNext();
    if (!st.isStartElement()) continue;
    if (st.name() == u"fonts" || st.name() == u"cellXfs" || st.name() == u"cellStyleXfs")
      list = st.name().toString();
    else if (list == "fonts" && st.name() == u"sz")
      fontSizes << st.attributes().value("val").toDouble();
    else if (list == "cellXfs" && st.name() == u"xf")
      formatFont << st.attributes().value("fontId").toInt();
  }
  QMap<int, RowLook> rows;
  QXmlStreamReader ws(unzipped(file, "xl/worksheets/sheet1.xml"));
  int row = 0;
  while (!ws.atEnd()) {
    ws.readNext();
    if (!ws.isStartElement()) continue;
    const auto a = ws.attributes();
    if (ws.name() == u"row") {
      row = a.value("r").toInt();
      rows[row].height = a.value("ht").toDouble();
      rows[row].custom = a.value("customHeight") == u"1";
    } else if (ws.name() == u"c") {
      const double size = fontSizes.value(formatFont.value(a.value("s").toInt()));
      rows[row].largestFont = qMax(rows[row].largestFont, size);
    }
  }
  return rows;
}

OperationSheetInput exampleRun() {
  OperationSheetInput r;
  r.lblWC_name = "프레스 / PRESS-01";
  r.lblproduct_name = "BRKT ASSY-FRT";
  r.lblOk_Cnt = "12";
  r.lblEmployee_name = "김철수";
  r.lblLotno = "L0315A1";
  r.lblProduct_code = "P1001";
  return r;
}

// The worker touches "발행".
void issue(frm_S_operation_sheet& w) {
  w.show();
  QTest::mouseClick(w.cmdmakestatement, Qt::LeftButton);
}

// Issues the ticket of run into the test's folder, opened by nothing; the workbook, or empty
// text when none was written.
QString issued(const test::Env& env, const OperationSheetInput& run) {
  frm_S_operation_sheet w(run);
  w.setOutputFolder(env.home());
  w.setOpener([](const QString&) { return true; });
  issue(w);
  return w.lastFile();
}

}  // namespace

class TstOperationSheet : public QObject {
  Q_OBJECT
 private slots:
  void cells_data() {
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QStringList>("expected");  // A1, B2 .. B8; "-" for an empty cell
    QTest::newRow("ended run")
        << "L0315A1" << "BRKT ASSY-FRT"
        << QStringList{"공정이동표(공정명 :프레스 / PRESS-01)", "BRKT ASSY-FRT", "-", "12EA",
                       "김철수", "2026-12-12", "*L0315A1/P1001*", "L0315A1"};
    QTest::newRow("no lot yet") << "" << "BRKT ASSY-FRT"
        << QStringList{"공정이동표(공정명 :프레스 / PRESS-01)", "BRKT ASSY-FRT", "-", "12EA",
                       "김철수", "2026-12-12", "*/P1001*", "-"};
    QTest::newRow("markup characters in a name") << "L1" << "<A&B> 'C'"
        << QStringList{"공정이동표(공정명 :프레스 / PRESS-01)", "<A&B> 'C'", "-", "12EA",
                       "김철수", "2026-12-12", "*L1/P1001*", "L1"};
  }
  void cells() {
    QFETCH(QString, lot);
    QFETCH(QString, product);
    QFETCH(QStringList, expected);
    test::Env env;
    OperationSheetInput run = exampleRun();
    run.lblLotno = lot;
    run.lblproduct_name = product;
    frm_S_operation_sheet w(run);
    w.setOutputFolder(env.home());
    QStringList opened;
    w.setOpener([&](const QString& p) {
      opened << p;
      return true;
    });
    QTest::mouseClick(w.cmdmakestatement, Qt::LeftButton);
    QVERIFY(env.prompts.asked.isEmpty());
    QCOMPARE(opened, QStringList{w.lastFile()});
    QVERIFY(w.lastFile().endsWith(".xlsx"));

    QVERIFY(unzipped(w.lastFile(), "xl/workbook.xml").contains("name=\"공정이동표\""));
    const QMap<QString, QString> cells = cellsOf(w.lastFile());
    const QStringList refs{"A1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"};
    for (int i = 0; i < refs.size(); ++i)
      QCOMPARE(cells.value(refs[i], "-"), expected[i]);
  }

  // Every row is as high as a line of its largest font with room around it (the Korean faces'
  // line is 1.15 of their size), so that the title does not run into row 2 and the rows do not
  // clip each other; the page is A4, as the grid's print and export.
  void rowsAsHighAsTheirFonts() {
    test::Env env;
    const QString file = issued(env, exampleRun());
    QVERIFY(!file.isEmpty());
    const QMap<int, RowLook> rows = rowsOf(file);
    QCOMPARE(rows.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QCOMPARE(rows[1].largestFont, 21.0);
    QCOMPARE(rows[2].largestFont, 14.0);
    for (auto r = rows.cbegin(); r != rows.cend(); ++r) {
      QVERIFY2(r->custom && r->height >= 1.3 * r->largestFont,
               qPrintable(QString("row %1: %2 pt for a %3 pt font")
                              .arg(r.key()).arg(r->height).arg(r->largestFont)));
    }
    QVERIFY(unzipped(file, "xl/worksheets/sheet1.xml").contains("paperSize=\"9\""));
  }

  // Every ticket is a workbook of its own: nothing of the first stays in the second.
  void secondTicketStartsFresh() {
    test::Env env;
    const QString first = issued(env, exampleRun());
    QVERIFY(!first.isEmpty());

    env.clock.advanceSecs(1);
    OperationSheetInput other = exampleRun();
    other.lblproduct_name = "WASHER";
    other.lblLotno = "";
    const QString second = issued(env, other);
    QVERIFY(!second.isEmpty());

    QVERIFY(first != second);
    const QMap<QString, QString> cells = cellsOf(second);
    QCOMPARE(cells.value("B2"), QString("WASHER"));
    QVERIFY(!cells.contains("B8"));
    QCOMPARE(cellsOf(first).value("B2"), QString("BRKT ASSY-FRT"));
  }

  void refusals_data() {
    QTest::addColumn<bool>("hasRun");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("message");
    QTest::newRow("no run on the production screen") << false << true << kNoRunScreen;
    QTest::newRow("a folder that is not there") << true << false
                                                << kSheetNotMade;
  }
  void refusals() {
    QFETCH(bool, hasRun);
    QFETCH(bool, folderExists);
    QFETCH(QString, message);
    test::Env env;
    frm_S_operation_sheet w(hasRun ? std::optional(exampleRun()) : std::nullopt);
    w.setOutputFolder(folderExists ? env.home() : env.path("gone/deeper"));
    int opened = 0;
    w.setOpener([&](const QString&) { return ++opened, true; });
    issue(w);
    QCOMPARE(opened, 0);
    QCOMPARE(env.prompts.asked.size(), 1);
    QVERIFY2(env.prompts.asked.first().text.startsWith(message),
             qPrintable(env.prompts.asked.first().text));
    QVERIFY(w.lastFile().isEmpty());
    QCOMPARE(QDir(env.home()).entryList({"*.xlsx"}), QStringList());
  }

  // Nothing to open it with: the workbook stays and the worker is told where.
  void noProgramToOpenIt() {
    test::Env env;
    frm_S_operation_sheet w(exampleRun());
    w.setOutputFolder(env.home());
    w.setOpener([](const QString&) { return false; });
    issue(w);
    QVERIFY(QFile::exists(w.lastFile()));
    QCOMPARE(env.prompts.asked.size(), 1);
    QVERIFY(env.prompts.asked.first().text.endsWith(w.lastFile()));
  }
};

QTEST_MAIN(TstOperationSheet)
#include "tst_operation_sheet.moc"
