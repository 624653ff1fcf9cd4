#include "rules/workorders/WorkOrderList.h"

namespace mes::workorders {

QString statusTextOf(const QString& code) {
  if (code == order_status::kRegistered) return order_status::kRegisteredText;
  if (code == order_status::kRunning) return order_status::kRunningText;
  if (code == order_status::kAwaitingInspection) return order_status::kAwaitingInspectionText;
  if (code == order_status::kDone) return order_status::kDoneText;
  if (code == order_status::kStopped) return order_status::kStoppedText;
  return QString();
}

std::optional<unsigned> rowColour(const QString& text) {
  constexpr auto rgb = [](unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); };
  if (text == order_status::kDoneText) return rgb(255, 128, 128);
  if (text == order_status::kAwaitingInspectionText) return rgb(255, 247, 166);
  if (text == order_status::kRunningText) return rgb(0, 192, 0);
  return std::nullopt;
}

const QList<spread::Column>& listColumns() {
  using namespace spread;
  // Every column is locked, and numbers show whole.
  static const QList<Column> columns = {
      {.header = "생산지시", .id = col::kRunKey, .width = 13, .align = AlignCentre, .hidden = true},
      {.header = "작업지시번호", .id = col::kOrderNo, .width = 13, .align = AlignCentre, .hidden = true},
      {.header = "지시순번", .id = col::kSeq, .width = 12, .hidden = true},
      {.header = "구분", .id = col::kShift, .width = 8, .align = AlignCentre, .hidden = true},
      {.header = "작업번호", .id = col::kWorkNo, .width = 12, .hidden = true},
      {.header = "작업\n등록일자", .id = col::kOrderDate, .width = 12},
      {.header = "공정코드", .id = col::kProcessCode, .width = 6, .hidden = true},
      {.header = "공정명", .id = col::kProcessName, .width = 12, .align = AlignCentre},
      {.header = "제품코드", .id = col::kProductCode, .width = 6, .hidden = true},
      {.header = "설비명", .id = col::kEquipmentName, .width = 20},
      {.header = "기종코드", .id = col::kCarCode, .width = 8, .hidden = true},
      {.header = "기종명", .id = col::kCarName, .width = 15},
      {.header = "품번", .id = col::kPumbun, .width = 30},
      {.header = "Rev.No", .id = col::kRevNo, .width = 8, .hidden = true},
      {.header = "품명", .id = col::kProductName, .width = 40},
      {.header = "규격", .id = col::kStandard, .width = 14, .hidden = true},
      {.header = "지시\n수량", .id = col::kOrderQty, .width = 8,
       .type = TypeNumber, .align = AlignRight, .decimals = 0},
      {.header = "생산\n수량", .id = col::kProducedQty, .width = 8,
       .type = TypeNumber, .align = AlignRight, .decimals = 0},
      {.header = "작업인원", .id = col::kCrew, .width = 8,
       .type = TypeNumber, .align = AlignCentre, .decimals = 0},
      {.header = "작업자", .id = col::kWorker, .width = 10},
      {.header = "작업자코드", .id = col::kWorkerCode, .width = 10, .hidden = true},
      {.header = "완료\n여부", .id = col::kStatus, .width = 12, .align = AlignCentre},
      {.header = "설비코드", .id = col::kEquipmentCode, .width = 10, .hidden = true},
      {.header = "공정검사유무", .id = col::kInspection, .width = 10, .type = TypeCheckBox, .hidden = true},
  };
  return columns;
}

namespace {

// The runs under the listed run P_SM's order line and run number, or under its order line
// without a number when it has none. "Both without one" is said through COALESCE so that no
// engine seeks the run-number index for it, which holds the plant's runs without a number: the
// order line's runs are sought instead.
QString sameRunNumber(const QString& run) {
  return QStringLiteral("%1.Seq = P_SM.Seq"
                        "\n        AND (%1.Op_Seq_sub = P_SM.Op_Seq_sub"
                        "\n             OR COALESCE(%1.Op_Seq_sub, P_SM.Op_Seq_sub) IS NULL)")
      .arg(run);
}

// The highest value of a column over the runs of P_SM's order line and run number: P_SM's own
// when no other run shares its number (the rule, which costs no subquery); NULL for an order
// without a run. Runs without a number may be several, so theirs is always sought.
QString highestOfTheRunNumber(const QString& column) {
  return QStringLiteral("CASE WHEN P_OTHER.idx IS NULL AND P_SM.Op_Seq_sub IS NOT NULL THEN P_SM.%1"
                        "\n        ELSE (SELECT MAX(P_RUN.%1) FROM P_SANGSAN_MASTER P_RUN WHERE %2) END")
      .arg(column, sameRunNumber(QStringLiteral("P_RUN")));
}

}  // namespace

