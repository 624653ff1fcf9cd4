#pragma once
// What the report screens, the move tickets and the box label say to the worker, and the screens'
// caption.
#include "data/WorkerTexts.h"

namespace mes::reports {

// The report screens' caption, which their process buttons' read and the data-access calls of
// the move ticket and the box label pass as their location.
inline const QString kListCaption = QStringLiteral("작업지시목록");

}  // namespace mes::reports

namespace mes::reports::text {

inline const QString kErrorTitle = QStringLiteral("오류");

// The move ticket.
inline const QString kRunNotEnded =
    QStringLiteral("생산이 완료된 품번이 아닙니다. 확인후 다시 출력하세요.");
inline const QString kNoLot = QStringLiteral("LOT NO가 없습니다.");
using mes::shared_text::kSaveFailedTight;
// The tag could not be made at the path that follows.
inline const QString kTicketNotMade = QStringLiteral("부품식별표를 만들 수 없습니다.\n");
// No printer on the panel: the tag is a PDF at the path that follows.
inline const QString kTicketAsPdf = QStringLiteral("프린터가 없어 PDF로 저장하였습니다.\n");

// The spreadsheet ticket.
inline const QString kNoRunScreen = QStringLiteral("생산작업현황 화면에 열린 작업이 없습니다.");
inline const QString kSheetNotMade = QStringLiteral("공정이동표를 만들 수 없습니다.\n");
inline const QString kSheetNotOpened = QStringLiteral("공정이동표를 열 수 없습니다.\n");

// The box label.
inline const QString kLargeCountZero =
    QStringLiteral("대포장출력수가 0 입니다.\n출력할 수 없습니다.");
inline const QString kSmallCountZero =
    QStringLiteral("소포장출력수가 0 입니다.\n출력할 수 없습니다.");
inline const QString kCheckPrinter = QStringLiteral("프린터의 연결상태를 확인하세요!!");
// Followed by the product code.
inline const QString kProductMissing = QStringLiteral("제품정보가 없습니다. 제품코드 : ");
// Followed by the run number.
inline const QString kBadRunNo = QStringLiteral("생산실적순번이 올바르지 않습니다. : ");
inline const QString kBadCount = QStringLiteral("출력수 또는 포장수량이 올바르지 않습니다.");

}  // namespace mes::reports::text
