#include "screens/production/ProductionDialogs.h"

#include <QWidget>

#include "screens/production/TimePickers.h"
#include "screens/production/frm_S_employee.h"
#include "screens/production/frm_S_lot_select.h"
#include "data/Prompts.h"
#include "toolkit/DialogPrompter.h"
#include "toolkit/Twips.h"

namespace mes {

namespace {
// Neither codes, lots nor names ever hold the unit separator.
constexpr QChar kSeparator(0x1F);

template <typename Window>
QString runTimePicker(const PromptRequest&) {
  Window w;
  w.exec();
  return w.answer();
}
}  // namespace

namespace PickerAnswer {
QString join(const QStringList& values) { return values.join(kSeparator); }
QStringList split(const QString& answer) {
  if (answer.isEmpty()) return {};
  return answer.split(kSeparator);
}
}  // namespace PickerAnswer

void paintBackground(QWidget* window, unsigned winColour) {
  window->setAutoFillBackground(true);
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, winColor(winColour));
  window->setPalette(pal);
}

void registerProductionDialogs() {
  DialogPrompter::registerDialog(TimePicker::startKind().windowName, runTimePicker<frm_S_starttime>);
  DialogPrompter::registerDialog(TimePicker::endKind().windowName, runTimePicker<frm_S_endtime>);
  DialogPrompter::registerDialog(lotpicker::kKind, [](const PromptRequest& r) {
    frm_S_lot_select w(r.args.value(lotpicker::kArgMaterial).toString(),
                       r.args.value(lotpicker::kArgLot).toString(),
                       r.args.value(lotpicker::kArgRun).toString());
    w.exec();
    return w.answer();
  });
  DialogPrompter::registerDialog(workerpicker::kKind, [](const PromptRequest& r) {
    frm_S_employee w(r.args.value(workerpicker::kArgRun).toString(),
                     r.args.value(workerpicker::kArgProcess).toString());
    w.exec();
    return w.answer();
  });
}

}  // namespace mes
