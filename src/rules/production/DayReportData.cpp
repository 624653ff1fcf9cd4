/*
 * Reads and writes the production entry screen's rows. loadRun runs runQuery and copies its fields
 * by position into a RunRecord as text, passing quantities through numberText and the shift
 * through shiftText. loadTitle builds "process (equipment)" from two single-value reads. The
 * timer-tick reads go through a TickReader, which remembers whether its last real read failed;
 * readStoredMinutes and readOrderTotals turn its rows into whole numbers. The update builders give
 * the open run's single-column saves.
 */
#include "rules/production/DayReportData.h"

#include "rules/production/DayReportRules.h"
#include "rules/production/RunCloseOut.h"
#include "rules/production/StockPosting.h"
#include "data/Quantity.h"
#include "data/ModFN.h"

namespace mes::dayreport {

namespace {

// Fields of the run query by position (two of the plant's columns share an alias, so names
// would be ambiguous).
enum RunField {
  // The order must match runQuery's select list exactly: adding or moving a column there shifts
  // every later index loadRun reads.
  fSeq, fJakupNum, fJisiDate, fOpSeqSub, fJuya, fProcessCode, fProcessName, fEquipmentCode,
  fProductCode, fCarName, fPumbun, fProductName, fStandard, fRemaining, fOkQty, fBadQty,
  fCrewSize, fWorkerName, fWorkerNo, fStartDate, fStartTime, fResumeDate, fResumeTime, fEndTime,
  fStoredMinutes, fProductKind, fProductTypeCode, fSangsanBigo, fEquipmentHistory, fEquipmentBigo,
  fTemperature, fHumidity, fDewPoint
};

// Takes the raw value so that NULL can be told apart from text; an empty string is not NULL,
// matches neither "1" nor "0" and so gives no shift.
QString shiftText(const QVariant& juyaGubun) {
  // '1' day, '0' night, NULL day; any other value names no shift.
  if (juyaGubun.isNull()) return QStringLiteral("주간");
  const QString v = juyaGubun.toString();
  if (v == QLatin1String("1")) return QStringLiteral("주간");
  if (v == QLatin1String("0")) return QStringLiteral("야간");
  return QString();
}

}  // namespace

// NULL gives empty text, and text labelNumber cannot read is returned unchanged. A number is
// rounded to 6 decimals before it is formatted, so 28.999999999999996 shows as "29".
QString numberText(const QVariant& v) {
  if (v.isNull()) return QString();
  const std::optional<double> n = labelNumber(v.toString());
  if (!n) return v.toString();
  return qty::plainNumber(qty::round6(*n));
}

// d.top(1) and d.limit(1) let each dialect take only the first row in its own syntax; with ORDER
// BY idx DESC that is the run's newest production row. For example, ORDER_QTY 100, Qty 40 and
// bad_Qty 5 give 55, Qty 98 and bad_Qty 5 give -3, and Qty 110 gives 0.
SqlStatement runQuery(const QString& run, const QString& equipment) {
  const SqlDialect& d = dialect();
  // The remaining order quantity tests the good quantity alone, as the plant's screen did, so
  // it may turn negative; an order without a stored good quantity shows 0.
  return SqlStatement(
      QStringLiteral("\nSELECT ") + d.top(1) +
          QStringLiteral(
              "\n B_JAK.seq"
              "\n,B_JAK.Jakup_Num"
              "\n,B_JAK.jisi_date"
              "\n,P_SAN.op_seq_sub"
              "\n,B_JAK.juya_gubun"
              "\n,B_PR.process_code"
              "\n,B_PR.process_name"
              "\n,B_JAK.equipment_code"
              "\n,B_JAK.PRODUCT_CODE"
              "\n,B_C.car_name"
              "\n,B_PM.PUMBUN"
              "\n,B_PM.PRODUCT_NAME"
              "\n,B_PM.standard"
              "\n,CASE WHEN B_JAK.ORDER_QTY - B_JAK.Qty >= 0"
              " THEN B_JAK.ORDER_QTY - B_JAK.Qty - B_JAK.bad_Qty ELSE 0 END"
              "\n,COALESCE(P_SAN.QTY,0)"
              "\n,COALESCE(P_SAN.bad_qty,0)"
              "\n,P_SAN.EMPLOYEE_Su"
              "\n,B_EM.employee_name"
              "\n,P_SAN.EMPLOYEE_No"
              "\n,P_SAN.sdate"
              "\n,P_SAN.stime"
              "\n,P_SAN.Stopdate"
              "\n,P_SAN.Stoptime"
              "\n,P_SAN.Etime"
              "\n,P_SAN.Min"
              "\n,B_PM.type"
              "\n,B_PM.product_type_code"
              "\n,P_SAN.Sangsan_Bigo"
              "\n,P_SAN.Equipment_History"
              "\n,P_SAN.Equipment_bigo"
              "\n,P_SAN.Temperature"
              "\n,P_SAN.Humidity"
              "\n,P_SAN.DewPoint"
              "\nFROM B_JAKUPJISI_MASTER B_JAK"
              "\nJOIN P_SANGSAN_MASTER P_SAN ON B_JAK.seq = P_SAN.Seq"
              "\nLEFT JOIN B_PRODUCT_MASTER B_PM ON B_JAK.product_code = B_PM.product_code"
              "\nJOIN B_CAR B_C ON B_PM.car_code = B_C.car_code"
              "\nLEFT JOIN B_EMPLOYEE B_EM ON B_EM.EMPLOYEE_NO = P_SAN.EMPLOYEE_NO"
              "\nLEFT JOIN B_PROCESS B_PR ON B_JAK.process_code = B_PR.process_code"
              "\nWHERE P_SAN.op_seq_sub = ?"
              "\nAND B_JAK.END_YN IN (?, ?)"
              "\nAND B_JAK.equipment_code = ?"
              "\nORDER BY P_SAN.idx DESC") +
          d.limit(1),
      {run, order_status::kRunning, order_status::kAwaitingInspection, equipment});
}

// A failed open returns nullopt after gfOpenRS has reported it under kCaption; otherwise every
// field is read by its RunField index.
std::optional<RunRecord> loadRun(const QString& run, const QString& equipment) {
  Recordset rs;
  if (!gfOpenRS(runQuery(run, equipment), rs, kCaption)) return std::nullopt;
  auto text = [&](int f) { return rs.text(f); };
  RunRecord r;
  r.seq = text(fSeq);
  r.jakupNum = text(fJakupNum);
  r.jisiDate = text(fJisiDate);
  r.opSeqSub = text(fOpSeqSub);
  r.juya = shiftText(rs.value(fJuya));
  r.processCode = text(fProcessCode);
  r.processName = text(fProcessName);
  r.equipmentCode = text(fEquipmentCode);
  r.productCode = text(fProductCode);
  r.carName = text(fCarName);
  r.pumbun = text(fPumbun);
  r.productName = text(fProductName);
  r.standard = text(fStandard);
  // These five are numeric in the query, so numberText shows them without trailing zeros: a stored
  // 100.0 reads as "100".
  r.remaining = numberText(rs.value(fRemaining));
  r.okQty = numberText(rs.value(fOkQty));
  r.badQty = numberText(rs.value(fBadQty));
  r.crewSize = numberText(rs.value(fCrewSize));
  r.workerName = text(fWorkerName);
  r.workerNo = text(fWorkerNo);
  r.startDate = text(fStartDate);
  r.startTime = text(fStartTime);
  r.resumeDate = text(fResumeDate);
  r.resumeTime = text(fResumeTime);
  r.endTime = text(fEndTime);
  r.storedMinutes = numberText(rs.value(fStoredMinutes));
  r.productKind = text(fProductKind);
  r.productTypeCode = text(fProductTypeCode);
  r.sangsanBigo = text(fSangsanBigo);
  r.equipmentHistory = text(fEquipmentHistory);
  r.equipmentBigo = text(fEquipmentBigo);
  r.temperature = text(fTemperature);
  r.humidity = text(fHumidity);
  r.dewPoint = text(fDewPoint);
  return r;
}

QString loadTitle(const QString& equipment) {
  const SqlDialect& d = dialect();
  // The first process listed for the equipment, whichever process the order runs in: the first
  // of its process buttons, which the main screen orders by code. Without the order SQL Server
  // may give any of them.
  const QString process =
      gfGetValue(SqlStatement(QStringLiteral("\nSELECT ") + d.top(1) +
                                  QStringLiteral("B_PR.process_name"
                                                 "\nFROM B_EQUIPMENT_TIME B_EQ"
                                                 "\nJOIN B_PROCESS B_PR ON B_PR.process_code = B_EQ.process_code"
                                                 "\nWHERE B_EQ.equipment_code = ?"
                                                 "\nORDER BY B_EQ.process_code") +
                                  d.limit(1),
                              {equipment}),
                 QString())
          .toString();
  // This is a second, independent read; either read may yield empty text, because QString() is
  // passed to gfGetValue as the value to use.
  const QString name = gfGetValue(SqlStatement(QStringLiteral("\nSELECT B_EQ.equipment_name"
                                                              "\nFROM B_EQUIPMENT B_EQ"
                                                              "\nWHERE B_EQ.equipment_code = ?"),
                                               {equipment}),
                                  QString())
                           .toString();
  // Both parts are joined as they come, so an empty name still leaves the parentheses, as in
  // "process ()".
  return process + QStringLiteral(" (") + name + QLatin1Char(')');
}

bool TickReader::read(const SqlStatement& st, Recordset& rs) {
  // The first failure is the one box of this failure; later ones are only logged.
  ReadResult r = readRows(st, failing_ ? ReadPolicy::timerWhileFailing() : ReadPolicy::timer(), location_);
  // rs is replaced even when the read failed, so callers must test the return before they use the
  // rows.
  rs = std::move(r.rows);
  // A read that did not run (another call waited on the connection) says nothing of the failure.
  if (r.status != ReadResult::Status::Busy) failing_ = !r.ok();
  // For example, a failure sets failing_, a Busy read leaves it set, and the next read that works
  // clears it.
  return r.ok();
}

// readStoredMinutes looks only at the first row this returns.
SqlStatement storedMinutesQuery(const QString& run) {
  return SqlStatement(QStringLiteral("\nSELECT P_SAN.Min"
                                     "\nFROM P_SANGSAN_MASTER P_SAN"
                                     "\nWHERE P_SAN.op_seq_sub = ?"),
                      {run});
}

// A failed read gives nullopt, no row gives 0, and NULL or unreadable text gives 0 through
// value_or. A stored 12.5 gives 12 under the rule that rounds halves to the even number.
std::optional<qint64> readStoredMinutes(TickReader& reader, const QString& run) {
  Recordset rs;
  if (!reader.read(storedMinutesQuery(run), rs)) return std::nullopt;
  if (rs.eof()) return 0;
  return labelWhole(rs.text(0)).value_or(0);
}

// Sums every run of the order by seq, not by run. The inner COALESCE counts a NULL quantity as 0,
// and the outer one turns the NULL sum of an order with no rows into 0.
SqlStatement orderTotalsQuery(const QString& orderSeq) {
  return SqlStatement(QStringLiteral("\nSELECT COALESCE(SUM(COALESCE(qty,0)),0),"
                                     " COALESCE(SUM(COALESCE(bad_qty,0)),0)"
                                     "\nFROM P_SANGSAN_MASTER"
                                     "\nWHERE seq = ?"),
                      {orderSeq});
}

// A failed read, or a result with no row, returns the default OrderTotals of 0 and 0.
OrderTotals readOrderTotals(TickReader& reader, const QString& orderSeq) {
  Recordset rs;
  if (!reader.read(orderTotalsQuery(orderSeq), rs) || rs.eof()) return {};
  return {labelWhole(rs.text(0)).value_or(0), labelWhole(rs.text(1)).value_or(0)};
}

// The column is pasted into the text with arg; only the text and the run are bound, in the order
// of the two placeholders.
SqlStatement runTextUpdate(const QString& column, const QString& text, const QString& run) {
  // The column comes from the screen's fixed table of fields, never from input. A cleared field
  // holds empty text, not NULL.
  return SqlStatement(
      QStringLiteral("\nUPDATE P_SANGSAN_MASTER\nSET %1 = ?\nWHERE op_seq_sub = ?").arg(column),
      {text, run}, 1);
}

// Kept apart from runTextUpdate because employee_su is bound as a whole number rather than as
// text.
SqlStatement crewSizeUpdate(qint64 crewSize, const QString& run) {
  return SqlStatement(
      QStringLiteral("\nUPDATE P_SANGSAN_MASTER\nSET employee_su = ?\nWHERE op_seq_sub = ?"),
      {crewSize, run}, 1);
}

}  // namespace mes::dayreport
