#include "data/AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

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

QString homeFault(const QString& dir) {
  const QFileInfo info(dir);
  if (!info.exists()) return QStringLiteral("does not exist");
  if (!info.isDir()) return QStringLiteral("is not a folder");
  // The system's own answer for this user: permissions, access lists and a read-only mount alike.
  if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0)
    return QStringLiteral("cannot be written (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
  return {};
}

}  // namespace mes