SqlStatement listQuery(const ListFilter& filter, CrewFrom crew, const QString& today,
                       const QString& address) {
  SqlStatement st;
  QString& s = st.text;
  // The texts the screens compare come back from the database as bound values, never as
  // literals in the SQL text: a server literal without N'' would lose the Korean text.
  s += QStringLiteral(
      "\nSELECT"
      "\n    P_SM.Op_Seq_sub AS [op_seq_sub],"
      "\n    B_JAK.prod_no AS [작업지시번호],"
      "\n    B_JAK.seq AS [지시번호],"
      "\n    CASE WHEN B_JAK.Juya_Gubun = ? THEN ?"
      "\n         WHEN B_JAK.Juya_Gubun = ? THEN ?"
      "\n         WHEN B_JAK.Juya_Gubun IS NULL THEN ? END AS [구분],"
      "\n    B_JAK.Jakup_Num AS [작업번호],"
      "\n    B_JAK.jisi_date AS [지시일자],"
      "\n    B_PR.process_code AS [공정코드],"
      "\n    B_PR.process_name AS [공정명],"
      "\n    B_JAK.product_code AS [제품코드],"
      "\n    B_E.equipment_name AS [설비명],"
      "\n    B_C.car_code AS [기종코드],"
      "\n    B_C.car_name AS [기종명],"
      "\n    B_PM.pumbun AS [품번],"
      "\n    B_PM.eono AS [Rev.No],"
      "\n    B_PM.product_name AS [품명],"
      "\n    B_PM.standard AS [규격],"
      "\n    B_JAK.order_qty AS [지시수량],"
      "\n    B_JAK.Qty + B_JAK.Bad_Qty AS [생산수량],");
  st.bind(shift::kDay).bind(shift::kDayText).bind(shift::kNight).bind(shift::kNightText)
      .bind(shift::kDayText);
  s += crew == CrewFrom::Order
           ? QStringLiteral("\n    B_JAK.employee_Su AS [작업인원],")
           : QStringLiteral("\n    COALESCE(") + highestOfTheRunNumber(QStringLiteral("employee_Su")) +
                 QStringLiteral(", B_JAK.employee_Su) AS [작업인원],");
  s += QStringLiteral(
      "\n    COALESCE(B_EM.employee_name, B_EM2.employee_name) AS [작업자],"
      "\n    B_JAK.employee_No AS [작업그룹코드],"
      "\n    CASE B_JAK.end_yn WHEN ? THEN ?"
      "\n         WHEN ? THEN ?"
      "\n         WHEN ? THEN ?"
      "\n         WHEN ? THEN ?"
      "\n         WHEN ? THEN ? END AS [완료여부],"
      "\n    B_JAK.equipment_code AS [설비코드],"
      "\n    B_PM.GongJung_Test_Yn AS [공정검사유무]");
  st.bind(order_status::kStopped).bind(order_status::kStoppedText);
  st.bind(order_status::kDone).bind(order_status::kDoneText);
  st.bind(order_status::kAwaitingInspection).bind(order_status::kAwaitingInspectionText);
  st.bind(order_status::kRunning).bind(order_status::kRunningText);
  st.bind(order_status::kRegistered).bind(order_status::kRegisteredText);
  // This terminal's equipment first, through its address; then each one's own orders through
  // two seeks: its open orders of other days on (equipment_code, end_yn), its orders of today in
  // any state on (equipment_code, jisi_date). An order without a date is in neither: "another
  // day" is a date unequal to today's, which NULL is not. The list costs this terminal's orders,
  // however many the plant's other terminals leave stopped or waiting. The equipment's key stands
  // in both halves of the OR, or neither half could seek by it; CROSS JOIN keeps the equipment
  // the outer loop on the embedded engine, which would otherwise start from every open order of
  // the plant, and is an inner join by the WHERE on the server. The embedded engine tests the OR
  // again on every order it found, as the joins after it leave terms it could not test in the
  // seeks: the open states are equalities, not an IN list that costs a lookup per order, the
  // stopped and the waiting first, as an open order of another day mostly is one of them.
  s += QStringLiteral(
      "\nFROM B_EQUIPMENT B_E"
      "\nCROSS JOIN B_JAKUPJISI_MASTER B_JAK"
      "\nJOIN B_PRODUCT_MASTER B_PM ON B_JAK.product_code = B_PM.product_code"
      "\nJOIN B_CAR B_C ON B_PM.car_code = B_C.car_code");
  // One row per order line and run number, as grouping the runs by (Seq, Op_Seq_sub) gives it,
  // also where old runs share a number (a plant database whose run key could not be made unique
  // over them) or have none. A grouped derived table would say it shortest, but the embedded
  // engine would group every run of the plant at each refresh, as it cannot carry the order line
  // into it, and grouping the list's own rows costs half as much again as the whole list. So the
  // group's first run P_SM stands for it. Of an order line's runs without a number only the first
  // is joined. A numbered run looks once for P_OTHER, the first other run under its number, on
  // the run-number index by its own number: where numbers are not shared that look finds the run
  // itself and nothing else, whatever the order line's other runs, and it never reaches the runs
  // without a number (no number is sought). The WHERE keeps a run that comes before its P_OTHER.
  s += QStringLiteral("\nLEFT JOIN P_SANGSAN_MASTER P_SM ON P_SM.Seq = B_JAK.seq"
                      "\n    AND (P_SM.Op_Seq_sub IS NOT NULL"
                      "\n         OR NOT EXISTS (SELECT 1 FROM P_SANGSAN_MASTER P_RUN WHERE P_RUN.Seq = P_SM.Seq"
                      "\n             AND COALESCE(P_RUN.Op_Seq_sub, P_SM.Op_Seq_sub) IS NULL AND P_RUN.idx < P_SM.idx))"
                      "\nLEFT JOIN P_SANGSAN_MASTER P_OTHER ON P_OTHER.Op_Seq_sub = P_SM.Op_Seq_sub"
                      "\n    AND P_OTHER.Seq = P_SM.Seq AND P_OTHER.idx <> P_SM.idx"
                      "\n    AND NOT EXISTS (SELECT 1 FROM P_SANGSAN_MASTER P_RUN WHERE P_RUN.Op_Seq_sub = P_SM.Op_Seq_sub"
                      "\n        AND P_RUN.Seq = P_SM.Seq AND P_RUN.idx <> P_SM.idx AND P_RUN.idx < P_OTHER.idx)"
                      "\nLEFT JOIN B_EMPLOYEE B_EM ON B_EM.employee_no = B_JAK.employee_No");
  // The run's worker is joined even where the order's own name is shown: a number the employee
  // table holds twice gives the order a row for each.
  s += QStringLiteral("\nLEFT JOIN B_EMPLOYEE B_EM2 ON B_EM2.employee_no = ") +
       highestOfTheRunNumber(QStringLiteral("employee_No"));
  s += QStringLiteral(
      "\nLEFT JOIN B_PALETTE B_PAL ON B_JAK.palette_code = B_PAL.palette_code"
      "\nLEFT JOIN B_PROCESS B_PR ON B_JAK.process_code = B_PR.process_code"
      "\nWHERE (B_E.ipaddress = ? OR B_E.ipaddress2 = ?)"
      "\nAND ((B_JAK.equipment_code = B_E.equipment_code AND (B_JAK.end_yn = ? OR B_JAK.end_yn = ? OR B_JAK.end_yn = ?)"
      "\n       AND B_JAK.jisi_date <> ?)"
      "\n  OR (B_JAK.equipment_code = B_E.equipment_code AND B_JAK.jisi_date = ?))"
      "\nAND B_JAK.order_qty <> 0"
      "\nAND (P_OTHER.idx IS NULL OR P_SM.idx < P_OTHER.idx)");
  st.bind(address).bind(address);
  st.bind(order_status::kStopped).bind(order_status::kAwaitingInspection).bind(order_status::kRunning)
      .bind(today).bind(today);
  switch (filter.by) {
    case ListFilter::By::Nothing: break;
    case ListFilter::By::Process:
      s += QStringLiteral("\nAND B_PR.process_code = ?");
      st.bind(filter.processCode);
      break;
    case ListFilter::By::EquipmentAndProcess:
      // On the equipment's own key: the one piece of equipment is sought, and its orders through
      // the two seeks above. The order's equipment equals it by the join.
      s += QStringLiteral("\nAND B_E.equipment_code = ?\nAND B_JAK.process_code = ?");
      st.bind(filter.equipmentCode).bind(filter.processCode);
      break;
  }
  s += QStringLiteral("\nORDER BY B_JAK.prod_no, B_JAK.seq, P_SM.idx");
  return st;
}

