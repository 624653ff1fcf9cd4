#pragma once
// The few program-wide services every module reaches: the program folder, the prompts,
// the clock and the way the program ends at once. Tests replace each of them.
#include <QString>
#include <functional>

namespace mes {

class Prompter;
class Clock;

// The title of the program's plain message boxes.
inline const QString kProgramTitle = QStringLiteral("VORAD_VORNA");

struct AppContext {
  QString homeDir;              // the program folder: conf.ini, version file, error logs, updater
  QString homeFault;            // what keeps homeDir from serving, as homeFault() said at the start
  Prompter* prompter = nullptr;
  Clock* clock = nullptr;
  // Ends the program at once: no further handler runs and nothing is saved.
  std::function<void(int code)> terminate;
};

AppContext& app();
Prompter& prompter();
Clock& clock();
QString homePath(const QString& fileName);
// What keeps a folder from serving as the home: "does not exist", "is not a folder" or "cannot be
// written (<the system's words>)" for the terminal's user; empty text when it serves.
QString homeFault(const QString& dir);

}  // namespace mes
