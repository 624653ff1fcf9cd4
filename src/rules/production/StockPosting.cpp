/*
 * Builds, without running anything, the statements that post a run's stock to the work-in-process
 * and finished-goods ledgers, appending them to the caller's SqlList. lsStockPosting drives a
 * close-out: it sets the run lot, locks every product it will post in sorted order, then appends
 * the good quantity's receipt, each material's issue and lot-history row, and the finished-goods
 * transfer. Every ledger movement passes through gsAddStockMovement, which shifts later balances
 * before inserting the movement with a balance the database computes. lockProduct checks the list
 * through holdsStatement, so a product already locked in that ledger gets no second lock
 * statement.
 */
#include "rules/production/StockPosting.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "data/Quantity.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"

using namespace mes;
using namespace mes::stock;

namespace {

// The shift and the insert read only the product's rows, on its (PRODUCT_CODE, REG_DATE, idx)
// index: the latest day on or before the movement, that day's highest idx, that row's balance.
// The master row is the one the insert selects from, so a code the master lacks inserts nothing.
const QString kShiftSql = QStringLiteral(
    "\nUPDATE %1"
    "\nSET JEGO_SU = JEGO_SU + ?"
    "\nWHERE PRODUCT_CODE = ? AND REG_DATE > ?");

// %1 is the ledger table, %2 to %4 the receipt or issue columns, %5 and %6 the server's date and
// time. The balance is the product's latest row on or before the date plus the signed quantity.
// With a prior balance of 100, an issue of 30 stores 70; with no prior row, COALESCE gives 0 and
// it stores -30.
const QString kInsertSql = QStringLiteral(
    "\nINSERT INTO %1"
    "\n    (%2, %3, PRODUCT_CODE, %4, CULGO_TYPE, lot_no, JEGO_SU, REG_DATE,"
    "\n     last_date, last_time, user_id)"
    "\nSELECT ?, ?, ?, ?, ?, ?,"
    "\n    COALESCE((SELECT C.JEGO_SU FROM %1 C WHERE C.idx ="
    "\n        (SELECT MAX(B.idx) FROM %1 B WHERE B.PRODUCT_CODE = ? AND B.REG_DATE ="
    "\n            (SELECT MAX(A.REG_DATE) FROM %1 A"
    "\n             WHERE A.PRODUCT_CODE = ? AND A.REG_DATE <= ?))), 0) + ?,"
    "\n    ?, %5, %6, ?"
    "\nFROM B_PRODUCT_MASTER AA"
    "\nWHERE AA.PRODUCT_CODE = ?");

// Pallet count, prices and remark are fixed at 0 and ''; employee_no and user_id are both bound to
// gUserID.
const QString kReceiptRowSql = QStringLiteral(
    "\nINSERT INTO P_PRODUCT_IPGO"
    "\n    (ipgo_no, ipgo_no_sub, ipgo_date, product_code, lot_no, operation_no_sub, ipgo_su,"
    "\n     palette_su, ipgo_price, ipgo_price_sum, bigo, employee_no, last_date, last_time, "
    "user_id)"
    "\nVALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, '', ?, ?, ?, ?)");

// culgo_no_sub is always written as an empty string; lot_no gets the run lot and culgo_lot_no the
// material's lot.
const QString kLotHistorySql = QStringLiteral(
    "\nINSERT INTO S_LOT_HISTORY"
    "\n    (ipgo_no_sub, ipgo_product_code, culgo_no_sub, culgo_product_code, lot_no,"
    "\n     culgo_lot_no, process_code, equipment_code, reg_date)"
    "\nVALUES (?, ?, '', ?, ?, ?, ?, ?, ?)");

const QString kRunLotSql = QStringLiteral(
    "\nUPDATE P_SANGSAN_MASTER"
    "\nSET lot_no = ?"
    "\nWHERE Op_Seq_sub = ?");

// Matches on text and binds together, so only the same lock for the same product counts as a
// duplicate.
bool holdsStatement(const SqlList& list, const SqlStatement& st) {
  return std::any_of(list.cbegin(), list.cend(), [&](const SqlStatement& s) {
    return s.text == st.text && s.binds == st.binds;
  });
}

void lockProduct(SqlList& list, Ledger ledger, const QString& productCode) {
  // An empty text means the dialect takes no product lock, and nothing is appended.
  const QString text = dialect().stockProductLock(ledgerTable(ledger));
  if (text.isEmpty()) return;
  // The server compares codes without regard to case, so one lock serves every spelling.
  const SqlStatement lock = SqlStatement(text, {productCode.toUpper()});
  if (!holdsStatement(list, lock)) list.append(lock);
}

}  // namespace