// Served equipment first, through its address indexes; then what runs on it.
static const QString kServedFrom = QStringLiteral(
    "\nFROM B_EQUIPMENT B_E"
    "\nJOIN B_EQUIPMENT_TIME B_ET ON B_ET.equipment_code = B_E.equipment_code"
    "\nJOIN B_PROCESS B_PRO ON B_PRO.process_code = B_ET.process_code"
    "\nWHERE (B_E.ipaddress = ? OR B_E.ipaddress2 = ?)");

SqlStatement processButtonsQuery(const QString& address) {
  return SqlStatement(QStringLiteral("\nSELECT B_ET.process_code AS process_code,"
                                     " B_PRO.process_name AS process_name") +
                          kServedFrom +
                          QStringLiteral("\nGROUP BY B_ET.process_code, B_PRO.process_name"
                                         "\nORDER BY B_ET.process_code"),
                      {address, address});
}

SqlStatement processEquipmentQuery(const QString& address, const QString& processCode) {
  return SqlStatement(QStringLiteral("\nSELECT DISTINCT B_ET.equipment_code AS [설비코드],"
                                     " B_E.equipment_name AS [설비명]") +
                          kServedFrom +
                          QStringLiteral("\nAND B_PRO.process_code = ?"
                                         "\nORDER BY B_ET.equipment_code"),
                      {address, address, processCode});
}

