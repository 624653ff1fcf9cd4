#pragma once
// Work that can take long (a database that does not answer, up to its time-out) runs on a
// thread of its own, never on the window thread: the panel must go on painting while it waits,
// and must never be left without input once the work is over.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace mes {

// The end of a job that another thread runs, shared by that thread and the one waiting for it:
// a wait that runs out leaves the job to its thread, which may end long after.
class JobEnd {
 public:
  // The running thread's last word on the job.
  void signal();
  bool ended() const;

 private:
  friend bool waitForJob(const std::shared_ptr<JobEnd>& end, std::chrono::milliseconds limit);
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool ended_ = false;
  QObject* waker_ = nullptr;  // the waiting window thread's, while its loop turns
};

// Waits until the job has ended (true) or limit has passed (false). The window thread first
// simply blocks for a few hundredths of a second, so that a statement that answers at once lets
// nothing else run in between; then its loop turns: windows paint, clocks tick, the busy sign
// shows, and the worker's touches and keys are dropped, not queued (a touch acted on afterwards
// would land on a screen the worker no longer looks at). Input comes back the moment the job
// ends or the limit passes, whatever window something opened meanwhile. Off the window thread,
// or without an application, it simply blocks.
bool waitForJob(const std::shared_ptr<JobEnd>& end, std::chrono::milliseconds limit);

}  // namespace mes
