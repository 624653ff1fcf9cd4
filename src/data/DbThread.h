#pragma once
// The thread that owns one database connection. A connection is used only from the thread that
// opened it, and a driver call can hold its thread for as long as the driver likes (a server
// that stopped answering: the statement's time-out, then as long again for the cancel), so the
// connection never lives on the window thread: every use of it runs here, and the window thread
// waits for it at most the time-out (see waitForJob).
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace mes {

class DbThread {
 public:
  DbThread();
  // Retires the thread: the connection named here is closed and removed on it, and it ends. A
  // thread still held by the driver ends on its own once the driver lets go; nobody waits for it.
  ~DbThread();
  DbThread(const DbThread&) = delete;
  DbThread& operator=(const DbThread&) = delete;

  // The connection this thread owns, closed and removed when the thread retires.
  void own(const QString& connectionName) { connection_ = connectionName; }

  // Runs job there and waits as waitForJob does, at most limit; false when the limit passed
  // first. The job may then still be running, and the thread is to be retired: the job captures
  // what it uses by value, and its results reach the caller only through what it shares with it.
  bool run(std::function<void()> job, std::chrono::milliseconds limit);
  // Runs job there and waits for its end however long it takes: tools and tests that look at
  // the connection itself.
  void runToEnd(const std::function<void()>& job);

  // Waits, at the program's end, for the threads retired so far that are not held by a driver.
  static void reapRetired();

 private:
  QThread* thread_ = nullptr;
  QObject* context_ = nullptr;  // lives on thread_: what jobs are posted to
  QString connection_;
};

}  // namespace mes
