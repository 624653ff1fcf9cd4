#include "data/DbThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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

// This thread's connection has been closed (or kept, dead): a later close has nothing to do.
thread_local bool t_closed = false;

// Closes and removes the connection of that name on its own thread, once. A job given up may
// have left its transaction open (every other job ends its own): it is rolled back first, since
// an ODBC connection closed with a transaction open stays connected, its locks held on the
// server. A connection its driver has marked dead is kept instead (see DeadConnection.h).
void closeConnection(const QString& name, bool givenUp) {
  if (name.isEmpty() || std::exchange(t_closed, true) || !QSqlDatabase::contains(name)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (odbc::connectionDead(db)) {
      // Neither closed nor removed (removing it would close it): kept, its driver's eventfd
      // closed where that is known.
      deadConnection::keep(db);
      return;
    }
    if (givenUp && db.isOpen()) db.rollback();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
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
  thread_->post([name = connection_] { closeConnection(name, false); });
  thread_->post({});
  retired().removeIf([](const QPointer<QThread>& t) { return t.isNull(); });
  retired().append(thread_);
}

WaitEnd DbThread::run(std::function<void()> job, std::chrono::milliseconds limit) {
  auto end = std::make_shared<JobEnd>();
  thread_->post([job = std::move(job), end, name = connection_] {
    t_job = end.get();
    try {
      end->begin();
      job();
    } catch (const JobAbandoned&) {
      // Its waiter has gone and will not use this connection again: a transaction the job left
      // open would hold its locks against every other panel until the thread retires (behind a
      // box, that can be minutes), so the connection is closed now.
      closeConnection(name, true);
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

bool DbThread::reapRetired(std::chrono::milliseconds wait) {
  const QDeadlineTimer until(wait.count());
  QList<QPointer<QThread>> held;
  for (const QPointer<QThread>& t : std::exchange(retired(), {})) {
    if (t && !t->wait(until)) {
      held.append(t);
      continue;
    }
    delete t.data();
  }
  retired() = held;
  return held.isEmpty();
}

int DbThread::keptConnections() { return deadConnection::kept(); }

}  // namespace mes
