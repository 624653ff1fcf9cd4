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
  Prompter* prompter = nullptr;
  Clock* clock = nullptr;
  // Ends the program at once: no further handler runs and nothing is saved.
  std::function<void(int code)> terminate;
};

AppContext& app();
Prompter& prompter();
Clock& clock();
QString homePath(const QString& fileName);

}  // namespace mes
