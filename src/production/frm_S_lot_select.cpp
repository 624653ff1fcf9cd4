/*
 * Turns a lot picker's choice into its answer string and back, and builds the query that lists one
 * material's lots holding stock.
 */
#include "frm_S_lot_select.h"

#include <QLocale>

#include "ProductionDialogs.h"

namespace mes::lotpicker {

QString LotChoice::toAnswer() const {
  // The C locale and 17 significant digits write the stock so that fromAnswer reads back the same
  // value, whatever the panel's own locale.
  return PickerAnswer::join({lot, QLocale::c().toString(stock, 'g', 17)});
}

std::optional<LotChoice> LotChoice::fromAnswer(const QString& answer) {
  const QStringList v = PickerAnswer::split(answer);
  // Exactly two values are needed, the first a lot; a stock that does not read as a C-locale
  // number refuses the whole answer too.
  if (v.size() != 2 || v[0].isEmpty()) return std::nullopt;
  bool ok = false;
  const double stock = QLocale::c().toDouble(v[1], &ok);
  if (!ok) return std::nullopt;
  return LotChoice{v[0], stock};
}

// The material is bound twice, for the inner sum and for the outer filter, with the day between
// them to follow the placeholders; ledger rows dated on that day count, and the stock is summed
// receipts less issues, each cast to two decimals.
SqlStatement lotListQuery(const QString& material, const QString& today) {
  // The sums look at the material's own ledger rows only (the plant's query summed the whole
  // ledger and then kept one material; the result is the same).
  return SqlStatement(
      QStringLiteral("\nSELECT"
                     "\n     B_PM.product_code AS [품번코드],"
                     "\n     B_PM.pumbun AS [품번],"
                     "\n     A.lot_no AS [LOT NO],"
                     "\n     COALESCE(A.ipgo_su,0) - COALESCE(A.culgo_su,0) AS [재고]"
                     "\nFROM B_PRODUCT_MASTER B_PM"
                     "\nJOIN (SELECT S_PS.product_code AS product_code,"
                     "\n             CAST(SUM(COALESCE(S_PS.ipgo_su,0)) AS NUMERIC(10,2)) AS ipgo_su,"
                     "\n             CAST(SUM(COALESCE(S_PS.culgo_su,0)) AS NUMERIC(10,2)) AS culgo_su,"
                     "\n             S_PS.lot_no AS lot_no"
                     "\n      FROM S_PRODUCT_STORE S_PS"
                     "\n      WHERE S_PS.product_code = ?"
                     "\n      AND S_PS.reg_date <= ?"
                     "\n      AND S_PS.lot_no <> '0'"
                     "\n      GROUP BY S_PS.product_code, S_PS.lot_no) A"
                     "\n  ON A.product_code = B_PM.product_code"
                     "\nWHERE B_PM.use_yn = '1'"
                     "\nAND B_PM.product_code = ?"
                     "\nAND (COALESCE(A.ipgo_su,0) - COALESCE(A.culgo_su,0)) > 0"
                     "\nORDER BY A.lot_no"),
      {material, today, material});
}

}  // namespace mes::lotpicker
