/*
 * Turns a grid's model into a plain ExportTable, then either writes it as a protected xlsx
 * workbook through libxlsxwriter or paints it page by page for a print preview. exportSheet drives
 * the whole path: it refuses an empty grid, lets the screen rework multi-row headers, builds the
 * page set-up and header code, reserves a free file name in the output folder, writes the
 * workbook, then opens it or shows the preview. The folder, the opener and the preview go through
 * exportHost(), which is the host installed by setExportHost or else the built-in one. headerCode
 * builds the header codes the workbook carries and parseHeaderCode reads them back, so the painted
 * pages show the same sections.
 */
#include "SpreadExport.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

#include "SpreadModel.h"
#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/Modini.h"
#include "data/Prompts.h"
#include "data/XlsxSheet.h"

namespace mes::spread {

namespace {

// The host used whenever g_host is null; it has no state of its own beyond the virtual methods.
ExportHost g_realHost;
// Only stored, never owned: a host installed by setExportHost must stay alive while exports run,
// and nullptr falls back to g_realHost.
ExportHost* g_host = nullptr;

// The face of printed pages: NanumGothic loses its blanks in PDF output.
const QString kPrintFace = QStringLiteral("NanumBarunGothic");

}  // namespace

// Sheet columns and rows are 1-based while the lists here are 0-based, so t.columns[0] and each
// row's cells[0] are sheet column 1. Column settings are read once per column with kAll as the
// row.
ExportTable exportTable(const SpreadModel& sheet) {
  ExportTable t;
  const int cols = sheet.maxCols();
  for (int c = 1; c <= cols; ++c) {
    ExportColumn col;
    col.width = sheet.colWidth(c);
    col.hidden = sheet.colHidden(c);
    col.halign = sheet.prop(Prop::HAlign, c, kAll).toInt();
    const int type = sheet.prop(Prop::CellType, c, kAll).toInt();
    col.number = type == TypeNumber || type == TypeCurrency;
    col.decimals = sheet.prop(Prop::DecPlaces, c, kAll).toInt();
    const QVariant sep = sheet.prop(Prop::ShowSep, c, kAll);
    col.separator = !sep.isValid() || sep.toBool();
    t.columns.append(col);
  }
  for (int h = 0; h < sheet.headerRows(); ++h) {
    QStringList texts;
    // Header row h sits in the sheet at kHeaderRow + h; hidden columns are kept here and only left
    // out when painting.
    for (int c = 1; c <= cols; ++c) texts.append(sheet.text(c, kHeaderRow + h));
    t.headerRows.append(texts);
  }
  for (int r = 1; r <= sheet.maxRows(); ++r) {
    QList<ExportCell> cells;
    for (int c = 1; c <= cols; ++c) {
      ExportCell cell{sheet.text(c, r), std::nullopt};
      // Only a number or currency cell with a non-empty stored value gets a number; when
      // parseNumber cannot read it, number stays empty and text() also gives nothing, so the cell
      // is written blank.
      const int type = sheet.cellType(c, r);
      if ((type == TypeNumber || type == TypeCurrency) && !sheet.value(c, r).isEmpty())
        cell.number = parseNumber(sheet.value(c, r));
      cells.append(cell);
    }
    t.rows.append(cells);
  }
  return t;
}

// Example: a caption "A&B" becomes "A&&B", which parseHeaderCode reads back as the text "A&B"
// instead of a code "&B".
QString codeLiteral(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return out;
}

QString headerCode(const QString& centre, const QString& left, const QString& right, bool centreAsGiven) {
  // A size code swallows the digits that follow it ("&24" + "2공장" is size 242): a blank
  // keeps a text that starts with a digit apart from its size.
  auto sized = [](const QString& size, const QString& text) {
    // Example: sized("&10", "Line") is "&10Line", while sized("&10", "3rd") is "&10 3rd"; the
    // blank then prints as part of the text.
    return size + (!text.isEmpty() && text.front().isDigit() ? QStringLiteral(" ") : QString()) + text;
  };
  // Sections always come in the order centre, left, right, each with its size code even when
  // empty: headerCode("T", "", "") is "&C&24T&L&10&R&10", and with centreAsGiven it is
  // "&CT&L&10&R&10".
  return QStringLiteral("&C") + (centreAsGiven ? centre : sized(QStringLiteral("&24"), centre)) +
         QStringLiteral("&L") + sized(QStringLiteral("&10"), left) + QStringLiteral("&R") +
         sized(QStringLiteral("&10"), right);
}

// Text before any section code goes to the centre, and a lone '&' at the very end is kept as text.
// Codes are matched case-insensitively. A size sets the whole section's size, the last one wins.
// Example: "&C&24Title&L&10A" gives centre "Title" at 24 points and left "A" at 10.
HeaderText parseHeaderCode(const QString& code, int page, int pages) {
  HeaderText out;
  HeaderSection* section = &out.centre;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar ch = code[i];
    if (ch != QLatin1Char('&') || i + 1 >= code.size()) {
      section->text += ch;
      continue;
    }
    const QChar next = code[++i];
    switch (next.toUpper().unicode()) {
      case '&': section->text += QLatin1Char('&'); break;
      case 'L': section = &out.left; break;
      case 'C': section = &out.centre; break;
      case 'R': section = &out.right; break;
      case 'P': section->text += QString::number(page); break;
      case 'N': section->text += QString::number(pages); break;
      case '"':  // a font name: up to the closing quote
        while (i + 1 < code.size() && code[i + 1] != QLatin1Char('"')) ++i;
        // Steps over the closing quote; without one, i passes the end and the loop stops.
        ++i;
        break;
      default:
        // A run of digits is one size: "&242" reads as 242 points, which is why headerCode puts a
        // blank before a text that starts with a digit.
        if (next.isDigit()) {
          QString digits(next);
          while (i + 1 < code.size() && code[i + 1].isDigit()) digits += code[++i];
          section->pointSize = digits.toDouble();
        }
        // Bold, italic, dates, file names and the like are not drawn.
        break;
    }
  }
  return out;
}

