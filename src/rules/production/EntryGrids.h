#pragma once
// The two entry windows of an open run that list codes with a quantity each: the defect entry
// (bad parts by defect code) and the downtime entry (minutes by downtime cause). Both list every
// code with what this run has stored for it, let the worker key a quantity per code, and save
// the rows by one rule: a new quantity is inserted, a quantity of 0 deletes the code's row, a
// stored row is updated. A run keeps one row per code: two panels can have one run's entry open,
// so a save decides on the rows stored when it saves, not on those its window loaded. What
// differs, the tables, the columns and what a save writes beside the rows, is in the two
// namespaces below.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "data/GridColumns.h"
#include "data/ModDB.h"

namespace mes::entry {

// What one grid row's save does.
enum class Statement { None, Insert, Delete, Update };

// The statement of a row, from its quantity cell's value text and whether the run has a row of
// its code stored, first match winning: a number other than 0 with no stored row is inserted;
// exactly "0" deletes the code's row (there may be none); any other row with a stored row is
// updated. A cell the worker emptied counts as "0".
Statement decide(const QString& qtyText, bool stored);

// A quantity keyed on the keypad or typed into its cell, as the entry stores it: a count, whole,
// from 0 to the largest the columns hold (signed 32 bits); nullopt for anything else, which the
// window refuses.
std::optional<qint32> keyedQuantity(const QString& keyed);

// The open run as the production entry screen holds it when it opens an entry window.
struct RunKeys {
  QString lblOp_seq_sub;      // the run
  QString lblProduct_code;    // the run's product
  QString lblWC_code;         // the run's process
  QString lblequipment_code;  // the run's equipment
  QString lblJakupsu;         // the crew size as shown

  // As the prompt that opens an entry window carries them (the kArg* keys below), and back.
  QVariantMap toArgs() const;
  static RunKeys fromArgs(const QVariantMap& args);
};

// The first read of every save of a run's own rows, and of its end once the order's row is
// locked: the run's row, locked until the save ends (one lock order for every save: an order's
// row, its run's row, the run's rows, the ledgers), so that another panel's entry or end of the
// run waits for this save or has finished before it. False when the read failed (the save fails
// with its box), the run is gone, or it has ended: a window loaded before the end may write
// nothing on the run any more, which the end has closed with the rows it found.
bool lockOpenRun(SqlTx& tx, const QString& run);

// One grid row as a save reads it. Its stored row's idx, which the grid carries, decides nothing:
// another panel may have stored or deleted the code's row since the window loaded.
struct Row {
  QString code;     // defect code or downtime cause
  QString qtyText;  // the quantity cell's value, empty when the worker emptied it
  QString remark;
};

// The columns both grids have: the stored row, the run and the product, hidden.
namespace shared_col {
inline const QString kIdx = QStringLiteral("idx");
inline const QString kRun = QStringLiteral("생산실적순번");
inline const QString kProduct = QStringLiteral("제품코드");
}  // namespace shared_col

// The window's run keys from the prompt the production entry screen asks it with.
inline const QString kArgRun = QStringLiteral("run");
inline const QString kArgProduct = QStringLiteral("product");
inline const QString kArgProcess = QStringLiteral("process");
inline const QString kArgEquipment = QStringLiteral("equipment");
inline const QString kArgCrew = QStringLiteral("crew");

namespace defects {

inline const QString kWindow = QStringLiteral("frm_S_badqty");

// Column ids, in the grid's column order; each header reads as its id.
namespace col {
using namespace shared_col;
inline const QString kProcess = QStringLiteral("공정코드");
inline const QString kCode = QStringLiteral("부적합코드");
inline const QString kName = QStringLiteral("부적합명");
inline const QString kQty = QStringLiteral("수량");
inline const QString kRemark = QStringLiteral("비고");
}  // namespace col

// The grid's columns, in query()'s field order; the worker sees the name, quantity and remark.
const QList<spread::Column>& columns();

// One row per defect code the run's process has, by name, with the quantity and remark this
// run stored for it (0 and empty text when none).
SqlStatement query(const RunKeys& run);

// The run's bad quantity as its stored rows hold it: the sum of its rows of the codes its process
// has, those the window lists. Read inside a save under the run's lock (lockOpenRun); nullopt when
// the read failed.
std::optional<qint64> storedTotal(SqlTx& tx, const QString& run, const QString& process);

// Saves the rows and the run's bad quantity in one transaction: the run's row is locked before
// anything else, then its stored rows are read, each code is written by what is stored now, and
// the run's bad quantity becomes the sum of its stored rows of the listed codes after the save.
// total receives that sum when the save succeeds. Nothing is written when it fails; a failure
// the database reported has shown its box, a run that is gone or has ended is left to the caller
// to tell (untold()).
TxResult save(const RunKeys& run, const QList<Row>& rows, const QString& today, const QString& hhmmss,
              qint64* total);

}  // namespace defects

namespace downtime {

inline const QString kWindow = QStringLiteral("frm_S_bigadong2");

namespace col {
using namespace shared_col;
inline const QString kCode = QStringLiteral("비가동코드");
inline const QString kName = QStringLiteral("비가동명");
inline const QString kMinutes = QStringLiteral("분");
}  // namespace col

const QList<spread::Column>& columns();

// One row per downtime cause, by code, with the minutes this run stored for it (0 when none).
SqlStatement query(const RunKeys& run);

// Saves the rows in one transaction, with the crew size as it was shown when the window opened
// (none when that was empty) and the day of the save as every saved row's downtime day. The
// run's row is locked and its stored rows read first, as in the defect entry; a run that is gone
// or has ended saves nothing and is left to the caller to tell. Without a row there is nothing to run, and
// nothing is.
TxResult save(const RunKeys& run, const QList<Row>& rows, const QString& today, const QString& hhmmss);

}  // namespace downtime

}  // namespace mes::entry
