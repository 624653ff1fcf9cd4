#include "Terminals.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>

#include "data/AppContext.h"
#include "data/ModBas.h"

namespace mes::test {

namespace {

// argv[1] of a terminal; after it come the test's program folder, the driver, the name of the
// file the terminal makes when it is ready, then its own arguments.
const QString kTerminalFlag = QStringLiteral("--terminal");
const QString kGo = QStringLiteral("go");

QString readyName(int i) { return QStringLiteral("ready%1").arg(i); }

}  // namespace

Terminals::Terminals(const Env& env, const QString& driver) : env_(env), driver_(driver) {}

bool Terminals::start(const QStringList& args) {
  auto p = std::make_unique<QProcess>();
  p->start(QCoreApplication::applicationFilePath(),
           QStringList{kTerminalFlag, env_.home(), driver_, readyName(size())} + args);
  const bool started = p->waitForStarted();
  processes_.push_back(std::move(p));
  return started;
}

bool Terminals::go() {
  const bool ready = QTest::qWaitFor(
      [&] {
        for (int i = 0; i < size(); ++i)
          if (!QFile::exists(env_.path(readyName(i)))) return false;
        return true;
      },
      60000);
  if (!ready) return false;
  env_.writeFile(kGo, "");
  return true;
}

TerminalProcess::TerminalProcess(Env&) {
  const QStringList all = QCoreApplication::arguments();
  home_ = all.value(2);
  driver_ = all.value(3);
  ready_ = all.value(4);
  args_ = all.mid(5);
  app().homeDir = home_;
}

bool TerminalProcess::connect() const {
  gDBName = QStringLiteral("MES_TEST");
  gDBDriver = driver_;
  return gfDBConnect();
}

bool TerminalProcess::readyThenWaitForGo() const {
  QFile ready(QDir(home_).filePath(ready_));
  if (!ready.open(QIODevice::WriteOnly)) return false;
  while (!QFile::exists(QDir(home_).filePath(kGo))) QThread::usleep(200);
  return true;
}

bool startedAsTerminal() { return QCoreApplication::arguments().value(1) == kTerminalFlag; }

}  // namespace mes::test
