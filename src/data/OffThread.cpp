#include "data/OffThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "data/BusyPointer.h"

namespace mes {

namespace {

// Long enough for an ordinary statement to answer without the loop turning under it; short
// enough that nobody sees the panel stand.
constexpr std::chrono::milliseconds kQuiet{50};
// The job's own code between two driver calls is quick: its next edge is looked at this soon.
constexpr std::chrono::milliseconds kOwnCode{10};

// Lives on the window thread; the job's thread posts it the news of the end.
class Waker : public QObject {
 public:
  std::function<void()> onEnd;
};

// One wait's own event loop on the window thread, from before it turns until it has returned
// (see input::shut). The busy sign shows while a wait is not over.
struct WaitLoop {
  WaitLoop() {
    loops.push_back(this);
    changed();
  }
  ~WaitLoop() {
    over = true;
    std::erase(loops, this);
    changed();
  }
  void settled() {
    if (!std::exchange(over, true)) changed();
  }
  static void changed() {
    const bool now = std::ranges::any_of(loops, [](const WaitLoop* w) { return !w->over; });
    if (std::exchange(unsettled, now) != now) pointer::waitSign(now);
    if (gate) gate();
  }

  const int level = QThread::currentThread()->loopLevel() + 1;  // where its loop turns
  bool over = false;
  static inline std::vector<WaitLoop*> loops;  // the innermost last
  static inline bool unsettled = false;         // a wait is not over
  static inline std::function<void()> gate;
};

}  // namespace

bool input::shut() {
  const auto& loops = WaitLoop::loops;
  return WaitLoop::unsettled ||
         (!loops.empty() && loops.back()->level == QThread::currentThread()->loopLevel());
}

void input::setGate(std::function<void()> told) { WaitLoop::gate = std::move(told); }

void input::connectionFree() {
  if (WaitLoop::gate) WaitLoop::gate();
}

void JobEnd::edge(bool intoDriver) {
  const std::lock_guard lock(mutex_);
  if (givenUp_) throw JobAbandoned();
  ownCode_ = !intoDriver;
  if (intoDriver) since_ = Clock::now();
}

void JobEnd::signal() {
  const std::lock_guard lock(mutex_);
  ownCode_ = false;
  ended_.store(true, std::memory_order_release);
  cv_.notify_all();
  // Posted, not called: the waker belongs to the window thread. The waiter clears it under this
  // lock before it goes, and a waker that goes takes its posted calls with it.
  if (waker_)
    QMetaObject::invokeMethod(waker_, [w = static_cast<Waker*>(waker_)] { w->onEnd(); }, Qt::QueuedConnection);
}

std::optional<WaitEnd> JobEnd::settle(std::chrono::milliseconds limit) {
  if (givenUp_) return WaitEnd::TimedOut;
  if (ended_.load(std::memory_order_relaxed)) return WaitEnd::Ended;
  // Waiting its turn or in a driver call: nothing of the job's own code runs, it may be given up.
  if (!ownCode_ && Clock::now() >= since_ + limit) {
    givenUp_ = true;
    return WaitEnd::TimedOut;
  }
  return std::nullopt;
}

JobEnd::Clock::time_point JobEnd::nextLook(std::chrono::milliseconds limit) const {
  return ownCode_ ? Clock::now() + kOwnCode : since_ + limit;
}

void JobEnd::giveUp(std::unique_lock<std::mutex>& lock) {
  givenUp_ = true;
  // The job's own code reaches its next driver call, or its end, at once; there it stops.
  cv_.wait(lock, [&] { return !ownCode_ || ended_.load(std::memory_order_relaxed); });
}

WaitEnd waitForJob(const std::shared_ptr<JobEnd>& end, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  // Most jobs end within a fraction of a millisecond.
  lookBriefly([&] { return end->ended_.load(std::memory_order_acquire); });
  QCoreApplication* app = QCoreApplication::instance();
  const bool windowThread = app && QThread::currentThread() == app->thread();
  {
    std::unique_lock lock(end->mutex_);
    const auto quietUntil = Clock::now() + kQuiet;
    for (;;) {
      if (const auto how = end->settle(limit)) return *how;
      if (windowThread && Clock::now() >= quietUntil) break;
      auto until = end->nextLook(limit);
      if (windowThread) until = std::min(until, quietUntil);
      end->cv_.wait_until(lock, until);
    }
  }

  // The loop turns, and the worker's input is held until the call is over (see input::shut).
  // Whatever settles the wait ends it at once: a window opened under the wait (a box of
  // something else) keeps its own loop running above this one, and the worker must be able to
  // close it.
  QEventLoop loop;
  Waker waker;
  // A precise timer: a coarse one may fire up to 5% early, and the wait must never give up
  // before the driver's own time-out has told its failure.
  QTimer look;
  look.setSingleShot(true);
  look.setTimerType(Qt::PreciseTimer);
  std::optional<WaitEnd> how;
  WaitLoop turning;
  const auto check = [&] {
    if (how) return;
    {
      std::unique_lock lock(end->mutex_);
      how = end->settle(limit);
      if (!how) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(end->nextLook(limit) - Clock::now());
        look.start(int(std::max<qint64>(0, wait.count())));
        return;
      }
    }
    turning.settled();
    loop.quit();
  };
  waker.onEnd = check;
  QObject::connect(&look, &QTimer::timeout, &loop, check);
  {
    const std::lock_guard lock(end->mutex_);
    end->waker_ = &waker;
  }
  check();
  if (!how) loop.exec();
  std::unique_lock lock(end->mutex_);
  end->waker_ = nullptr;
  if (how) return *how;
  // Neither the end nor the limit: the application told every loop to quit. The job is given up
  // as at a time-out, but nobody is told of a failure.
  end->giveUp(lock);
  return WaitEnd::Quit;
}

}  // namespace mes
