#pragma once
// Work that can take long (a database that does not answer, up to its time-out) runs on a
// thread of its own, never on the window thread: the panel must go on painting while it waits,
// and must never be left without input once the work is over.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

namespace mes {

// Thrown on the job's thread at the edge of a driver call once its waiter has given up on the
// job: the job's own code (a save's statement builder, which may refer to what its caller
// holds) must not go on after the caller has gone. The job's thread catches it.
struct JobAbandoned : std::exception {
  const char* what() const noexcept override { return "the job's waiter has gone"; }
};

// How a wait ended.
enum class WaitEnd {
  Ended,     // the job ended
  TimedOut,  // a driver call outran the limit; the job was given up and is left to its thread
  Quit,      // the application is quitting; the job was given up and is left to its thread
};

// A job that another thread runs, shared by that thread and the one waiting for it: a wait that
// gives the job up leaves it to its thread, which may end long after.
//
// The limit of a wait counts from the start of the driver call under way (from the hand-over
// while the job waits its turn): a save of many statements may take longer than one
// statement's time-out, each of its statements may not. Between driver calls the job runs its
// own code, which is quick, and the waiter never gives up on it there: it could still be
// reading what its caller holds.
//
// The limit decides: a job once given up is given up, whatever it does after. Its wait ends as
// given up, and the job ends at the next edge of a driver call (JobAbandoned).
class JobEnd {
 public:
  // The job's thread, as the job starts and around each call into a driver; each throws
  // JobAbandoned once the waiter has given the job up.
  void begin() { edge(false); }
  void enterDriver() { edge(true); }
  void leaveDriver() { edge(false); }
  // The running thread's last word on the job.
  void signal();

 private:
  friend WaitEnd waitForJob(const std::shared_ptr<JobEnd>& end, std::chrono::milliseconds limit);
  using Clock = std::chrono::steady_clock;
  void edge(bool intoDriver);
  // How the wait ends now, if it does: given up once, ended, or given up now because a driver
  // call has outrun the limit. With the lock held.
  std::optional<WaitEnd> settle(std::chrono::milliseconds limit);
  // When settle() may answer otherwise than it does now. With the lock held.
  Clock::time_point nextLook(std::chrono::milliseconds limit) const;
  // Gives the job up wherever it is. In a driver call, or waiting its turn, it is left there at
  // once; in its own code (which may read what its caller holds) it is waited for until it has
  // ended: it stops at its next edge, then its thread rolls back and closes its connection.
  void giveUp(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable cv_;
  bool ownCode_ = false;  // running its own code: neither waiting its turn nor in a driver call
  bool givenUp_ = false;
  // The end, also readable without the lock: a waiter looks at it for a moment before it sleeps.
  std::atomic<bool> ended_{false};
  // From when the limit counts: the hand-over, or the start of the driver call under way.
  Clock::time_point since_ = Clock::now();
  QObject* waker_ = nullptr;  // the waiting window thread's, while its loop turns
};

// Looks for ready() for a moment (200 us), yielding, before a thread goes to sleep on it: waking
// a sleeping thread costs more than most jobs on the connection, and the system may have put the
// thread that makes it ready on this very core. True when ready() came.
template <class Ready>
bool lookBriefly(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::yield();
  }
  return true;
}

// Waits until the job has ended or a driver call of it has outrun limit. The window thread
// first simply blocks for a few hundredths of a second, so that a statement that answers at
// once lets nothing else run in between; then its loop turns: windows paint, clocks tick, the
// busy sign shows, and the worker's input is held (see input::shut) until the caller has given
// the connection back. Off the window thread, or without an application, it simply blocks.
WaitEnd waitForJob(const std::shared_ptr<JobEnd>& end, std::chrono::milliseconds limit);

// What the waits on the window thread hold of the worker's input, for the toolkit's gate
// (toolkit/HeldInput.h), which asks here and is told: data access knows no windows.
namespace input {
// Whether the input that comes now is kept from the screens: while a wait is not over, and in
// the turns of a wait's own loop until it has returned (the turn that ends the wait runs before
// its caller has the connection back). A window opened above a wait's loop (a box of something
// else, which must close before that loop can return) takes input again once the wait is over.
bool shut();
// The gate: told when a wait begins, is over or has returned, and when the connection is free.
void setGate(std::function<void()> told);
// No call on the connection is under way any more.
void connectionFree();
}  // namespace input

}  // namespace mes
