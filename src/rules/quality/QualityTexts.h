#pragma once
// What the inspection screens say to the worker.
#include "data/WorkerTexts.h"

namespace mes::inspection::text {

using mes::shared_text::kSaved;
using mes::shared_text::kSaveFailed;

// Shown instead of saving when the bad quantities add up to more than the inspected quantity:
// the good quantity would be negative and would be taken out of stock.
inline const QString kBadExceedsInspected = QStringLiteral("불량수량 합계가 검사수량보다 많습니다.");

}  // namespace mes::inspection::text

// The first, middle and last article inspection.
namespace mes::jaju::text {

using mes::shared_text::kSaved;
using mes::shared_text::kSaveFailed;

// Row verdicts.
inline const QString kPass = QStringLiteral("합격");
inline const QString kFail = QStringLiteral("불합격");
// Readings that are words: the keypad's two keys, and "good" typed by hand.
inline const QString kOk = QStringLiteral("OK");
inline const QString kNg = QStringLiteral("NG");
inline const QString kGood = QStringLiteral("양호");

// The product picture could not be shown: the box's title and its two lines.
inline const QString kPictureErrorTitle = QStringLiteral("연결오류");
inline const QString kPictureError =
    QStringLiteral("파일서버 연결중에 오류가 발생하였습니다.\n검사화면을 다시 켜주시기 바랍니다.");

inline const QString kDeleteCancelled = QStringLiteral("삭제가 취소되었습니다.");
inline const QString kDeleted = QStringLiteral("초중종검사가 삭제되었습니다.");
// The yes/no question's answer the delete acts on.
inline const QString kDeleteConfirmed = QStringLiteral("OK");

// A save refused before anything is written: the inspected quantity is no number.
inline const QString kQuantityNotNumber = QStringLiteral("지시수량이 숫자가 아닙니다.");
// A save refused inside its transaction: this order line's inspection is stored under another
// standard, which this screen neither updates nor may insert beside.
inline const QString kOtherStandard =
    QStringLiteral("다른 기준서번호로 등록된 초중종검사가 있습니다. (%1)");

}  // namespace mes::jaju::text

namespace mes::rework::text {

using mes::shared_text::kSaved;
using mes::shared_text::kSaveFailed;

// "재작업 검색" before a rework type was chosen.
inline const QString kChooseRework = QStringLiteral("재작업을 선택해주십시오.");
// The keyed good quantity exceeded the rework quantity; it is brought down to it.
inline const QString kGoodExceedsRework = QStringLiteral("양품수량은 재작업수량을 초과할 수 없습니다.");
// "등     록" before a defect was copied from the search.
inline const QString kNothingToSave = QStringLiteral("저장 할 재작업 내용이 없습니다.");

}  // namespace mes::rework::text
