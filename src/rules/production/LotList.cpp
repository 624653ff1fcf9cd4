#include "rules/production/LotList.h"

#include <QLocale>

#include "data/Prompts.h"
#include "rules/production/StockPosting.h"

namespace mes::lotpicker {

QString LotChoice::toAnswer() const {
  return PickerAnswer::join({lot, QLocale::c().toString(stock, 'g', 17)});
}

std::optional<LotChoice> LotChoice::fromAnswer(const QString& answer) {
  const auto v = PickerAnswer::fields(answer, 2);
  if (!v) return std::nullopt;
  bool ok = false;
  const double stock = QLocale::c().toDouble(v->at(1), &ok);
  if (!ok) return std::nullopt;
  return LotChoice{v->at(0), stock};
}

SqlStatement lotListQuery(const QString& material, const QString& today) {
  // The sums read the material's own ledger rows only, and only from its covering index (product,
  // lot, date, receipt, issue): grouped and ordered as that index runs, so a busy material costs no
  // table lookups and no sort. The product code repeats the bound one; the part number is the
  // master row's, the same on every row.
  return SqlStatement(QStringLiteral("\nSELECT"
                                     "\n     S_PS.product_code AS [품번코드],"
                                     "\n     MAX(B_PM.pumbun) AS [품번],"
                                     "\n     S_PS.lot_no AS [LOT NO],"
                                     "\n     %1 AS [재고]"
                                     "\nFROM S_PRODUCT_STORE S_PS"
                                     "\nJOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = "
                                     "S_PS.product_code"
                                     "\nWHERE S_PS.product_code = ?"
                                     "\nAND S_PS.reg_date <= ?"
                                     "\nAND S_PS.lot_no <> '0'"
                                     "\nAND B_PM.use_yn = '1'"
                                     "\nGROUP BY S_PS.product_code, S_PS.lot_no"
                                     "\nHAVING %1 > 0"
                                     "\nORDER BY S_PS.product_code, S_PS.lot_no")
                          .arg(stock::lotStockSum()),
                      {material, today});
}

}  // namespace mes::lotpicker
