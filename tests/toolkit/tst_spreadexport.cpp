// The grid's spreadsheet export and print: the workbook's rows, print area, titles, header,
// footer, margins and protection (read back by unzipping the file), the file's name and folder,
// the grid left as it was, and the printed pages.
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include "TestSupport.h"
#include "data/AppContext.h"
#include "toolkit/SpreadExport.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::spread;

namespace {

// Stands in for the export's surroundings: it writes into the folder that init sets under the test
// environment, and it records each file it is asked to open and each preview it is asked to show
// instead of acting on them. openFile always reports success.
struct FakeHost : ExportHost {
  QString dir;
  QStringList opened;
  QList<PageSetup> previews;
  QString outputDir() const override { return dir; }
  bool openFile(const QString& path) override {
    opened.append(path);
    return true;
  }
  // Keeps only the page set-up of each preview, so the print tests can compare its header,
  // orientation and last row with what was written to the workbook.
  void showPreview(const ExportTable&, const PageSetup& setup, QWidget*) override { previews.append(setup); }
};

// A screen as the export sees it: its caption, and the header hook a screen with two header
// rows offers.
class Screen : public QWidget {
  Q_OBJECT
 public:
  // Records each argument the header hook receives. Q_INVOKABLE makes the hook reachable by name
  // through the meta-object system, which is how a screen without a shared base type can offer it.
  QList<int> headerCalls;
  Q_INVOKABLE void lsSSHeader(int n) { headerCalls.append(n); }
};

// A grid of three columns (text, number, hidden text) with header rows and data rows.
struct Grid {
  SpreadView ss;
  clsSpread CS1;
  // The grid's data rows hold "부품 r" and 1000 + r, so row 20 gives 1020 and row 120 prints as
  // 1,120. Column 3 is hidden, and the tests check that it stays hidden in the workbook and is
  // left out of the printed pages.
  explicit Grid(int rows, int headerRows = 1) {
    CS1.Spr(&ss);
    CS1.SetInit(0, 3, 12, 0, 9, false, true, true, QString::number(headerRows));
    CS1.SetColType(1, "품명", {.argColID = "품명", .argColWidth = 20, .argCellType = TypeEdit});
    CS1.SetColType(2, "수량", {.argColID = "수량", .argCellType = TypeNumber, .argDecPlaces = 0,
                               .argHalign = AlignRight});
    CS1.SetColType(3, "비고", {.argColID = "비고", .argColHidden = true});
    // Only a grid with two header rows gets the second header texts, such as "둘째2", which
    // twoHeaderRowsCallTheScreen looks for among the workbook's strings.
    if (headerRows > 1)
      for (int c = 1; c <= 3; ++c) CS1.SetText(c, kHeaderRow + 1, QStringLiteral("둘째%1").arg(c));
    ss.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
      CS1.TextWithColID("품명", r, QStringLiteral("부품 %1").arg(r));
      CS1.ValueWithColID("수량", r, 1000 + r);
    }
  }
};

// Reads one member of the .xlsx archive with the external unzip tool, whose -p option sends it to
// standard output. It returns empty bytes if the tool or the member is missing, so a check on the
// result then fails rather than crashing.
QByteArray member(const QString& file, const QString& name) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
  unzip.waitForFinished();
  return unzip.readAllStandardOutput();
}

// Takes the text of the first such element, but only when the element holds no child tags. Only
// &amp; is unescaped, so header codes such as "&C&24..." compare literally, while any other entity
// stays escaped.
QString xmlText(const QByteArray& xml, const QString& element) {
  const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(element));
  QString s = re.match(QString::fromUtf8(xml)).captured(1);
  return s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Returns the text of the workbook's built-in _xlnm.<name> defined name, or an empty string when
// there is none.
QString definedName(const QByteArray& workbook, const QString& name) {
  const QRegularExpression re(QStringLiteral("<definedName name=\"_xlnm.%1\"[^>]*>([^<]*)</definedName>").arg(name));
  return re.match(QString::fromUtf8(workbook)).captured(1);
}

}  // namespace

class TstSpreadExport : public QObject {
  Q_OBJECT
 private slots:
  // Each test gets a fresh environment, an empty "excel" folder under it and cleared records. The
  // host is registered before any export runs.
  void init() {
    env = std::make_unique<test::Env>();
    host.dir = env->path(QStringLiteral("excel"));
    host.opened.clear();
    host.previews.clear();
    setExportHost(&host);
  }
  // Unregisters the host before the environment, and with it the host's folder, is dropped.
  void cleanup() {
    setExportHost(nullptr);
    env.reset();
  }

