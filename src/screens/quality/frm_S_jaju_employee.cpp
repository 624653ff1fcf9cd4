/*
 * Routes each choice of the inspector picker to one of two receivers and shows the picker window.
 * A choice goes to the rework screen's receiver only when lblRework is exactly "Rework"; any other
 * text goes to the process inspection's. ask() opens the picker with an empty label, so its choice
 * goes to the process inspection. The window fills its grid with the employee list; save() then
 * reads the touched row's number and name, delivers them, clears the label and answers.
 */
#include "screens/quality/frm_S_jaju_employee.h"

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Prompts.h"
#include "toolkit/clsSpread.h"

namespace mes::inspectorpicker {

namespace {
// Each target keeps its receiver in its own function-local static, so a receiver stays set until
// it is replaced.
Receiver& receiverOf(Target target) {
  static Receiver rework;
  static Receiver processInspection;
  return target == Target::Rework ? rework : processInspection;
}
}  // namespace

Target targetOf(const QString& lblRework) {
  return lblRework == kRework ? Target::Rework : Target::ProcessInspection;
}

void setReceiver(Target target, Receiver receiver) { receiverOf(target) = std::move(receiver); }

void deliver(const QString& lblRework, const InspectorChoice& choice) {
  // A Receiver that was never set is an empty std::function and tests false, so the choice is
  // dropped.
  if (const Receiver& receive = receiverOf(targetOf(lblRework))) receive(choice);
}

std::optional<InspectorChoice> ask() {
  PromptRequest r;
  r.kind = kKind;
  // An empty lblRework makes targetOf choose ProcessInspection, the same as any text other than
  // "Rework".
  r.args.insert(kArgRework, QString());
  return InspectorChoice::fromAnswer(prompter().ask(r));
}

}  // namespace mes::inspectorpicker

// ---------------------------------------------------------------------------------------------
// The window

namespace {
using namespace mes;
namespace col = mes::employees::col;
}  // namespace

frm_S_jaju_employee::frm_S_jaju_employee(QWidget* parent)
    : GridDialog({.name = inspectorpicker::kKind,
                  .size = {6330, 9060},
                  .grid = {240, 240, 5880, 6840},
                  .columns = employees::employeeColumns(15),
                  .look = {.rowHeight = 40, .fontSize = 16},
                  .saveCaption = QStringLiteral("등록"),
                  .save = {1560, 7320, 2220, 1500},
                  .close = {3840, 7320, 2220, 1500}},
                 parent) {
  fill(inspectorpicker::employeeListQuery());
}

bool frm_S_jaju_employee::save() {
  const int r = chosenRow();
  // With an empty list or no row touched there is nobody to write.
  if (r == 0) return false;
  const inspectorpicker::InspectorChoice choice{CS1->TextWithColID(col::kNo, r),
                                                CS1->TextWithColID(col::kName, r)};
  inspectorpicker::deliver(lblRework, choice);
  // Emptying the label means a later save routes to the process inspection unless the rework
  // screen sets the label again.
  lblRework.clear();
  setAnswer(choice.toAnswer());
  return true;
}
