#pragma once
// An installed program folder as a panel runs it: a home laid out beside it as the demo's, and
// the installed terminal started offscreen, asked to say when its main screen is up.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace mes::test::installed {

// What the start-up says once the main screen is up, when asked to (QT_LOGGING_RULES).
inline const QByteArray kMainScreenShown = "main screen shown";

bool writeFile(const QString& path, const QByteArray& content);

// Runs a program to its end; true when it ended well. Its output, in any case, in *output.
bool run(const QString& program, const QStringList& args, QString* output);

// Lays out a panel's home for the program folder `program`: `[DB_SETTING]` lines as given, an
// update source in a folder holding the installed version, the demo panel's address in conf.ini
// and the demo database, built by the folder's own initdb from its own scripts. Empty when it
// is laid out, else what went wrong.
QString layOutHome(const QString& home, const QString& program, const QByteArray& dbSettings);

// A user and group a terminal runs as, other than the test's.
struct RunAs {
  uint user = 0;
  uint group = 0;
};

// The folder's terminal, started offscreen with its start's progress on; `home` becomes
// MES_HOME unless empty (the home is then the executable's folder). `extra` is added to the
// environment (QT_QPA_PLATFORM and DISPLAY for a start on an X server, say). It goes with the
// test, however the test ends.
class Terminal {
 public:
  Terminal(const QString& program, const QString& home, const QProcessEnvironment& extra = {},
           std::optional<RunAs> as = {});
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started(QString* error);
  // Waits until the terminal has said `text` (true), or has ended or the time is out (false).
  bool waitToSay(const QByteArray& text, int ms);
  bool running() const { return process_.state() == QProcess::Running; }
  qint64 processId() const { return process_.processId(); }
  QByteArray said() const { return said_; }
  // This month's error log of its home.
  QString errorLog() const;
  // The files its process has mapped, each once, but what the environment preloads into it.
  QStringList mapped() const;

 private:
  QProcess process_;
  QString home_;
  QByteArray said_;
};

}  // namespace mes::test::installed
