#pragma once
// What the main screen does with the chosen row of the work-order list: the start of a new
// run, the resume of a stopped one, the cancel of an unstarted order and the look-up of the
// running run. Every status change compares and sets inside its transaction, so a second
// terminal with a stale list can never start, resume or cancel the same order twice.
#include <QString>
#include <functional>
#include <optional>

#include "data/ModDB.h"
#include "rules/workorders/WorkOrderTexts.h"

namespace mes::workorders {

// The list row the worker chose, read by column id.
struct OrderRow {
  QString status;         // 완료여부, the status text
  QString prodNo;         // 작업지시번호
  QString seq;            // 지시순번
  QString processCode;    // 공정코드
  QString equipmentCode;  // 설비코드
  QString productCode;    // 제품코드
  QString orderDate;      // 지시일자, "yyyy-MM-dd"
  QString workerCode;     // 작업자코드
  QString inspection;     // 공정검사유무, "1" when the product needs process inspection
  QString runKey;         // 생산지시, the run's Op_Seq_sub, empty without a run
  double orderQty = 0;    // 작업지시수량
  int crew = 0;           // 작업인원
};


// The error-log location of the saves of the main screen.
inline const QString kSaveLocation = QStringLiteral("frm_S_jakupjisi_list");

// What the buttons and the list say when "작업시작" is pressed.
struct StartChoice {
  bool processChosen = false;    // a process button is not in the normal colour
  bool hasRow = false;           // the list has a chosen row
  bool equipmentChosen = false;  // an equipment button is not in the normal colour
};

// Equipment that may run several orders at once; compared exactly, capitals included.
bool isExemptFromBusyRule(const QString& equipmentCode);
// Whether any order of that equipment, of any date, is running.
bool equipmentBusy(const QString& equipmentCode);

// The first refusal of "작업시작", in the order the checks run; empty text lets the start go
// on. busy is asked only when every earlier check has passed.
QString startRefusal(const StartChoice& choice, const OrderRow& row,
                     const std::function<bool(const QString&)>& busy);

// Which way a start goes, by the row's status text.
enum class StartPath { NewRun, Resume, HandOverOnly };
StartPath startPathOf(const QString& statusText);

// The two statements of a new run: the order's '1' -> '2' and the run row. The order update
// must hit exactly one row, and finds none when the order has moved on or its equipment
// (unless exempt) has started another order meanwhile. Every save that touches an order and its
// run touches the order row first, so that two terminals never lock the two in opposite order.
// The order's statement does not depend on docNo or runKey.
SqlList lsBuildStartSQL(const OrderRow& row, const QString& docNo, const QString& runKey,
                        const QDateTime& now);
// The two statements of a resume: the order's '5' -> '2', then the run's resume moment. The
// order's statement does not depend on runKey.
SqlList lsBuildResumeSQL(const OrderRow& row, const QString& runKey, const QDateTime& now);
// Runs lsBuildStartSQL's statements in one transaction: the order's first, then the run's,
// numbered between the two from the order's date under the order row's lock. The run key on
// success, nullopt after a failure (already reported by the data access, or a missed row count).
std::optional<QString> startNewRun(const OrderRow& row);
// The error-log location of the continue-input dialog's save.
inline const QString kContinueLocation = QStringLiteral("frm_MSG_003");
// What the continue-input dialog saw of the order when it opened.
struct OrderView {
  QString status;   // end_yn; empty when no order has that seq
  QString lastRun;  // the idx of its latest run; empty without a run
};
// Reads the order's view; nullopt when the read failed (reported by the data access).
std::optional<OrderView> readOrderView(const QString& seq);
// A further run of the order with that seq, whatever its status (an order done goes back to
// running): the order's values read under its row's lock, the order set running only while it
// still stands as seen (same status, same latest run) and while no order of its equipment
// (unless exempt) is running, itself included; then the run numbered from the order's date and
// inserted. Two panels confirming on one view add one run. The run key on success; nullopt
// after a failure, or when no order has that seq, with nothing written.
std::optional<QString> continueRun(const QString& seq, const OrderView& seen);
// Runs lsBuildResumeSQL's statements in one transaction, the run looked up between the two under
// the order row's lock: a stopped order running again and its run's resume moment. The run key
// on success. Refused (nullopt, nothing written) when the order has no run or is no longer
// stopped.
std::optional<QString> resumeRun(const OrderRow& row);
// Deletes an order that is still in '1'; false when nothing, or more than one row, went.
bool cancelOrder(const OrderRow& row);
// The row's run key when that run exists, else empty text.
QString runningRunKey(const OrderRow& row);
// The refusal of "생산작업현황" for the row's status text; empty text opens the run.
QString openRefusal(const QString& statusText);

}  // namespace mes::workorders
