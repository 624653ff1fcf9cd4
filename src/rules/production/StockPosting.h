#pragma once
// Stock-ledger postings. Nothing here runs a statement: every operation appends its statements
// to the caller's list, and the caller runs the whole list in one transaction (the end of a run,
// the process inspection save, the rework save), so a movement is never written in part.
//
// The ledgers S_PRODUCT_STORE (work in process and materials) and P_PRODUCT_STORE (finished
// goods) keep a running balance JEGO_SU per product, all lots together: ordered by REG_DATE and
// within a day by idx, each row's balance is the row before's plus its receipt or less its issue.
// A movement therefore first shifts every later-dated row of its product and is then inserted
// with the balance of the product's latest row on or before its date, read by the database.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/ModDB.h"

namespace mes::stock {

enum class Ledger { WorkInProcess, FinishedGoods };
enum class Side { Receipt, Issue };

// "S_PRODUCT_STORE" or "P_PRODUCT_STORE".
QString ledgerTable(Ledger ledger);

// Movement kinds (CULGO_TYPE), written for receipts and issues alike.
namespace kind {
inline const QString kWipReceipt = QStringLiteral("재공품추가");
inline const QString kMaterialIssue = QStringLiteral("재공품소모");
inline const QString kToFinishedGoods = QStringLiteral("제품투입");
inline const QString kFinishedGoodsReceipt = QStringLiteral("제품입고");
inline const QString kRework = QStringLiteral("Rework(재작업)");
}  // namespace kind

// The run lot of a run whose lot box was left empty, and the process of a lot-history row when
// the screen knows none.
inline const QString kNoLot = QStringLiteral("0");
inline const QString kNoProcess = QStringLiteral("Empty");


// A lot's stock in the work-in-process ledger: its receipts less its issues, summed over the
// ledger rows a query reads as S_PS, grouped by lot. The sums keep the ledger's 6 decimals and
// its 12 whole digits: a cast to fewer overflows on SQL Server at 100,000,000 and rounds away a
// usage's fraction. The added 0.0 makes every lot's stock a decimal, a whole one too: a reader
// that types a column by its first row would otherwise cut a later lot's fraction.
QString lotStockSum();

// One row of the material grid as the close-out reads it: the material (column 제품코드), the
// input quantity (투입수량, as the grid holds it, with its fraction) and the lot (LOT NO).
struct MaterialRow {
  QString productCode;
  double inputQty = 0;
  QString lot;
};

// What the close-out of one run posts, as the production entry screen holds it.
struct RunPosting {
  QString productCode;           // lblProduct_code
  QString runNo;                 // lblOp_seq_sub (Op_Seq_sub), the sub-number of every movement
  qint64 goodQty = 0;            // lblOk_Cnt as a whole number
  QString processCode;           // lblWC_code
  QString equipmentCode;         // lvEquipment_code
  QString movementDate;          // the terminal's today, "yyyy-MM-dd"
  QString productType;           // lblProduct_Gubun; "완제품" posts the finished-goods receipt
  QString lotText;               // txtLot_No as typed
  bool needsInspection = false;  // lblGongJung is "1"
  QList<MaterialRow> materials;
};

inline const QString kFinishedProduct = QStringLiteral("완제품");

// The run lot: the typed text, or "0" when the box is empty.
QString runLot(const QString& lotText);
// The document number of a run's movements: the first 11 characters of its run number (the
// run's Op_Seq), so that no number is drawn at the end of a run.
QString runDocNo(const QString& runNo);
// The quantity a material row issues: its whole part; with process inspection its absolute value.
qint64 issuedQuantity(const MaterialRow& row, bool needsInspection);

// Locks the products of a ledger in sorted order, so that two transactions posting the same
// products take them in the same order and cannot deadlock. Appends nothing on an engine
// whose write transaction already excludes every other writer. A lock the list already takes is
// not taken twice.
void gsLockStockProducts(SqlList& list, Ledger ledger, const QStringList& productCodes);

// The lot update of the run, the first statement of its postings.
void gsAddRunLotUpdate(SqlList& list, const QString& runNo, const QString& lot);
// One material row of a run: its issue from work in process and its lot-history row.
void gsAddMaterialConsumption(SqlList& list, const RunPosting& run, const MaterialRow& row);

}  // namespace mes::stock

// Posts one movement: the shift of the product's later balances, then the insert of the movement
// with its balance. The quantity is given without sign (the side gives it); user_id is gUserID.
// The insert must add exactly one row: a product missing from the master (or held there twice)
// fails the caller's transaction instead of leaving shifted balances without their movement.
void gsAddStockMovement(mes::SqlList& list, mes::stock::Ledger ledger, mes::stock::Side side,
                        const QString& kind, const QString& productCode, const QString& lot,
                        double quantity, const QString& movementDate, const QString& docNo,
                        const QString& subNo);

// Moves a finished product out of work in process into finished goods: the "제품투입" issue,
// the P_PRODUCT_IPGO receipt row (the terminal's date and clock) and the "제품입고" receipt.
void gsAddFinishedGoodsReceipt(mes::SqlList& list, const QString& productCode, const QString& lot,
                               double quantity, const QString& movementDate, const QString& docNo,
                               const QString& subNo, const QString& runNo);

// A good quantity received into work in process as `kind` under the run's document, and for a
// finished product (productKind) moved on into finished goods (gsAddFinishedGoodsReceipt).
void gsAddGoodReceipt(mes::SqlList& list, const QString& kind, const QString& productCode,
                      const QString& productKind, const QString& lot, double quantity,
                      const QString& movementDate, const QString& runNo);

// The close-out postings of one run, in this order: the run's lot update; without process
// inspection the product's "재공품추가" receipt, one "재공품소모" issue and lot-history row per
// material row, and for a finished product the finished-goods receipt; with process inspection
// only the material rows (the inspection save posts the receipts later). Returns the run lot as
// posted (the screen's lblLotno).
QString lsStockPosting(mes::SqlList& list, const mes::stock::RunPosting& run);
