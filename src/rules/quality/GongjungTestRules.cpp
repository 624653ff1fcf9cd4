/*
 * Computes the process inspection's minutes, item prices and good quantity, and builds the
 * statements of one save: one row per grid item, then a header, then the work-in-process receipt
 * of the good quantity. saveInspection first refuses bad quantities above the inspected one. It
 * then hands quality::saveNumbered the order's release, the number drawer lsGetTestNum, and a
 * callback. That callback builds the rows once the number and the save's clock time are known. The
 * item prices are summed into the header's price, and one minutes figure, from the start labels to
 * the save time, prices every item.
 */
#include "rules/quality/GongjungTestRules.h"

#include <cmath>

#include "rules/production/DayReportRules.h"
#include "rules/production/RunCloseOut.h"
#include "rules/production/StockPosting.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Quantity.h"

namespace mes::inspection {

// Built once on first use and shared by every caller; bad quantity and done are the columns set
// unlocked with the keypad, and the index and the three registration columns are hidden.
const QList<spread::Column>& itemColumns() {
  using namespace spread;
  // Headed by their ids; the type code is there, but no wider than its edge.
  static const QList<Column> columns = {
      {.header = col::kIdx, .id = col::kIdx, .width = 15, .align = AlignCentre, .hidden = true},
      {.header = col::kTypeCode, .id = col::kTypeCode, .width = 0, .align = AlignCentre},
      {.header = col::kTypeName, .id = col::kTypeName, .width = 15, .align = AlignCentre},
      {.header = col::kItemCode, .id = col::kItemCode, .width = 15, .align = AlignCentre, .maxLength = 4},
      {.header = col::kItemName, .id = col::kItemName, .width = 25, .align = AlignCentre},
      {.header = col::kRate, .id = col::kRate, .width = 12, .type = TypeNumber, .align = AlignRight,
       .decimals = 0},
      {.header = col::kBadQty, .id = col::kBadQty, .width = 12, .type = TypeNumber, .align = AlignRight,
       .locked = false, .keypad = true, .decimals = 0},
      {.header = col::kDone, .id = col::kDone, .width = 12, .align = AlignCentre, .locked = false, .keypad = true},
      {.header = col::kRegDate, .id = col::kRegDate, .width = 10, .align = AlignCentre, .hidden = true},
      {.header = col::kRegNo, .id = col::kRegNo, .width = 10, .align = AlignCentre, .hidden = true},
      {.header = col::kRegName, .id = col::kRegName, .width = 10, .align = AlignCentre, .hidden = true},
  };
  return columns;
}

namespace {

// The table and number column lsGetTestNum hands gfNextDocNo when drawing the day's next
// inspection number.
const QString kResultTable = QStringLiteral("S_GONGJUNGTEST_RESULT");
const QString kNumberColumn = QStringLiteral("Gongjung_Test_Num");

// Fourteen placeholders, bound by inspectionRows in exactly this column order.
const QString kItemSql = QStringLiteral(
    "\nINSERT INTO S_GONGJUNGTEST_RESULT_SUB"
    "\n    (seq, OP_SEQ_SUB, Gongjung_Test_Num, Gongjung_Test_Num_SUB, Gongjung_Test_Date,"
    "\n     Gongjung_Test_ID, product_code, Testlist_code, Bad_Qty, Test_Price, Test_Fin,"
    "\n     last_date, last_time, user_id)"
    "\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Seventeen placeholders; inspectionRows binds bigo as an empty string.
const QString kHeaderSql = QStringLiteral(
    "\nINSERT INTO S_GONGJUNGTEST_RESULT"
    "\n    (seq, OP_SEQ_SUB, Gongjung_Test_Num, Gongjung_Test_Date, Gongjung_Test_ID, product_code,"
    "\n     Test_Start, Test_End, Test_Time, Test_Su, Qty, Bad_Qty, Test_Price, bigo,"
    "\n     last_date, last_time, user_id)"
    "\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The WHERE on the old status means only an order still waiting for inspection is changed;
// releaseOrder expects exactly one such row.
const QString kReleaseSql = QStringLiteral(
    "\nUPDATE B_JAKUPJISI_MASTER"
    "\nSET end_yn = ?"
    "\nWHERE seq = ? AND end_yn = ?");

}  // namespace

// Reads the start day as yyyy-MM-dd and both trimmed times strictly as HH:mm, and returns 0 if any
// of them is unreadable. Otherwise dayreport places the end clock relative to the start on endDay
// and counts the worked minutes. Example: a start at 23:50 with an end at 00:20 saved on the next
// day gives 30.
int inspectionMinutes(const QString& startDay, const QString& startHHMM, const QDate& endDay, const QString& endHHMM) {
  const QDate day = QDate::fromString(startDay, QStringLiteral("yyyy-MM-dd"));
  const QTime start = QTime::fromString(startHHMM.trimmed(), QStringLiteral("HH:mm"));
  const QTime end = QTime::fromString(endHHMM.trimmed(), QStringLiteral("HH:mm"));
  if (!day.isValid() || !start.isValid() || !end.isValid()) return 0;
  const QDateTime from(day, start);
  return int(dayreport::workedMinutes(from, dayreport::endAtClock(from, end, endDay)));
}

// Example: a rate of 6000 for 25 minutes gives 6000 × 25 / 60 = 2500; nothing is rounded here, and
// numberValue shapes the value that is bound.
double itemPrice(double hourlyRate, int minutes) { return hourlyRate * minutes / 60.0; }

double labelNumber(const QString& text) { return qty::parseNumber(text).value_or(0.0); }

QVariant numberValue(double value) { return qty::priceValue(value); }

// The good quantity goes negative when the bad ones exceed the inspected; badExceedsInspected is
// the check that saveInspection applies to that case.
Totals inspectionTotals(double inspected, const QList<double>& badQuantities) {
  Totals t;
  for (double b : badQuantities) t.bad += b;
  t.good = inspected - t.bad;
  return t;
}

bool badExceedsInspected(double inspected, double bad) {
  // Example: 0.1 + 0.2 sums to 0.30000000000000004, yet both it and 0.3 round to 300000, so the
  // bad quantity is not over.
  return std::llround(bad * 1e6) > std::llround(inspected * 1e6);
}

QString completionMark(const QString& answer) {
  // Case and surrounding spaces do not matter: " ok " gives "OK", while "NG" or an empty answer
  // leaves an empty mark.
  return answer.trimmed().compare(kMarkOk, Qt::CaseInsensitive) == 0 ? kMarkOk : QStringLiteral("");
}

QString inspectionLot(const QString& postingDate, const QString& processCode) {
  return QString(postingDate).remove(QLatin1Char('-')) + QLatin1Char('/') + processCode;
}

std::optional<QString> lsGetTestNum(SqlTx& tx, const QDate& day) {
  return gfNextDocNo(tx, kResultTable, kNumberColumn, day.toString(QStringLiteral("yyyyMMdd")));
}

SqlList inspectionRows(const Inspection& in, const QString& number, const QDateTime& now) {
  const QString day = now.toString(QStringLiteral("yyyy-MM-dd"));
  const QString endTime = now.toString(QStringLiteral("HH:mm"));
  const QString lastTime = now.toString(QStringLiteral("HHmmss"));
  // The stored end time is the same minute the minutes were counted to, so Test_End and Test_Time
  // agree.
  const int minutes = inspectionMinutes(in.startDate, in.startTime, now.date(), endTime);

  SqlList list;
  // Sums the unrounded prices, so the header's price is not a sum of already-rounded item values.
  double total = 0;
  for (int i = 0; i < in.items.size(); ++i) {
    const Item& item = in.items[i];
    const double price = itemPrice(item.rate, minutes);
    total += price;
    // With an 11-character number (yyyyMMdd plus 3 digits), the first item's sub number is that
    // number followed by "001" and the second by "002"; left(11) keeps every sub number at 14
    // characters.
    const QString sub = number.left(11) + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    list.append(SqlStatement(
        kItemSql, {in.seq, in.runNo, number, sub, day, in.inspectorNo, in.productCode, item.itemCode,
                   numberValue(item.badQty), numberValue(price), completionMark(item.mark), day,
                   lastTime, gUserID}));
  }
  // The header comes after its items; its inspected, good and bad figures are the screen's labels,
  // not recounted from the items.
  list.append(SqlStatement(
      kHeaderSql, {in.seq, in.runNo, number, day, in.inspectorNo, in.productCode, in.startTime,
                   endTime, minutes, numberValue(in.inspected), numberValue(in.good),
                   numberValue(in.bad), numberValue(total), QString(), day, lastTime, gUserID}));
  return list;
}

SqlStatement releaseOrder(const QString& seq) {
  return SqlStatement(
      kReleaseSql, {order_status::kDone, seq, order_status::kAwaitingInspection}, 1);
}

void lsTestStockPosting(SqlList& list, const QString& productCode, const QString& runNo, double good,
                        const QString& postingDate, const QString& productKind, const QString& processCode) {
  // The receipts the end of the run held back for the inspection, of the inspected good quantity
  // of all the order's runs, under the run that was open when the inspection began.
  const QString lot = inspectionLot(postingDate, processCode);
  // The good quantity is received under the lot of the posting day and process, against the run
  // that was open; the product's kind is passed along with it.
  gsAddGoodReceipt(list, stock::kind::kWipReceipt, productCode, productKind, lot, good, postingDate, runNo);
}

SaveOutcome saveInspection(const Inspection& in) {
  // Checked on the screen's own figures before any transaction opens, so a refused save touches
  // nothing.
  if (badExceedsInspected(in.inspected, in.bad)) return SaveOutcome::BadExceedsInspected;
  return quality::saveNumbered(kCaption, releaseOrder(in.seq), lsGetTestNum,
                               [&](const QString& number, const QDateTime& now) {
    // The same now that dates the number also dates the rows and the stock posting, so the row's
    // day and the lot's day agree.
    SqlList list = inspectionRows(in, number, now);
    lsTestStockPosting(list, in.productCode, in.runNo, in.good, now.toString(QStringLiteral("yyyy-MM-dd")),
                       in.productKind, in.processCode);
    return list;
  });
}

}  // namespace mes::inspection
