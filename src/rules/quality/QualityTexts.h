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
