/*
 * Binds each production picker's prompt kind to a function that builds its window, runs it and
 * returns its answer text, so a prompt of that kind opens that window.
 */
#include "screens/production/ProductionDialogs.h"

#include "screens/production/TimePickers.h"
#include "screens/production/frm_S_badqty.h"
#include "screens/production/frm_S_bigadong2.h"
#include "screens/production/frm_S_employee.h"
#include "screens/production/frm_S_lot_select.h"
#include "data/Prompts.h"
#include "toolkit/DialogPrompter.h"

namespace mes {

namespace {
// The time pickers ignore the request's arguments; exec blocks until the window closes, and answer
// stays empty unless a complete time was saved.
template <typename Window>
QString runTimePicker(const PromptRequest&) {
  Window w;
  w.exec();
  return w.answer();
}
}  // namespace

void registerProductionDialogs() {
  DialogPrompter::registerDialog(TimePicker::startKind().windowName, runTimePicker<frm_S_starttime>);
  DialogPrompter::registerDialog(TimePicker::endKind().windowName, runTimePicker<frm_S_endtime>);
  DialogPrompter::registerDialog(lotpicker::kKind, [](const PromptRequest& r) {
    return frm_S_lot_select(r.args.value(lotpicker::kArgMaterial).toString(),
                            r.args.value(lotpicker::kArgLot).toString(),
                            r.args.value(lotpicker::kArgRun).toString())
        .ask();
  });
  // The defect and downtime entries both take the run's keys, rebuilt from the request's
  // arguments.
  DialogPrompter::registerDialog(entry::defects::kWindow, [](const PromptRequest& r) {
    return frm_S_badqty(entry::RunKeys::fromArgs(r.args)).ask();
  });
  DialogPrompter::registerDialog(entry::downtime::kWindow, [](const PromptRequest& r) {
    return frm_S_bigadong2(entry::RunKeys::fromArgs(r.args)).ask();
  });
  DialogPrompter::registerDialog(workerpicker::kKind, [](const PromptRequest& r) {
    return frm_S_employee(r.args.value(workerpicker::kArgRun).toString(),
                          r.args.value(workerpicker::kArgProcess).toString())
        .ask();
  });
}

}  // namespace mes
