#include "data/OffThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "data/BusyPointer.h"
#include "data/InputGate.h"

namespace mes {

namespace {

// Long enough for an ordinary statement to answer without the loop turning under it; short
// enough that nobody sees the panel stand.
constexpr std::chrono::milliseconds kQuiet{50};

// Lives on the window thread; the job's thread posts it the news of the end.
class Waker : public QObject {
 public:
  std::function<void()> onEnd;
};

}  // namespace

void JobEnd::begin() {
  const std::lock_guard lock(mutex_);
  if (abandoned_) throw JobAbandoned();
  state_ = State::Running;
}

void JobEnd::enterDriver() {
  const std::lock_guard lock(mutex_);
  if (abandoned_) throw JobAbandoned();
  state_ = State::InDriver;
  since_ = Clock::now();
}

void JobEnd::leaveDriver() {
  const std::lock_guard lock(mutex_);
  if (abandoned_) throw JobAbandoned();
  state_ = State::Running;
}

void JobEnd::signal() {
  const std::lock_guard lock(mutex_);
  state_ = State::Ended;
  ended_.store(true, std::memory_order_release);
  cv_.notify_all();
  // Posted, not called: the waker belongs to the window thread. The waiter clears it under this
  // lock before it goes, and a waker that goes takes its posted calls with it.
  if (waker_)
    QMetaObject::invokeMethod(waker_, [w = static_cast<Waker*>(waker_)] { w->onEnd(); }, Qt::QueuedConnection);
}

void JobEnd::abandon(std::unique_lock<std::mutex>& lock) {
  abandoned_ = true;
  // The job's own code reaches its next driver call, or its end, at once; there it stops.
  cv_.wait(lock, [&] { return mayGiveUp() || state_ == State::Ended; });
}

WaitEnd waitForJob(const std::shared_ptr<JobEnd>& end, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  // Most jobs end within a fraction of a millisecond.
  lookBriefly([&] { return end->ended_.load(std::memory_order_acquire); });
  QCoreApplication* app = QCoreApplication::instance();
  const bool windowThread = app && QThread::currentThread() == app->thread();
  // How long until the limit runs out; zero or less once it has.
  const auto left = [&] { return end->since_ + limit - Clock::now(); };
  // Gives the job up when a driver call of it has outrun the limit (called with the lock held).
  const auto outrun = [&](std::unique_lock<std::mutex>& lock) {
    if (!end->mayGiveUp() || left() > Clock::duration::zero()) return false;
    end->abandon(lock);  // at once: the job is waiting or in its driver
    return true;
  };
  {
    std::unique_lock lock(end->mutex_);
    const auto quietUntil = Clock::now() + kQuiet;
    for (;;) {
      if (end->state_ == JobEnd::State::Ended) return WaitEnd::Ended;
      if (outrun(lock)) return WaitEnd::TimedOut;
      if (windowThread && Clock::now() >= quietUntil) break;
      // The job's own code is quick: its next edge is looked at shortly.
      auto until = Clock::now() + (end->mayGiveUp() ? left() : Clock::duration(std::chrono::milliseconds(10)));
      if (windowThread) until = std::min(until, quietUntil);
      end->cv_.wait_until(lock, until);
    }
  }

  enum class By { Nothing, End, Limit };
  By releasedBy = By::Nothing;
  QEventLoop loop;
  Waker waker;
  // Whichever comes first, the end or the limit, gives input back at once: a window opened
  // under the wait (a box of something else) keeps its own loop running above this one, and
  // the worker must be able to close it.
  bool waiting = true;
  const auto release = [&](By by) {
    if (!waiting) return;
    waiting = false;
    releasedBy = by;
    input::waiting(false);
    pointer::waitSign(false);
    loop.quit();
  };
  waker.onEnd = [&] { release(By::End); };
  // A precise timer: a coarse one may fire up to 5% early, and the wait must never give up
  // before the driver's own time-out has told its failure.
  QTimer limitTimer;
  limitTimer.setSingleShot(true);
  limitTimer.setTimerType(Qt::PreciseTimer);
  const auto arm = [&] {
    // Called with the lock held.
    const auto wait = end->mayGiveUp() ? left() : Clock::duration(std::chrono::milliseconds(10));
    limitTimer.start(std::max<qint64>(0, std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
  };
  QObject::connect(&limitTimer, &QTimer::timeout, &loop, [&] {
    std::unique_lock lock(end->mutex_);
    if (end->state_ == JobEnd::State::Ended) return release(By::End);
    if (outrun(lock)) return release(By::Limit);
    arm();
  });
  {
    std::unique_lock lock(end->mutex_);
    if (end->state_ == JobEnd::State::Ended) return WaitEnd::Ended;
    end->waker_ = &waker;
    arm();
  }
  input::waiting(true);
  pointer::waitSign(true);
  loop.exec();
  const By by = releasedBy;
  release(By::Nothing);
  std::unique_lock lock(end->mutex_);
  end->waker_ = nullptr;
  if (end->state_ == JobEnd::State::Ended) return WaitEnd::Ended;
  if (by == By::Limit) return WaitEnd::TimedOut;
  // Neither the end nor the limit: the application told every loop to quit. The job is given
  // up as at a time-out, but nobody is told of a failure.
  end->abandon(lock);
  return WaitEnd::Quit;
}

}  // namespace mes
