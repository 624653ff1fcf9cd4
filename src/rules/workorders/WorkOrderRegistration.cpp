#include "rules/workorders/WorkOrderRegistration.h"

#include "rules/workorders/WorkOrderList.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"

namespace mes::workorders {

const QList<spread::Column>& productColumns() {
  using namespace spread;
  // The codes and the quantity are kept out of sight: the worker picks by model and part.
  static const QList<Column> columns = {
      {.header = pcol::kCarCode, .id = pcol::kCarCode, .width = 0, .hidden = true},
      {.header = pcol::kCarName, .id = pcol::kCarName, .width = 20},
      {.header = pcol::kProductCode, .id = pcol::kProductCode, .width = 0, .hidden = true},
      {.header = pcol::kPumbun, .id = pcol::kPumbun, .width = 40},
      {.header = pcol::kProductName, .id = pcol::kProductName, .width = 60},
      {.header = pcol::kOrderQty, .id = pcol::kOrderQty, .width = 20, .type = TypeNumber, .align = AlignRight,
       .hidden = true, .decimals = 0},
  };
  return columns;
}

SqlStatement productQuery(const QString& processCode, const QString& equipmentCode,
                          const QString& pumbunFilter, const QString& carNameFilter) {
  SqlStatement st(QStringLiteral("\nSELECT"
                                 "\n    B_CAR.car_code AS car_code,"
                                 "\n    B_CAR.car_name AS car_name,"
                                 "\n    B_PM.product_code AS product_code,"
                                 "\n    B_PM.pumbun AS pumbun,"
                                 "\n    B_PM.product_name AS product_name,"
                                 "\n    0 AS jisi_su"
                                 "\nFROM B_EQUIPMENT_TIME B_ET"
                                 "\nJOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = B_ET.product_code"
                                 "\nJOIN B_CAR B_CAR ON B_PM.car_code = B_CAR.car_code"
                                 "\nWHERE B_ET.process_code = ?"
                                 "\nAND B_ET.equipment_code = ?"),
                  {processCode, equipmentCode});
  if (!pumbunFilter.isEmpty()) {
    st.text += QStringLiteral("\nAND B_PM.pumbun LIKE ? ESCAPE '\\'");
    st.bind(containsPattern(pumbunFilter));
  }
  if (!carNameFilter.isEmpty()) {
    st.text += QStringLiteral("\nAND B_CAR.car_name LIKE ? ESCAPE '\\'");
    st.bind(containsPattern(carNameFilter));
  }
  st.text += QStringLiteral("\nORDER BY B_PM.pumbun, B_PM.product_code");
  return st;
}

SqlStatement lsBuildJakupSQL(const NewOrder& order, const QString& prodNo, const QDateTime& now) {
  // The line is joined here, not by the server: SQLite would add the two texts as numbers.
  return SqlStatement(
      QStringLiteral("\nINSERT INTO B_JAKUPJISI_MASTER"
                     "\n   (prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code,"
                     "\n    product_code, pumbun, palette_code, Plan_Qty, order_qty, end_yn,"
                     "\n    employee_Su, employee, employee_No, Bom_Code, Juya_Gubun, jisi_time,"
                     "\n    sunbun, last_date, last_time, user_id)"
                     "\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {prodNo, prodNo + QStringLiteral("001"), order.processCode,
       now.toString(QStringLiteral("yyyy-MM-dd")), order.equipmentCode.trimmed(),
       order.productCode, order.productCode, order.pumbun, QString(), 0, order.quantity,
       order_status::kRegistered, 1, QString(), QString(), QString(), shift::kDay, QString(),
       QStringLiteral("1"), now.toString(QStringLiteral("yyyy-MM-dd")),
       now.toString(QStringLiteral("HHmmss")), gUserID},
      1);
}

std::optional<QString> registerOrder(const NewOrder& order) {
  const QDateTime now = mes::clock().now();
  QString prodNo;
  const bool ok = gfExecSQLTx(kRegistrationLocation, [&](SqlTx& tx) -> std::optional<SqlList> {
    const auto n = gfNextDocNo(tx, QStringLiteral("B_JAKUPJISI_MASTER"), QStringLiteral("prod_no"),
                               now.toString(QStringLiteral("yyyyMMdd")));
    if (!n) return std::nullopt;
    prodNo = *n;
    return SqlList{lsBuildJakupSQL(order, prodNo, now)};
  });
  if (!ok) return std::nullopt;
  return prodNo;
}

}  // namespace mes::workorders
