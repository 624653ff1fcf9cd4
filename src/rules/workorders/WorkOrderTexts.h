#pragma once
// What the work-order screens say to the worker: the main list's refusals and failures and the
// registration's messages.
#include "data/WorkerTexts.h"

namespace mes::workorders::text {

using mes::shared_text::kCancelFailed;
using mes::shared_text::kSaved;
using mes::shared_text::kSaveFailed;

inline const QString kChooseProcess = QStringLiteral("공정을 먼저 선택하십시오.");
inline const QString kNoOrders = QStringLiteral("작업지시가 없습니다.");
inline const QString kAlreadyRunning = QStringLiteral("이미 진행중인 작업입니다.");
inline const QString kAlreadyDone = mes::shared_text::kAlreadyDone;
inline const QString kChooseEquipment = QStringLiteral("설비를 선택해주십시오.");
inline const QString kEquipmentBusy = QStringLiteral("이미 가동중인 설비입니다.");
inline const QString kResumeFailed = mes::shared_text::kSaveFailed;
inline const QString kNewRunFailed = mes::shared_text::kSaveFailedTight;
inline const QString kNewRunFailedTitle = QStringLiteral("오류");
inline const QString kCancelNotAllowed = QStringLiteral("이미 진행,완료 된 품번입니다.");
inline const QString kCancelDone = mes::shared_text::kCancelled;
inline const QString kOpenRegistered = QStringLiteral("미완료인 품번은 작업시작을 눌러주세요.");
inline const QString kOpenStopped = QStringLiteral("작업중단 품번은 작업시작을 눌러주세요.");
inline const QString kOpenDone = QStringLiteral("완료된 품번입니다.");
// Without a chosen product the order would carry no product, and the list would never show it.
inline const QString kChooseProduct = QStringLiteral("품번을 선택하십시오.");
// A registration told "저장 실패" when its COMMIT answer was lost, found stored after all.
inline QString earlierSaved(const QString& prodNo, const QString& pumbun) {
  return QStringLiteral("저장 실패로 알린 작업지시가 저장되어 있습니다.\n지시번호 %1 (품번 %2)").arg(prodNo, pumbun);
}

// The countdown dialogs, three lines each; the seconds stand in the gap of three blanks.
inline const QString kCountdownStart =
    QStringLiteral("선택한 작업이   초 후에 자동 시작됩니다.\n작업 시작을 원치 않으시면\n[취소]를 눌러주세요.");
inline const QString kCountdownEnd =
    QStringLiteral("선택한 작업이   초 후에 자동 종료됩니다.\n작업 종료를 원치 않으시면\n[취소]를 눌러주세요.");
// The continue-input question.
inline const QString kContinueInput = QStringLiteral("계속 입력을 하시겠습니까?");

}  // namespace mes::workorders::text
