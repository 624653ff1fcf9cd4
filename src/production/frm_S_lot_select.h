#pragma once
// The lot picker: the lots of one material that hold stock up to today, for one row of the
// production entry screen's material grid.
#include <QString>
#include <optional>

#include "startup/ModDB.h"

namespace mes::lotpicker {

// The prompt kind and the arguments the production entry screen asks the picker with.
inline const QString kKind = QStringLiteral("frm_S_lot_select");
inline const QString kArgMaterial = QStringLiteral("material");
inline const QString kArgLot = QStringLiteral("lot");
inline const QString kArgRun = QStringLiteral("run");

// The picker's answer: the chosen lot and its stock as listed.
struct LotChoice {
  QString lot;
  double stock = 0;
  QString toAnswer() const;
  static std::optional<LotChoice> fromAnswer(const QString& answer);
};

// The lots (other than "0") of the material, when it is in use, whose receipts less issues up
// to that day are above zero, ordered by lot number as text: product code, part number, lot,
// stock, in the picker's column order.
SqlStatement lotListQuery(const QString& material, const QString& today);

}  // namespace mes::lotpicker
