#pragma once
// What the report screens are handed: the word to come to the front and refresh. Every caller
// (the main screen's and the production screen's list buttons, the report screens' own
// navigation bars) opens a report screen with it; the screen shows itself and runs its
// btnFind_Click, so each opening starts unfiltered with fresh rows.
#include <QString>

namespace mes::reports {

inline const QString kBadqtyScreen = QStringLiteral("frm_S_Report_badqty");
inline const QString kBigadongScreen = QStringLiteral("frm_S_Report_bigadong");
inline const QString kSangsanScreen = QStringLiteral("frm_S_Report_Sangsan");

struct ListOpen {};

}  // namespace mes::reports
