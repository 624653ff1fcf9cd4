#pragma once
// The lot picker's list: the lots of one material that hold stock up to a day, and the choice the
// picker answers with.
#include <QString>
#include <optional>

#include "data/ModDB.h"

namespace mes::lotpicker {

// The picker's answer: the chosen lot and its stock as listed.
struct LotChoice {
  QString lot;
  double stock = 0;
  QString toAnswer() const;
  static std::optional<LotChoice> fromAnswer(const QString& answer);
};

// The lots (other than "0") of the material, when it is in use, whose receipts less issues up to
// that day are above zero, ordered by lot number as text: product code, part number, lot, stock, in
// the picker's column order.
SqlStatement lotListQuery(const QString& material, const QString& today);

}  // namespace mes::lotpicker