  void workbookHoldsHeaderAndRowsWithPageSetUp();
  void nameFromCaptionAndClock();
  void sameSecondNeverOverwrites();
  void headerCodes_data();
  void headerCodes();
  void emptyGridWritesNothing();
  void twoHeaderRowsCallTheScreen();
  void unwritableFolderShowsOneBox();
  void headerCodeParsing_data();
  void headerCodeParsing();
  void printedPagesRepeatTitles();

 private:
  std::unique_ptr<test::Env> env;
  FakeHost host;
};

// Twenty data rows plus one header row make 21 sheet rows. The print area is therefore $1:$21, and
// the print titles repeat only row 1.
void TstSpreadExport::workbookHoldsHeaderAndRowsWithPageSetUp() {
  Grid g(20);
  Screen screen;
  screen.setWindowTitle(QStringLiteral("생산작업현황"));
  g.CS1.Excel_Convert(&screen);

  QCOMPARE(host.opened.size(), 1);
  const QString file = host.opened.first();
  QVERIFY(QFile::exists(file));
  QCOMPARE(g.ss.MaxRows(), 20);  // the grid still has its own rows only
  QCOMPARE(g.CS1.TextWithColID("품명", 1), QStringLiteral("부품 1"));

  const QByteArray sheet = member(file, QStringLiteral("xl/worksheets/sheet1.xml"));
  const QByteArray workbook = member(file, QStringLiteral("xl/workbook.xml"));
  const QByteArray strings = member(file, QStringLiteral("xl/sharedStrings.xml"));
  QVERIFY(!sheet.isEmpty());
  QVERIFY(workbook.contains("name=\"Sheet1\""));
  QCOMPARE(QString::fromUtf8(sheet).count(QStringLiteral("<row ")), 21);
  QVERIFY(sheet.contains("<row r=\"21\""));
  QVERIFY(!sheet.contains("<row r=\"22\""));
  QCOMPARE(definedName(workbook, "Print_Area"), QStringLiteral("Sheet1!$1:$21"));
  QCOMPARE(definedName(workbook, "Print_Titles"), QStringLiteral("Sheet1!$1:$1"));
  // Header texts first, data below; numbers stay numbers.
  QVERIFY(strings.contains("품명"));
  QVERIFY(strings.contains("부품 20"));
  QVERIFY(sheet.contains("<v>1020</v>"));

  // The header puts the caption in the centre at size 24 and leaves the left and right sections
  // empty at size 10. The footer's &N and &P become the page count and the page number.
  QCOMPARE(xmlText(sheet, "oddHeader"), QStringLiteral("&C&24생산작업현황&L&10&R&10"));
  QCOMPARE(xmlText(sheet, "oddFooter"), QStringLiteral("&C&N페이지 중 &P페이지"));
  QVERIFY(sheet.contains("<pageMargins left=\"0.5\" right=\"0.5\" top=\"1\" bottom=\"0.5\""));
  QVERIFY(sheet.contains("orientation=\"landscape\""));
  // A4 like the print preview: a page set-up without a paper opens on Letter.
  QVERIFY(sheet.contains("paperSize=\"9\""));
  QVERIFY(sheet.contains("fitToPage=\"1\""));
  QVERIFY(sheet.contains("fitToHeight=\"10000\""));
  QVERIFY(sheet.contains("horizontalCentered=\"1\""));
  QVERIFY(sheet.contains("<sheetProtection"));
  QVERIFY(QRegularExpression(QStringLiteral("<col min=\"3\" max=\"3\"[^>]*hidden=\"1\""))
              .match(QString::fromUtf8(sheet))
              .hasMatch());
  // A successful export asks nothing of the worker.
  QVERIFY(env->prompts.asked.isEmpty());
}

void TstSpreadExport::nameFromCaptionAndClock() {
  // With the clock fixed, the name is the caption with its slashes dropped, followed by a
  // two-digit year, month, day, hour, minute and second. For example, 07:05:09 becomes 070509,
  // with each part zero-padded.
  env->clock.set(QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0)));
  Grid g(2);
  Screen screen;
  screen.setWindowTitle(QStringLiteral("A/B"));
  g.CS1.Excel_Convert(&screen);
  QCOMPARE(host.opened, QStringList{QDir(host.dir).filePath(QStringLiteral("AB240101120000.xlsx"))});
  QCOMPARE(exportFileName(QStringLiteral("생산/실적/현황"), QDateTime(QDate(2026, 12, 12), QTime(7, 5, 9))),
           QStringLiteral("생산실적현황261212070509.xlsx"));
}

