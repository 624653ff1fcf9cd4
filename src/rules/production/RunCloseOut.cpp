#include "rules/production/RunCloseOut.h"

#include <cmath>

#include <QDateTime>

#include "data/Quantity.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"
#include "rules/production/EntryGrids.h"

using namespace mes;
using namespace mes::closeout;

namespace {

namespace st = mes::order_status;

// Only a running order is ended, stopped or cancelled; one row exactly, or nothing is saved.
const QString kEndOrderSql = QStringLiteral(
    "\nUPDATE B_JAKUPJISI_MASTER"
    "\nSET Qty = ?, Bad_Qty = ?, end_yn = ?"
    "\nWHERE seq = ? AND end_yn = ?");

const QString kEndRunSql = QStringLiteral(
    "\nUPDATE P_SANGSAN_MASTER"
    "\nSET Qty = ?, Bad_Qty = ?, EDATE = ?, ETIME = ?, SDATE = ?, STIME = ?, MIN = ?,"
    "\n    EMPLOYEE_SU = ?, employee_no = ?, Sangsan_Bigo = ?, Equipment_History = ?,"
    "\n    Equipment_bigo = ?, Temperature = ?, Humidity = ?, DewPoint = ?,"
    "\n    Last_date = ?, Last_time = ?, User_id = ?"
    "\nWHERE Op_Seq_sub = ?");

// The order's row read only to lock it before the run's row; the end's update of it decides.
const QString kLockOrderSql = QStringLiteral(
    "\nSELECT seq FROM B_JAKUPJISI_MASTER%1"
    "\nWHERE seq = ?");

const QString kOrderStatusSql = QStringLiteral(
    "\nUPDATE B_JAKUPJISI_MASTER"
    "\nSET end_yn = ?"
    "\nWHERE seq = ? AND end_yn = ?");

const QString kStopRunSql = QStringLiteral(
    "\nUPDATE P_SANGSAN_MASTER"
    "\nSET Min = ?, Last_date = ?, Last_time = ?, User_id = ?"
    "\nWHERE Op_Seq_sub = ?");

const QString kDeleteRunSql = QStringLiteral(
    "\nDELETE FROM P_SANGSAN_MASTER"
    "\nWHERE Op_Seq_sub = ?");

// A cancelled run's defects and downtime go with it: a later run that is given the same
// number would otherwise load them as its own.
const QString kDeleteDefectsSql = QStringLiteral(
    "\nDELETE FROM P_BADQTY"
    "\nWHERE Op_seq_sub = ?");
const QString kDeleteDowntimeSql = QStringLiteral(
    "\nDELETE FROM P_BIGADONG"
    "\nWHERE Op_seq_sub = ?");

bool finishedStatus(const QString& statusText) {
  return statusText == st::kDoneText || statusText == st::kAwaitingInspectionText;
}

bool isZero(double v) { return v == 0.0; }

}  // namespace

