#include "data/DbThread.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QThread>

#include "data/OffThread.h"

namespace mes {

namespace {

// Threads retired but maybe still running: looked after until they end.
QList<QPointer<QThread>>& retired() {
  static QList<QPointer<QThread>> list;
  return list;
}

void post(QObject* context, std::function<void()> job) {
  QMetaObject::invokeMethod(context, std::move(job), Qt::QueuedConnection);
}

}  // namespace

DbThread::DbThread() : thread_(new QThread), context_(new QObject) {
  thread_->setObjectName(QStringLiteral("database"));
  context_->moveToThread(thread_);
  // The context goes with the thread's last event; the thread object, which belongs to the
  // thread that made it, once it has ended.
  QObject::connect(thread_, &QThread::finished, context_, &QObject::deleteLater);
  QObject::connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
  thread_->start();
}

DbThread::~DbThread() {
  // Queued behind whatever still runs there (a connection is closed only by its own thread), and
  // the thread's last job: a loop told to quit from outside could end before it.
  post(context_, [name = connection_] {
    if (!name.isEmpty()) {
      {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen()) db.close();
      }
      QSqlDatabase::removeDatabase(name);
    }
    QThread::currentThread()->quit();
  });
  retired().removeIf([](const QPointer<QThread>& t) { return t.isNull(); });
  retired().append(thread_);
}

bool DbThread::run(std::function<void()> job, std::chrono::milliseconds limit) {
  auto end = std::make_shared<JobEnd>();
  post(context_, [job = std::move(job), end] {
    job();
    end->signal();
  });
  return waitForJob(end, limit);
}

void DbThread::runToEnd(const std::function<void()>& job) {
  auto end = std::make_shared<JobEnd>();
  post(context_, [&job, end] {
    job();
    end->signal();
  });
  while (!waitForJob(end, std::chrono::hours(1))) {
  }
}

void DbThread::reapRetired() {
  for (const QPointer<QThread>& t : std::exchange(retired(), {})) {
    // A thread held by a driver that never lets go is left to the end of the process.
    if (t && !t->wait(2000)) continue;
    delete t.data();
  }
}

}  // namespace mes
