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

void JobEnd::signal() {
  const std::lock_guard lock(mutex_);
  ended_ = true;
  cv_.notify_all();
  // Posted, not called: the waker belongs to the window thread. The waiter clears it under this
  // lock before it goes, and a waker that goes takes its posted calls with it.
  if (waker_)
    QMetaObject::invokeMethod(waker_, [w = static_cast<Waker*>(waker_)] { w->onEnd(); }, Qt::QueuedConnection);
}

bool JobEnd::ended() const {
  const std::lock_guard lock(mutex_);
  return ended_;
}

bool waitForJob(const std::shared_ptr<JobEnd>& end, std::chrono::milliseconds limit) {
  QCoreApplication* app = QCoreApplication::instance();
  const bool windowThread = app && QThread::currentThread() == app->thread();
  {
    std::unique_lock lock(end->mutex_);
    if (end->cv_.wait_for(lock, windowThread ? std::min(limit, kQuiet) : limit, [&] { return end->ended_; }))
      return true;
    if (!windowThread || limit <= kQuiet) return false;
  }

  QEventLoop loop;
  Waker waker;
  bool waiting = true;
  // Whichever comes first, the end or the limit, gives input back at once: a window opened
  // under the wait (a box of something else) keeps its own loop running above this one, and
  // the worker must be able to close it.
  const auto release = [&] {
    if (!waiting) return;
    waiting = false;
    input::waiting(false);
    pointer::waitSign(false);
    loop.quit();
  };
  waker.onEnd = release;
  QTimer limitTimer;
  limitTimer.setSingleShot(true);
  QObject::connect(&limitTimer, &QTimer::timeout, &loop, release);
  {
    const std::lock_guard lock(end->mutex_);
    if (end->ended_) return true;
    end->waker_ = &waker;
  }
  input::waiting(true);
  pointer::waitSign(true);
  limitTimer.start(limit - kQuiet);
  loop.exec();
  release();
  const std::lock_guard lock(end->mutex_);
  end->waker_ = nullptr;
  return end->ended_;
}

}  // namespace mes
