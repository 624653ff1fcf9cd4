#pragma once
// Registration of a work order: the products allowed on a process and equipment, and the
// insert of one order numbered from today inside its saving transaction.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

#include "data/GridColumns.h"
#include "data/ModDB.h"
#include "rules/workorders/WorkOrderTexts.h"

namespace mes::workorders {


// Column ids of the product grid.
namespace pcol {
inline const QString kCarCode = QStringLiteral("기종코드");
inline const QString kCarName = QStringLiteral("기종명");
inline const QString kProductCode = QStringLiteral("product_code");
inline const QString kPumbun = QStringLiteral("품번");
inline const QString kProductName = QStringLiteral("품명");
inline const QString kOrderQty = QStringLiteral("지시수량");
}  // namespace pcol

// The product grid's columns, in productQuery's field order.
const QList<spread::Column>& productColumns();

inline const QString kRegistrationLocation = QStringLiteral("frm_S_Jakup");

// The products of the process and equipment, narrowed by part number and model name when
// those filters are not empty.
SqlStatement productQuery(const QString& processCode, const QString& equipmentCode,
                          const QString& pumbunFilter, const QString& carNameFilter);

struct NewOrder {
  QString processCode;
  QString equipmentCode;
  QString productCode;
  QString pumbun;
  int quantity = 1;
};

// The insert of a registered order numbered prodNo (its line is prodNo + "001").
SqlStatement lsBuildJakupSQL(const NewOrder& order, const QString& prodNo, const QDateTime& now);

// A registration told failed whose COMMIT went out and whose answer never came back (the
// connection lost, or the wait given up, at its COMMIT): the server may have carried it out. What
// it wrote, to be read for.
struct Unsettled {
  QString prodNo;
  QString pumbun;
  QList<std::pair<QString, QVariant>> row;  // every column and value its insert wrote
};

// Numbers the order from today and saves it: its number, or nullopt after a failure that the data
// access has reported. A save whose COMMIT answer was lost is settled by reading at once where the
// connection is open again (the reconnection question's Retry brought it back): its row stored,
// its number is given as after any save that went through. Where it cannot be read, it is told
// failed, and unsettled (when given) receives what it wrote; otherwise unsettled is emptied.
std::optional<QString> registerOrder(const NewOrder& order, std::optional<Unsettled>* unsettled = nullptr);

// Whether that registration's row is stored: its number and every value it wrote but its status,
// which a start may have changed since. Read under the write lock, so that a COMMIT still under
// way on a connection given up is waited for. nullopt when it could not be read (reported); a
// read whose connection the reconnection question brought back is read again at once.
std::optional<bool> isStored(const Unsettled& attempt);

}  // namespace mes::workorders
