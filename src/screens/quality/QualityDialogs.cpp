/*
 * Registers the inspector picker with the prompter. Each request builds a new window, copies the
 * rework argument into lblRework and returns the window's answer.
 */
#include "screens/quality/QualityDialogs.h"

#include "screens/quality/frm_S_jaju_employee.h"
#include "data/Prompts.h"
#include "toolkit/DialogPrompter.h"

namespace mes {

void registerQualityDialogs() {
  DialogPrompter::registerDialog(inspectorpicker::kKind, [](const PromptRequest& r) {
    frm_S_jaju_employee w;
    w.lblRework = r.args.value(inspectorpicker::kArgRework).toString();
    return w.ask();
  });
}

}  // namespace mes
