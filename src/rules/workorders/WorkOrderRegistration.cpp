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

namespace {

// The registration's row, column by column, as its insert writes it.
QList<std::pair<QString, QVariant>> orderRow(const NewOrder& order, const QString& prodNo, const QDateTime& now) {
  // The line is joined here, not by the server: SQLite would add the two texts as numbers.
  const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
  return {{QStringLiteral("prod_no"), prodNo},
          {QStringLiteral("seq"), prodNo + QStringLiteral("001")},
          {QStringLiteral("process_code"), order.processCode},
          {QStringLiteral("jisi_date"), today},
          {QStringLiteral("equipment_code"), order.equipmentCode.trimmed()},
          {QStringLiteral("cproduct_code"), order.productCode},
          {QStringLiteral("product_code"), order.productCode},
          {QStringLiteral("pumbun"), order.pumbun},
          {QStringLiteral("palette_code"), QString()},
          {QStringLiteral("Plan_Qty"), 0},
          {QStringLiteral("order_qty"), order.quantity},
          {QStringLiteral("end_yn"), order_status::kRegistered},
          {QStringLiteral("employee_Su"), 1},
          {QStringLiteral("employee"), QString()},
          {QStringLiteral("employee_No"), QString()},
          {QStringLiteral("Bom_Code"), QString()},
          {QStringLiteral("Juya_Gubun"), shift::kDay},
          {QStringLiteral("jisi_time"), QString()},
          {QStringLiteral("sunbun"), QStringLiteral("1")},
          {QStringLiteral("last_date"), today},
          {QStringLiteral("last_time"), now.toString(QStringLiteral("HHmmss"))},
          {QStringLiteral("user_id"), gUserID}};
}

// The row a registration wrote, sought on its number with every value it wrote but its status,
// read under the write lock. Another terminal's order under that number holds another product,
// equipment, quantity, moment or user.
SqlStatement storedQuery(const Unsettled& attempt, const QString& lock) {
  SqlStatement st(QStringLiteral("\nSELECT prod_no FROM B_JAKUPJISI_MASTER%1\nWHERE ").arg(lock));
  QStringList terms;
  for (const auto& [column, value] : attempt.row) {
    if (column == QLatin1String("end_yn")) continue;
    terms << column + QStringLiteral(" = ?");
    st.bind(value);
  }
  st.text += terms.join(QStringLiteral("\nAND "));
  return st;
}

// One read of whether the row is stored, in a transaction that writes nothing: its write lock is
// taken only once a COMMIT still under way on the connection given up has ended, carried out or
// not, so what is read is what that COMMIT left.
std::optional<bool> readStored(const Unsettled& attempt) {
  bool stored = false;
  const bool read = gfExecSQLTx(kRegistrationLocation, [&](SqlTx& tx) -> std::optional<SqlList> {
    const auto found = tx.value(storedQuery(attempt, tx.dialect().numberLock()));
    if (!found) return std::nullopt;
    stored = !found->toString().isEmpty();
    return SqlList{};
  });
  if (!read) return std::nullopt;
  return stored;
}

}  // namespace

SqlStatement lsBuildJakupSQL(const NewOrder& order, const QString& prodNo, const QDateTime& now) {
  QStringList columns;
  QVariantList values;
  for (const auto& [column, value] : orderRow(order, prodNo, now)) {
    columns << column;
    values << value;
  }
  return SqlStatement(QStringLiteral("\nINSERT INTO B_JAKUPJISI_MASTER\n   (%1)\nVALUES (%2)")
                          .arg(columns.join(QStringLiteral(", ")),
                               QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                      values, 1);
}

std::optional<bool> isStored(const Unsettled& attempt) {
  const QString before = gAdoCn().isOpen() ? gAdoCn().connectionName() : QString();
  std::optional<bool> stored = readStored(attempt);
  // The read met the connection lost, and the worker's Retry brought a new one back.
  if (!stored && gAdoCn().isOpen() && gAdoCn().connectionName() != before) stored = readStored(attempt);
  return stored;
}

std::optional<QString> registerOrder(const NewOrder& order, std::optional<Unsettled>* unsettled) {
  if (unsettled) unsettled->reset();
  const QDateTime now = mes::clock().now();
  QString prodNo;
  std::optional<Unsettled> sent;
  const bool ok = gfExecSQLTx(kRegistrationLocation, [&](SqlTx& tx) -> std::optional<SqlList> {
    const auto n = gfNextDocNo(tx, QStringLiteral("B_JAKUPJISI_MASTER"), QStringLiteral("prod_no"),
                               now.toString(QStringLiteral("yyyyMMdd")));
    if (!n) return std::nullopt;
    prodNo = *n;
    if (!tx.exec(lsBuildJakupSQL(order, prodNo, now))) return std::nullopt;
    // Written: only the COMMIT is left, and its answer may be lost.
    sent = Unsettled{prodNo, order.pumbun, orderRow(order, prodNo, now)};
    return SqlList{};
  });
  if (ok) return prodNo;
  if (!sent) return std::nullopt;
  // The COMMIT failed or its answer was lost. Where the connection is open (the question's Retry
  // brought it back, or it never went), what it did is read now and told as it is.
  if (gAdoCn().isOpen()) {
    const std::optional<bool> stored = isStored(*sent);
    if (stored && *stored) return prodNo;
    if (stored) return std::nullopt;
  }
  if (unsettled) *unsettled = std::move(sent);
  return std::nullopt;
}

}  // namespace mes::workorders
