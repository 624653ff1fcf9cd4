#include "data/OffThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <memory>

namespace mes {

namespace {

class InputDropper : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Mouse, touch, pen, wheel and keys, and what a key press turns into (a shortcut) or what
    // the on-screen keyboard types.
    if (event->isInputEvent() || event->type() == QEvent::Shortcut ||
        event->type() == QEvent::InputMethod)
      return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void runOffWindowThread(const std::function<void()>& job) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) {
    job();
    return;
  }
  const std::unique_ptr<QThread> worker(QThread::create(job));
  QEventLoop loop;
  // Delivered through the window thread's queue, so it cannot come before the loop runs.
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  InputDropper dropper;
  app->installEventFilter(&dropper);
  worker->start();
  loop.exec();
  // The loop also ends when the program is asked to quit; the job still runs to its end.
  worker->wait();
  app->removeEventFilter(&dropper);
}

}  // namespace mes
