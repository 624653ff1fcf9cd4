#pragma once
// Registration of a work order: the products allowed on a process and equipment, and the
// insert of one order numbered from today inside its saving transaction.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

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
  bool operator==(const NewOrder&) const = default;
};

// The insert of a registered order numbered prodNo (its line is prodNo + "001").
SqlStatement lsBuildJakupSQL(const NewOrder& order, const QString& prodNo, const QDateTime& now);
// Numbers the order from today and saves it; its number, or nullopt after a failure that the
// data access has reported. A registration whose COMMIT went out and whose answer never came
// back (the connection lost, or the wait given up, at its COMMIT) may be stored: it is kept, and
// the next registration of the same order on the same database first looks for the row it wrote,
// every value as written, on its number. Found, that registration is stored already and nothing
// is written (its number is given); not found, the order is numbered and saved afresh.
std::optional<QString> registerOrder(const NewOrder& order);

}  // namespace mes::workorders
