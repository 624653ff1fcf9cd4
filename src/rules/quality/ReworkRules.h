#pragma once
// The rework registration's rules, apart from its windows: the rework types and the open rework
// defects the pickers list, the defect a search choice copies into the rework screen, the good
// quantity the keypad leaves, and the save: the day's rework number drawn inside the saving
// transaction, the rework record, the defect closed and the reworked part received into stock,
// all in one transaction.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "data/GridColumns.h"
#include "data/ModDB.h"
#include "rules/quality/GongjungTestRules.h"
#include "rules/quality/QualitySave.h"
#include "rules/quality/QualityTexts.h"
#include "rules/quality/ReworkHandOver.h"

namespace mes::rework {

// The rework screen's caption, the location its save reports under: the same words as the
// process inspection's.
inline const QString kCaption = inspection::kCaption;

// The defect code that books parts for rework, and the mark the save leaves on it.
inline const QString kReworkDefect = QStringLiteral("ER999");
inline const QString kClosed = QStringLiteral("Fin");

// Column ids of the three grids. The rework grid and the search share most of them.
namespace col {
inline const QString kRunNo = QStringLiteral("작업번호");
inline const QString kProductCode = QStringLiteral("품번코드");
inline const QString kCarName = QStringLiteral("기종명");
inline const QString kPumbun = QStringLiteral("품번");
inline const QString kProductName = QStringLiteral("품명");
inline const QString kProcessCode = QStringLiteral("공정코드");
inline const QString kProcessName = QStringLiteral("공정명");
inline const QString kReworkCode = QStringLiteral("재작업코드");
inline const QString kReworkName = QStringLiteral("재작업명");
inline const QString kReworkQty = QStringLiteral("재작업수량");
inline const QString kGoodQty = QStringLiteral("양품수량");
inline const QString kBadQty = QStringLiteral("부적합수량");
inline const QString kReProductCode = QStringLiteral("품번코드2");
inline const QString kReProductKind = QStringLiteral("구분");
inline const QString kReCarName = QStringLiteral("기종명2");
inline const QString kRePumbun = QStringLiteral("품번2");
inline const QString kReProductName = QStringLiteral("품명2");
inline const QString kLot = QStringLiteral("LOT NO");
inline const QString kUsage = QStringLiteral("소요량");
inline const QString kReceiptQty = QStringLiteral("입고수량");
inline const QString kRunLot = QStringLiteral("전품목LOT");
}  // namespace col

// The rework screen's grid: at most one row, the defect copied from the search; the worker keys
// 양품수량 and types LOT NO.
const QList<spread::Column>& reworkColumns();
// The search's grid, in the order of reworkSearchQuery's fields.
const QList<spread::Column>& searchColumns();
// The type list's grid, in the order of reworkTypeQuery's fields.
const QList<spread::Column>& typeColumns();

// Every rework type: code, name.
SqlStatement reworkTypeQuery();
// The open rework defects of that type, once per re-product the type's settings give their
// product. A filter left empty filters nothing; a typed one is found anywhere in the field,
// taken literally.
SqlStatement reworkSearchQuery(const QString& reworkCode, const QString& processNameFilter,
                               const QString& pumbunFilter, const QString& carNameFilter);

// A search row read cell by cell: cell(id) gives the value of the column (or query field) of
// that id.
ReworkDefect defectOf(const std::function<QVariant(const QString& id)>& cell);

// The lot the reworked parts are received under unless the worker types another: the defective
// run's own when the rework yields the same part, "0" otherwise.
QString proposedLot(const ReworkDefect& defect);

// The quantities of the rework row after a good quantity is keyed.
struct GoodQuantity {
  double good = 0;
  double bad = 0;
  double receipt = 0;    // good x usage, every decimal kept
  bool clamped = false;  // the keyed quantity exceeded the rework quantity: tell the worker
};
// The row's quantities for a keypad answer: a good quantity above the rework quantity is brought
// down to it. Empty text (the keypad closed) and an answer that is no number ("OK" or "NG" of the
// inspection keypad) change nothing: nullopt; so does a negative number typed into the cell.
std::optional<GoodQuantity> keyedGoodQuantity(const QString& answer, double reworkQty, double usage);

// What the rework screen holds at the save.
struct Rework {
  QString runNo;          // lblOp_seq_sub
  QString productCode;    // lblProduct_code
  QString reProductCode;  // lblRe_Product_Code
  QString processCode;    // the row's 공정코드
  QString reworkCode;     // lblRework_Code: the type chosen on the screen
  QString reProductKind;  // the row's 구분
  QString lot;            // the row's LOT NO, as typed
  QString workerNo;       // lblemployee_no; empty when nobody was picked
  double reworkQty = 0;   // lblTest_Su
  double good = 0;        // lblOk_Cnt
  double bad = 0;         // lblBad_Cnt
  double usage = 0;       // the row's 소요량
  double receipt = 0;     // the row's 입고수량
};

// The next rework number of that day ("yyyyMMdd" + 3 digits), drawn inside the saving
// transaction; nullopt fails the save (past the day's 999th, or a failed read).
std::optional<QString> lsReworkNum(SqlTx& tx, const QDate& day);

// The rework record numbered `number`, saved at `now`.
SqlStatement reworkRecord(const Rework& rework, const QString& number, const QDateTime& now);

// The closure of the run's rework defect: it must find the defect still open, or the whole save
// rolls back, so two terminals reworking one defect post it once. The save runs it first, before
// it draws the rework's number, so the defect row is locked first.
SqlStatement closeReworkDefect(const QString& runNo);
// Appends the receipt of the reworked part: the "Rework(재작업)" receipt into work in process
// under the reworked run's document numbers and, for a finished product, the finished-goods
// movements.
void lsReworkStockPosting(SqlList& list, const QString& reProductCode, const QString& runNo,
                          double receipt, const QString& postingDate, const QString& lot,
                          const QString& reProductKind);

using quality::SaveOutcome;

// Numbers and saves the rework in one transaction at the clock's now: Untold when the defect was
// no longer open (reworked on another terminal meanwhile) or a posting found the re-product not
// once in the master. Shows nothing itself.
SaveOutcome saveRework(const Rework& rework);

}  // namespace mes::rework