namespace mes::stock {

QString lotStockSum() {
  return QStringLiteral(
      "CAST(SUM(COALESCE(S_PS.ipgo_su,0)) AS NUMERIC(18,6))"
      " - CAST(SUM(COALESCE(S_PS.culgo_su,0)) AS NUMERIC(18,6)) + 0.0");
}


QString ledgerTable(Ledger ledger) {
  return ledger == Ledger::FinishedGoods ? QStringLiteral("P_PRODUCT_STORE")
                                         : QStringLiteral("S_PRODUCT_STORE");
}

QString runLot(const QString& lotText) { return lotText.isEmpty() ? kNoLot : lotText; }

// A run number shorter than 11 characters is returned whole.
QString runDocNo(const QString& runNo) { return runNo.left(11); }

qint64 issuedQuantity(const MaterialRow& row, bool needsInspection) {
  const qint64 q = qty::wholeQuantity(row.inputQty);
  // Only with inspection is the sign dropped: -2 issues 2, while without inspection it stays -2.
  return needsInspection ? std::abs(q) : q;
}

void gsLockStockProducts(SqlList& list, Ledger ledger, const QStringList& productCodes) {
  QStringList codes;
  // Upper-casing before removeDuplicates folds differently spelled codes into one lock, and the
  // sort gives every transaction the same lock order.
  for (const QString& c : productCodes) codes.append(c.toUpper());
  codes.removeDuplicates();
  std::sort(codes.begin(), codes.end());
  for (const QString& c : codes) lockProduct(list, ledger, c);
}

void gsAddRunLotUpdate(SqlList& list, const QString& runNo, const QString& lot) {
  // The run must still be there: a run cancelled on another terminal fails the close-out here.
  list.append(SqlStatement(kRunLotSql, {lot, runNo}, 1));
}

void gsAddMaterialConsumption(SqlList& list, const RunPosting& run, const MaterialRow& row) {
  const QString lot = runLot(run.lotText);
  // The issue is booked under the material's own lot, with the run's document and sub-number.
  gsAddStockMovement(list, Ledger::WorkInProcess, Side::Issue, kind::kMaterialIssue,
                     row.productCode, row.lot, double(issuedQuantity(row, run.needsInspection)),
                     run.movementDate, runDocNo(run.runNo), run.runNo);
  const QString process = run.processCode.isEmpty() ? kNoProcess : run.processCode;
  list.append(
      SqlStatement(kLotHistorySql, {run.runNo, run.productCode, row.productCode, lot, row.lot,
                                     process, run.equipmentCode, run.movementDate}));
}

}  // namespace mes::stock

void gsAddStockMovement(SqlList& list, Ledger ledger, Side side, const QString& kind,
                        const QString& productCode, const QString& lot, double quantity,
                        const QString& movementDate, const QString& docNo, const QString& subNo) {
  const QString table = ledgerTable(ledger);
  const bool receipt = side == Side::Receipt;
  // The sign travels in the bound value, so a negative quantity is just a number.
  const QVariant q = qty::quantityValue(quantity);
  const QVariant signedQ = qty::quantityValue(receipt ? quantity : -quantity);

  // A product that gsLockStockProducts has already locked in this ledger is not locked again here.
  lockProduct(list, ledger, productCode);
  // Only rows dated strictly after the movement are shifted. Same-day rows keep their balance, and
  // the insert reads the balance of that day's highest idx.
  list.append(SqlStatement(kShiftSql.arg(table), {signedQ, productCode, movementDate}));
  const SqlDialect& d = dialect();
  const QString insert =
      kInsertSql.arg(table, receipt ? QStringLiteral("IPGO_NO") : QStringLiteral("CULGO_NO"),
                     receipt ? QStringLiteral("IPGO_NO_SUB") : QStringLiteral("CULGO_NO_SUB"),
                     receipt ? QStringLiteral("IPGO_SU") : QStringLiteral("CULGO_SU"),
                     d.serverDate(), d.serverTimeCompact());
  // The lookup binds the product code and date twice each, one for each subquery level. The last
  // bind selects the master row, so the row count of 1 fails a code the master lacks.
  list.append(SqlStatement(insert,
                            {docNo, subNo, productCode, q, kind, lot, productCode, productCode,
                             movementDate, signedQ, movementDate, gUserID, productCode},
                            1));
}

