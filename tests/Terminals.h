#pragma once
// Terminals at the same moment: the test program started again as processes of their own, each
// a terminal with its own connection to the test's database file, held until every one is ready
// and then let go together, so that their saves meet. Each terminal notes in the shared folder
// when every save it times went in and came back, so that the test can show the saves were
// under way at once (on one SQLite file: that one of them waited for the other's lock) instead of
// trusting the pacing to have made them meet.
#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <chrono>
#include <memory>
#include <vector>

#include "TestSupport.h"

namespace mes::test {

// One save a terminal timed: its label and when it went in and came back, in nanoseconds on the
// machine's monotonic clock, which every process on the machine reads alike.
struct SaveSpan {
  QString label;
  qint64 in = 0;
  qint64 out = 0;
  // Both under way at some moment: each went in before the other came back.
  bool overlaps(const SaveSpan& other) const { return in < other.out && other.in < out; }
};

// The test's side.
class Terminals {
 public:
  // Terminals on env's program folder and database file, connecting through driver.
  Terminals(const Env& env, const QString& driver);
  // Starts one more terminal, handing its main its own arguments; false when it did not start.
  bool start(const QStringList& args = {});
  // Waits until every terminal started is ready (a minute at most), then lets them all go.
  bool go();
  // Waits until every terminal has ended, however long their saves take on a slow disk; false
  // when they are stuck instead: none of them has noted a save for that long (longer than a
  // lock is waited for, so that one told of a lock gets to say so).
  bool finish(std::chrono::milliseconds stuck = std::chrono::seconds(150));
  // Terminal i, as started: the test waits for its end and reads what it printed.
  QProcess& operator[](int i) { return *processes_[size_t(i)]; }
  int size() const { return int(processes_.size()); }

  // The saves terminal i timed, in the order it made them.
  QList<SaveSpan> spans(int i) const;
  // The pairs of timed saves of two different terminals that were under way at once; with
  // sameLabel only pairs whose labels are equal (the same run, say).
  int overlaps(bool sameLabel = false) const;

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
  // Waits until every terminal of the test has come to the step of that name (after the go): a
  // step taken at the same moment by all, so that their next saves meet.
  bool meet(const QString& step) const;

  // Runs save and notes under label, in the shared folder, when it went in and came back;
  // returns what save returned.
  template <class Save>
  auto timed(const QString& label, Save&& save) const {
    const qint64 in = monotonicNow();
    auto result = save();
    note(SaveSpan{label, in, monotonicNow()});
    return result;
  }

 private:
  static qint64 monotonicNow();
  void note(const SaveSpan& span) const;

  QString home_;
  QString driver_;
  int index_ = 0;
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
