#pragma once
// The work-order list of this terminal and the terminal's process and equipment buttons: the
// status and shift texts the list shows, its columns and row colours, the filter the buttons
// set, and the queries behind all of them. The screen only shows the results.
#include <QList>
#include <QString>
#include <optional>

#include "rules/production/RunCloseOut.h"  // order_status: the status codes and their texts
#include "data/ModDB.h"
#include "data/GridColumns.h"

namespace mes::workorders {

// The text of a status code; empty text for any code outside '1' to '5'.
QString statusTextOf(const QString& code);
// The back colour of a list row by its status text, as a colour number 0x00BBGGRR; nullopt keeps
// the grid's own colour.
std::optional<unsigned> rowColour(const QString& statusText);

// B_JAKUPJISI_MASTER.Juya_Gubun and the list's shift texts.
namespace shift {
inline const QString kDay = QStringLiteral("1");
inline const QString kNight = QStringLiteral("0");
inline const QString kDayText = QStringLiteral("주간");
inline const QString kNightText = QStringLiteral("야간");
}  // namespace shift

// Column ids of the list; start, resume, cancel and the row click read the chosen row by them.
namespace col {
inline const QString kRunKey = QStringLiteral("생산지시");
inline const QString kOrderNo = QStringLiteral("작업지시번호");
inline const QString kSeq = QStringLiteral("지시순번");
inline const QString kShift = QStringLiteral("구분");
inline const QString kWorkNo = QStringLiteral("작업번호");
inline const QString kOrderDate = QStringLiteral("지시일자");
inline const QString kProcessCode = QStringLiteral("공정코드");
inline const QString kProcessName = QStringLiteral("공정명");
inline const QString kProductCode = QStringLiteral("제품코드");
inline const QString kEquipmentName = QStringLiteral("설비명");
inline const QString kCarCode = QStringLiteral("기종코드");
inline const QString kCarName = QStringLiteral("기종명");
inline const QString kPumbun = QStringLiteral("품번");
inline const QString kRevNo = QStringLiteral("Rev.No");
inline const QString kProductName = QStringLiteral("품명");
inline const QString kStandard = QStringLiteral("규격");
inline const QString kOrderQty = QStringLiteral("작업지시수량");
inline const QString kProducedQty = QStringLiteral("생산수량");
inline const QString kCrew = QStringLiteral("작업인원");
inline const QString kWorker = QStringLiteral("작업자");
inline const QString kWorkerCode = QStringLiteral("작업자코드");
inline const QString kStatus = QStringLiteral("완료여부");
inline const QString kEquipmentCode = QStringLiteral("설비코드");
inline const QString kInspection = QStringLiteral("공정검사유무");
}  // namespace col

// The list's columns, in the order the query delivers its fields.
const QList<spread::Column>& listColumns();

// What the process and equipment buttons narrow the list to. A process click filters by the
// process as B_PROCESS knows it; an equipment click by the order's equipment and process.
struct ListFilter {
  enum class By { Nothing, Process, EquipmentAndProcess };
  By by = By::Nothing;
  QString processCode;
  QString equipmentCode;

  static ListFilter none() { return {}; }
  static ListFilter process(const QString& code) { return {By::Process, code, {}}; }
  static ListFilter equipment(const QString& equipmentCode, const QString& processCode) {
    return {By::EquipmentAndProcess, processCode, equipmentCode};
  }
  bool operator==(const ListFilter&) const = default;
};

// Where the crew size of a row comes from: the filtered fill shows the order's, the refresh
// the run's when the order has one.
enum class CrewFrom { Order, RunElseOrder };

// The list: today's orders in any state and those of other days that run, wait for inspection or
// are stopped, of every equipment served by this address; one row per order line and run number
// (an order without a run once), with the highest worker and crew of that number's runs, and per
// employee row that the order's worker number and that highest number have.
SqlStatement listQuery(const ListFilter& filter, CrewFrom crew, const QString& today,
                       const QString& address);

// A process or equipment button's data: tag and caption.
struct TerminalButton {
  QString code;
  QString name;
  bool operator==(const TerminalButton&) const = default;
};

// The processes that run on this address's equipment.
SqlStatement processButtonsQuery(const QString& address);
// This address's equipment on which the process runs.
SqlStatement processEquipmentQuery(const QString& address, const QString& processCode);
// The equipment of a clicked row, when it is this address's and an order of that process,
// equipment and date exists.
SqlStatement rowEquipmentQuery(const QString& address, const QString& processCode,
                               const QString& equipmentCode, const QString& orderDate);

// The error-log location of the main screen's queries: its caption.
inline const QString kListLocation = QStringLiteral("작업지시목록");

QList<TerminalButton> loadProcessButtons(const QString& address);
// The equipment of either query; none when the first row carries an empty code.
QList<TerminalButton> loadEquipmentButtons(const SqlStatement& query);

}  // namespace mes::workorders
