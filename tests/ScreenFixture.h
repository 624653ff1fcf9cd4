#pragma once
// The terminal's screens brought up on the demo data as their senders bring them up, for tests
// that drive every screen the navigator hands out.
#include <QCoreApplication>
#include <QMap>
#include <QTest>
#include <functional>

#include "TestSupport.h"
#include "rules/production/RunHandOver.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/production/frm_S_dayReport.h"
#include "rules/quality/InspectionHandOver.h"
#include "toolkit/Navigator.h"
#include "toolkit/TouchButton.h"

namespace mes::test {

// The demo's order that waits for inspection since yesterday, on 도장 부스 1호 (the test
// clock's day is 2026-12-12).
inline const QString kWaitingOrder = QStringLiteral("20261211004001");

// Every loaded screen unloaded, and gone.
inline void unloadScreens() {
  for (const QString& key : Navigator::keys())
    if (Navigator::isLoaded(key)) Navigator::unload(Navigator::screen(key));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How a screen is brought up with real values: as its sender opens it. A screen not named here
// is shown as it is built.
inline const QMap<QString, std::function<QWidget*(Env&)>>& openers() {
  static const QMap<QString, std::function<QWidget*(Env&)>> o{
      {workorders::kRegistrationScreen,
       [](Env&) {
         return Navigator::open(workorders::kRegistrationScreen,
                                workorders::RegistrationHandOver{"P30", "조립", "E301", "조립 라인 1호"});
       }},
      {dayreport::kFormName,
       [](Env&) {
         return Navigator::open(dayreport::kFormName,
                                dayreport::RunHandOver{kWaitingOrder, kWaitingOrder, "P20", "E201", "검사대기", "1"});
       }},
      {inspection::kFormName,
       [](Env& env) -> QWidget* {
         // "검사 등록" on the production entry screen of the waiting order.
         auto* day = qobject_cast<frm_S_dayReport*>(openers()[dayreport::kFormName](env));
         // No production screen, no inspection: the caller's check of what it got says so.
         if (!day) return nullptr;
         QTest::mouseClick(day->btnProcess_test, Qt::LeftButton);
         return Navigator::screen(inspection::kFormName);
       }},
  };
  return o;
}

inline QWidget* openScreen(const QString& key, Env& env) {
  return openers().contains(key) ? openers()[key](env) : Navigator::show(key);
}

}  // namespace mes::test
