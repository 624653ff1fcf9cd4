#include "rules/production/EntryGrids.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "data/ModBas.h"
#include "data/Quantity.h"
#include "rules/production/DayReportRules.h"

namespace mes::entry {

namespace {

// An emptied quantity cell holds no number; it stands for 0.
QString quantityText(const QString& qtyText) {
  const QString t = qtyText.trimmed();
  return t.isEmpty() ? QStringLiteral("0") : t;
}

qint64 rowQuantity(const Row& row) {
  return qty::wholeQuantity(qty::parseNumber(quantityText(row.qtyText)).value_or(0.0));
}

// The first 11 characters of a run number: the document number of its defect and downtime rows.
QString documentNo(const QString& run) { return run.left(11); }

// Where an entry keeps its rows.
struct Table {
  QString name;
  QString code;      // the code column
  QString quantity;  // the quantity column
};
const Table kDefectRows{QStringLiteral("P_BADQTY"), QStringLiteral("ProcessBad_code"), QStringLiteral("Bad_Qty")};
const Table kDowntimeRows{QStringLiteral("P_BIGADONG"), QStringLiteral("bigadong_code"), QStringLiteral("Min")};

// The run's stored rows of one code: one, unless a plant database holds more from before the
// unique key; their quantities' sum.
struct Stored {
  int rows = 0;
  qint64 sum = 0;
};
// By code, without regard to case, as the database compares codes.
using StoredRows = QHash<QString, Stored>;
QString codeKey(const QString& code) { return code.toUpper(); }

// The first reads of a save, inside its transaction: the run's row, locked before anything of
// the run's own rows is read or written, as in every save (an order's row, its run's row, the
// run's rows, the ledgers), so that a cancel, an end or the other panel's entry of this run
// waits for this save or has finished before it; then the run's stored rows of the table, under
// the same lock. nullopt when a read failed (it has been reported) or the run is gone: nothing
// is saved, and the window tells.
std::optional<StoredRows> lockRun(SqlTx& tx, const QString& run, const Table& table) {
  const QString lock = tx.dialect().updateLock();
  const auto runRow = tx.open(
      SqlStatement(QStringLiteral("\nSELECT Op_Seq_sub FROM P_SANGSAN_MASTER%1\nWHERE Op_Seq_sub = ?").arg(lock), {run}));
  if (!runRow || runRow->eof()) return std::nullopt;
  const auto rows = tx.open(SqlStatement(QStringLiteral("\nSELECT %1, %2 FROM %3%4\nWHERE Op_seq_sub = ?")
                                             .arg(table.code, table.quantity, table.name, lock),
                                         {run}));
  if (!rows) return std::nullopt;
  StoredRows stored;
  for (const QVariantList& r : rows->rows()) {
    Stored& code = stored[codeKey(r.value(0).toString())];
    ++code.rows;
    code.sum += r.value(1).toLongLong();
  }
  return stored;
}

using RowStatement = std::function<SqlStatement(Statement, const Row&, qint64 quantity)>;

// The rows' statements, each decided on what is stored by then: stored follows every statement
// and ends as the save leaves the table (an update by run and code changes every row of the code).
SqlList rowStatements(const QList<Row>& rows, StoredRows& stored, const RowStatement& make) {
  SqlList list;
  for (const Row& row : rows) {
    const QString key = codeKey(row.code);
    const Statement s = decide(row.qtyText, stored.contains(key));
    if (s == Statement::None) continue;
    const qint64 quantity = rowQuantity(row);
    list.append(make(s, row, quantity));
    if (s == Statement::Delete) {
      stored.remove(key);
    } else {
      Stored& code = stored[key];
      code.rows = std::max(code.rows, 1);
      code.sum = quantity * code.rows;
    }
  }
  return list;
}

// The stored quantities of the codes the rows list, each code once.
qint64 listedSum(const QList<Row>& rows, const StoredRows& stored) {
  QSet<QString> counted;
  qint64 sum = 0;
  for (const Row& row : rows) {
    const QString key = codeKey(row.code);
    if (counted.contains(key)) continue;
    counted.insert(key);
    sum += stored.value(key).sum;
  }
  return sum;
}

}  // namespace

QVariantMap RunKeys::toArgs() const {
  return {{kArgRun, lblOp_seq_sub},
          {kArgProduct, lblProduct_code},
          {kArgProcess, lblWC_code},
          {kArgEquipment, lblequipment_code},
          {kArgCrew, lblJakupsu}};
}

RunKeys RunKeys::fromArgs(const QVariantMap& args) {
  return RunKeys{args.value(kArgRun).toString(), args.value(kArgProduct).toString(),
                 args.value(kArgProcess).toString(), args.value(kArgEquipment).toString(),
                 args.value(kArgCrew).toString()};
}

Statement decide(const QString& qtyText, bool stored) {
  const QString t = quantityText(qtyText);
  const std::optional<double> n = qty::parseNumber(t);
  if (n && *n != 0 && !stored) return Statement::Insert;
  if (t == QLatin1String("0")) return Statement::Delete;
  if (stored) return Statement::Update;
  return Statement::None;
}

std::optional<qint32> keyedQuantity(const QString& keyed) {
  const std::optional<double> n = qty::parseNumber(keyed);
  if (!n || *n != std::floor(*n)) return std::nullopt;
  // A count of parts or minutes: nothing below 0 (which would take from the run's total).
  if (*n > std::numeric_limits<qint32>::max() || *n < 0) return std::nullopt;
  return qint32(*n);
}

// ---------------------------------------------------------------------------------------------

namespace defects {

const QList<spread::Column>& columns() {
  using namespace spread;
  static const QList<Column> columns = {
      {.header = col::kIdx, .id = col::kIdx, .width = 0, .hidden = true},
      {.header = col::kRun, .id = col::kRun, .width = 15, .hidden = true},
      {.header = col::kProcess, .id = col::kProcess, .width = 15, .hidden = true},
      {.header = col::kProduct, .id = col::kProduct, .width = 8, .hidden = true},
      {.header = col::kCode, .id = col::kCode, .width = 10, .align = AlignCentre, .hidden = true},
      // The three shown columns share the window's width, a scroll bar's room kept, so a long
      // list never scrolls sideways.
      {.header = col::kName, .id = col::kName, .width = 28},
      {.header = col::kQty, .id = col::kQty, .width = 14, .type = TypeNumber, .align = AlignRight,
       .locked = false, .keypad = true, .decimals = 0},
      {.header = col::kRemark, .id = col::kRemark, .width = 36, .locked = false, .maxLength = 60},
  };
  return columns;
}

SqlStatement query(const RunKeys& run) {
  // The join to the process's codes keeps only the codes it has; the run's stored rows of codes
  // the process no longer has are neither listed nor counted.
  return SqlStatement(QStringLiteral("\nSELECT"
                                     "\n    PBAD.idx AS [IDX],"
                                     "\n    ? AS [생산실적순번],"
                                     "\n    ? AS [공정코드],"
                                     "\n    ? AS [제품코드],"
                                     "\n    BPRO.ProcessBad_code AS [공정불량코드],"
                                     "\n    BPRO.PROCESSBAD_NAME AS [공정불량명],"
                                     "\n    COALESCE(PBAD.Bad_Qty,0) AS [불량수량],"
                                     "\n    COALESCE(PBAD.bigo,'') AS [비고]"
                                     "\nFROM B_PROCESSBAD BPRO"
                                     "\nLEFT JOIN P_BADQTY PBAD ON BPRO.ProcessBad_code = PBAD.ProcessBad_code"
                                     "\n    AND PBAD.op_seq_sub = ?"
                                     "\nLEFT JOIN B_PROCESSBAD1 B_PR1 ON BPRO.processbad_code = B_PR1.processbad_code"
                                     "\nWHERE B_PR1.process_code = ?"
                                     "\nORDER BY BPRO.processbad_name, BPRO.ProcessBad_code"),
                      {run.lblOp_seq_sub, run.lblWC_code, run.lblProduct_code, run.lblOp_seq_sub,
                       run.lblWC_code});
}

TxResult save(const RunKeys& run, const QList<Row>& rows, const QString& today, const QString& hhmmss,
              qint64* total) {
  qint64 sum = 0;
  const TxResult saved = execTx(kWindow, [&](SqlTx& tx) -> std::optional<SqlList> {
    auto stored = lockRun(tx, run.lblOp_seq_sub, kDefectRows);
    if (!stored) return std::nullopt;
    SqlList list = rowStatements(rows, *stored, [&](Statement s, const Row& row, qint64 quantity) {
      switch (s) {
        case Statement::Insert:
          return SqlStatement(
              QStringLiteral("\nINSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, "
                             "Bad_Qty, Process_Code, EquipMent_Code, Bigo, Product_code, Employee_no, "
                             "Last_Date, Last_Time, User_Id)"
                             "\nVALUES ('', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {documentNo(run.lblOp_seq_sub), run.lblOp_seq_sub, row.code, quantity, run.lblWC_code,
               run.lblequipment_code, row.remark, run.lblProduct_code, gUserID, today, hhmmss, gUserID});
        case Statement::Update:
          return SqlStatement(QStringLiteral("\nUPDATE P_BADQTY"
                                             "\nSET BAD_QTY = ?, BIGO = ?, Employee_no = ?, User_id = ?,"
                                             "\n    last_date = ?, last_time = ?"
                                             "\nWHERE op_seq_sub = ? AND processbad_code = ?"),
                              {quantity, row.remark, gUserID, gUserID, today, hhmmss, run.lblOp_seq_sub, row.code});
        default:
          return SqlStatement(QStringLiteral("\nDELETE FROM P_BADQTY WHERE op_seq_sub = ? AND processbad_code = ?"),
                              {run.lblOp_seq_sub, row.code});
      }
    });
    // The run's bad quantity: what its rows hold now, whatever another panel saved before.
    sum = listedSum(rows, *stored);
    list.append(SqlStatement(QStringLiteral("\nUPDATE P_SANGSAN_MASTER SET Bad_Qty = ? WHERE Op_seq_sub = ?"),
                             {sum, run.lblOp_seq_sub}, 1));
    return list;
  });
  if (total && saved.ok()) *total = sum;
  return saved;
}

}  // namespace defects

// ---------------------------------------------------------------------------------------------

namespace downtime {

const QList<spread::Column>& columns() {
  using namespace spread;
  static const QList<Column> columns = {
      {.header = col::kIdx, .id = col::kIdx, .width = 0, .hidden = true},
      {.header = col::kRun, .id = col::kRun, .width = 15, .hidden = true},
      {.header = col::kProduct, .id = col::kProduct, .width = 8, .hidden = true},
      {.header = col::kCode, .id = col::kCode, .width = 10, .align = AlignCentre, .hidden = true},
      {.header = col::kName, .id = col::kName, .width = 25},
      {.header = col::kMinutes, .id = col::kMinutes, .width = 15, .type = TypeNumber, .align = AlignRight,
       .locked = false, .keypad = true, .decimals = 0},
  };
  return columns;
}

SqlStatement query(const RunKeys& run) {
  return SqlStatement(QStringLiteral("\nSELECT"
                                     "\n    p_bi.idx AS [idx],"
                                     "\n    ? AS [생산실적순번],"
                                     "\n    ? AS [제품코드],"
                                     "\n    b_bi1.bigadong_code AS [비가동코드],"
                                     "\n    b_bi.bigadong_name AS [비가동명],"
                                     "\n    COALESCE(p_bi.min,0) AS [비가동시간]"
                                     "\nFROM B_BIGADONG b_bi1"
                                     "\nLEFT JOIN B_BIGADONG b_bi ON b_bi.bigadong_code = b_bi1.bigadong_code"
                                     "\nLEFT JOIN P_BIGADONG p_bi ON p_bi.Bigadong_Code = b_bi.bigadong_code"
                                     "\n    AND p_bi.op_seq_sub = ?"
                                     "\nORDER BY b_bi1.bigadong_code"),
                      {run.lblOp_seq_sub, run.lblProduct_code, run.lblOp_seq_sub});
}

TxResult save(const RunKeys& run, const QList<Row>& rows, const QString& today, const QString& hhmmss) {
  if (rows.isEmpty()) return TxResult{};
  // The crew size as shown: a number, or none when the run has none stored (an empty label).
  const std::optional<qint64> crewSize = dayreport::labelWhole(run.lblJakupsu);
  const QVariant crew = crewSize ? QVariant(*crewSize) : QVariant();
  // The grid has no remark column: the remark is stored empty.
  const QString remark = QStringLiteral("");
  return execTx(kWindow, [&](SqlTx& tx) -> std::optional<SqlList> {
    auto stored = lockRun(tx, run.lblOp_seq_sub, kDowntimeRows);
    if (!stored) return std::nullopt;
    return rowStatements(rows, *stored, [&](Statement s, const Row& row, qint64 minutes) {
      switch (s) {
        case Statement::Insert:
          return SqlStatement(
              QStringLiteral("\nINSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, "
                             "employee_su, Min, EquipMent_Code, Bigo, Biga_date, Last_Date, Last_Time, User_Id)"
                             "\nVALUES ('', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {documentNo(run.lblOp_seq_sub), run.lblOp_seq_sub, row.code, crew, minutes, run.lblequipment_code,
               remark, today, today, hhmmss, gUserID});
        case Statement::Update:
          // Every save dates the run's downtime anew, to the day of the save.
          return SqlStatement(QStringLiteral("\nUPDATE P_BIGADONG"
                                             "\nSET min = ?, BIGO = ?, employee_su = ?, biga_date = ?, User_id = ?,"
                                             "\n    last_date = ?, last_time = ?"
                                             "\nWHERE op_seq_sub = ? AND bigadong_code = ?"),
                              {minutes, remark, crew, today, gUserID, today, hhmmss, run.lblOp_seq_sub, row.code});
        default:
          return SqlStatement(QStringLiteral("\nDELETE FROM P_BIGADONG WHERE op_seq_sub = ? AND bigadong_code = ?"),
                              {run.lblOp_seq_sub, row.code});
      }
    });
  });
}

}  // namespace downtime

}  // namespace mes::entry
