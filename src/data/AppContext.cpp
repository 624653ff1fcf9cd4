#include "data/AppContext.h"

#include <QDir>

#include "data/Clock.h"
#include "data/Prompts.h"

namespace mes {

AppContext& app() {
  static AppContext ctx;
  return ctx;
}

Prompter& prompter() {
  if (!app().prompter) {
    // Until the program installs its windows, nothing can be shown: every prompt gets its
    // cancel answer.
    static SilentPrompter fallback;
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
