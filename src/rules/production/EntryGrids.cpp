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

// Where an entry keeps its rows: one per run and code.
struct Table {
  QString name;
  QString code;      // the code column
  QString quantity;  // the quantity column
};
const Table kDefectRows{QStringLiteral("P_BADQTY"), QStringLiteral("ProcessBad_code"), QStringLiteral("Bad_Qty")};
const Table kDowntimeRows{QStringLiteral("P_BIGADONG"), QStringLiteral("bigadong_code"), QStringLiteral("Min")};

// A column an entry writes beside the run's keys, the code and the quantity, with its value. A
// fixed one is written with the new row and kept by every later save.
struct Field {
  QString column;
  QVariant value;
  bool fixed = false;
};
// An entry's fields of a row.
using RowFields = std::function<QList<Field>(const Row&)>;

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
// the run's own rows is read or written, then the run's stored rows of the table under the same
// lock. nullopt when a read failed (it has been reported) or the run is gone or ended: nothing is
// saved, and the window tells.
std::optional<StoredRows> lockRun(SqlTx& tx, const QString& run, const Table& table) {
  if (!lockOpenRun(tx, run)) return std::nullopt;
  const QString lock = tx.dialect().updateLock();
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

// What a row's statement does to the run's row of its code: an insert writes the run's keys, the
// code, the quantity and every field; an update the quantity and the fields that are not fixed;
// a delete removes it.
SqlStatement rowStatement(Statement s, const Table& table, const QString& run, const Row& row, qint64 quantity,
                          const QList<Field>& fields) {
  if (s == Statement::Delete)
    return SqlStatement(QStringLiteral("\nDELETE FROM %1 WHERE op_seq_sub = ? AND %2 = ?").arg(table.name, table.code),
                        {run, row.code});
  QList<Field> written;
  if (s == Statement::Insert)
    written = {{QStringLiteral("Prod_No"), QStringLiteral("")},
               {QStringLiteral("Seq"), QStringLiteral("")},
               {QStringLiteral("Op_seq"), documentNo(run)},
               {QStringLiteral("Op_seq_sub"), run},
               {table.code, row.code}};
  written.append({table.quantity, quantity});
  written.append(fields);
  SqlStatement st;
  QStringList columns;
  for (const Field& f : written) {
    if (s == Statement::Update && f.fixed) continue;
    columns << (s == Statement::Insert ? f.column : f.column + QStringLiteral(" = ?"));
    st.bind(f.value);
  }
  if (s == Statement::Insert) {
    st.text = QStringLiteral("\nINSERT INTO %1 (%2)\nVALUES (%3)")
                  .arg(table.name, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  } else {
    st.text = QStringLiteral("\nUPDATE %1\nSET %2\nWHERE op_seq_sub = ? AND %3 = ?")
                  .arg(table.name, columns.join(QStringLiteral(", ")), table.code);
    st.bind(run).bind(row.code);
  }
  return st;
}

// The rows' statements, each decided on what is stored by then: stored follows every statement
// and ends as the save leaves the table (an update by run and code changes every row of the code).
SqlList rowStatements(const QList<Row>& rows, StoredRows& stored, const Table& table, const QString& run,
                      const RowFields& fields) {
  SqlList list;
  for (const Row& row : rows) {
    const QString key = codeKey(row.code);
    const Statement s = decide(row.qtyText, stored.contains(key));
    if (s == Statement::None) continue;
    const qint64 quantity = rowQuantity(row);
    list.append(rowStatement(s, table, run, row, quantity, fields(row)));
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

// One entry's save in one transaction: the run locked and its stored rows read, then a statement
// per row; after() appends what the entry writes beside its rows, knowing what they hold by then.
TxResult saveRows(const QString& location, const QString& run, const QList<Row>& rows, const Table& table,
                  const RowFields& fields,
                  const std::function<void(SqlList&, const StoredRows&)>& after = nullptr) {
  return execTx(location, [&](SqlTx& tx) -> std::optional<SqlList> {
    auto stored = lockRun(tx, run, table);
    if (!stored) return std::nullopt;
    SqlList list = rowStatements(rows, *stored, table, run, fields);
    if (after) after(list, *stored);
    return list;
  });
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

bool lockOpenRun(SqlTx& tx, const QString& run) {
  const auto row = tx.open(SqlStatement(
      QStringLiteral("\nSELECT Op_Seq_sub, Edate FROM P_SANGSAN_MASTER%1\nWHERE Op_Seq_sub = ?").arg(tx.dialect().updateLock()),
      {run}));
  // An end writes its day; a start, a stop and a resume leave it empty.
  return row && !row->eof() && Recordset::textOf(row->value(1)).trimmed().isEmpty();
}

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

std::optional<qint64> storedTotal(SqlTx& tx, const QString& run, const QString& process) {
  // The codes the process has, as the window lists them (a code of the master assigned to the
  // process); rows of a code the process no longer has are not counted.
  const auto sum = tx.value(SqlStatement(
      QStringLiteral("\nSELECT COALESCE(SUM(PBAD.Bad_Qty), 0) FROM P_BADQTY PBAD%1"
                     "\nWHERE PBAD.Op_seq_sub = ?"
                     "\n    AND PBAD.ProcessBad_code IN (SELECT B_PR1.processbad_code FROM B_PROCESSBAD1 B_PR1"
                     "\n        JOIN B_PROCESSBAD BPRO ON BPRO.ProcessBad_code = B_PR1.processbad_code"
                     "\n        WHERE B_PR1.process_code = ?)")
          .arg(tx.dialect().updateLock()),
      {run, process}));
  if (!sum) return std::nullopt;
  return sum->toLongLong();
}

TxResult save(const RunKeys& run, const QList<Row>& rows, const QString& today, const QString& hhmmss,
              qint64* total) {
  qint64 sum = 0;
  const TxResult saved = saveRows(
      kWindow, run.lblOp_seq_sub, rows, kDefectRows,
      [&](const Row& row) -> QList<Field> {
        return {{QStringLiteral("Process_Code"), run.lblWC_code, true},
                {QStringLiteral("EquipMent_Code"), run.lblequipment_code, true},
                {QStringLiteral("Bigo"), row.remark},
                {QStringLiteral("Product_code"), run.lblProduct_code, true},
                {QStringLiteral("Employee_no"), gUserID},
                {QStringLiteral("Last_Date"), today},
                {QStringLiteral("Last_Time"), hhmmss},
                {QStringLiteral("User_Id"), gUserID}};
      },
      [&](SqlList& list, const StoredRows& stored) {
        // The run's bad quantity: what its rows hold now, whatever another panel saved before.
        sum = listedSum(rows, stored);
        list.append(SqlStatement(QStringLiteral("\nUPDATE P_SANGSAN_MASTER SET Bad_Qty = ? WHERE Op_seq_sub = ?"),
                                 {sum, run.lblOp_seq_sub}, 1));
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
  // The grid has no remark column: the remark is stored empty. Every save dates the run's
  // downtime anew, to the day of the save.
  const QList<Field> fields{{QStringLiteral("employee_su"), crew},
                            {QStringLiteral("EquipMent_Code"), run.lblequipment_code, true},
                            {QStringLiteral("Bigo"), QStringLiteral("")},
                            {QStringLiteral("Biga_date"), today},
                            {QStringLiteral("Last_Date"), today},
                            {QStringLiteral("Last_Time"), hhmmss},
                            {QStringLiteral("User_Id"), gUserID}};
  return saveRows(kWindow, run.lblOp_seq_sub, rows, kDowntimeRows, [&](const Row&) { return fields; });
}

}  // namespace downtime

}  // namespace mes::entry
