#pragma once
// What the production entry screen, its pickers and the close-out of a run say to the worker.
#include "data/WorkerTexts.h"

namespace mes::production::text {

using mes::shared_text::kAlreadyDone;
using mes::shared_text::kCancelFailed;
using mes::shared_text::kSaved;
using mes::shared_text::kSaveFailed;
using mes::shared_text::kStored;
inline const QString kCancelled = mes::shared_text::kCancelled;

// The close-out's checks and questions.
inline const QString kNoProduction = QStringLiteral("생산수량이 0입니다.");
// Follows the row number (1 for the first row) without a blank.
inline const QString kRowInputZero = QStringLiteral("행의 투입수량이 0입니다 확인부탁드립니다.");
inline const QString kBadLot = QStringLiteral("올바르지 않은 LOT NO 입니다.");
inline const QString kNoLot = QStringLiteral("LOT NO를 입력하지 않았습니다.");
inline const QString kAskEnd = QStringLiteral("작업완료 시 삭제 불가능합니다. 진행하시겠습니까?");
inline const QString kAskStop = QStringLiteral("진행중인 작업을 중단합니다.");
inline const QString kAskCancel = QStringLiteral("진행중인 작업을 취소합니다");

// The screen's own refusals and notices.
inline const QString kNoQuantity = QStringLiteral("작업수량이 없습니다.");
inline const QString kLotFixed = QStringLiteral("등록한 LOT NO는 변경할 수 없습니다.");
inline const QString kLotTwice = QStringLiteral("이미 등록 된 LOT 입니다.\r\n다시확인하세요.");
inline const QString kCleared = QStringLiteral("취소 완료");
inline const QString kChangePressOnly = QStringLiteral("작업전환은\n프레스작업만 가능합니다.");
inline const QString kNotEnded = QStringLiteral("작업이 완료되지 않았습니다.");
inline const QString kNoInspection = QStringLiteral("검사 대상이 아닙니다.");
inline const QString kToInspection = QStringLiteral("검사화면으로 이동합니다.");

// The defect and downtime entries refuse a quantity, keyed or typed, that is no count their
// columns hold: a fraction, a negative number or one past the largest.
inline const QString kQuantityRefused = QStringLiteral("수량은 0에서 2147483647 사이의 정수로 입력하십시오.");

// The time pickers' refusals.
inline const QString kBadStartTime = QStringLiteral("시작시간이 잘못 입력되었습니다.");
inline const QString kBadEndTime = QStringLiteral("종료시간이 잘못 입력되었습니다.");

}  // namespace mes::production::text
