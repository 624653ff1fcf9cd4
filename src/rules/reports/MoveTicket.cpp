#include "MoveTicket.h"

#include <QStringList>
#include <cmath>

#include "data/AppContext.h"
#include "data/Prompts.h"
#include "rules/reports/ReportTexts.h"

namespace mes::reports {

using namespace text;

namespace {
const QString kRecordIdx = QStringLiteral("1");
}  // namespace

QString ticketDate(const QString& endDate) {
  const QDate d = QDate::fromString(endDate.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return QString();
  return d.toString(QStringLiteral("yyyy")) + QStringLiteral("년 ") +
         d.toString(QStringLiteral("MM")) + QStringLiteral("월 ") +
         d.toString(QStringLiteral("dd")) + QStringLiteral("일 ");
}

QString quantityText(const QVariant& value) {
  if (value.isNull()) return QString();
  QString text = value.toString().trimmed();
  if (text.isEmpty()) return QString();
  bool ok = false;
  const double n = QString(text).remove(u',').toDouble(&ok);
  if (!ok || !std::isfinite(n)) return text;
  if (n == std::floor(n) && std::fabs(n) < 1e15) return QString::number(qint64(n));
  return QString::number(n, 'g', 15);
}

TicketData ticketData(const MoveTicketRow& row, const QString& lot) {
  TicketHalf h;
  h.processName = row.processName;
  h.productName = row.productName;
  h.carName = row.carName + QStringLiteral(" - CAR");
  h.pumbun = row.pumbun;
  h.lotQty = quantityText(row.okQty);
  h.containerQty = h.lotQty;
  h.worker = row.employeeName;
  h.workDate = ticketDate(row.endDate);
  h.lotNo = lot;
  h.barcode = QStringLiteral("*") + row.runNo + QStringLiteral("*");
  // The list has no remark column, and the tag prints none.
  h.bigo = QString();
  h.runNo = row.runNo;
  TicketData t;
  t.left = h;
  t.right = h;
  t.carName3 = row.carName;
  t.productCode = row.productCode;
  return t;
}

SqlList ticketStatements(const TicketData& t) {
  auto half = [&](const TicketHalf& h) {
    return QVariantList{h.processName, h.carName, h.lotQty,  h.containerQty, h.workDate,
                        t.productCode, h.pumbun,  h.productName, h.lotNo,     h.barcode,
                        h.worker,      h.bigo,    h.runNo};
  };
  const QVariantList left = half(t.left);
  QVariantList binds{kRecordIdx};
  binds << left.mid(0, 2) << t.carName3 << left.mid(2);
  binds << half(t.right);
  return {
      // Emptied first, in the same transaction: the table holds this ticket's record only.
      SqlStatement(QStringLiteral("\nDELETE FROM S_DATAREPORT1")),
      SqlStatement(QStringLiteral(
                       "\nINSERT INTO S_DATAREPORT1"
                       "\n(idx, Process_name, Car_Name, Car_Name3, Qty, Palette_ea, Jakup_Date,"
                       " Product_code, Pumbun, Product_name, Lot_no, BarCode, employee_name, Bigo,"
                       " op_seq_sub,"
                       "\n Process_name2, Car_Name2, Qty2, Palette_ea2, Jakup_Date2, Product_code2,"
                       " Pumbun2, Product_name2, Lot_no2, BarCode2, employee_name2, Bigo2,"
                       " op_seq_sub2)"
                       "\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   binds, 1),
  };
}

std::optional<TicketData> prepareMoveTicket(const MoveTicketRow& row) {
  QString refusal;
  std::optional<TicketData> ticket;
  const TxResult saved = execTx(kListCaption, [&](SqlTx& tx) -> std::optional<SqlList> {
    // The run's good quantity and lot, read in the ticket's own transaction under the run row's
    // lock: a run cancelled on another panel before it gets no ticket, and a cancel after waits
    // until the record is written. No row, or a quantity not yet written, is a run that has not
    // ended; a lot still NULL is a run ended without its lot step.
    const auto run = tx.open(SqlStatement(QStringLiteral("\nSELECT P_SM.Qty, P_SM.lot_no"
                                                         "\nFROM P_SANGSAN_MASTER P_SM%1"
                                                         "\nWHERE P_SM.Op_Seq_sub = ?")
                                              .arg(tx.dialect().updateLock()),
                                          {row.runNo}));
    if (!run) return std::nullopt;
    // A refusal writes nothing: the transaction ends with no statement.
    if (run->eof() || run->text(0).isEmpty()) {
      refusal = kRunNotEnded;
      return SqlList{};
    }
    if (run->isNull(1)) {
      refusal = kNoLot;
      return SqlList{};
    }
    ticket = ticketData(row, run->text(1));
    return ticketStatements(*ticket);
  });
  if (saved.ok() && !refusal.isEmpty()) {
    prompter().messageBox(refusal, kErrorTitle, PromptIcon::Critical);
    return std::nullopt;
  }
  if (!saved.ok()) {
    // The data access has shown its own report where it could; nothing is printed, so no stale
    // record can come out as this ticket.
    prompter().messageBox(kSaveFailedTight, kErrorTitle, PromptIcon::Critical);
    return std::nullopt;
  }
  // The tag is painted from the record just written, not read back: a ticket of another
  // terminal may empty and refill the table the moment this transaction ends.
  return ticket;
}

std::optional<QString> lsNextBarcodeSeq(SqlTx& tx, const QDate& day) {
  return gfNextDocNo(tx, QStringLiteral("S_BARCODE"), QStringLiteral("barcode_seq"),
                     day.toString(QStringLiteral("yyyyMMdd")), 4);
}

}  // namespace mes::reports
