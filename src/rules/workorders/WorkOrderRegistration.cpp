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

// A registration whose COMMIT went out without its answer coming back: what it wrote, and where.
struct Unanswered {
  QString database;
  NewOrder order;
  QString prodNo;
  QDateTime at;
};
std::optional<Unanswered>& unanswered() {
  static std::optional<Unanswered> u;
  return u;
}

// The database a registration goes to.
QString databaseName() { return gDBDriver + QLatin1Char('|') + gServerIP + QLatin1Char('|') + gDBName; }

// The row an unanswered registration wrote, sought on its unique line with every value it wrote
// but its status, which a start may have changed since; read under the write lock. Another
// terminal's order of that number holds another product, equipment, quantity, moment or user.
SqlStatement storedQuery(const Unanswered& u, const QString& lock) {
  SqlStatement st(QStringLiteral("\nSELECT prod_no FROM B_JAKUPJISI_MASTER%1\nWHERE ").arg(lock));
  QStringList terms;
  for (const auto& [column, value] : orderRow(u.order, u.prodNo, u.at)) {
    if (column == QLatin1String("end_yn")) continue;
    terms << column + QStringLiteral(" = ?");
    st.bind(value);
  }
  st.text += terms.join(QStringLiteral("\nAND "));
  return st;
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

std::optional<QString> registerOrder(const NewOrder& order) {
  const QDateTime now = mes::clock().now();
  const QString database = databaseName();
  std::optional<Unanswered>& earlier = unanswered();
  const bool repeat = earlier && earlier->order == order && earlier->database == database;
  QString prodNo;
  std::optional<Unanswered> sent;
  bool notStored = false;  // the earlier attempt's row was sought under the lock and is not there
  const bool ok = gfExecSQLTx(kRegistrationLocation, [&](SqlTx& tx) -> std::optional<SqlList> {
    if (repeat) {
      const auto found = tx.value(storedQuery(*earlier, tx.dialect().numberLock()));
      if (!found) return std::nullopt;
      notStored = found->toString().isEmpty();
      if (!notStored) {
        // Stored by the earlier attempt: nothing to write.
        prodNo = earlier->prodNo;
        return SqlList{};
      }
    }
    const auto n = gfNextDocNo(tx, QStringLiteral("B_JAKUPJISI_MASTER"), QStringLiteral("prod_no"),
                               now.toString(QStringLiteral("yyyyMMdd")));
    if (!n) return std::nullopt;
    prodNo = *n;
    if (!tx.exec(lsBuildJakupSQL(order, prodNo, now))) return std::nullopt;
    // Written: only the COMMIT is left, and its answer may be lost.
    sent = Unanswered{database, order, prodNo, now};
    return SqlList{};
  });
  if (ok) {
    earlier.reset();
    return prodNo;
  }
  if (sent) earlier = sent;
  else if (notStored) earlier.reset();
  return std::nullopt;
}

}  // namespace mes::workorders
