/*
 * Registers the start and end time pickers with the dialog prompter, and packs a picker's several
 * answer values into one string with the unit separator, which each picker's answer type splits
 * back.
 */
#include "ProductionDialogs.h"

#include "TimePickers.h"
#include "toolkit/Prompts.h"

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
  // An empty answer gives no values at all, not a list of one empty value.
  if (answer.isEmpty()) return {};
  return answer.split(kSeparator);
}
}  // namespace PickerAnswer

void registerProductionDialogs() {
  DialogPrompter::registerDialog(TimePicker::startKind().windowName, runTimePicker<frm_S_starttime>);
  DialogPrompter::registerDialog(TimePicker::endKind().windowName, runTimePicker<frm_S_endtime>);
}

}  // namespace mes