// Only '/' is removed, so the name cannot reach into a subfolder of the output folder; an empty
// caption leaves just the timestamp.
QString exportFileName(const QString& caption, const QDateTime& moment) {
  QString name = caption;
  name.remove(QLatin1Char('/'));
  return name + moment.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".xlsx");
}

// --- the workbook

bool writeWorkbook(const QString& path, const ExportTable& table, const PageSetup& setup, QString* error) {
  // Every failure path returns through here; the reason is only stored when the caller passed
  // somewhere to put it.
  auto failWith = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // The path in the local file-system encoding, as the C library opens it by name.
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* wb = workbook_new(file.constData());
  // If workbook_new fails there is nothing to close or clean up.
  if (!wb) return failWith(QStringLiteral("workbook_new"));
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");

  // The one format every header row uses: centred both ways and shrunk to fit.
  lxw_format* head = workbook_add_format(wb);
  format_set_align(head, LXW_ALIGN_CENTER);
  format_set_align(head, LXW_ALIGN_VERTICAL_CENTER);
  format_set_shrink(head);

  // One format per column: its alignment, its number form, and shrink to fit.
  std::vector<lxw_format*> formats;
  for (int c = 0; c < table.columns.size(); ++c) {
    const ExportColumn& col = table.columns[c];
    lxw_format* f = workbook_add_format(wb);
    format_set_shrink(f);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    // 1 is right, 2 is centre, any other value falls back to left.
    format_set_align(f, col.halign == 1 ? LXW_ALIGN_RIGHT : col.halign == 2 ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
    if (col.number) {
      QString form = col.separator ? QStringLiteral("#,##0") : QStringLiteral("0");
      // Example: separator on with 2 decimals gives "#,##0.00"; separator off with 0 decimals
      // gives "0".
      if (col.decimals > 0) form += QLatin1Char('.') + QString(col.decimals, QLatin1Char('0'));
      format_set_num_format(f, form.toUtf8().constData());
    }
    formats.push_back(f);
    // The options go by pointer; nullptr leaves the column visible. The width is raised to at
    // least 1, as paintTable does too.
    lxw_row_col_options hidden{};
    hidden.hidden = 1;
    worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), std::max(1, col.width), f,
                             col.hidden ? &hidden : nullptr);
  }

  // Header rows are written from row 0 and data rows follow straight after, so titleRows and
  // lastRow count from the top of this combined block.
  lxw_row_t row = 0;
  for (const QStringList& texts : table.headerRows) {
    for (int c = 0; c < texts.size(); ++c)
      worksheet_write_string(ws, row, lxw_col_t(c), texts[c].toUtf8().constData(), head);
    ++row;
  }
  for (const QList<ExportCell>& cells : table.rows) {
    for (int c = 0; c < cells.size(); ++c) {
      const ExportCell& cell = cells[c];
      // Numbers are stored as numbers with the column's format; empty texts write nothing, leaving
      // the cell blank under the column format.
      if (cell.number)
        worksheet_write_number(ws, row, lxw_col_t(c), *cell.number, formats[c]);
      else if (!cell.text.isEmpty())
        worksheet_write_string(ws, row, lxw_col_t(c), cell.text.toUtf8().constData(), formats[c]);
    }
    ++row;
  }

  // The print area spans every column and rows 0..last-1; lastRow 0 still gives a one-row area.
  const int last = std::max(1, setup.lastRow);
  worksheet_print_area(ws, 0, 0, lxw_row_t(last - 1), LXW_COL_MAX - 1);
  // titleRows 2 repeats rows 0 and 1 of the file on every printed page.
  if (setup.titleRows > 0) worksheet_repeat_rows(ws, 0, lxw_row_t(setup.titleRows - 1));
  // A4, as the print preview lays the pages out.
  worksheet_set_paper(ws, xlsx::kPaperA4);
  if (setup.landscape)
    worksheet_set_landscape(ws);
  else
    worksheet_set_portrait(ws);
  // The file keeps the rows even when a caller's header is too long for the format (255
  // characters): the page then prints without it.
  if (worksheet_set_header(ws, setup.header.toUtf8().constData()) != LXW_NO_ERROR)
    qWarning("spreadsheet export: header left out (too long): %s", qPrintable(setup.header));
  if (worksheet_set_footer(ws, setup.footer.toUtf8().constData()) != LXW_NO_ERROR)
    qWarning("spreadsheet export: footer left out (too long): %s", qPrintable(setup.footer));
  worksheet_set_margins(ws, setup.leftInch, setup.rightInch, setup.topInch, setup.bottomInch);
  worksheet_center_horizontally(ws);
  // One page wide and up to 10000 pages tall: in effect only the width is fitted.
  worksheet_fit_to_pages(ws, 1, 10000);
  worksheet_protect(ws, nullptr, nullptr);

  // Nothing reaches the disk before workbook_close, so a write failure only shows up here, with
  // libxlsxwriter's own message.
  const lxw_error result = workbook_close(wb);
  if (result != LXW_NO_ERROR) return failWith(QString::fromUtf8(lxw_strerror(result)));
  return true;
}

