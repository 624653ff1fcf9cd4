#pragma once
// Terminals at the same moment: the test program started again as processes of their own, each
// a terminal with its own connection to the test's database file, held until every one is ready
// and then let go together, so that their saves meet.
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>
#include <vector>

#include "TestSupport.h"

namespace mes::test {

// The test's side.
class Terminals {
 public:
  // Terminals on env's program folder and database file, connecting through driver.
  Terminals(const Env& env, const QString& driver);
  // Starts one more terminal, handing its main its own arguments; false when it did not start.
  bool start(const QStringList& args = {});
  // Waits until every terminal started is ready (a minute at most), then lets them all go.
  bool go();
  // Terminal i, as started: the test waits for its end and reads what it printed.
  QProcess& operator[](int i) { return *processes_[size_t(i)]; }
  int size() const { return int(processes_.size()); }

 private:
  const Env& env_;
  QString driver_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

// The terminal's side, in a process a test started: made after the process's own Env, whose
// program folder it points at the test's.
class TerminalProcess {
 public:
  explicit TerminalProcess(Env& env);
  // The arguments the test started this terminal with.
  const QStringList& args() const { return args_; }
  // Connects to the test's database file as a terminal does.
  bool connect() const;
  // Tells the test this terminal is ready, then waits for the go.
  bool readyThenWaitForGo() const;

 private:
  QString home_;
  QString driver_;
  QString ready_;
  QStringList args_;
};

// Whether this process is one a test started as a terminal.
bool startedAsTerminal();

}  // namespace mes::test

// The main of a test program whose terminals run terminalMain(), which returns the process's
// exit code.
#define MES_TEST_MAIN_WITH_TERMINALS(TestObject, terminalMain) \
  int main(int argc, char** argv) {                             \
    QCoreApplication app(argc, argv);                           \
    if (mes::test::startedAsTerminal()) return terminalMain();  \
    TestObject tc;                                              \
    QTEST_SET_MAIN_SOURCE_PATH                                  \
    return QTest::qExec(&tc, argc, argv);                       \
  }
