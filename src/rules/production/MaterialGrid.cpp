#include "rules/production/MaterialGrid.h"

#include "data/Quantity.h"
#include "rules/production/DayReportRules.h"
#include "rules/production/StockPosting.h"

namespace mes::material {

const QList<spread::Column>& columns() {
  using namespace spread;
  // The worker keys the input and picks the lot; the lot's stock is only shown, and the computed
  // quantity stays out of sight. Quantities show whole.
  static const QList<Column> columns = {
      {.header = "제품코드", .id = kProductCode, .width = 6, .hidden = true},
      {.header = "차종명", .id = kCarName, .width = 12},
      {.header = "구분", .id = kKind, .width = 8},
      {.header = "품번", .id = kPumbun, .width = 32},
      {.header = "Rev.No", .id = kRevNo, .width = 8, .hidden = true},
      {.header = "품명", .id = kProductName, .width = 35},
      {.header = "usage", .id = kUsage, .width = 7},
      {.header = "LOT NO", .id = kLotNo, .width = 25, .popup = true},
      {.header = "LOT\r\n재고", .id = kLotStock, .width = 12, .type = TypeNumber, .align = AlignRight,
       .decimals = 0},
      {.header = "투입수량", .id = kInput, .width = 12, .type = TypeNumber, .align = AlignRight,
       .locked = false, .keypad = true, .decimals = 0},
      {.header = "단위", .id = kUnit, .width = 6, .align = AlignCentre},
      {.header = "계산수량", .id = kComputed, .width = 12, .type = TypeNumber, .align = AlignRight,
       .hidden = true, .locked = false, .decimals = 0},
  };
  return columns;
}

SqlStatement bomQuery(const QString& productCode) {
  // DISTINCT merges component lines that agree in every column, as the plant's grid always did.
  // The order makes the rows the same on both engines.
  return SqlStatement(QStringLiteral("\nSELECT DISTINCT B_PM.product_code"
                                     "\n        ,B_C.car_name"
                                     "\n        ,B_PM.type"
                                     "\n        ,B_PM.pumbun"
                                     "\n        ,B_PM.eono"
                                     "\n        ,B_PM.product_name"
                                     "\n        ,B_BOM2.usage"
                                     "\n        ,'0' AS [LOT NO]"
                                     "\n        ,0 AS [LOT 재고]"
                                     "\n        ,0 AS [투입수량]"
                                     "\n        ,B_PM.unit_code AS [단위]"
                                     "\n        ,0 AS [계산수량]"
                                     "\nFROM B_BOM B_BOM"
                                     "\nJOIN B_BOM B_BOM2 ON B_BOM.bom_code = B_BOM2.high_bom_code"
                                     "\nJOIN B_PRODUCT_MASTER B_PM ON B_BOM2.product_code = B_PM.product_code"
                                     "\nJOIN B_CAR B_C ON B_PM.car_code = B_C.car_code"
                                     "\nWHERE B_BOM.product_code = ?"
                                     "\nORDER BY B_PM.product_code"),
                      {productCode});
}

void fillInputs(Grid& grid, double good, double loadedGood, double bad) {
  for (int r = 1; r <= grid.rowCount(); ++r) {
    const double usage = dayreport::labelNumber(grid.text(kUsage, r)).value_or(0.0);
    const double input = dayreport::inputQuantity(good, loadedGood, bad, usage);
    grid.setValue(kInput, r, input);
    grid.setValue(kComputed, r, input);
  }
}

bool splitShortLot(Grid& grid, int r) {
  if (r < 1 || r > grid.rowCount()) return false;
  const double stock = grid.value(kLotStock, r);
  const double input = grid.value(kInput, r);
  if (stock - input >= 0) return false;
  grid.copyRowBelow(r, kLotNo);
  grid.setValue(kInput, r + 1, qty::round6(input - stock));
  // Row r consumes its lot in full: the stock as copied into the new row, read before the new
  // row's stock is cleared below.
  grid.setValue(kInput, r, grid.value(kLotStock, r + 1));
  grid.setText(kLotNo, r + 1, kNoLot);
  grid.setValue(kLotStock, r + 1, 0);
  return true;
}

int findLotRow(const Grid& grid, const QString& material, const QString& lot) {
  for (int r = 1; r <= grid.rowCount(); ++r)
    if (grid.text(kProductCode, r) == material && grid.text(kLotNo, r) == lot) return r;
  return 0;
}

}  // namespace mes::material
