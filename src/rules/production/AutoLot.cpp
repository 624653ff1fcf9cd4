/*
 * Assigns lots to the production entry's material grid in the order the ledger query lists them.
 * fifoLotsQuery and loadFifoLots list a material's lots with stock up to a day; autoLot puts one
 * row's need on the first lot, autoLotCopy walks the list with a position the caller keeps between
 * calls, and each splits a row into a copy below when a lot falls short. inputsMismatch and
 * redistribute check and even out the inputs, and deleteTempLots clears a run's temporary lots.
 */
#include "rules/production/AutoLot.h"

#include <algorithm>
#include <cmath>

#include "data/Quantity.h"
#include "data/SqlDialect.h"
#include "rules/production/DayReportRules.h"
#include "rules/production/StockPosting.h"

namespace mes::autolot {

using namespace material;

namespace {

// A usage that is not a number counts as 0, so such a row needs nothing.
double usageOf(const Grid& grid, int r) { return dayreport::labelNumber(grid.text(kUsage, r)).value_or(0.0); }

// What the run needs of row r's material: good + bad times the row's usage.
double needOf(const Grid& grid, int r, double good, double bad) { return qty::round6((good + bad) * usageOf(grid, r)); }

double whole(double quantity) { return double(qty::wholeQuantity(quantity)); }

// The copy below row r, with no lot chosen yet.
void splitBelow(Grid& grid, int r) {
  grid.copyRowBelow(r, kLotNo);
  grid.setText(kLotNo, r + 1, kNoLot);
}

}  // namespace

// Lots whose number contains the advance-stock mark sort first (gubun '1'), then the rest, each
// group by lot number; only lots with stock above zero are kept. The pattern is bound before the
// material and the day because the CASE precedes the WHERE.
SqlStatement fifoLotsQuery(const QString& material, const QString& today) {
  // The sums read the material's ledger rows from its covering index (product, lot, date,
  // receipt, issue), as the lot picker's list does.
  return SqlStatement(QStringLiteral("\nSELECT"
                                     "\n    COALESCE(S_PS.lot_no,'0') AS [lot_no],"
                                     "\n    %1 AS [재고],"
                                     "\n    CASE WHEN S_PS.lot_no LIKE ? ESCAPE '\\' THEN '1' ELSE '2' END AS [gubun]"
                                     "\nFROM S_PRODUCT_STORE S_PS"
                                     "\nWHERE S_PS.product_code = ?"
                                     "\nAND S_PS.reg_date <= ?"
                                     "\nGROUP BY S_PS.lot_no"
                                     "\nHAVING %1 > 0"
                                     "\nORDER BY [gubun], S_PS.lot_no")
                          .arg(stock::lotStockSum()),
                      {containsPattern(kAdvanceStockMark), material, today});
}

std::optional<QList<LotStock>> loadFifoLots(const QString& material, const QString& today,
                                            const QString& location) {
  Recordset rs;
  // Only an open that failed and left no recordset open counts as failure; otherwise whatever rows
  // it holds are read.
  if (!gfOpenRS(fifoLotsQuery(material, today), rs, location) && !rs.isOpen()) return std::nullopt;
  QList<LotStock> lots;
  for (; !rs.eof(); rs.moveNext())
    lots.append({rs.text(0), qty::parseNumber(rs.text(1)).value_or(0.0)});
  return lots;
}

bool autoLot(Grid& grid, int r, double good, double bad, const QList<LotStock>& lots) {
  // Grid rows count from 1; a row outside the grid changes nothing.
  if (r < 1 || r > grid.rowCount()) return false;
  const double need = needOf(grid, r, good, bad);
  // With no lots the row gets no lot, stock 0 and its whole need as input, and no row is added.
  if (lots.isEmpty()) {
    grid.setText(kLotNo, r, kNoLot);
    grid.setValue(kLotStock, r, 0);
    grid.setValue(kInput, r, whole(need));
    return false;
  }
  const LotStock& first = lots.first();
  grid.setText(kLotNo, r, first.lot);
  // Example: good 10, bad 2, usage 0.5 need 6; a first lot of 8 covers it (input 6, stock 8). With
  // only 4 in stock the row takes 4, a copy below with no lot and blank input and stock is added,
  // and true tells the caller of the split.
  if (qty::round6(first.stock) >= need) {
    grid.setValue(kInput, r, whole(need));
    grid.setValue(kLotStock, r, whole(first.stock));
    return false;
  }
  grid.setValue(kInput, r, whole(first.stock));
  grid.setValue(kLotStock, r, whole(first.stock));
  splitBelow(grid, r);
  grid.setText(kInput, r + 1, QString());
  grid.setText(kLotStock, r + 1, QString());
  return true;
}

void autoLotCopy(Grid& grid, int r, double good, double bad, const QList<LotStock>& lots, int& index) {
  if (r < 1 || r > grid.rowCount() || lots.isEmpty()) return;
  const QString material = grid.text(kProductCode, r);
  // used sums the whole inputs of every row of this material, row r included, so remaining is the
  // part of the need not yet covered.
  double used = 0;
  for (int i = 1; i <= grid.rowCount(); ++i)
    if (grid.text(kProductCode, i) == material) used += whole(grid.value(kInput, i));
  const double remaining = whole(needOf(grid, r, good, bad)) - used;

  // A position past the list (left over from a material with more lots) takes its last lot,
  // and the list starts again after its first lot.
  const int n = int(lots.size());
  // A negative position counts as 0. Example: with 3 lots and index 5, the row takes the third lot
  // and the next position becomes 1, or 2 when the row is split.
  int k = std::max(index, 0);
  int pos = k;
  if (k >= n) {
    pos = n - 1;
    k = 1;
  }
  const LotStock& lot = lots[pos];
  grid.setText(kLotNo, r, lot.lot);
  grid.setValue(kLotStock, r, whole(lot.stock));

  // A lot already on another row of the same material is not taken twice: row r gets no lot, stock
  // 0 and the remaining need, and index keeps its value.
  for (int i = 1; i <= grid.rowCount(); ++i) {
    if (i != r && grid.text(kProductCode, i) == material && grid.text(kLotNo, i) == lot.lot) {
      grid.setText(kLotNo, r, kNoLot);
      grid.setValue(kLotStock, r, 0);
      grid.setValue(kInput, r, remaining);
      return;
    }
  }

  // When the lot covers what remains, the next call starts again at position 1; otherwise the row
  // takes the lot's whole stock, the copy below gets input 0, and the next call moves on to the
  // following lot.
  if (qty::round6(lot.stock) >= remaining) {
    grid.setValue(kInput, r, remaining);
    k = 1;
  } else {
    grid.setValue(kInput, r, whole(lot.stock));
    splitBelow(grid, r);
    grid.setValue(kInput, r + 1, 0);
    k = k + 1;
  }
  index = k;
}

bool inputsMismatch(const Grid& grid, const QString& productionQty) {
  bool wrong = false;
  double sum = 0;
  const int n = grid.rowCount();
  for (int r = 1; r <= n; ++r) {
    sum += grid.value(kInput, r);
    // Inputs are summed over consecutive rows of one material and checked at the group's last row
    // with that row's usage and unit, so a material split by other rows is checked in parts.
    if (r < n && grid.text(kProductCode, r + 1) == grid.text(kProductCode, r)) continue;
    const double usage = usageOf(grid, r);
    if (usage == 0) {
      wrong = wrong || qty::round6(sum) != 0;
    } else {
      // Example: inputs 3 and 3 with usage 0.5 give 12; for ea the production text must equal 12
      // written as a plain number, for other units a production of 12.4 also matches since both
      // round to 12.
      const double quotient = sum / usage;
      // Unit codes compare without regard to case, as the database compares them.
      if (grid.text(kUnit, r).trimmed().compare(QLatin1String("ea"), Qt::CaseInsensitive) == 0) {
        wrong = wrong || productionQty != qty::plainNumber(quotient);
      } else {
        const std::optional<double> production = qty::parseNumber(productionQty);
        wrong = wrong || !production || std::nearbyint(quotient) != std::nearbyint(*production);
      }
    }
    sum = 0;
  }
  return wrong;
}

void redistribute(Grid& grid, const QString& material) {
  // A grid without both columns is left as it is.
  if (!grid.hasColumn(kTempInput) || !grid.hasColumn(kDropped)) return;
  const int n = grid.rowCount();
  int r = 1;
  while (r <= n && grid.text(kProductCode, r) != material) ++r;
  if (r > n) return;
  // Example: temporary input 10 and dropped 2 make 12; rows of this material with inputs 5 and 4
  // leave 3, so the last row's 4 becomes 7.
  double total = grid.value(kTempInput, r) + grid.value(kDropped, r);
  for (; r <= n && grid.text(kProductCode, r) == material; ++r) total -= grid.value(kInput, r);
  // When the material's rows reach the grid's last row, nothing is changed.
  if (r > n) return;
  grid.setValue(kInput, r - 1, qty::round6(grid.value(kInput, r - 1) + total));
}

TxResult deleteTempLots(const QString& run, const QString& location) {
  // Probed first: a statement naming a table that is not there fails on both engines.
  return execTx(location, [run](SqlTx& tx) -> std::optional<SqlList> {
    const std::optional<QVariant> present = tx.value(tx.dialect().tempTableExists(kTempLotTable));
    // A probe that gives no answer ends the transaction with nothing run; an empty answer means
    // the table is absent and no statement runs; otherwise only the run's rows are deleted.
    if (!present) return std::nullopt;
    if (present->toString().isEmpty()) return SqlList{};
    return SqlList{SqlStatement(
        QStringLiteral("\nDELETE FROM %1 WHERE op_seq_sub = ?").arg(tx.dialect().tempTable(kTempLotTable)), {run})};
  });
}

}  // namespace mes::autolot
