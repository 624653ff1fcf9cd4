#include "XlsxSheet.h"

#include <QFile>
#include <QMap>
#include <xlsxwriter.h>

namespace mes::xlsx {

namespace {
// A row's height, in points, per point of the largest font in it: the Korean faces' line is
// 1.15 of their size, a face the opening program puts in their place may have a taller one,
// and the rest is room above and below the text.
constexpr double kRowPerFontPoint = 1.5;
}  // namespace

bool writeSheet(const QString& path, const Sheet& sheet, QString* error) {
  auto failed = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* book = workbook_new(file.constData());
  if (!book) return failed(QStringLiteral("cannot create the workbook"));
  const QByteArray name = sheet.name.toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
  if (!ws) {
    workbook_close(book);
    QFile::remove(path);
    return failed(QStringLiteral("invalid worksheet name: ") + sheet.name);
  }

  const QByteArray font = sheet.fontName.toUtf8();
  lxw_format* body = workbook_add_format(book);
  lxw_format* title = workbook_add_format(book);
  for (lxw_format* f : {body, title}) {
    if (!font.isEmpty()) format_set_font_name(f, font.constData());
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  }
  const double titleSize = sheet.fontSize * 1.5;
  format_set_font_size(body, sheet.fontSize);
  format_set_font_size(title, titleSize);
  format_set_bold(title);

  for (int c = 0; c < sheet.columnWidths.size(); ++c)
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.columnWidths[c], nullptr);

  lxw_error err = LXW_NO_ERROR;
  int lastRow = 0;
  int lastColumn = int(sheet.columnWidths.size()) - 1;
  QMap<int, double> rowFont;  // the largest font of each row written
  for (const Cell& cell : sheet.cells) {
    const QByteArray text = cell.text.toUtf8();
    err = worksheet_write_string(ws, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                 text.constData(), cell.title ? title : body);
    if (err != LXW_NO_ERROR) break;
    lastRow = qMax(lastRow, cell.row);
    lastColumn = qMax(lastColumn, cell.column);
    rowFont[cell.row] = qMax(rowFont.value(cell.row), cell.title ? titleSize : sheet.fontSize);
  }
  // The opening program keeps its default height (15 pt) for a row that states none, so a
  // larger font would overlap the row below and clip.
  for (auto r = rowFont.cbegin(); r != rowFont.cend() && err == LXW_NO_ERROR; ++r)
    err = worksheet_set_row(ws, lxw_row_t(r.key()), r.value() * kRowPerFontPoint, nullptr);
  if (err == LXW_NO_ERROR) {
    worksheet_set_paper(ws, kPaperA4);
    if (sheet.landscape) worksheet_set_landscape(ws);
    worksheet_print_area(ws, 0, 0, lxw_row_t(lastRow), lxw_col_t(qMax(0, lastColumn)));
  }
  const lxw_error closed = workbook_close(book);
  if (err == LXW_NO_ERROR) err = closed;
  if (err != LXW_NO_ERROR) {
    QFile::remove(path);
    return failed(QString::fromUtf8(lxw_strerror(err)));
  }
  return true;
}

}  // namespace mes::xlsx
