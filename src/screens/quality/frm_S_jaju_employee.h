#pragma once
// The inspector picker: every employee of the master, former ones too, by name. It answers its
// choice, and also hands it to the receiver of the screen the hidden label lblRework names:
// exactly "Rework" the rework screen's (which opens the picker without waiting and sets the
// label), anything else the process inspection's.
#include <QString>
#include <functional>
#include <optional>

#include "rules/production/EmployeeList.h"
#include "data/ModDB.h"
#include "toolkit/GridDialog.h"

namespace mes::inspectorpicker {

inline const QString kKind = QStringLiteral("frm_S_jaju_employee");
inline const QString kArgRework = QStringLiteral("lblRework");
inline const QString kRework = QStringLiteral("Rework");

// An employee chosen, with the same answer text as the worker picker's choice.
using InspectorChoice = employees::EmployeeChoice;


enum class Target { ProcessInspection, Rework };
// Only the exact text "Rework" routes to the rework screen.
Target targetOf(const QString& lblRework);

// Where a choice for a target goes. The rework screen sets its receiver while it is loaded;
// the process inspection's is set with the screens at start-up. A target without a receiver
// gets nothing.
using Receiver = std::function<void(const InspectorChoice&)>;
void setReceiver(Target target, Receiver receiver);
// Hands the choice to the receiver of the target lblRework names.
void deliver(const QString& lblRework, const InspectorChoice& choice);

// Shows the picker modally for a screen that takes the choice into the process inspection
// (lblRework empty); nullopt when it was closed without one.
std::optional<InspectorChoice> ask();

}  // namespace mes::inspectorpicker

// Its answer is an InspectorChoice; its save button reads "등록".
class frm_S_jaju_employee : public mes::GridDialog {
  Q_OBJECT
 public:
  explicit frm_S_jaju_employee(QWidget* parent = nullptr);

  QString lblRework;  // "Rework" when the rework screen opened the picker

 protected:
  // Delivers the employee of the active row (nothing without one), empties lblRework and closes.
  bool save() override;
};
