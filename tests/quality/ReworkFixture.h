#pragma once
// Open rework defects on the demo data, and the rework a worker would save for them.
#include <QStringList>

#include "../production/RunFixture.h"
#include "rules/quality/ReworkRules.h"

namespace mes::test {

// The demo's painted run of yesterday booked 3 covers (SF-2002, a part) for 재도장 (RW02), which
// yields the same part: the lot proposed is the run's.
inline const QString kPaintedDefectRun = QStringLiteral("20261211004001");
inline const QString kPaintedRunLot = QStringLiteral("CCP-261211");

// The demo's console assembly run of two days before (FG-2001, a finished product) booked 4
// pieces for 재조립 (RW03): its settings yield the assembly again, or the painted cover.
inline const QString kAssemblyDefectRun = QStringLiteral("20261210003001");
inline const QString kAssemblyRunLot = QStringLiteral("CAS-261210");

// An ended run of that product yesterday, under that lot, and its open rework defect.
inline QStringList openDefectSql(const QString& runNo, const QString& product, const QString& process,
                                 const QString& lot, int quantity) {
  return {QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
                         "Equipment_Code, Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Edate, JISI_DATE, "
                         "jakup_Date, employee_No, lot_no) VALUES ('%1', '%2', '%1', '%2', '%3', 'E201', "
                         "'%4', 40, 36, 4, '2026-12-11', '2026-12-11', '2026-12-11', '2026-12-11', "
                         "'1002', '%5')")
              .arg(runNo.left(11), runNo, process, product, lot),
          QStringLiteral("INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, "
                         "Process_Code, EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, "
                         "Last_Time, User_Id, Rework_Chk) VALUES ('', '', '%1', '%2', 'ER999', %3, '%4', "
                         "'E201', '', '%5', '', '2026-12-11', '150000', '', NULL)")
              .arg(runNo.left(11), runNo)
              .arg(quantity)
              .arg(process, product)};
}

// The rework of a search row as the screen saves it right after the copy, with the good
// quantity keyed.
inline rework::Rework reworkOf(const rework::ReworkDefect& d, double good,
                               const QString& reworkCode) {
  const auto q = rework::keyedGoodQuantity(QString::number(good), d.reworkQty, d.usage);
  rework::Rework r;
  r.runNo = d.runNo;
  r.productCode = d.productCode;
  r.reProductCode = d.reProductCode;
  r.processCode = d.processCode;
  r.reworkCode = reworkCode;
  r.reProductKind = d.reProductKind;
  r.lot = rework::proposedLot(d);
  r.workerNo = QStringLiteral("1005");
  r.reworkQty = d.reworkQty;
  r.good = q->good;
  r.bad = q->bad;
  r.usage = d.usage;
  r.receipt = q->receipt;
  return r;
}

// The search's rows, as ReworkDefect values, ordered by run and re-product.
inline QList<rework::ReworkDefect> searchRows(const QString& reworkCode,
                                              const QString& processName = QString(),
                                              const QString& pumbun = QString(),
                                              const QString& carName = QString()) {
  Recordset rs;
  QList<rework::ReworkDefect> out;
  if (!gfOpenRS(rework::reworkSearchQuery(reworkCode, processName, pumbun, carName), rs,
                QStringLiteral("test")))
    return out;
  // The query's fields are named as the grid's columns.
  for (; !rs.eof(); rs.moveNext())
    out.append(rework::defectOf([&](const QString& id) { return rs.value(id); }));
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return std::pair(a.runNo, a.reProductCode) < std::pair(b.runNo, b.reProductCode);
  });
  return out;
}

}  // namespace mes::test
