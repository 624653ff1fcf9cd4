#include "rules/quality/ReworkRules.h"

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Quantity.h"
#include "data/SqlDialect.h"
#include "rules/production/StockPosting.h"

namespace mes::rework {

namespace {

using namespace spread;

Column textColumn(const QString& id, int width, bool hidden = false, const QString& header = QString()) {
  return {.header = header.isEmpty() ? id : header, .id = id, .width = width, .hidden = hidden};
}
// Quantities keep every decimal they have: a keyed 2.5 or a usage of 0.05 is shown and saved
// as it is, so the number columns show no fixed number of decimals (the screen shows each
// value's own).
Column number(const QString& id, int width, bool hidden = false) {
  return {.header = id, .id = id, .width = width, .type = TypeNumber, .align = AlignRight,
          .hidden = hidden, .decimals = 0};
}

Column editable(Column c) {
  c.locked = false;
  return c;
}
// Touched, the cell opens the inspection keypad; typing stays for a hardware keyboard.
Column keyed(Column c) {
  c = editable(c);
  c.keypad = true;
  return c;
}

const QString kSearchSql = QStringLiteral(
    "\nSELECT"
    "\n    P_B.Op_seq_sub AS [작업번호],"
    "\n    B_PM.product_code AS [품번코드],"
    "\n    B_C.car_name AS [기종명],"
    "\n    B_PM.pumbun AS [품번],"
    "\n    B_PM.product_name AS [품명],"
    "\n    P_SM.lot_no AS [LOT NO],"
    "\n    B_P.process_code AS [공정코드],"
    "\n    B_P.process_name AS [공정명],"
    "\n    B_RS.rework_code AS [재작업코드],"
    "\n    B_R.Rework_Name AS [재작업명],"
    "\n    P_B.Bad_Qty AS [재작업수량],"
    "\n    B_RS.Re_Product_code AS [품번코드2],"
    "\n    B_PM2.type AS [구분],"
    "\n    B_C2.car_name AS [기종명2],"
    "\n    B_PM2.pumbun AS [품번2],"
    "\n    B_PM2.product_name AS [품명2],"
    "\n    B_RS.re_usage AS [소요량]"
    "\nFROM P_BADQTY P_B"
    "\nJOIN P_SANGSAN_MASTER P_SM ON P_SM.Op_Seq_sub = P_B.Op_seq_sub"
    "\nJOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = P_B.Product_code"
    "\nJOIN B_CAR B_C ON B_C.car_code = B_PM.car_code"
    "\nJOIN B_PROCESS B_P ON B_P.process_code = P_B.Process_Code"
    "\nJOIN B_REWORK_SETTING B_RS ON B_RS.product_code = P_B.Product_code"
    "\n                          AND B_RS.rework_code = ?"
    "\nJOIN B_REWORK B_R ON B_R.Rework_Code = B_RS.rework_code"
    "\nJOIN B_PRODUCT_MASTER B_PM2 ON B_PM2.product_code = B_RS.Re_Product_code"
    "\nJOIN B_CAR B_C2 ON B_C2.car_code = B_PM2.car_code"
    "\nWHERE ");

const QString kRecordSql = QStringLiteral(
    "\nINSERT INTO S_REWORK_MASTER"
    "\n    (ReWork_Num, OP_SEQ_SUB, product_code, Re_Product_Code, process_code, Rework_Code,"
    "\n     Rework_Date, Rework_Su, Qty, Bad_Qty, Reusage, Reipgo_Su, lot_no, Rework_Employee,"
    "\n     last_date, last_time, user_id)"
    "\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Compare and set: only a defect still open is closed.
const QString kCloseSql = QStringLiteral(
    "\nUPDATE P_BADQTY"
    "\nSET Rework_Chk = ?"
    "\nWHERE Op_seq_sub = ?"
    "\nAND ");

// Appends the condition that a rework defect is still open, the flag NULL or anything but the
// closing mark in any letter case, with its binds: the search lists what the save may close, and
// nothing else. The flag column compares without regard to case on both engines (NOCASE here, a
// CI collation on the server), so "fin" and "FIN" fall in the gap around the mark; a defect
// listed again would be received into stock a second time.
// Written as three seeks of the (code, flag) index, NULL, below the mark and above it, each with
// the code of its own: the search then reads the open defects alone. A "<>" or a function of the
// flag cannot seek, and would read every rework defect ever closed, however many years of them.
void appendOpenDefect(SqlStatement& st, const QString& alias) {
  const QString code = alias + QStringLiteral(".ProcessBad_code = ?");
  const QString flag = alias + QStringLiteral(".Rework_Chk");
  st.text += QStringLiteral("((%1 AND %2 IS NULL)\n    OR (%1 AND %2 < ?)\n    OR (%1 AND %2 > ?))")
                 .arg(code, flag);
  st.bind(kReworkDefect).bind(kReworkDefect).bind(kClosed).bind(kReworkDefect).bind(kClosed);
}

const QString kRecordTable = QStringLiteral("S_REWORK_MASTER");
const QString kNumberColumn = QStringLiteral("ReWork_Num");

}  // namespace

const QList<Column>& reworkColumns() {
  static const QList<Column> columns = {
        textColumn(col::kRunNo, 0, true),
        textColumn(col::kProductCode, 0, true),
        textColumn(col::kCarName, 12, true),
        textColumn(col::kPumbun, 20, true),
        textColumn(col::kProductName, 30, true),
        textColumn(col::kProcessCode, 0, true),
        textColumn(col::kProcessName, 12, true),
        textColumn(col::kReworkCode, 0, true),
        textColumn(col::kReworkName, 20),
        number(col::kReworkQty, 12),
        keyed(number(col::kGoodQty, 10)),
        number(col::kBadQty, 12),
        textColumn(col::kReProductCode, 0, true),
        textColumn(col::kReProductKind, 10),
        textColumn(col::kReCarName, 15, false, QStringLiteral("기종명")),
        textColumn(col::kRePumbun, 20, false, QStringLiteral("재입고 품번")),
        textColumn(col::kReProductName, 30, false, QStringLiteral("재입고 품명")),
        editable(textColumn(col::kLot, 25)),
        number(col::kUsage, 10),
        number(col::kReceiptQty, 10),
        // The defective run's lot, which nothing reads: a text cell, so the lot is kept.
        textColumn(col::kRunLot, 10, true),
  };
  return columns;
}

const QList<Column>& searchColumns() {
  // The shown columns fit the search window on the smallest panel, the rework quantity included.
  static const QList<Column> columns = {
      textColumn(col::kRunNo, 20, true),
      textColumn(col::kProductCode, 0, true),
      textColumn(col::kCarName, 15),
      textColumn(col::kPumbun, 20),
      textColumn(col::kProductName, 30),
      textColumn(col::kLot, 25),
      textColumn(col::kProcessCode, 0, true),
      textColumn(col::kProcessName, 15),
      textColumn(col::kReworkCode, 0, true),
      textColumn(col::kReworkName, 20),
      number(col::kReworkQty, 12),
      textColumn(col::kReProductCode, 0, true),
      textColumn(col::kReProductKind, 10, true),
      textColumn(col::kReCarName, 20, true),
      textColumn(col::kRePumbun, 40, true),
      textColumn(col::kReProductName, 60, true),
      number(col::kUsage, 20, true),
  };
  return columns;
}

const QList<Column>& typeColumns() {
  static const QList<Column> columns = {textColumn(col::kReworkCode, 15), textColumn(col::kReworkName, 15)};
  return columns;
}

SqlStatement reworkTypeQuery() {
  return SqlStatement(QStringLiteral("\nSELECT"
                                     "\n    B_R.Rework_Code AS [재작업코드],"
                                     "\n    B_R.Rework_Name AS [재작업명]"
                                     "\nFROM B_REWORK B_R"));
}

SqlStatement reworkSearchQuery(const QString& reworkCode, const QString& processNameFilter,
                               const QString& pumbunFilter, const QString& carNameFilter) {
  SqlStatement st(kSearchSql, {reworkCode});
  appendOpenDefect(st, QStringLiteral("P_B"));
  const auto filter = [&](const QString& typed, const char* column) {
    if (typed.isEmpty()) return;
    st.text += QStringLiteral("\n    AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(column));
    st.bind(containsPattern(typed));
  };
  filter(pumbunFilter, "B_PM.pumbun");
  filter(carNameFilter, "B_C.car_name");
  filter(processNameFilter, "B_P.process_name");
  return st;
}

ReworkDefect defectOf(const std::function<QVariant(const QString& id)>& cell) {
  const auto text = [&](const QString& id) { return cell(id).toString(); };
  const auto number = [&](const QString& id) { return qty::parseNumber(text(id)).value_or(0.0); };
  ReworkDefect d;
  d.runNo = text(col::kRunNo);
  d.productCode = text(col::kProductCode);
  d.carName = text(col::kCarName);
  d.pumbun = text(col::kPumbun);
  d.productName = text(col::kProductName);
  d.runLot = text(col::kLot);
  d.processCode = text(col::kProcessCode);
  d.processName = text(col::kProcessName);
  d.reworkCode = text(col::kReworkCode);
  d.reworkName = text(col::kReworkName);
  d.reworkQty = number(col::kReworkQty);
  d.reProductCode = text(col::kReProductCode);
  d.reProductKind = text(col::kReProductKind);
  d.reCarName = text(col::kReCarName);
  d.rePumbun = text(col::kRePumbun);
  d.reProductName = text(col::kReProductName);
  d.usage = number(col::kUsage);
  return d;
}

QString proposedLot(const ReworkDefect& defect) {
  return defect.productCode == defect.reProductCode ? defect.runLot : stock::kNoLot;
}

std::optional<GoodQuantity> keyedGoodQuantity(const QString& answer, double reworkQty, double usage) {
  const std::optional<double> keyed = qty::parseNumber(answer);
  // A negative good quantity would take the re-product out of stock: only a cell typed by hand
  // can hold one.
  if (!keyed || *keyed < 0) return std::nullopt;
  GoodQuantity q;
  q.clamped = qty::round6(*keyed) > qty::round6(reworkQty);
  q.good = q.clamped ? reworkQty : *keyed;
  q.bad = q.clamped ? 0 : qty::round6(reworkQty - q.good);
  q.receipt = qty::round6(q.good * usage);
  return q;
}

std::optional<QString> lsReworkNum(SqlTx& tx, const QDate& day) {
  return gfNextDocNo(tx, kRecordTable, kNumberColumn, day.toString(QStringLiteral("yyyyMMdd")));
}

SqlStatement reworkRecord(const Rework& r, const QString& number, const QDateTime& now) {
  const QString day = now.toString(QStringLiteral("yyyy-MM-dd"));
  return SqlStatement(
      kRecordSql,
      {number, r.runNo, r.productCode, r.reProductCode, r.processCode, r.reworkCode, day,
       qty::quantityValue(r.reworkQty), qty::quantityValue(r.good), qty::quantityValue(r.bad),
       qty::quantityValue(r.usage), qty::quantityValue(r.receipt), r.lot, r.workerNo, day,
       now.toString(QStringLiteral("HHmmss")), gUserID},
      1);
}

SqlStatement closeReworkDefect(const QString& runNo) {
  SqlStatement close(kCloseSql, {kClosed, runNo}, 1);
  appendOpenDefect(close, QStringLiteral("P_BADQTY"));
  return close;
}

void lsReworkStockPosting(SqlList& list, const QString& reProductCode, const QString& runNo,
                          double receipt, const QString& postingDate, const QString& lot,
                          const QString& reProductKind) {
  gsAddGoodReceipt(list, stock::kind::kRework, reProductCode, reProductKind, lot, receipt, postingDate, runNo);
}

SaveOutcome saveRework(const Rework& r) {
  return quality::saveNumbered(kCaption, closeReworkDefect(r.runNo), lsReworkNum,
                               [&](const QString& number, const QDateTime& now) {
    SqlList list{reworkRecord(r, number, now)};
    lsReworkStockPosting(list, r.reProductCode, r.runNo, r.receipt, now.toString(QStringLiteral("yyyy-MM-dd")),
                         r.lot, r.reProductKind);
    return list;
  });
}

}  // namespace mes::rework
