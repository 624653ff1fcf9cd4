#pragma once
// A grid handed to the spreadsheet program: the grid's header rows and data rows, read from its
// sheet (the live grid is never touched), written as a real workbook with its page set-up, and
// the same table painted page by page for the print preview.
//
// clsSpread::Excel_Convert and Excel_Print drive it; the folder, the opener and the preview
// stand behind ExportHost so that tests can look at what would be opened or previewed.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace mes::spread {

class SpreadModel;

struct ExportColumn {
  int width = 10;  // the grid's width units, about one character each
  bool hidden = false;
  int halign = 0;  // 0 left, 1 right, 2 centre
  bool number = false;
  int decimals = 0;
  bool separator = true;
};

struct ExportCell {
  QString text;                   // as the grid shows it
  std::optional<double> number;   // a number cell's value; the file stores it as a number
};

struct ExportTable {
  QList<ExportColumn> columns;
  QList<QStringList> headerRows;       // one text per column
  QList<QList<ExportCell>> rows;       // the data rows in grid order
  int totalRows() const { return int(headerRows.size() + rows.size()); }
};

// The table as it stands in the sheet: header rows -1000.., then rows 1..MaxRows, columns
// 1..MaxCols.
ExportTable exportTable(const SpreadModel& sheet);

// Page set-up, with the header and footer in the spreadsheet's codes ("&L", "&C", "&R"
// sections; "&24" a font size; "&P" the page, "&N" the page count; "&&" a plain "&").
struct PageSetup {
  QString header;
  QString footer = QStringLiteral("&C&N페이지 중 &P페이지");
  bool landscape = true;
  int titleRows = 1;  // rows 1..titleRows repeat on every page
  int lastRow = 0;    // the print area is rows 1..lastRow
  double leftInch = 0.5, rightInch = 0.5, topInch = 1.0, bottomInch = 0.5;
};

// The header of an export: the centre text at 24 points, the left and right ones at 10.
// centreAsGiven puts the centre text in without a size code (the print path with a text of
// the caller's own).
QString headerCode(const QString& centre, const QString& left, const QString& right, bool centreAsGiven = false);
// A plain text inside a header code: "&" doubled so that it cannot start a code.
QString codeLiteral(const QString& text);

// One section of a header or footer as it prints.
struct HeaderSection {
  QString text;
  double pointSize = 10;
};
struct HeaderText {
  HeaderSection left, centre, right;
};
// Reads a header or footer code for one page: sections, sizes, page numbers filled in; codes the
// painter does not draw (bold, fonts, dates) are dropped.
HeaderText parseHeaderCode(const QString& code, int page, int pages);

// "<caption without '/'><yyMMddHHmmss>.xlsx".
QString exportFileName(const QString& caption, const QDateTime& moment);

// Writes the workbook: one sheet "Sheet1", the header rows centred, every cell shrinking to its
// width, the page set-up, the sheet protected without a password. False with the reason.
bool writeWorkbook(const QString& path, const ExportTable& table, const PageSetup& setup, QString* error);

// Paints the printable pages (hidden columns left out, one page wide, the title rows on every
// page) onto a printer or a PDF; the number of pages painted.
int paintTable(QPagedPaintDevice* device, const ExportTable& table, const PageSetup& setup);

// Where the export goes and what happens after it.
class ExportHost {
 public:
  virtual ~ExportHost() = default;
  // The folder the workbooks go to: [WORK_INFO] EXCELDIR in conf.ini, else "excel" in the
  // program folder.
  virtual QString outputDir() const;
  // Opens the file in the desktop's spreadsheet program (started with an argument list).
  virtual bool openFile(const QString& path);
  // The modal print preview of the table.
  virtual void showPreview(const ExportTable& table, const PageSetup& setup, QWidget* parent);
};
ExportHost& exportHost();
void setExportHost(ExportHost* host);  // nullptr: back to the real one

enum class ExportMode { Convert, Print };
struct ExportRequest {
  ExportMode mode = ExportMode::Convert;
  QString centreHeader, leftHeader, rightHeader;
  int orientation = 2;  // print: 1 portrait, 2 landscape
};
// The whole export of a grid for the screen argForm (its window title is the caption). Returns
// the written file, or nullopt after its one box (an empty grid, a folder that cannot be
// written).
std::optional<QString> exportSheet(const SpreadModel& sheet, QWidget* argForm, const ExportRequest& request);

}  // namespace mes::spread
