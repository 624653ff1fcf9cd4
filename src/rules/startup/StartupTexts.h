#pragma once
// What the log-in and the download control say.
#include <QString>

namespace mes::login::text {

// The log-in window's caption, also the location of its error-log entries.
inline const QString kCaption = QStringLiteral(" 로그인");
inline const QString kWelcomeSuffix = QStringLiteral("님 확인되었습니다.");
inline const QString kFailedTitle = QStringLiteral("로그인실패");
// "로그인실패! (n회) 다시 확인하여 주시기 바랍니다." for the first and second failure.
inline QString failedAttempt(int attempt) {
  return QStringLiteral("로그인실패! (%1회) 다시 확인하여 주시기 바랍니다.").arg(attempt);
}
inline const QString kThirdFailure = QStringLiteral("비밀번호 3회 오류입니다. 프로그램을 종료합니다.");
// The reading of an employee row whose name is NULL.
inline const QString kNullName = QStringLiteral("Invalid use of Null");

}  // namespace mes::login::text
