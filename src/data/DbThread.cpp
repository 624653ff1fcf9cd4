#include "data/DbThread.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "data/DeadConnection.h"
#include "data/OdbcStatement.h"

namespace mes {

// A thread that runs the jobs handed to it one after another, in the order they came. An empty
// job ends it.
class DbThread::Worker : public QThread {
 public:
  void post(std::function<void()> job) {
    {
      const std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      queued_.fetch_add(1, std::memory_order_release);
    }
    cv_.notify_one();
  }

 protected:
  void run() override {
    for (;;) {
      // A worker's action is several jobs in a row (a list, then its buttons): after a job the
      // thread looks for the next one for a moment before it sleeps.
      lookBriefly([&] { return queued_.load(std::memory_order_acquire) > 0; });
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
        queued_.fetch_sub(1, std::memory_order_relaxed);
      }
      if (!job) return;
      job();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::atomic<int> queued_{0};
};

namespace {

// The job under way on this thread, when it is a waited-for one.
thread_local JobEnd* t_job = nullptr;

// Threads retired but maybe still running: looked after until they end.
QList<QPointer<QThread>>& retired() {
  static QList<QPointer<QThread>> list;
  return list;
}

}  // namespace

void enterDriver() {
  if (t_job) t_job->enterDriver();
}

void leaveDriver() {
  if (t_job) t_job->leaveDriver();
}

DbThread::DbThread() : thread_(new Worker) {
  thread_->setObjectName(QStringLiteral("database"));
  // The thread object, which belongs to the thread that made it, goes once it has ended.
  QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
  thread_->start();
}

DbThread::~DbThread() {
  // Queued behind whatever still runs there (a connection is closed only by its own thread); the
  // empty job after it ends the thread.
  thread_->post([name = connection_] {
    if (name.isEmpty()) return;
    {
      QSqlDatabase db = QSqlDatabase::database(name, false);
      if (odbc::connectionDead(db)) {
        // Neither closed nor removed (removing it would close it): kept, its descriptor closed.
        deadConnection::keep(db);
        return;
      }
      if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name);
  });
  thread_->post({});
  retired().removeIf([](const QPointer<QThread>& t) { return t.isNull(); });
  retired().append(thread_);
}

WaitEnd DbThread::run(std::function<void()> job, std::chrono::milliseconds limit) {
  auto end = std::make_shared<JobEnd>();
  thread_->post([job = std::move(job), end] {
    t_job = end.get();
    try {
      end->begin();
      job();
    } catch (const JobAbandoned&) {
      // Its waiter has gone: nothing is left to tell.
    }
    t_job = nullptr;
    end->signal();
  });
  return waitForJob(end, limit);
}

void DbThread::runToEnd(const std::function<void()>& job) {
  auto end = std::make_shared<JobEnd>();
  thread_->post([&job, end] {
    job();
    end->signal();
  });
  while (waitForJob(end, std::chrono::hours(1)) != WaitEnd::Ended) {
  }
}

void DbThread::reapRetired() {
  for (const QPointer<QThread>& t : std::exchange(retired(), {})) {
    // A thread held by a driver that never lets go is left to the end of the process.
    if (t && !t->wait(2000)) continue;
    delete t.data();
  }
}

int DbThread::keptConnections() { return deadConnection::kept(); }

}  // namespace mes
