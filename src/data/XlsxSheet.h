#pragma once
// A workbook of one worksheet written as a real .xlsx file: text cells, column widths, rows as
// high as their fonts, and the page set up for printing on A4. Only writes; there is no
// template to fill on Linux.
#include <QList>
#include <QString>

namespace mes::xlsx {

// The paper code of A4 in a worksheet's page set-up; without it a workbook opens on Letter.
constexpr unsigned char kPaperA4 = 9;

struct Cell {
  int row = 0;     // 0 = row 1
  int column = 0;  // 0 = column A
  QString text;
  bool title = false;  // larger and bold
};

struct Sheet {
  QString name;            // at most 31 characters, none of []:*?/\ .
  QList<Cell> cells;
  QList<double> columnWidths;  // in characters, from column A on
  QString fontName;
  double fontSize = 11;
  bool landscape = false;
};

// Writes the workbook; false with the library's reason in error when it cannot.
bool writeSheet(const QString& path, const Sheet& sheet, QString* error = nullptr);

}  // namespace mes::xlsx
