#pragma once
// The process move ticket, the part identification tag "부품식별표" of one ended run: the checks
// of the run, the tag's record written into the work table S_DATAREPORT1, and the barcode
// numbers of S_BARCODE.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "data/ModDB.h"

namespace mes::reports {

// What the production list hands over from the row the ticket is for.
struct MoveTicketRow {
  QString runNo;         // 생산실적순번
  QString processName;   // 공정명
  QString carName;       // 차종명
  QVariant okQty;        // 양품수량, the cell's value
  QString endDate;       // 종료날짜, "yyyy-MM-dd"
  QString productCode;   // product_code
  QString pumbun;        // 품번
  QString productName;   // 품명
  QString employeeName;  // 성명
};

// One tag as the layout prints it; the comments give the field names the work table's record
// carries for the tag.
struct TicketHalf {
  QString processName;  // 공정명 (selected, not printed)
  QString productName;  // 품명 (selected, not printed)
  QString carName;      // 차종명: model + " - CAR"
  QString pumbun;       // 품번
  QString lotQty;       // LOT 수량 (selected, not printed)
  QString containerQty; // 용기수량: the good quantity
  QString worker;       // 작업자
  QString workDate;     // 작업일자: "yyyy년 MM월 dd일 "
  QString lotNo;        // LOT_NO
  QString barcode;      // 바코드: "*" + run + "*"
  QString bigo;         // 비고 (selected, not printed)
  QString runNo;        // 세부전표번호
};

struct TicketData {
  TicketHalf left;
  TicketHalf right;
  QString carName3;     // 차종명3: the model, the large grey text behind both tags
  QString productCode;  // written, not printed
};

// The run's end day ("yyyy-MM-dd", as the list's 종료날짜 gives it; what follows the day is
// passed over) as the tag prints it: "2024년 03월 15일 " (with the closing blank). A day that
// cannot be read gives empty text.
QString ticketDate(const QString& endDate);
// A quantity cell's value as the tag prints it: a whole number without grouping or decimals.
QString quantityText(const QVariant& value);

// The tag of the row's run with its lot; both halves carry the same values.
TicketData ticketData(const MoveTicketRow& row, const QString& lot);
// The two statements of one ticket: the work table emptied and the one record of this ticket
// written, both halves at once. They run in one transaction.
SqlList ticketStatements(const TicketData& ticket);

// Checks the run (ended, with a lot) and writes its record into the work table, both in one
// transaction. nullopt when the ticket must not be printed (refused, or the write failed); the
// worker has been told why.
std::optional<TicketData> prepareMoveTicket(const MoveTicketRow& row);

// The next barcode number of that day, "yyyymmdd" + 4 digits, drawn inside the saving
// transaction under its write lock. Past 9999 the save fails instead of wrapping to 0000.
std::optional<QString> lsNextBarcodeSeq(SqlTx& tx, const QDate& day);

}  // namespace mes::reports
