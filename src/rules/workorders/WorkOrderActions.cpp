#include "rules/workorders/WorkOrderActions.h"

#include <QDate>
#include <QStringList>

#include "rules/workorders/WorkOrderList.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"

namespace mes::workorders {

namespace {

const QStringList kExemptEquipment = {
    QStringLiteral("R005"), QStringLiteral("R006"), QStringLiteral("R008"),
    QStringLiteral("R009"), QStringLiteral("R017"), QStringLiteral("R018"),
    QStringLiteral("R019"), QStringLiteral("R020"), QStringLiteral("R021")};

// The order's status update: from one status to running, and only while the order's
// equipment runs nothing else (unless it is exempt). A stale list finds no row.
SqlStatement setRunning(const OrderRow& row, const QString& from, bool byProdNo) {
  SqlStatement st(QStringLiteral("\nUPDATE B_JAKUPJISI_MASTER\nSET end_yn = ?"), {order_status::kRunning},
                  1);
  if (byProdNo) {
    st.text += QStringLiteral("\nWHERE prod_no = ?\nAND seq = ?");
    st.bind(row.prodNo).bind(row.seq);
  } else {
    st.text += QStringLiteral("\nWHERE seq = ?");
    st.bind(row.seq);
  }
  st.text += QStringLiteral("\nAND end_yn = ?");
  st.bind(from);
  if (!isExemptFromBusyRule(row.equipmentCode)) {
    // The check locks what it reads, on the (equipment_code, end_yn) index, so that a second
    // terminal starting another order of this machine waits here and then finds this one.
    st.text += QStringLiteral(
                   "\nAND NOT EXISTS (SELECT 1 FROM B_JAKUPJISI_MASTER B_BUSY%1"
                   "\n                WHERE B_BUSY.equipment_code = ? AND B_BUSY.end_yn = ?)")
                   .arg(dialect().updateLock());
    st.bind(row.equipmentCode).bind(order_status::kRunning);
  }
  return st;
}

}  // namespace

bool isExemptFromBusyRule(const QString& equipmentCode) {
  return kExemptEquipment.contains(equipmentCode, Qt::CaseSensitive);
}

bool equipmentBusy(const QString& equipmentCode) {
  const QVariant v = gfGetValue(
      SqlStatement(QStringLiteral("\nSELECT end_yn\nFROM B_JAKUPJISI_MASTER"
                                  "\nWHERE equipment_code = ?\nAND end_yn = ?"),
                   {equipmentCode, order_status::kRunning}),
      kListLocation);
  // A failed look-up has been reported and counts as free; the save checks again.
  return v.toString() == order_status::kRunning;
}

QString startRefusal(const StartChoice& choice, const OrderRow& row,
                     const std::function<bool(const QString&)>& busy) {
  if (!choice.processChosen) return text::kChooseProcess;
  if (!choice.hasRow) return text::kNoOrders;
  if (row.status == order_status::kRunningText) return text::kAlreadyRunning;
  if (row.status == order_status::kAwaitingInspectionText || row.status == order_status::kDoneText)
    return text::kAlreadyDone;
  if (!choice.equipmentChosen) return text::kChooseEquipment;
  if (!isExemptFromBusyRule(row.equipmentCode) && busy(row.equipmentCode))
    return text::kEquipmentBusy;
  return QString();
}

StartPath startPathOf(const QString& text) {
  if (text == order_status::kRegisteredText) return StartPath::NewRun;
  if (text == order_status::kStoppedText) return StartPath::Resume;
  return StartPath::HandOverOnly;
}

namespace {

SqlStatement runInsert(const OrderRow& row, const QString& docNo, const QString& runKey, const QDateTime& now) {
  const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
  return SqlStatement(
      QStringLiteral(
          "\nINSERT INTO P_SANGSAN_MASTER"
          "\n    (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code,"
          "\n     JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date,"
          "\n     employee_Su, employee_No, Last_date, Last_time, User_id)"
          "\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {row.prodNo, row.seq, docNo, runKey, row.processCode, row.equipmentCode, row.productCode,
       row.orderQty, 0, 0, today, QString(), now.toString(QStringLiteral("HH:mm")), QString(), 0,
       row.orderDate, row.orderDate, row.crew, row.workerCode, today,
       now.toString(QStringLiteral("HHmmss")), gUserID},
      1);
}

SqlStatement runResumed(const QString& runKey, const QDateTime& now) {
  const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
  return SqlStatement(QStringLiteral("\nUPDATE P_SANGSAN_MASTER"
                                     "\nSET StopDate = ?, StopTime = ?, Last_date = ?,"
                                     " Last_time = ?, User_id = ?"
                                     "\nWHERE Op_Seq_sub = ?"),
                      {today, now.toString(QStringLiteral("HH:mm")), today,
                       now.toString(QStringLiteral("HHmmss")), gUserID, runKey},
                      1);
}

// The order's latest run, by insertion: a number the database never gives twice, so a run
// cancelled and started again still reads as a change.
SqlStatement lastRunQuery(const QString& seq) {
  return SqlStatement(QStringLiteral("\nSELECT MAX(idx) FROM P_SANGSAN_MASTER\nWHERE Seq = ?"), {seq});
}

}  // namespace

SqlList lsBuildStartSQL(const OrderRow& row, const QString& docNo, const QString& runKey,
                        const QDateTime& now) {
  // The order row first, as in every save that touches an order and its run.
  return {setRunning(row, order_status::kRegistered, true), runInsert(row, docNo, runKey, now)};
}

SqlList lsBuildResumeSQL(const OrderRow& row, const QString& runKey, const QDateTime& now) {
  return {setRunning(row, order_status::kStopped, false), runResumed(runKey, now)};
}

namespace {

// Draws a new run's document number inside the saving transaction. Called once the order's
// update has locked the order row: the run table's numbers are drawn under it, so two terminals
// never take the order and the numbers in opposite order.
std::optional<QString> runNumber(SqlTx& tx, const OrderRow& row) {
  // Runs are numbered from the order's date, not from today.
  const QDate orderDate = QDate::fromString(row.orderDate, QStringLiteral("yyyy-MM-dd"));
  if (!orderDate.isValid()) return std::nullopt;
  return gfNextDocNo(tx, QStringLiteral("P_SANGSAN_MASTER"), QStringLiteral("Op_Seq"),
                     orderDate.toString(QStringLiteral("yyyyMMdd")));
}

// A run's key: its document number and its first sub-number.
QString runKeyOf(const QString& docNo) { return docNo + QStringLiteral("001"); }

// Numbers a new run of the order under the order row's lock and builds its row.
std::optional<SqlList> numberedRun(SqlTx& tx, const OrderRow& row, const QDateTime& now, QString& runKey) {
  const auto docNo = runNumber(tx, row);
  if (!docNo) return std::nullopt;
  runKey = runKeyOf(*docNo);
  return SqlList{runInsert(row, *docNo, runKey, now)};
}

// Builds a save of an order and its run at now: the order's row written first, then the run's
// statements, the run named in runKey.
using RunSave = std::function<std::optional<SqlList>(SqlTx& tx, const QDateTime& now, QString& runKey)>;

// Runs the save in one transaction at the clock's now; the run key once it is committed.
std::optional<QString> saveRun(const QString& location, const RunSave& build) {
  const QDateTime now = mes::clock().now();
  QString runKey;
  if (!gfExecSQLTx(location, [&](SqlTx& tx) { return build(tx, now, runKey); })) return std::nullopt;
  return runKey;
}

// The order's statement and the run's, as a builder makes them from what lies between the two.
using OrderThenRun = std::function<SqlList(const QString& between)>;

// Runs the builder's first statement, the order's, at once: it locks the order row. Then, under
// that lock, what lies between (the run's number drawn, or its key looked up), from which the
// builder makes the run's statement, the rest of the save. The order's statement does not depend
// on what lies between, so the builder is asked for it before that is known.
std::optional<SqlList> orderThenRun(SqlTx& tx, const OrderThenRun& build,
                                    const std::function<std::optional<QString>()>& between) {
  if (!tx.exec(build(QString()).first())) return std::nullopt;
  const std::optional<QString> found = between();
  if (!found) return std::nullopt;
  return build(*found).mid(1);
}

}  // namespace

std::optional<QString> startNewRun(const OrderRow& row) {
  return saveRun(kSaveLocation, [&](SqlTx& tx, const QDateTime& now, QString& runKey) -> std::optional<SqlList> {
    return orderThenRun(
        tx, [&](const QString& docNo) { return lsBuildStartSQL(row, docNo, runKeyOf(docNo), now); },
        [&]() -> std::optional<QString> {
          const auto docNo = runNumber(tx, row);
          if (docNo) runKey = runKeyOf(*docNo);
          return docNo;
        });
  });
}

std::optional<OrderView> readOrderView(const QString& seq) {
  const QVariantList r = gfGetRow(
      SqlStatement(QStringLiteral("\nSELECT B_JM.end_yn,"
                                  "\n    (SELECT MAX(P_SM.idx) FROM P_SANGSAN_MASTER P_SM WHERE P_SM.Seq = B_JM.seq)"
                                  "\nFROM B_JAKUPJISI_MASTER B_JM"
                                  "\nWHERE B_JM.seq = ?"),
                   {seq}),
      kContinueLocation);
  if (r.isEmpty()) return std::nullopt;  // reported by the read
  OrderView v;
  v.status = Recordset::textOf(r.value(0));
  v.lastRun = Recordset::textOf(r.value(1));
  return v;
}

std::optional<QString> continueRun(const QString& seq, const OrderView& seen) {
  return saveRun(kContinueLocation, [&](SqlTx& tx, const QDateTime& now, QString& runKey) -> std::optional<SqlList> {
    // Read under the order row's lock, which the update below keeps.
    const auto rs = tx.open(SqlStatement(QStringLiteral("\nselect"
                                                        "\n    prod_no,"
                                                        "\n    process_code,"
                                                        "\n    product_code,"
                                                        "\n    order_qty ,"
                                                        "\n    jisi_date,"
                                                        "\n    employee_No,"
                                                        "\n    employee_su,"
                                                        "\n    equipment_code"
                                                        "\nFrom B_JAKUPJISI_MASTER%1"
                                                        "\nwhere seq = ?")
                                             .arg(tx.dialect().updateLock()),
                                         {seq}));
    if (!rs) return std::nullopt;
    // Without the order there is nothing to copy: the save fails instead of storing empty values.
    if (rs->eof()) return std::nullopt;
    OrderRow row;
    row.seq = seq;
    row.prodNo = rs->text(0);
    row.processCode = rs->text(1);
    row.productCode = rs->text(2);
    row.orderQty = rs->value(3).toDouble();
    row.orderDate = rs->text(4);
    row.workerCode = rs->text(5);
    row.crew = rs->value(6).toInt();
    row.equipmentCode = rs->text(7);
    // Set running from the status the dialog showed, whatever it was; a second panel that
    // showed the same finds it changed, or (a running order of an exempt machine) finds the
    // run the first one added.
    if (!tx.exec(setRunning(row, seen.status, false))) return std::nullopt;
    const auto last = tx.value(lastRunQuery(seq));
    if (!last) return std::nullopt;
    if (Recordset::textOf(*last) != seen.lastRun) return std::nullopt;
    return numberedRun(tx, row, now, runKey);
  });
}

std::optional<QString> resumeRun(const OrderRow& row) {
  return saveRun(kSaveLocation, [&](SqlTx& tx, const QDateTime& now, QString& runKey) -> std::optional<SqlList> {
    return orderThenRun(
        tx, [&](const QString& key) { return lsBuildResumeSQL(row, key, now); },
        [&]() -> std::optional<QString> {
          // The order's run, looked up under the order row's lock.
          const auto key = tx.value(SqlStatement(
              QStringLiteral("\nSELECT Op_Seq_sub FROM P_SANGSAN_MASTER\nWHERE Seq = ?\nORDER BY idx DESC"),
              {row.seq}));
          if (!key) return std::nullopt;
          runKey = key->toString();
          // Without a run the order would stay running with nothing to open, end or cancel.
          if (runKey.isEmpty()) return std::nullopt;
          return runKey;
        });
  });
}

bool cancelOrder(const OrderRow& row) {
  const SqlList list{SqlStatement(QStringLiteral("\nDELETE FROM B_JAKUPJISI_MASTER"
                                                 "\nWHERE prod_no = ?\nAND seq = ?\nAND end_yn = ?"),
                                  {row.prodNo, row.seq, order_status::kRegistered})};
  return gfExecSQLListCount(list, kSaveLocation, 1);
}

QString runningRunKey(const OrderRow& row) {
  if (row.runKey.isEmpty()) return QString();
  return gfGetValue(SqlStatement(QStringLiteral("\nSELECT Op_Seq_sub FROM P_SANGSAN_MASTER"
                                                "\nWHERE Op_Seq_sub = ?"),
                                 {row.runKey}),
                    QString())
      .toString();
}

QString openRefusal(const QString& text) {
  if (text == order_status::kRegisteredText) return text::kOpenRegistered;
  if (text == order_status::kStoppedText) return text::kOpenStopped;
  if (text == order_status::kDoneText) return text::kOpenDone;
  return QString();
}

}  // namespace mes::workorders
