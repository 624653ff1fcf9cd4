#pragma once
// The three report lists of a terminal (defects, downtime, production runs): their columns, the
// queries behind them and behind the process buttons they share, and the print counts of the
// production list. The screens only show the results.
//
// Every list is this terminal's (equipment whose ipaddress is this PC's address; ipaddress2 is
// not looked at) and one day's; days are bound as "yyyy-MM-dd" text, the form they are stored
// in, whatever the panel's locale.
#include <QDate>
#include <QList>
#include <QString>

#include "data/GridColumns.h"
#include "data/ModDB.h"
#include "rules/reports/ReportTexts.h"
#include "rules/workorders/WorkOrderList.h"

namespace mes::reports {

// The frame has room for this many process buttons; further processes get none.
inline constexpr int kProcessButtons = 7;

// Column ids, as the lists' grids declare them (one id may serve several lists).
namespace col {
inline const QString kOrderNo = QStringLiteral("작업지시번호");
inline const QString kRunNo = QStringLiteral("생산실적순번");
inline const QString kRunNo2 = QStringLiteral("생산실적번호");  // the downtime list's spelling
inline const QString kProcessCode = QStringLiteral("공정코드");
inline const QString kProcessName = QStringLiteral("공정명");
inline const QString kPumbun = QStringLiteral("품번");
inline const QString kRevNo = QStringLiteral("Rev.No");
inline const QString kProductName = QStringLiteral("품명");
inline const QString kDefectCode = QStringLiteral("불량코드");
inline const QString kDefectName = QStringLiteral("불량명");
inline const QString kBadQty = QStringLiteral("불량수량");
inline const QString kEndTime = QStringLiteral("종료시간");
inline const QString kEmployeeNo = QStringLiteral("사번");
inline const QString kEmployeeName = QStringLiteral("성명");
inline const QString kBigo = QStringLiteral("비고");
inline const QString kIdx = QStringLiteral("idx");
inline const QString kEquipmentCode = QStringLiteral("설비코드");
inline const QString kEquipmentName = QStringLiteral("설비명");
inline const QString kStartTime = QStringLiteral("시작시간");
inline const QString kEndTime2 = QStringLiteral("종료시각");
inline const QString kDowntimeCode = QStringLiteral("비가동코드");
inline const QString kDowntimeName = QStringLiteral("비가동명");
inline const QString kMinutes = QStringLiteral("경과시간");
inline const QString kProductCode = QStringLiteral("product_code");
inline const QString kPlanQty = QStringLiteral("계획수량");
inline const QString kProducedQty = QStringLiteral("생산수량");
inline const QString kOkQty = QStringLiteral("양품수량");
inline const QString kSmallPackQty = QStringLiteral("소포장수량");
inline const QString kSmallCount = QStringLiteral("소출력수");
inline const QString kSmallLabel = QStringLiteral("바코드소포장");
inline const QString kLargePackQty = QStringLiteral("대포장수량");
inline const QString kLargeCount = QStringLiteral("대출력수");
inline const QString kLargeLabel = QStringLiteral("바코드대포장");
inline const QString kCarName = QStringLiteral("차종명");
inline const QString kEndDate = QStringLiteral("종료날짜");
}  // namespace col

// The caption of the production list's label buttons.
inline const QString kLabelButtonCaption = QStringLiteral("출력");

// The grids, in the order their queries deliver the fields, and how each grid looks.
const QList<spread::Column>& defectColumns();
const QList<spread::Column>& downtimeColumns();
const QList<spread::Column>& productionColumns();
spread::Look defectLook();
spread::Look listLook();  // the downtime and production lists

// The processes of this terminal's work orders of the day, in any state, and of older work
// orders still running, by process name. The location of their read is the screens' caption.
SqlStatement processButtonsQuery(const QString& address, const QDate& day);
QList<workorders::TerminalButton> loadProcessButtons(const QString& address, const QDate& day);

// The lists, narrowed to one process when processCode is not empty.
// Defects of the runs whose work-order day is day, with product, model and product type in the
// masters.
SqlStatement defectListQuery(const QDate& day, const QString& address, const QString& processCode);
// Downtime rows dated day whose own equipment is this terminal's and whose run, process and
// work order exist; a cause missing from the cause table lists with an empty name.
SqlStatement downtimeListQuery(const QDate& day, const QString& address, const QString& processCode);
// Every run, in any state, of a work order of day on this terminal's equipment.
SqlStatement productionListQuery(const QDate& day, const QString& address, const QString& processCode);

// The number of labels one package size needs for a good quantity: the good quantity divided by
// the package quantity, rounded up; "0" when the package quantity is 0, empty or no number.
QString printCount(const QString& packageQty, const QString& goodQty);

}  // namespace mes::reports
