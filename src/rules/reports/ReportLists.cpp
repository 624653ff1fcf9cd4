#include "rules/reports/ReportLists.h"

#include <cmath>

#include "data/Quantity.h"
#include "rules/production/RunCloseOut.h"  // order_status

namespace mes::reports {

using namespace spread;

namespace {

QString dayText(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// A list of the day's rows on this terminal's equipment: `select` ends in the day and address
// filters; a process button adds a filter on `processColumn`, the list's alias of the process.
SqlStatement dayList(const QString& select, const QDate& day, const QString& address,
                     const QString& processColumn, const QString& processCode) {
  SqlStatement st(select, {dayText(day), address});
  if (!processCode.isEmpty()) {
    st.text += QStringLiteral("\nAND ") + processColumn + QStringLiteral(" = ?");
    st.bind(processCode);
  }
  return st;
}

}  // namespace

const QList<Column>& defectColumns() {
  // Every column a locked text cell.
  static const QList<Column> columns = {
      {.header = "작업지시번호", .id = col::kOrderNo, .width = 15},
      {.header = "생산실적순번", .id = col::kRunNo, .width = 14, .hidden = true},
      {.header = "공정코드", .id = col::kProcessCode, .width = 6, .hidden = true},
      {.header = "공정명", .id = col::kProcessName, .width = 10},
      {.header = "품번", .id = col::kPumbun, .width = 32},
      {.header = "Rev.No", .id = col::kRevNo, .width = 8, .hidden = true},
      {.header = "품명", .id = col::kProductName, .width = 25},
      {.header = "불량코드", .id = col::kDefectCode, .width = 13},
      {.header = "불량명", .id = col::kDefectName, .width = 30},
      {.header = "불량 수량", .id = col::kBadQty, .width = 10, .align = AlignRight},
      {.header = "종료시간", .id = col::kEndTime, .width = 6, .hidden = true},
      {.header = "사번", .id = col::kEmployeeNo, .width = 8, .hidden = true},
      {.header = "성명", .id = col::kEmployeeName, .width = 15, .hidden = true},
      {.header = "비고", .id = col::kBigo, .width = 15},
  };
  return columns;
}

const QList<Column>& downtimeColumns() {
  static const QList<Column> columns = {
      {.header = "idx", .id = col::kIdx, .width = 20, .align = AlignCentre, .hidden = true},
      {.header = "생산실적번호", .id = col::kRunNo2, .width = 20, .align = AlignCentre, .hidden = true},
      {.header = "공정명", .id = col::kProcessName, .width = 30},
      {.header = "설비코드", .id = col::kEquipmentCode, .width = 20, .align = AlignCentre, .hidden = true},
      {.header = "설비명", .id = col::kEquipmentName, .width = 40},
      {.header = "시작시각", .id = col::kStartTime, .width = 20, .align = AlignCentre, .hidden = true},
      {.header = "종료시각", .id = col::kEndTime2, .width = 20, .align = AlignCentre, .hidden = true},
      {.header = "공정코드", .id = col::kProcessCode, .width = 6, .hidden = true},
      {.header = "비가동코드", .id = col::kDowntimeCode, .width = 15},
      {.header = "비가동명", .id = col::kDowntimeName, .width = 20},
      {.header = "경과시간(분)", .id = col::kMinutes, .width = 20, .align = AlignRight},
  };
  return columns;
}

const QList<Column>& productionColumns() {
  // The package quantities, the print counts and the label buttons are part of the grid but
  // hidden: the worker does not reach them in this layout. The counts take the keypad and the
  // buttons their clicks all the same.
  static const QList<Column> columns = {
      {.header = "작업지시번호", .id = col::kOrderNo, .width = 15, .decimals = 0},
      {.header = "생산실적순번", .id = col::kRunNo, .width = 14, .hidden = true},
      {.header = "공정코드", .id = col::kProcessCode, .width = 6, .hidden = true},
      {.header = "공정명", .id = col::kProcessName, .width = 10},
      {.header = "설비명", .id = col::kEquipmentName, .width = 23},
      {.header = "product_code", .id = col::kProductCode, .width = 15, .align = AlignCentre, .hidden = true},
      {.header = "품번", .id = col::kPumbun, .width = 33},
      {.header = "Rev.No", .id = col::kRevNo, .width = 8, .hidden = true},
      {.header = "품명", .id = col::kProductName, .width = 30},
      {.header = "계획수량", .id = col::kPlanQty, .width = 10, .type = TypeNumber, .align = AlignRight, .decimals = 0},
      {.header = "생산수량", .id = col::kProducedQty, .width = 10, .type = TypeNumber, .align = AlignRight, .decimals = 0},
      {.header = "양품수량", .id = col::kOkQty, .width = 10, .type = TypeNumber, .align = AlignRight, .decimals = 0},
      {.header = "불량수량", .id = col::kBadQty, .width = 10, .type = TypeNumber, .align = AlignRight, .decimals = 0},
      {.header = "소포장\n수량", .id = col::kSmallPackQty, .width = 8, .type = TypeNumber, .align = AlignCentre,
       .hidden = true, .decimals = 0},
      {.header = "소포장\n출력수", .id = col::kSmallCount, .width = 8, .type = TypeNumber, .align = AlignCentre,
       .hidden = true, .locked = false, .keypad = true, .decimals = 0},
      {.header = "바코드\n소포장", .id = col::kSmallLabel, .width = 8, .type = TypeButton, .align = AlignCentre,
       .hidden = true, .locked = false},
      {.header = "대포장\n수량", .id = col::kLargePackQty, .width = 8, .type = TypeNumber, .align = AlignCentre,
       .hidden = true, .decimals = 0},
      {.header = "대포장\n출력수", .id = col::kLargeCount, .width = 8, .type = TypeNumber, .align = AlignCentre,
       .hidden = true, .locked = false, .keypad = true, .decimals = 0},
      {.header = "바코드\n대포장", .id = col::kLargeLabel, .width = 8, .type = TypeButton, .align = AlignCentre,
       .hidden = true, .locked = false},
      {.header = "사번", .id = col::kEmployeeNo, .width = 8, .hidden = true},
      {.header = "성명", .id = col::kEmployeeName, .width = 15, .hidden = true},
      {.header = "차종명", .id = col::kCarName, .width = 15, .hidden = true},
      {.header = "종료날짜", .id = col::kEndDate, .width = 15, .hidden = true},
  };
  return columns;
}

Look defectLook() { return {.rowHeight = 35, .fontSize = 13, .bold = true, .operationMode = 2}; }
Look listLook() { return {.rowHeight = 35, .fontSize = 13, .bold = true, .operationMode = 0}; }

SqlStatement processButtonsQuery(const QString& address, const QDate& day) {
  // This terminal's equipment first, through its address; then each one's own orders through
  // two seeks: its running orders of other days on (equipment_code, end_yn), its orders of the
  // day on (equipment_code, jisi_date). The buttons cost this terminal's orders, however many the
  // plant's other terminals run or leave running. The equipment's key stands in both halves of
  // the OR, or neither half could seek by it; CROSS JOIN keeps the equipment the outer loop on
  // the embedded engine, which would otherwise start from every running order of the plant, and
  // is an inner join by the WHERE on the server.
  return SqlStatement(
      QStringLiteral("\nSELECT DISTINCT B_JAK.process_code AS PROCESS_CODE, B_PR.process_name AS PROCESS_NAME"
                     "\nFROM B_EQUIPMENT B_EQ"
                     "\nCROSS JOIN B_JAKUPJISI_MASTER B_JAK"
                     "\nJOIN B_PROCESS B_PR ON B_PR.process_code = B_JAK.process_code"
                     "\nWHERE B_EQ.ipaddress = ?"
                     "\nAND ((B_JAK.equipment_code = B_EQ.equipment_code AND B_JAK.end_yn = ? AND B_JAK.jisi_date <> ?)"
                     "\n  OR (B_JAK.equipment_code = B_EQ.equipment_code AND B_JAK.jisi_date = ?))"
                     "\nORDER BY B_PR.process_name"),
      {address, order_status::kRunning, dayText(day), dayText(day)});
}

QList<workorders::TerminalButton> loadProcessButtons(const QString& address, const QDate& day) {
  QList<workorders::TerminalButton> out;
  Recordset rs;
  if (!gfOpenRS(processButtonsQuery(address, day), rs, kListCaption)) return out;
  for (; !rs.eof(); rs.moveNext())
    out.append({rs.text(QStringLiteral("PROCESS_CODE")), rs.text(QStringLiteral("PROCESS_NAME"))});
  return out;
}

SqlStatement defectListQuery(const QDate& day, const QString& address, const QString& processCode) {
  // The day's runs through their work-order day, then their defects through the run key.
  return dayList(
      QStringLiteral("\nSELECT"
                     "\n    COALESCE(P_SM.prod_no,'') AS [작업지시번호],"
                     "\n    COALESCE(P_SM.op_seq_sub,'') AS [생산실적순번],"
                     "\n    P_BAD.process_code AS [공정코드],"
                     "\n    B_PRO.process_name AS [공정명],"
                     "\n    B_PM.pumbun AS [품번],"
                     "\n    B_PM.eono AS [Rev.No],"
                     "\n    B_PM.product_name AS [품명],"
                     "\n    P_BAD.ProcessBad_code AS [부적합코드],"
                     "\n    B_BAD.processbad_name AS [부적합명],"
                     "\n    P_BAD.Bad_Qty AS [불량수량],"
                     "\n    P_BAD.Last_Time AS [종료시간],"
                     "\n    P_BAD.Employee_no AS [사번],"
                     "\n    P_BAD.User_Id AS [성명],"
                     "\n    P_BAD.bigo AS [비고]"
                     "\nFROM P_SANGSAN_MASTER P_SM"
                     "\nJOIN P_BADQTY P_BAD ON P_BAD.Op_Seq_SUB = P_SM.Op_Seq_SUB"
                     "\nJOIN B_PROCESSBAD B_BAD ON B_BAD.processbad_code = P_BAD.ProcessBad_code"
                     "\nJOIN B_PROCESS B_PRO ON B_PRO.process_code = P_BAD.process_code"
                     "\nJOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = P_SM.Equipment_Code"
                     "\nJOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = P_SM.Product_Code"
                     "\nJOIN B_PRODUCT_TYPE B_PT ON B_PT.product_type_code = B_PM.product_type_code"
                     "\nJOIN B_CAR B_C ON B_C.car_code = B_PM.car_code"
                     "\nJOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = P_SM.Seq"
                     "\nWHERE P_SM.Jakup_Date = ?"
                     "\nAND B_EQ.ipaddress = ?"),
      day, address, QStringLiteral("B_PRO.process_code"), processCode);
}

SqlStatement downtimeListQuery(const QDate& day, const QString& address, const QString& processCode) {
  // A row without its run has no process to join, so the run is joined as an inner join; the
  // cause stays an outer one.
  return dayList(
      QStringLiteral("\nSELECT"
                     "\n    P_BI.idx,"
                     "\n    P_BI.OP_SEQ_SUB,"
                     "\n    B_PR.process_name AS [공정명],"
                     "\n    B_E.EquipMent_Code AS [설비코드],"
                     "\n    B_E.EquipMent_name AS [설비명],"
                     "\n    P_BI.Stime AS [시작시간],"
                     "\n    P_BI.Etime AS [종료시간],"
                     "\n    B_PR.process_code AS [공정코드],"
                     "\n    P_BI.Bigadong_Code AS [비가동코드],"
                     "\n    B_BI.bigadong_name AS [비가동명],"
                     "\n    P_BI.Min AS [경과시간(분)]"
                     "\nFROM P_BIGADONG P_BI"
                     "\nLEFT JOIN B_BIGADONG B_BI ON B_BI.bigadong_code = P_BI.Bigadong_Code"
                     "\nJOIN P_SANGSAN_MASTER P_SM ON P_SM.OP_SEQ_SUB = P_BI.OP_SEQ_SUB"
                     "\nJOIN B_EQUIPMENT B_E ON B_E.equipment_code = P_BI.equipment_code"
                     "\nJOIN B_PROCESS B_PR ON B_PR.process_code = P_SM.process_code"
                     "\nJOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = P_SM.Seq"
                     "\nWHERE P_BI.Biga_Date = ?"
                     "\nAND B_E.ipaddress = ?"),
      day, address, QStringLiteral("P_SM.process_code"), processCode);
}

SqlStatement productionListQuery(const QDate& day, const QString& address, const QString& processCode) {
  // The package quantities, counts and label buttons come empty; lsSum and the keypad fill the
  // counts on the screen.
  return dayList(
      QStringLiteral("\nSELECT A.PROD_NO AS [작지번호],"
                     "\n    COALESCE(A.op_seq_sub,'') AS [생산실적번호],"
                     "\n    COALESCE(A.process_code,'') AS [공정코드],"
                     "\n    COALESCE(C.process_name,'') AS [공정명],"
                     "\n    COALESCE(B_EQ.equipment_name,'') AS [설비명],"
                     "\n    A.PRODUCT_CODE AS [제품코드],"
                     "\n    COALESCE(B.PUMBUN,'') AS [품번],"
                     "\n    COALESCE(B.EONO,'') AS [Rev.No],"
                     "\n    COALESCE(B.PRODUCT_NAME,'') AS [제품명],"
                     "\n    A.Jisiqty AS [지시수량],"
                     "\n    A.QTY + A.BAD_QTY AS [작업수량],"
                     "\n    A.QTY AS [양품수량],"
                     "\n    A.BAD_QTY AS [불량수량],"
                     "\n    '' AS [소포장수량],"
                     "\n    '' AS [소포장출력수량],"
                     "\n    '' AS [바코드소포장],"
                     "\n    '' AS [포장단위수량],"
                     "\n    '' AS [출력수량],"
                     "\n    '' AS [바코드대포장],"
                     "\n    COALESCE(A.EMPLOYEE_NO,'') AS [사번],"
                     "\n    COALESCE(D.EMPLOYEE_NAME,'') AS [성명],"
                     "\n    CAR.car_name AS [차종명],"
                     "\n    A.Edate AS [종료날짜]"
                     "\nFROM P_SANGSAN_MASTER A"
                     "\nJOIN B_PRODUCT_MASTER B ON A.PRODUCT_CODE = B.PRODUCT_CODE"
                     "\nJOIN B_CAR CAR ON B.car_code = CAR.car_code"
                     "\nJOIN B_JAKUPJISI_MASTER B_JAK ON B_JAK.seq = A.seq AND B_JAK.prod_no = A.prod_no"
                     "\nJOIN B_PROCESS C ON A.process_code = C.process_code"
                     "\nLEFT JOIN B_EMPLOYEE D ON A.EMPLOYEE_NO = D.EMPLOYEE_NO"
                     "\nJOIN B_EQUIPMENT B_EQ ON B_EQ.equipment_code = B_JAK.equipment_code"
                     "\nWHERE A.JISI_DATE = ?"
                     "\nAND B_EQ.ipaddress = ?"),
      day, address, QStringLiteral("A.process_code"), processCode);
}

QString printCount(const QString& packageQty, const QString& goodQty) {
  const double q = qty::parseNumber(packageQty).value_or(0);
  if (q == 0) return QStringLiteral("0");
  const double g = qty::parseNumber(goodQty).value_or(0);
  // Rounded first, so that a quotient a hair below a whole number counts as that number.
  const double ratio = qty::round6(g / q);
  const double count = ratio == std::floor(ratio) ? ratio : std::floor(ratio) + 1;
  return qty::plainNumber(count);
}

}  // namespace mes::reports