// Both exports fall in the same second, so the second file gets a _2 suffix. The row counts of 3
// and 6 (data rows plus one header row) show that the first file was not overwritten.
void TstSpreadExport::sameSecondNeverOverwrites() {
  Grid first(2);
  Grid second(5);
  Screen screen;
  screen.setWindowTitle(QStringLiteral("목록"));
  first.CS1.Excel_Convert(&screen);
  second.CS1.Excel_Convert(&screen);
  QCOMPARE(host.opened.size(), 2);
  QVERIFY(host.opened[0] != host.opened[1]);
  QVERIFY(host.opened[1].endsWith(QStringLiteral("_2.xlsx")));
  // The first file still holds its own two rows.
  QCOMPARE(QString::fromUtf8(member(host.opened[0], QStringLiteral("xl/worksheets/sheet1.xml"))).count("<row "), 3);
  QCOMPARE(QString::fromUtf8(member(host.opened[1], QStringLiteral("xl/worksheets/sheet1.xml"))).count("<row "), 6);
}

// Convert is always landscape and sizes its centre at 24. Print uses a centre text as given, with
// no size code, and falls back to the caption at size 24 when the centre is empty. In these rows,
// orientation 1 is portrait and 2 is landscape.
void TstSpreadExport::headerCodes_data() {
  QTest::addColumn<bool>("print");
  QTest::addColumn<QStringList>("args");  // centre, left, right
  QTest::addColumn<int>("orientation");
  QTest::addColumn<QString>("header");
  QTest::addColumn<bool>("landscape");
  QTest::newRow("convert, caption") << false << QStringList{"", "", ""} << 2 << "&C&24현황&L&10&R&10" << true;
  QTest::newRow("convert, texts") << false << QStringList{"제목", "왼쪽", "오른쪽"} << 2
                                  << "&C&24제목&L&10왼쪽&R&10오른쪽" << true;
  QTest::newRow("print, centre as given, portrait") << true << QStringList{"제목", "", ""} << 1
                                                    << "&C제목&L&10&R&10" << false;
  QTest::newRow("print, caption, landscape") << true << QStringList{"", "", ""} << 2 << "&C&24현황&L&10&R&10"
                                             << true;
  // A text starting with a digit would fuse with its size code.
  QTest::newRow("digit after a size") << false << QStringList{"2공장", "1라인", ""} << 2
                                      << "&C&24 2공장&L&10 1라인&R&10" << true;
}

void TstSpreadExport::headerCodes() {
  QFETCH(bool, print);
  QFETCH(QStringList, args);
  QFETCH(int, orientation);
  QFETCH(QString, header);
  QFETCH(bool, landscape);
  Grid g(3);
  Screen screen;
  screen.setWindowTitle(QStringLiteral("현황"));
  if (print)
    g.CS1.Excel_Print(&screen, args[0], args[1], args[2], orientation);
  else
    g.CS1.Excel_Convert(&screen, args[0], args[1], args[2]);
  // Print opens nothing, so the file is found by listing the folder. If the folder is empty, the
  // name is empty and the header comparison fails.
  const QString file = QDir(host.dir).filePath(QDir(host.dir).entryList({"*.xlsx"}).value(0));
  const QByteArray sheet = member(file, QStringLiteral("xl/worksheets/sheet1.xml"));
  QCOMPARE(xmlText(sheet, "oddHeader"), header);
  QCOMPARE(sheet.contains("orientation=\"landscape\""), landscape);
  QCOMPARE(sheet.contains("orientation=\"portrait\""), !landscape);
  // Convert opens the file; print previews the same set-up and opens nothing.
  QCOMPARE(host.opened.size(), print ? 0 : 1);
  QCOMPARE(host.previews.size(), print ? 1 : 0);
  if (print) {
    QCOMPARE(host.previews.first().header, header);
    QCOMPARE(host.previews.first().landscape, landscape);
    // Three data rows plus one header row give a last row of 4.
    QCOMPARE(host.previews.first().lastRow, 4);
  }
}

// Each of the two calls on an empty grid asks one prompt and writes no file. The folder may not
// have been made at all.
void TstSpreadExport::emptyGridWritesNothing() {
  Grid g(0);
  Screen screen;
  g.CS1.Excel_Convert(&screen);
  g.CS1.Excel_Print(&screen);
  QCOMPARE(env->prompts.asked.size(), 2);
  QCOMPARE(env->prompts.asked.first().text,
           QStringLiteral("현재 레코드가 존재하지 않습니다\r\n엑셀로 변환할 데이터가 없습니다"));
  QCOMPARE(env->prompts.asked.first().title, kProgramTitle);
  QVERIFY(host.opened.isEmpty());
  QVERIFY(host.previews.isEmpty());
  QVERIFY(!QDir(host.dir).exists() || QDir(host.dir).isEmpty());
}