// --- the printed pages

int paintTable(QPagedPaintDevice* device, const ExportTable& table, const PageSetup& setup) {
  // The page is laid out here, margins included, so the header and footer can sit in them.
  device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                    setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
  // With a device that cannot be painted on, no page is painted and 0 is returned.
  QPainter p;
  if (!p.begin(device)) return 0;
  // Inches and points become device pixels through dpi: at 1200 dpi a 0.5 inch margin is 600
  // pixels.
  const double dpi = device->logicalDpiY();
  const QRectF page(0, 0, device->width(), device->height());
  const QRectF body = page.adjusted(setup.leftInch * dpi, setup.topInch * dpi, -setup.rightInch * dpi,
                                    -setup.bottomInch * dpi);

  QFont cellFont(kPrintFace);
  // 10 points in pixels: at 96 dpi, 10/72 × 96 ≈ 13 pixels.
  cellFont.setPixelSize(std::max(1, int(std::lround(10.0 / 72.0 * dpi))));
  const QFontMetricsF fm(cellFont, device);
  // One grid width unit is the width of a '0' plus 10%, and a row is 1.6 text lines high.
  const double unit = fm.horizontalAdvance(QLatin1Char('0')) * 1.1;
  const double rowHeight = fm.height() * 1.6;

  QList<int> shown;
  double tableWidth = 0;
  for (int c = 0; c < table.columns.size(); ++c) {
    if (table.columns[c].hidden) continue;
    shown.append(c);
    tableWidth += std::max(1, table.columns[c].width) * unit;
  }
  // One page wide: a wide table is shrunk, a narrow one is centred.
  const double scale = tableWidth > body.width() ? body.width() / tableWidth : 1.0;
  const double left = body.left() + (body.width() - tableWidth * scale) / 2;

  const int titles = std::min<int>(setup.titleRows, int(table.headerRows.size()));
  const double titleHeight = titles * rowHeight;
  // Rows are drawn scaled, so the body height is divided by scale first: body 1000, scale 0.5, two
  // 50-pixel title rows give (2000 - 100) / 50 = 38 rows, and never fewer than 1.
  const int perPage = std::max(1, int((body.height() / scale - titleHeight) / rowHeight));
  const int dataRows = int(table.rows.size());
  // Rounded up, with one page at least: 77 rows at 38 a page give 3 pages, and an empty table
  // still prints one page of titles.
  const int pages = std::max(1, (dataRows + perPage - 1) / perPage);

  // Uses the page count worked out above, so "&N" matches the pages actually painted; each section
  // spans the body's width.
  auto drawSections = [&](const QString& code, int pageNo, double top, double height) {
    const HeaderText h = parseHeaderCode(code, pageNo, pages);
    const QRectF band(body.left(), top, body.width(), height);
    auto one = [&](const HeaderSection& s, Qt::Alignment align) {
      if (s.text.isEmpty()) return;
      QFont f(kPrintFace);
      f.setPixelSize(std::max(1, int(std::lround(s.pointSize / 72.0 * dpi))));
      p.setFont(f);
      p.drawText(band, int(align | Qt::AlignVCenter), s.text);
    };
    one(h.left, Qt::AlignLeft);
    one(h.centre, Qt::AlignHCenter);
    one(h.right, Qt::AlignRight);
  };
  // Header rows (cells null) are always centred and take an empty text for a column they have no
  // text for. x starts at 0 because the painter is already moved to the table's corner.
  auto drawRow = [&](double y, const QStringList& texts, const QList<ExportCell>* cells) {
    double x = 0;
    for (int c : shown) {
      const double w = std::max(1, table.columns[c].width) * unit;
      const QRectF cell(x, y, w, rowHeight);
      p.drawRect(cell);
      const QString text = cells ? (*cells)[c].text : texts.value(c);
      const int h = cells ? table.columns[c].halign : 2;
      const Qt::Alignment align = h == 1 ? Qt::AlignRight : h == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
      // Shrink to fit, as every cell of the workbook does.
      QFont f = cellFont;
      // 3 pixels of padding on each side; a text twice too wide is drawn at half the pixel size.
      const double room = w - 6;
      const double need = fm.horizontalAdvance(text);
      if (need > room && room > 0) f.setPixelSize(std::max(1, int(cellFont.pixelSize() * room / need)));
      p.setFont(f);
      p.drawText(cell.adjusted(3, 0, -3, 0), int(align | Qt::AlignVCenter), text);
      x += w;
    }
  };

  // The transform is reset for each page so the header and footer are drawn in unscaled page
  // coordinates before the table is moved and scaled.
  for (int pageNo = 1; pageNo <= pages; ++pageNo) {
    if (pageNo > 1) device->newPage();
    p.resetTransform();
    p.setPen(Qt::black);
    // The header fills the band from 0.3 inch below the page top down to the body; the footer
    // fills the band from the body down to 0.3 inch above the page bottom.
    drawSections(setup.header, pageNo, 0.3 * dpi, body.top() - 0.3 * dpi);
    drawSections(setup.footer, pageNo, body.bottom(), page.height() - body.bottom() - 0.3 * dpi);
    p.translate(left, body.top());
    p.scale(scale, scale);
    double y = 0;
    // The first titles header rows repeat at the top of every page, above that page's slice of
    // data rows.
    for (int t = 0; t < titles; ++t, y += rowHeight) drawRow(y, table.headerRows[t], nullptr);
    const int first = (pageNo - 1) * perPage;
    for (int r = first; r < std::min(dataRows, first + perPage); ++r, y += rowHeight)
      drawRow(y, {}, &table.rows[r]);
  }
  p.end();
  return pages;
}

