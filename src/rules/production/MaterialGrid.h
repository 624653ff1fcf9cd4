#pragma once
// The material grid of the production entry screen: one row per direct component of the run's
// product, the quantity the run consumes of it and the lot it is taken from. This file holds the
// column ids every reader of the grid uses (the close-out and the lot picker too) and the rules
// that work on the rows, over a small interface that the screen implements on its grid.
#include <QList>
#include <QString>

#include "data/GridColumns.h"
#include "data/ModDB.h"

namespace mes::material {

// Column ids, in the grid's column order (the bill-of-materials query fills them by position).
inline const QString kProductCode = QStringLiteral("제품코드");
inline const QString kCarName = QStringLiteral("차종명");
inline const QString kKind = QStringLiteral("구분");
inline const QString kPumbun = QStringLiteral("품번");
inline const QString kRevNo = QStringLiteral("Rev.No");
inline const QString kProductName = QStringLiteral("제품명");
inline const QString kUsage = QStringLiteral("usage");
inline const QString kLotNo = QStringLiteral("LOT NO");
inline const QString kLotStock = QStringLiteral("LOT재고");
inline const QString kInput = QStringLiteral("투입수량");
inline const QString kUnit = QStringLiteral("단위");
inline const QString kComputed = QStringLiteral("계산수량");

// The grid's columns, in bomQuery's field order.
const QList<spread::Column>& columns();

// The lot text of a row whose lot is not chosen yet.
inline const QString kNoLot = QStringLiteral("0");

// What the rules read and write of the grid. Rows count from 1.
class Grid {
 public:
  virtual ~Grid() = default;
  virtual int rowCount() const = 0;
  // Whether the grid has a column of that id.
  virtual bool hasColumn(const QString& colId) const = 0;
  virtual QString text(const QString& colId, int row) const = 0;
  // An empty number cell reads 0.
  virtual double value(const QString& colId, int row) const = 0;
  virtual void setText(const QString& colId, int row, const QString& text) = 0;
  virtual void setValue(const QString& colId, int row, double value) = 0;
  // Inserts a copy of the row directly below it, with blankColId emptied, and makes the copy
  // the active row. Number cells keep their values, not their rounded display.
  virtual void copyRowBelow(int row, const QString& blankColId) = 0;
};

// The run's direct components, one level of the bill of materials, with no lot ("0") and
// no quantities yet; the columns come in the grid's order.
SqlStatement bomQuery(const QString& productCode);

// Fills the input and computed quantity of every row (see dayreport::inputQuantity).
void fillInputs(Grid& grid, double good, double loadedGood, double bad);

// Row r got a lot: when the lot's stock does not cover the row's input, the row is split. Row r
// keeps the whole stock of its lot; a new row r + 1 below takes the remainder, with no lot yet.
// True when the row was split.
bool splitShortLot(Grid& grid, int r);

// The first row (from 1) of that material that already uses that lot, 0 when none does.
int findLotRow(const Grid& grid, const QString& material, const QString& lot);

}  // namespace mes::material