SqlStatement rowEquipmentQuery(const QString& address, const QString& processCode,
                               const QString& equipmentCode, const QString& orderDate) {
  return SqlStatement(
      QStringLiteral("\nSELECT DISTINCT COALESCE(B_EQ.equipment_code, '') AS [설비코드],"
                     " B_EQ.equipment_name AS [설비명]"
                     "\nFROM B_PROCESS B_PR"
                     "\nJOIN B_JAKUPJISI_MASTER B_JAK ON B_PR.process_code = B_JAK.process_code"
                     "\nJOIN B_EQUIPMENT B_EQ ON B_JAK.equipment_code = B_EQ.equipment_code"
                     "\nWHERE (B_EQ.ipaddress = ? OR B_EQ.ipaddress2 = ?)"
                     "\nAND B_JAK.process_code = ?"
                     "\nAND B_EQ.equipment_code = ?"
                     "\nAND B_JAK.jisi_date = ?"),
      {address, address, processCode, equipmentCode, orderDate});
}

QList<TerminalButton> loadProcessButtons(const QString& address) {
  QList<TerminalButton> out;
  Recordset rs;
  if (!gfOpenRS(processButtonsQuery(address), rs, kListLocation)) return out;
  for (; !rs.eof(); rs.moveNext())
    out.append({rs.text(QStringLiteral("process_code")), rs.text(QStringLiteral("process_name"))});
  return out;
}

QList<TerminalButton> loadEquipmentButtons(const SqlStatement& query) {
  QList<TerminalButton> out;
  Recordset rs;
  if (!gfOpenRS(query, rs, kListLocation)) return out;
  // A first row without a code means the equipment is unknown: show none.
  if (rs.text(0).isEmpty()) return out;
  for (; !rs.eof(); rs.moveNext()) out.append({rs.text(0), rs.text(1)});
  return out;
}

}  // namespace mes::workorders
