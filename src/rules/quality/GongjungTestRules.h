#pragma once
// The process inspection's rules and its save, apart from the screen: the inspection minutes and
// the item prices they give, the good quantity that follows the bad ones, and the statements of
// one save (item rows, header, the order's release and the stock postings of the inspected good
// quantity), run in one transaction with the inspection number drawn inside it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "data/GridColumns.h"
#include "data/ModDB.h"
#include "rules/quality/QualitySave.h"
#include "rules/quality/QualityTexts.h"

namespace mes::inspection {

// The screen's caption, which every data-access call of the inspection passes as its location.
inline const QString kCaption = QStringLiteral("자주검사등록");

// Column ids of the item grid, in grid order.
namespace col {
inline const QString kIdx = QStringLiteral("idx");
inline const QString kTypeCode = QStringLiteral("검사구분코드");
inline const QString kTypeName = QStringLiteral("검사구분");
inline const QString kItemCode = QStringLiteral("검사항목코드");
inline const QString kItemName = QStringLiteral("검사항목");
inline const QString kRate = QStringLiteral("검사단가");
inline const QString kBadQty = QStringLiteral("불량수량");
inline const QString kDone = QStringLiteral("검사완료");
inline const QString kRegDate = QStringLiteral("등록일자");
inline const QString kRegNo = QStringLiteral("등록자사번");
inline const QString kRegName = QStringLiteral("등록자");
}  // namespace col

// The item grid's columns; the worker keys the bad quantity and marks an item done.
const QList<spread::Column>& itemColumns();

// The inspection keypad's answers that are not numbers.
inline const QString kMarkOk = QStringLiteral("OK");
inline const QString kMarkNg = QStringLiteral("NG");

using text::kBadExceedsInspected;

// Whole minutes from the start, an "HH:MM" clock time on its day ("yyyy-MM-dd"), to the end clock
// time of the save on its day, seconds playing no part: the worked minutes of the production
// screen. An end earlier than the start lies on the next day when the save is on a later day than
// the start (an inspection across midnight), and is the clock set back when it is on the same
// day; so is any end saved on an earlier day than the start's (the clock set back across
// midnight): 0 minutes, so that no inspection costs less than nothing or a day it never took. An
// unreadable time or day gives 0 minutes.
int inspectionMinutes(const QString& startDay, const QString& startHHMM, const QDate& endDay, const QString& endHHMM);
// An item's price: its hourly rate prorated by the inspection minutes, at full precision.
double itemPrice(double hourlyRate, int minutes);

// A quantity label's number (plain number text); empty or unreadable text counts 0.
double labelNumber(const QString& text);
// An inspection's quantity or price as it is bound: the quantity module's price rule (15
// significant digits, a whole number as an integer).
QVariant numberValue(double value);

struct Totals {
  double good = 0;
  double bad = 0;
};
// Good = inspected less the bad quantities, bad = their sum.
Totals inspectionTotals(double inspected, const QList<double>& badQuantities);
// True when the bad quantities add up to more than the inspected quantity (6 decimals, so that
// keyed fractions such as 0.1 + 0.2 against 0.3 are not refused by binary rounding).
bool badExceedsInspected(double inspected, double bad);

// The 검사완료 mark an answer leaves: "OK" marks the item, anything else clears it.
QString completionMark(const QString& answer);

// One grid row at the save.
struct Item {
  QString itemCode;  // 검사항목코드
  double badQty = 0; // 불량수량
  double rate = 0;   // 검사단가, the hourly rate as read from the master, not as displayed
  QString mark;      // 검사완료
};

// What the screen holds at the save (its hand-over labels and grid).
struct Inspection {
  QString seq;          // lbl_seq: the work order
  QString runNo;        // lblOp_seq_sub
  QString productCode;  // lblProduct_code
  QString processCode;  // lblProcess_code
  QString productKind;  // lblProduct_Gubun
  QString inspectorNo;  // lblemployee_no
  QString startDate;    // lblStDate, "yyyy-MM-dd": the day of the start
  QString startTime;    // lblStTime, "HH:MM"
  double inspected = 0; // lblTest_Su
  double good = 0;      // lblOk_Cnt
  double bad = 0;       // lblBad_Cnt
  QList<Item> items;
};

// The lot the inspected good quantity is received under: the day of saving ("yyyy-MM-dd") as
// "yyyyMMdd", "/" and the process.
QString inspectionLot(const QString& postingDate, const QString& processCode);

// The next inspection number of that day ("yyyyMMdd" + 3 digits), drawn inside the saving
// transaction; nullopt fails the save (a failed query never stores an empty number).
std::optional<QString> lsGetTestNum(SqlTx& tx, const QDate& day);

// The item rows and the header of one save numbered `number`, saved at `now`.
SqlList inspectionRows(const Inspection& in, const QString& number, const QDateTime& now);

// The order's release from waiting for inspection: exactly one order in '3' becomes '4', or the
// whole save rolls back (a second terminal, or a run that reached the screen while its order
// was running or stopped, can never post the same order twice).
SqlStatement releaseOrder(const QString& seq);

// Appends the stock postings of the inspected good quantity: the work-in-process receipt and, for
// a finished product, the finished-goods movements. The order's release is not among them: the
// save runs it first, before it draws the inspection's number, so the order row is locked first.
void lsTestStockPosting(SqlList& list, const QString& productCode, const QString& runNo, double good,
                        const QString& postingDate, const QString& productKind, const QString& processCode);

using quality::SaveOutcome;

// Checks, numbers and saves the inspection in one transaction at the clock's now: refused as
// BadExceedsInspected before anything runs; Untold when the order no longer waits for inspection
// or a posting found the product not once in the master. Shows nothing itself: the caller tells
// the worker.
SaveOutcome saveInspection(const Inspection& in);

}  // namespace mes::inspection