// --- the host

QString ExportHost::outputDir() const {
  // A configured folder counts only when it is not blank, and is used with its blanks trimmed.
  const std::optional<QString> configured =
      profile::find(confPath(), QStringLiteral("WORK_INFO"), QStringLiteral("EXCELDIR"));
  if (configured && !configured->trimmed().isEmpty()) return configured->trimmed();
  return homePath(QStringLiteral("excel"));
}

bool ExportHost::openFile(const QString& path) {
  // The desktop's opener with the path as its one argument: no shell sees the name.
  return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

void ExportHost::showPreview(const ExportTable& table, const PageSetup& setup, QWidget* parent) {
  // The references the lambda captures stay valid because exec() is modal and returns before this
  // call ends.
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, parent);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&table, &setup](QPrinter* target) { paintTable(target, table, setup); });
  dialog.exec();
}

ExportHost& exportHost() { return g_host ? *g_host : g_realHost; }
void setExportHost(ExportHost* host) { g_host = host; }

// --- the export

std::optional<QString> exportSheet(const SpreadModel& sheet, QWidget* argForm, const ExportRequest& request) {
  // An empty grid gets a warning box and no file.
  if (sheet.maxRows() == 0) {
    prompter().messageBox(QStringLiteral("현재 레코드가 존재하지 않습니다\r\n엑셀로 변환할 데이터가 없습니다"),
                          kProgramTitle, PromptIcon::Warning);
    return std::nullopt;
  }
  const int headerRows = sheet.headerRows();
  // A screen with more than one header row may rework them before they are written.
  if (headerRows > 1 && argForm &&
      !QMetaObject::invokeMethod(argForm, "lsSSHeader", Qt::DirectConnection, Q_ARG(int, 1)))
    qWarning("spreadsheet export: the screen offers no lsSSHeader; its header rows go as they are");

  // Read only after lsSSHeader has run, so the table carries the header rows as the screen left
  // them.
  const ExportTable table = exportTable(sheet);
  const QString caption = argForm ? argForm->windowTitle() : QString();
  const bool print = request.mode == ExportMode::Print;
  PageSetup setup;
  setup.titleRows = headerRows;
  setup.lastRow = table.totalRows();
  // A workbook is always landscape; a print goes portrait only for orientation 1.
  setup.landscape = !print || request.orientation != 1;
  // Only a print with the caller's own centre text puts it in without a size code. Otherwise the
  // centre text is the caller's text or the escaped caption, at 24 points.
  const bool centreGiven = !request.centreHeader.isEmpty();
  setup.header = headerCode(centreGiven ? request.centreHeader : codeLiteral(caption), request.leftHeader,
                            request.rightHeader, print && centreGiven);

  const QString dir = exportHost().outputDir();
  auto cannotWrite = [&dir](const QString& why) {
    qWarning("spreadsheet export failed: %s", qPrintable(why));
    prompter().messageBox(QStringLiteral("엑셀 파일을 만들 수 없습니다.\r\n") + dir, kProgramTitle,
                          PromptIcon::Warning);
    return std::nullopt;
  };
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(dir)) return cannotWrite(QStringLiteral("no folder ") + dir);

  // Two exports within one second get names of their own: the name is taken by creating the
  // file, which fails when another export holds it already.
  const QString name = exportFileName(caption, clock().now());
  QString path;
  // The first try is the plain name, then "<name>_2.xlsx" up to "_999"; chopped(5) takes ".xlsx"
  // off. A failure for any reason other than an existing file stops at once with that reason.
  for (int n = 1; n < 1000 && path.isEmpty(); ++n) {
    const QString candidate = QDir(dir).filePath(
        n == 1 ? name : name.chopped(5) + QLatin1Char('_') + QString::number(n) + QStringLiteral(".xlsx"));
    QFile reserve(candidate);
    // The reserved file stays behind, empty, when reserve closes; writeWorkbook then writes over
    // it.
    if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      path = candidate;
    } else if (!reserve.exists()) {
      return cannotWrite(reserve.errorString());
    }
  }
  if (path.isEmpty()) return cannotWrite(QStringLiteral("no free name for ") + name);

  QString why;
  // The reserved file is removed so a failed export leaves no empty workbook behind.
  if (!writeWorkbook(path, table, setup, &why)) {
    QFile::remove(path);
    return cannotWrite(why);
  }
  // A failed opener is only logged: the file exists, so its path is still returned.
  if (print)
    exportHost().showPreview(table, setup, argForm);
  else if (!exportHost().openFile(path))
    qWarning("spreadsheet export: no program opened %s", qPrintable(path));
  return path;
}

}  // namespace mes::spread
