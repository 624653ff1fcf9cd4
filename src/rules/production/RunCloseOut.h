#pragma once
// The close-out of a production run: its end ("작업종료"), stop ("작업중단") and cancel
// ("작업취소"), as plain functions the production entry screen calls with what it holds.
//
// Each command comes in two steps, because the screen owns its dialogs:
//   check...  what the screen does first: nothing, a notice (the command stops there), or the
//             confirmation question;
//   save...   after the worker confirmed: builds every statement and runs them in one
//             transaction; returns whether it was saved and the notice to show.
// Every status change compares and sets: the end, the stop and the cancel touch only an order
// that is running ('2'), each such statement must hit exactly one row, or the whole save rolls
// back. A second terminal with a stale screen can therefore never end, stop or cancel a run
// twice, nor post its stock twice.
// The end stores the bad quantity the run's stored defect rows hold, read under the run's lock,
// in the run and in the order alike, not the screen's: another panel may have saved defects of
// the run since this screen loaded, and an entry saved after the end is refused.
#include <QList>
#include <QString>
#include <optional>

#include "rules/production/ProductionTexts.h"
#include "rules/production/StockPosting.h"
#include "data/ModDB.h"

namespace mes {

// Work-order status end_yn, and the texts the work-order list shows for it (the production
// entry screen receives the text, lblEnd_Yn).
namespace order_status {
inline const QString kRegistered = QStringLiteral("1");
inline const QString kRunning = QStringLiteral("2");
inline const QString kAwaitingInspection = QStringLiteral("3");
inline const QString kDone = QStringLiteral("4");
inline const QString kStopped = QStringLiteral("5");

inline const QString kRegisteredText = QStringLiteral("미완료");
inline const QString kRunningText = QStringLiteral("진행중");
inline const QString kAwaitingInspectionText = QStringLiteral("검사대기");
inline const QString kDoneText = QStringLiteral("완료");
inline const QString kStoppedText = QStringLiteral("작업중단");
}  // namespace order_status

namespace closeout {

// The location the close-out's data-access calls pass (the error log names the screen).
inline const QString kLocation = QStringLiteral("frm_S_dayReport");
// The "LOT NO" text the end refuses besides "0" (no lot chosen).
inline const QString kLotShort = QStringLiteral("LOT재고부족");
// lblGongJung when the product waits for process inspection after its run.
inline const QString kInspectionFlag = QStringLiteral("1");


// What the production entry screen holds of its run, copied from its labels, boxes and grid as
// they stand when it is read (at the click, and again once the question is answered), with the
// elapsed minutes the clock gives at that moment. Numbers stay texts; the save reads them.
struct RunOnScreen {
  QString runNo;             // lblOp_seq_sub: the run, Op_Seq_sub
  QString orderSeq;          // lbl_jakupjisi_num: the work order's seq
  QString statusText;        // lblEnd_Yn: the status text handed over ("진행중", ...)
  QString orderDate;         // lblJakupdate: order date, stored as the run's start date
  QString shiftText;         // lbl_juya
  QString productName;       // lblproduct_name
  QString productionQty;     // lblJakup_Cnt: good plus bad
  QString goodQty;           // lblOk_Cnt (the bad quantity is the run's stored rows')
  QString minutes;           // elapsed minutes by the clock as the screen was read, "95분"
  QString startTime;         // lblStTime: "HH:MM"
  QString crewSize;          // lblJakupsu
  QString workerNo;          // lblemployee_no
  QString inspectionFlag;    // lblGongJung: "1" when the product needs process inspection
  QString productCode;       // lblProduct_code
  QString processCode;       // lblWC_code
  QString productType;       // lblProduct_Gubun: "완제품" for a finished product
  QString equipmentCode;     // lvEquipment_code
  QString lotText;           // txtLot_No: the run's lot as typed
  QString productionRemark;  // TxtSangsan_Bigo
  QString equipmentHistory;  // TxtEquipment_History
  QString equipmentRemark;   // TxtEquipment_bigo
  QString temperature;       // txtTemperature
  QString humidity;          // txtHumidity
  QString dewPoint;          // txtDewPoint
  QList<stock::MaterialRow> materials;  // material grid rows 1 to its row count, in order
};

// The first step of a command.
enum class Next {
  Nothing,  // do nothing at all (the end with no run on the screen)
  Notice,   // show text as a notice; the command stops
  Ask,      // ask text as the yes/no question; on "Exit" call the command's save
};
struct Verdict {
  Next next = Next::Nothing;
  QString text;
};

// The second step: saved or not, and the notice to show either way.
struct Outcome {
  bool saved = false;
  QString message;
  // The end only: the run lot as posted, for lblLotno (set whether or not the save succeeded).
  QString runLot;
};

// The two result updates of an end, in the order written.
struct RunResult {
  QString orderSeq;
  QString runNo;
  qint64 goodQty = 0;
  qint64 badQty = 0;
  QString endDate;  // "yyyy-MM-dd"
  QString endTime;  // "HH:mm", the clock at saving
  qint64 minutes = 0;
  qint64 crewSize = 0;
  QString workerNo;
  QString status;     // order_status::kAwaitingInspection or kDone
  QString startDate;  // the order date
  QString startTime;
  QString productionRemark, equipmentHistory, equipmentRemark, temperature, humidity, dewPoint;
};

Verdict checkEnd(const RunOnScreen& run);
Verdict checkStop(const RunOnScreen& run);
Verdict checkCancel(const RunOnScreen& run);

Outcome saveEnd(const RunOnScreen& run);
Outcome saveStop(const RunOnScreen& run);
Outcome saveCancel(const RunOnScreen& run);

// Every statement the end writes, in order, with the run's bad quantity as its stored rows hold
// it; nullopt when the good quantity, the minutes, the crew size or a material's quantity on the
// screen is no number.
std::optional<SqlList> endStatements(const RunOnScreen& run, qint64 badQty);
std::optional<SqlList> stopStatements(const RunOnScreen& run);
SqlList cancelStatements(const RunOnScreen& run);

// A whole number from a label's text (empty or other text: nullopt), and the minutes of an
// elapsed-minutes text ("95분").
// A quantity the close-out accepts: finite and no larger than a plant could ever key in.
bool plausibleQuantity(double v);
std::optional<qint64> wholeNumber(const QString& text);
std::optional<qint64> minutesOf(const QString& minutesText);

}  // namespace closeout
}  // namespace mes

// The order update (Qty and Bad_Qty replaced, end_yn to '3' or '4', only from '2') and the run
// update of an end.
void lsSaveResult(mes::SqlList& list, const mes::closeout::RunResult& result);
