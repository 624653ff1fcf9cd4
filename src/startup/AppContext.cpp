/*
 * Keeps the one program-wide context, made on first call. prompter() and clock() fill an empty
 * slot with a default made once, so one installed earlier is used instead.
 */
#include "AppContext.h"

#include <QDir>

#include "toolkit/Clock.h"
#include "toolkit/Prompts.h"

namespace mes {

AppContext& app() {
  static AppContext ctx;
  return ctx;
}

Prompter& prompter() {
  if (!app().prompter) {
    static DialogPrompter fallback;
    app().prompter = &fallback;
  }
  return *app().prompter;
}

Clock& clock() {
  if (!app().clock) {
    static Clock fallback;
    app().clock = &fallback;
  }
  return *app().clock;
}

QString homePath(const QString& fileName) { return QDir(app().homeDir).filePath(fileName); }

}  // namespace mes