namespace mes::closeout {

bool plausibleQuantity(double v) { return qty::plausibleKeyed(v); }

std::optional<qint64> wholeNumber(const QString& text) {
  const std::optional<double> v = qty::parseNumber(text);
  if (!v || !plausibleQuantity(*v)) return std::nullopt;
  return qty::wholeQuantity(*v);
}

std::optional<qint64> minutesOf(const QString& minutesText) {
  static const QString kUnit = QStringLiteral("분");
  const QString t = minutesText.trimmed();
  if (!t.endsWith(kUnit)) return std::nullopt;
  bool ok = false;
  const qint64 m = t.chopped(kUnit.size()).trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return m;
}

Verdict checkEnd(const RunOnScreen& run) {
  if (run.orderDate.isEmpty() && run.shiftText.isEmpty() && run.runNo.isEmpty() &&
      run.productName.isEmpty())
    return {};
  if (finishedStatus(run.statusText)) return {Next::Notice, production::text::kAlreadyDone};
  // A label that holds no number yet has produced nothing that could be saved.
  bool ok = false;
  const double produced = run.productionQty.trimmed().toDouble(&ok);
  if (!ok || isZero(produced)) return {Next::Notice, production::text::kNoProduction};
  for (qsizetype i = 0; i < run.materials.size(); ++i) {
    const stock::MaterialRow& row = run.materials[i];
    if (isZero(row.inputQty))
      return {Next::Notice, QString::number(i + 1) + production::text::kRowInputZero};
    if (row.lot == kLotShort) return {Next::Notice, production::text::kBadLot};
    if (row.lot == stock::kNoLot) return {Next::Notice, production::text::kNoLot};
  }
  return {Next::Ask, production::text::kAskEnd};
}

Verdict checkStop(const RunOnScreen& run) {
  if (finishedStatus(run.statusText)) return {Next::Notice, production::text::kAlreadyDone};
  return {Next::Ask, production::text::kAskStop};
}

Verdict checkCancel(const RunOnScreen& run) {
  if (run.statusText == st::kDoneText) return {Next::Notice, production::text::kAlreadyDone};
  // Its material issues and lot history are posted already; deleting the run under them and
  // reopening the order would consume the materials twice.
  if (run.statusText == st::kAwaitingInspectionText) return {Next::Notice, production::text::kCancelFailed};
  return {Next::Ask, production::text::kAskCancel};
}

std::optional<SqlList> endStatements(const RunOnScreen& run, qint64 badQty) {
  const auto good = wholeNumber(run.goodQty);
  const auto minutes = minutesOf(run.minutes);
  const auto crew = wholeNumber(run.crewSize);
  if (!good || !minutes || !crew) return std::nullopt;
  for (const stock::MaterialRow& m : run.materials)
    if (!plausibleQuantity(m.inputQty)) return std::nullopt;

  const Clock& c = mes::clock();
  const QString today = c.today();
  const bool inspect = run.inspectionFlag == kInspectionFlag;

  stock::RunPosting posting;
  posting.productCode = run.productCode;
  posting.runNo = run.runNo;
  posting.goodQty = *good;
  posting.processCode = run.processCode;
  posting.equipmentCode = run.equipmentCode;
  posting.movementDate = today;
  posting.productType = run.productType;
  posting.lotText = run.lotText;
  posting.needsInspection = inspect;
  posting.materials = run.materials;

  RunResult result;
  result.orderSeq = run.orderSeq;
  result.runNo = run.runNo;
  result.goodQty = *good;
  result.badQty = badQty;
  result.endDate = today;
  result.endTime = c.hhmm();
  result.minutes = *minutes;
  result.crewSize = *crew;
  result.workerNo = run.workerNo;
  result.status = inspect ? st::kAwaitingInspection : st::kDone;
  result.startDate = run.orderDate;
  result.startTime = run.startTime;
  result.productionRemark = run.productionRemark;
  result.equipmentHistory = run.equipmentHistory;
  result.equipmentRemark = run.equipmentRemark;
  result.temperature = run.temperature;
  result.humidity = run.humidity;
  result.dewPoint = run.dewPoint;

  // The order row first, then the run row, then the ledgers: one lock order for every save that
  // touches an order and its run, so that two terminals acting on one run cannot deadlock.
  SqlList list;
  lsSaveResult(list, result);
  lsStockPosting(list, posting);
  return list;
}

std::optional<SqlList> stopStatements(const RunOnScreen& run) {
  const auto minutes = minutesOf(run.minutes);
  if (!minutes) return std::nullopt;
  const Clock& c = mes::clock();
  return SqlList{
      SqlStatement(kOrderStatusSql, {st::kStopped, run.orderSeq, st::kRunning}, 1),
      SqlStatement(kStopRunSql, {*minutes, c.today(), c.hhmmss(), gUserID, run.runNo}, 1)};
}

SqlList cancelStatements(const RunOnScreen& run) {
  // The order row first, as in every save that touches an order and its run.
  return {SqlStatement(kOrderStatusSql, {st::kRegistered, run.orderSeq, st::kRunning}, 1),
          SqlStatement(kDeleteRunSql, {run.runNo}, 1),
          SqlStatement(kDeleteDefectsSql, {run.runNo}),
          SqlStatement(kDeleteDowntimeSql, {run.runNo})};
}

Outcome saveEnd(const RunOnScreen& run) {
  const Verdict v = checkEnd(run);
  if (v.next != Next::Ask) return {false, v.text, {}};
  const QString lot = stock::runLot(run.lotText);
  // A label without its number fails the save with its message instead of ending silently, and
  // before anything is read.
  if (!endStatements(run, 0)) return {false, production::text::kSaveFailed, lot};
  const bool saved = gfExecSQLTx(kLocation, [&](SqlTx& tx) -> std::optional<SqlList> {
    // The order's row, then the run's, then its defect rows: the one lock order of every save.
    // A run that has ended already (its order running again for a further run) is not ended twice.
    if (!tx.open(SqlStatement(kLockOrderSql.arg(tx.dialect().updateLock()), {run.orderSeq}))) return std::nullopt;
    if (!entry::lockOpenRun(tx, run.runNo)) return std::nullopt;
    const auto bad = entry::defects::storedTotal(tx, run.runNo, run.processCode);
    if (!bad) return std::nullopt;
    return endStatements(run, *bad);
  });
  if (!saved) return {false, production::text::kSaveFailed, lot};
  return {true, production::text::kSaved, lot};
}

Outcome saveStop(const RunOnScreen& run) {
  const Verdict v = checkStop(run);
  if (v.next != Next::Ask) return {false, v.text, {}};
  const auto list = stopStatements(run);
  if (!list || !gfExecSQLList(*list, kLocation)) return {false, production::text::kSaveFailed, {}};
  return {true, production::text::kSaved, {}};
}

Outcome saveCancel(const RunOnScreen& run) {
  const Verdict v = checkCancel(run);
  if (v.next != Next::Ask) return {false, v.text, {}};
  // Each statement carries its own row count: the run and the order exactly one row each, the
  // run's defect and downtime rows as many as there are.
  if (!gfExecSQLList(cancelStatements(run), kLocation)) return {false, production::text::kCancelFailed, {}};
  return {true, production::text::kCancelled, {}};
}

}  // namespace mes::closeout

void lsSaveResult(SqlList& list, const RunResult& r) {
  list.append(SqlStatement(kEndOrderSql,
                                   {r.goodQty, r.badQty, r.status, r.orderSeq, st::kRunning}, 1));
  list.append(SqlStatement(
      kEndRunSql,
      {r.goodQty, r.badQty, r.endDate, r.endTime, r.startDate, r.startTime, r.minutes, r.crewSize,
       r.workerNo, r.productionRemark, r.equipmentHistory, r.equipmentRemark, r.temperature,
       r.humidity, r.dewPoint, r.endDate, mes::clock().hhmmss(), gUserID, r.runNo},
      1));
}
