#pragma once
// The texts the worker reads that every subsystem shows alike. Each subsystem keeps a
// catalogue of its own texts beside its rules (workorders/WorkOrderTexts.h,
// production/ProductionTexts.h, quality/QualityTexts.h) and takes these from here; screens
// and tests compare against the catalogues, never against a copy of the words.
#include <QString>

namespace mes::shared_text {

inline const QString kSaved = QStringLiteral("저장이 완료되었습니다.");
inline const QString kSaveFailed = QStringLiteral("저장 실패");
// The same failure as the start of a new run has always worded it, without the blank.
inline const QString kSaveFailedTight = QStringLiteral("저장실패");
// A single field stored at once (a remark, a reading, the crew size).
inline const QString kStored = QStringLiteral("저장 완료");
inline const QString kCancelled = QStringLiteral("작업취소가 완료되었습니다.");
inline const QString kCancelFailed = QStringLiteral("취소 실패");
inline const QString kAlreadyDone = QStringLiteral("이미 완료된 작업입니다.");
// The title of a box that refuses what was keyed.
inline const QString kInputErrorTitle = QStringLiteral("입력오류");
// Shown while the panel waits on the database, which has not answered at once.
inline const QString kWaiting = QStringLiteral("처리 중입니다. 잠시 기다려 주십시요.");

}  // namespace mes::shared_text
