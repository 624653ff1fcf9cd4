/*
 * Builds the move-ticket sheet from the production screen's run values. A title row names the
 * process, and seven caption rows follow in column A with their values in column B.
 */
#include "OperationSheet.h"

namespace mes::reports {

xlsx::Sheet operationSheet(const OperationSheetInput& r, const QDate& today) {
  xlsx::Sheet s;
  s.name = kOperationSheetName;
  s.fontName = QStringLiteral("NanumGothic");
  s.fontSize = 14;
  // Column A holds the captions and column B their values, so B is the wide one.
  s.columnWidths = {14, 40};
  // The quantity gets EA appended, so 12 becomes 12EA. The barcode text is the lot and product
  // code joined by a slash between asterisks: lot L1 and code P9 give *L1/P9*.
  s.cells = {
      {0, 0, QStringLiteral("공정이동표(공정명 :") + r.lblWC_name + QStringLiteral(")"), true},
      {1, 0, QStringLiteral("품명")},
      {1, 1, r.lblproduct_name},
      {2, 0, QStringLiteral("차종")},
      {2, 1, r.lblCar_code},
      {3, 0, QStringLiteral("수량")},
      {3, 1, r.lblOk_Cnt + QStringLiteral("EA")},
      {4, 0, QStringLiteral("작업자")},
      {4, 1, r.lblEmployee_name},
      {5, 0, QStringLiteral("일자")},
      {5, 1, today.toString(QStringLiteral("yyyy-MM-dd"))},
      {6, 0, QStringLiteral("바코드")},
      {6, 1, QStringLiteral("*") + r.lblLotno + QStringLiteral("/") + r.lblProduct_code +
                 QStringLiteral("*")},
      {7, 0, QStringLiteral("LOT NO")},
      {7, 1, r.lblLotno},
  };
  return s;
}

}  // namespace mes::reports
