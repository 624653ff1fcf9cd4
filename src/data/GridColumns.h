#pragma once
// What a grid's columns are, as plain values, so that the code that writes a grid's query also
// says which columns the rows land in, and the grid wrapper lays them out in one call.
//
// Using it for a new grid:
//   - Declare the table beside the query that fills it (a rule's header for a list the rules
//     read, the window's own file otherwise), one Column per field the query selects, in the
//     query's field order: a fill puts field c - 1 into column c, whatever the field's alias.
//       const QList<spread::Column>& defectColumns() {
//         static const QList<spread::Column> columns = {
//             {.header = "코드", .id = col::kCode, .width = 0, .hidden = true},
//             {.header = "불량명", .id = col::kName, .width = 20},
//             {.header = "수량", .id = col::kQty, .width = 10, .type = spread::TypeNumber,
//              .align = spread::AlignRight, .locked = false, .decimals = 0},
//         };
//         return columns;
//       }
//   - The window lays its grid out with `CS1.SetColumns(defectColumns(), {.rowHeight = 40,
//     .fontSize = 16})` and fills it with SetbindRS; it reads and writes cells by the ids.
//   - Columns are locked and white unless they say otherwise; an unlocked column is pale yellow
//     (the worker types or keys a number there), a popup column pale green (the window opens a
//     picker or a keypad when it is touched).
#include <QString>

namespace mes::spread {

// Cell types, numbered as the screens pass them to SetColType.
enum CellType : int {
  TypeDate = 0,
  TypeEdit = 1,
  TypeStaticText = 5,
  TypeTime = 6,
  TypeButton = 7,
  TypeCombo = 8,
  TypePicture = 9,
  TypeCheckBox = 10,
  TypeCurrency = 12,
  TypeNumber = 13,
};

// Horizontal alignment 0 left, 1 right, 2 centre; vertical 0 top, 1 bottom, 2 centre.
enum Align : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
enum VAlign : int { AlignTop = 0, AlignBottom = 1, AlignMiddle = 2 };

// Cell tags: a key column and an ordinary input column. A row the worker adds unlocks the
// cells of both; an unlocked key cell stays white, and a new row whose key is empty is refused.
inline const QString kTagKey = QStringLiteral("PK");
inline const QString kTagInput = QStringLiteral("NU");

// One column of a grid.
struct Column {
  QString header = QString();  // the caption in the first header row ("\n" breaks it)
  QString id = QString();      // what the screens and rules address the column by
  int width = 10;  // in the grid's width units, about one character of the lists' face
  CellType type = TypeEdit;
  Align align = AlignLeft;
  bool hidden = false;
  bool locked = true;
  bool popup = false;
  // The screen opens one of the program's keypads when a cell of the column is touched: the
  // cell's editor never brings up the on-screen keyboard (a popup column's never does either).
  bool keypad = false;
  int decimals = 2;    // a number cell's decimals
  int maxLength = 60;  // an edit cell's length; a number cell's largest value in nines
  QString tag = QString();  // kTagKey, kTagInput or none (what a grid that only shows rows needs)
  bool multiLine = false;   // an edit cell that wraps its text over several lines
  int headerRow = 1;        // the header row that carries the caption (1 the first, 2 the second)
};

// A header cell joined over its neighbours: from column `column` (0 is the row header's corner)
// `columns` wide and `rows` header rows tall, from the first header row down.
struct HeaderSpan {
  int column = 0;
  int columns = 1;
  int rows = 1;
  QString text = QString();
};

// How the whole grid looks and behaves: row height and face in points, and whether the worker
// may drag columns about. Operation mode 0 edits cell by cell, 2 selects whole rows.
struct Look {
  int rowHeight = 35;
  double fontSize = 12;
  bool bold = true;
  int operationMode = 0;
  bool userColAction = false;
  int headerRows = 1;  // column-header rows; a caption says which one it sits in
};

}  // namespace mes::spread
