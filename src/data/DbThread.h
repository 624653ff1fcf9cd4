#pragma once
// The thread that owns one database connection. A connection is used only from the thread that
// opened it, and a driver call can hold its thread for as long as the driver likes (a server
// that stopped answering: the statement's time-out, then as long again for the cancel), so the
// connection never lives on the window thread: every use of it runs here, and the window thread
// waits for it at most the time-out (see waitForJob).
//
// A job is handed over once (a read, or a whole save from BEGIN to COMMIT or ROLLBACK) and
// waited for with a plain condition variable: the thread does not run an event loop, so a
// hand-over costs a thread's wake-up, not a posted event's.
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "data/OffThread.h"

namespace mes {

class DbThread {
 public:
  DbThread();
  // Retires the thread: the connection named here is closed and removed on it (a transaction
  // left open by a job given up is rolled back first), and it ends. A thread still held by the
  // driver ends on its own once the driver lets go; only the end of the program waits for it, a
  // moment (see reapRetired). A connection its driver has marked dead is kept, not closed (see
  // DeadConnection.h).
  ~DbThread();
  DbThread(const DbThread&) = delete;
  DbThread& operator=(const DbThread&) = delete;

  // The connection this thread owns, closed and removed when the thread retires.
  void own(const QString& connectionName) { connection_ = connectionName; }

  // Runs job there and waits as waitForJob does, a driver call at most limit. Unless it ended,
  // the job may still be running, and the thread is to be retired: the job captures what it
  // uses by value, or reaches what its caller holds only between driver calls (it is stopped at
  // the next one once its caller has gone), and its results reach the caller only through what
  // it shares with it.
  WaitEnd run(std::function<void()> job, std::chrono::milliseconds limit);
  // Runs job there and waits for its end however long it takes: tools and tests that look at
  // the connection itself.
  void runToEnd(const std::function<void()>& job);

  // Waits at most that long for the threads retired so far to end; true when every one has
  // (none is held by a driver any more).
  static bool reapRetired(std::chrono::milliseconds wait);
  // How many connections have been kept because their driver had marked them dead.
  static int keptConnections();

 private:
  class Worker;
  Worker* thread_ = nullptr;
  QString connection_;
};

// Runs f, a call into the database driver, inside the job under way on a connection's thread:
// the wait's limit counts from its start, and once the job's waiter has given up, the job ends
// here (JobAbandoned) instead of going back into its own code.
void enterDriver();
void leaveDriver();
template <class F>
auto driverCall(F&& f) -> decltype(f()) {
  enterDriver();
  if constexpr (std::is_void_v<decltype(f())>) {
    f();
    leaveDriver();
  } else {
    auto r = f();
    leaveDriver();
    return r;
  }
}

}  // namespace mes