void gsAddFinishedGoodsReceipt(SqlList& list, const QString& productCode, const QString& lot,
                               double quantity, const QString& movementDate, const QString& docNo,
                               const QString& subNo, const QString& runNo) {
  // All three statements share one docNo and subNo: the issue from work in process, the receipt
  // row, and the finished-goods receipt, in that order.
  gsAddStockMovement(list, Ledger::WorkInProcess, Side::Issue, kind::kToFinishedGoods, productCode,
                     lot, quantity, movementDate, docNo, subNo);
  // last_date and last_time come from the terminal's clock, not the server's date functions that
  // the ledger inserts use.
  const QDateTime now = mes::clock().now();
  list.append(SqlStatement(
      kReceiptRowSql, {docNo, subNo, movementDate, productCode, lot, runNo, qty::quantityValue(quantity),
                       gUserID, now.toString(QStringLiteral("yyyy-MM-dd")),
                       now.toString(QStringLiteral("HHmmss")), gUserID}));
  gsAddStockMovement(list, Ledger::FinishedGoods, Side::Receipt, kind::kFinishedGoodsReceipt,
                     productCode, lot, quantity, movementDate, docNo, subNo);
}

void gsAddGoodReceipt(SqlList& list, const QString& kind, const QString& productCode,
                      const QString& productKind, const QString& lot, double quantity,
                      const QString& movementDate, const QString& runNo) {
  // A run's good receipt is booked under its document number, with the full run number as the
  // sub-number.
  const QString doc = runDocNo(runNo);
  gsAddStockMovement(list, Ledger::WorkInProcess, Side::Receipt, kind, productCode, lot, quantity,
                     movementDate, doc, runNo);
  if (productKind == kFinishedProduct)
    gsAddFinishedGoodsReceipt(list, productCode, lot, quantity, movementDate, doc, runNo, runNo);
}

QString lsStockPosting(SqlList& list, const RunPosting& run) {
  const QString lot = runLot(run.lotText);
  const QString doc = runDocNo(run.runNo);
  // The lot update comes first and must hit one row, so a run that is gone fails the list before
  // any ledger row is written.
  gsAddRunLotUpdate(list, run.runNo, lot);

  // Every product this close-out posts, locked up front in one order (see gsLockStockProducts).
  QStringList wip;
  for (const MaterialRow& row : run.materials) wip.append(row.productCode);
  // Inspection rules out the finished-goods transfer even for a finished product; the inspection
  // save posts it later.
  const bool finished = !run.needsInspection && run.productType == kFinishedProduct;
  if (!run.needsInspection) wip.append(run.productCode);
  // The materials' codes and the product's code are locked together in one sorted pass. The later
  // movements find these locks in the list and append none of their own.
  gsLockStockProducts(list, Ledger::WorkInProcess, wip);
  if (finished) gsLockStockProducts(list, Ledger::FinishedGoods, {run.productCode});

  if (!run.needsInspection)
    gsAddStockMovement(list, Ledger::WorkInProcess, Side::Receipt, kind::kWipReceipt,
                       run.productCode, lot, double(run.goodQty), run.movementDate, doc, run.runNo);
  for (const MaterialRow& row : run.materials) gsAddMaterialConsumption(list, run, row);
  if (finished)
    gsAddFinishedGoodsReceipt(list, run.productCode, lot, double(run.goodQty), run.movementDate,
                              doc, run.runNo, run.runNo);
  // The run lot is returned even though the list has not run yet.
  return lot;
}
