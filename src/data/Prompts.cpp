#include "data/Prompts.h"


namespace mes {

namespace {
}  // namespace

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
