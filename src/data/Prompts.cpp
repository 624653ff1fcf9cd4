/*
 * Answers prompts that nobody clicks: cancelAnswer picks the reply a window closed without a
 * choice gives, SilentPrompter returns it for every request, and ScriptedPrompter takes queued
 * answers in order, falling back to it once the queue is empty. Each ask holds an OpenScope, so
 * openCount includes it while it runs. PickerAnswer joins a picker's values with a control
 * character and splits them back.
 */
#include "data/Prompts.h"


namespace mes {

namespace PickerAnswer {
namespace {
constexpr QChar kSeparator(0x1F);  // the unit separator
}
QString join(const QStringList& values) { return values.join(kSeparator); }
QStringList split(const QString& answer) {
  // An empty answer gives no values rather than one empty value, so joining an empty list reads
  // back as empty.
  if (answer.isEmpty()) return {};
  return answer.split(kSeparator);
}
std::optional<QStringList> fields(const QString& answer, qsizetype count) {
  QStringList v = split(answer);
  if (v.size() != count || v[0].isEmpty()) return std::nullopt;
  return v;
}
}  // namespace PickerAnswer

QString cancelAnswer(const PromptRequest& request) {
  if (request.kind != kMessageBox) return QString();
  switch (request.buttons) {
    case PromptButtons::Ok: return Answer::Ok;
    case PromptButtons::YesNo: return Answer::No;
    case PromptButtons::RetryCancel:
    case PromptButtons::OkCancel: return Answer::Cancel;
  }
  return Answer::Cancel;
}

QString Prompter::messageBox(const QString& text, const QString& title, PromptIcon icon,
                             PromptButtons buttons) {
  PromptRequest r;
  r.text = text;
  r.title = title;
  r.icon = icon;
  r.buttons = buttons;
  return ask(r);
}

QString SilentPrompter::ask(const PromptRequest& request) {
  OpenScope counting(*this);
  return cancelAnswer(request);
}

QString ScriptedPrompter::ask(const PromptRequest& request) {
  OpenScope counting(*this);
  asked.append(request);
  if (onAsk) onAsk(request);
  if (answers_.isEmpty()) return cancelAnswer(request);
  return answers_.takeFirst();
}

}  // namespace mes