// With two header rows, the hook is called once, with 1. Four data rows plus two header rows give
// $1:$6, and both header rows repeat as titles.
void TstSpreadExport::twoHeaderRowsCallTheScreen() {
  Grid two(4, 2);
  Screen screen;
  two.CS1.Excel_Convert(&screen);
  QCOMPARE(screen.headerCalls, QList<int>{1});
  const QString file = host.opened.value(0);
  const QByteArray workbook = member(file, QStringLiteral("xl/workbook.xml"));
  QCOMPARE(definedName(workbook, "Print_Area"), QStringLiteral("Sheet1!$1:$6"));
  QCOMPARE(definedName(workbook, "Print_Titles"), QStringLiteral("Sheet1!$1:$2"));
  QVERIFY(member(file, QStringLiteral("xl/sharedStrings.xml")).contains("둘째2"));

  Grid one(4, 1);
  one.CS1.Excel_Convert(&screen);
  QCOMPARE(screen.headerCalls, QList<int>{1});  // one header row: no call
}

// A plain file named blocker sits where the folder would go, so the folder cannot be made. The
// worker gets one prompt, nothing is opened, and the grid keeps its rows and texts.
void TstSpreadExport::unwritableFolderShowsOneBox() {
  // A plain file where the folder should be: no folder can be made there.
  env->writeFile(QStringLiteral("blocker"), "x");
  host.dir = env->path(QStringLiteral("blocker/excel"));
  Grid g(3);
  Screen screen;
  g.CS1.Excel_Convert(&screen);
  QCOMPARE(env->prompts.asked.size(), 1);
  QVERIFY(env->prompts.asked.first().text.startsWith(QStringLiteral("엑셀 파일을 만들 수 없습니다.")));
  QVERIFY(host.opened.isEmpty());
  QCOMPARE(g.ss.MaxRows(), 3);
  QCOMPARE(g.CS1.TextWithColID("품명", 1), QStringLiteral("부품 1"));
}

// &L, &C and &R start sections, and text before any section code counts as centre. A doubled &&
// gives one ampersand. Font codes and &B are dropped, and a section without a size code is size
// 10.
void TstSpreadExport::headerCodeParsing_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QStringList>("texts");  // left, centre, right
  QTest::addColumn<double>("centreSize");
  QTest::newRow("export header") << "&C&24현황&L&10왼쪽&R&10오른쪽" << QStringList{"왼쪽", "현황", "오른쪽"} << 24.0;
  QTest::newRow("footer") << "&C&N페이지 중 &P페이지" << QStringList{"", "3페이지 중 2페이지", ""} << 10.0;
  QTest::newRow("doubled ampersand") << "&CA&&B" << QStringList{"", "A&B", ""} << 10.0;
  QTest::newRow("font and bold dropped") << "&C&\"맑은 고딕,굵게\"&B제목" << QStringList{"", "제목", ""} << 10.0;
  QTest::newRow("no section is centre") << "제목" << QStringList{"", "제목", ""} << 10.0;
}

void TstSpreadExport::headerCodeParsing() {
  QFETCH(QString, code);
  QFETCH(QStringList, texts);
  QFETCH(double, centreSize);
  // With a page number of 2 and a page count of 3, &N becomes 3 and &P becomes 2, as the footer
  // row shows.
  const HeaderText h = parseHeaderCode(code, 2, 3);
  QCOMPARE((QStringList{h.left.text, h.centre.text, h.right.text}), texts);
  QCOMPARE(h.centre.pointSize, centreSize);
}

// 120 rows at 150 dpi need at least two pages. pdftotext separates pages with form feeds. Every
// page must carry the header, the title row and its own footer, and none may show the hidden
// column.
void TstSpreadExport::printedPagesRepeatTitles() {
  Grid g(120);
  ExportTable table = exportTable(*g.ss.sheet());
  PageSetup setup;
  setup.header = headerCode(QStringLiteral("생산 목록"), QString(), QString());
  setup.lastRow = table.totalRows();
  const QString pdf = env->path(QStringLiteral("pages.pdf"));
  int pages = 0;
  {
    // The writer is scoped so that the PDF is finished and closed before pdftotext reads it.
    QPdfWriter writer(pdf);
    writer.setResolution(150);
    pages = paintTable(&writer, table, setup);
  }
  QVERIFY(pages >= 2);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  QVERIFY(text.waitForFinished());
  const QStringList printed = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
  for (int p = 1; p <= pages; ++p) {
    const QString page = printed.value(p - 1);
    QVERIFY2(page.contains(QStringLiteral("생산 목록")), qPrintable(page.left(200)));
    QVERIFY(page.contains(QStringLiteral("품명")));  // the title row on every page
    QVERIFY(page.contains(QStringLiteral("%1페이지 중 %2페이지").arg(pages).arg(p)));
    QVERIFY(!page.contains(QStringLiteral("비고")));  // hidden columns do not print
  }
  QVERIFY(printed.join(QString()).contains(QStringLiteral("부품 120")));
  // The number column prints with thousands grouping, so 1120 shows as 1,120.
  QVERIFY(printed.join(QString()).contains(QStringLiteral("1,120")));
}

QTEST_MAIN(TstSpreadExport)
#include "tst_spreadexport.moc"
