#pragma once
// Automatic lot assignment on the material grid of the production entry screen: lots taken
// first in, first out for a row, the check of the input quantities against the production
// quantity, the correction of a material's last row, and the tidying of the run's rows in the
// temporary lot table. The worker chooses lots in the lot picker; these operations serve a
// caller that assigns them without him.
#include <QList>
#include <QString>
#include <optional>

#include "data/ModDB.h"
#include "rules/production/MaterialGrid.h"

namespace mes::autolot {

// A lot of a material and its stock, as the first-in-first-out list gives them.
struct LotStock {
  QString lot;
  double stock = 0;
  bool operator==(const LotStock&) const = default;
};

// Lots whose number holds this mark are stock taken ahead of the ledger: they go first.
inline const QString kAdvanceStockMark = QStringLiteral("선진행재고");

// The column ids the correction of a material's last row reads beside the material grid's own.
inline const QString kTempInput = QStringLiteral("임시투입수량");
inline const QString kDropped = QStringLiteral("낙하수량");

// The temporary lot table another program may keep per run.
inline const QString kTempLotTable = QStringLiteral("TEMP_REAL_LOT");

// The lots of the material with stock above zero up to that day, first in, first out: lots
// marked as advance stock first, then the others, each group by lot number as text. Fields:
// lot, stock.
SqlStatement fifoLotsQuery(const QString& material, const QString& today);
// The list read; nullopt when the read failed (reported at location).
std::optional<QList<LotStock>> loadFifoLots(const QString& material, const QString& today,
                                            const QString& location);

// Gives row r the first lot of the list, and an input quantity of what the run needs of the
// material (good + bad times the row's usage, cut to whole units). A lot short of the need
// gives the row its whole stock and splits it: the row below, a copy with no lot ("0"), is left
// with no input and no stock. With no lot at all the row keeps lot "0" and takes the whole need.
// True when the row was split.
bool autoLot(material::Grid& grid, int r, double good, double bad, const QList<LotStock>& lots);

// Gives row r the lot at position index of the list (kept inside the list) and what the
// material still needs beyond the inputs of its rows. A lot another row of the material uses
// already leaves the row at lot "0" with that remainder. A lot that covers it sets index to 1;
// a short one splits the row (the copy below with lot "0" and no input) and moves index on.
// With an empty list nothing changes.
void autoLotCopy(material::Grid& grid, int r, double good, double bad, const QList<LotStock>& lots,
                 int& index);

// True when some material's inputs do not add up to the production quantity: the inputs of a
// run of rows of one material divided by its usage, against productionQty. A unit of "ea"
// compares the quotient's text exactly, any other unit the two rounded to whole numbers (halves
// to even). A usage of 0 needs no input: any input is a mismatch.
bool inputsMismatch(const material::Grid& grid, const QString& productionQty);

// Puts what the material's rows lack of its first row's temporary input and dropped quantity
// onto the material's last row. A grid without those columns, a material without rows and a
// material whose rows end the grid are left as they are.
void redistribute(material::Grid& grid, const QString& material);

// Deletes the run's rows of the temporary lot table, which exists only while another program
// keeps it; its absence is no failure.
TxResult deleteTempLots(const QString& run, const QString& location);

}  // namespace mes::autolot
