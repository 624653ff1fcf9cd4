/*
 * Small factories for the pieces screens share: a coloured band, a touch button, a centred
 * coloured label, a date and time clock, and a touch hook. Colours arrive as BGR colour numbers
 * and go through winColor. Fonts are bold Gulim from designFont. Each widget, timer and filter is
 * owned by the object passed in.
 */
#include "toolkit/ScreenParts.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "toolkit/TouchButton.h"

namespace mes {

QFrame* colourBand(QWidget* parent, const QRect& geometry, unsigned back) {
  auto* f = new QFrame(parent);
  f->setGeometry(geometry);
  f->setAutoFillBackground(true);
  // A zero border keeps the band a flat block of colour with no frame line.
  f->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: 0px; }").arg(winColor(back).name()));
  return f;
}

TouchButton* touchButton(QWidget* parent, const QString& caption, const QRect& geometry, double points) {
  auto* b = new TouchButton(caption, parent);
  b->setGeometry(geometry);
  b->setFont(designFont(kGulim, points, true));
  return b;
}

QLabel* colourLabel(QWidget* parent, const QRect& geometry, unsigned fore, unsigned back, double points) {
  auto* l = new QLabel(parent);
  l->setGeometry(geometry);
  l->setFont(designFont(kGulim, points, true));
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; }")
                       .arg(winColor(fore).name(), winColor(back).name()));
  return l;
}

// The labels are filled once at once so they are never blank for the first second. The timer
// belongs to owner and uses it as the connection's context, so it stops with owner; the two labels
// must live as long as owner.
QTimer* startClock(QObject* owner, QLabel* date, QLabel* time) {
  const auto show = [date, time] {
    const QDateTime now = clock().now();
    date->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    time->setText(now.toString(QStringLiteral("HH:mm:ss")));
  };
  show();
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, owner, show);
  timer->start(1000);
  return timer;
}

namespace {

// Watches the one widget it belongs to.
class TouchAction : public QObject {
 public:
  // Parented to the widget, so the filter is deleted with it.
  TouchAction(QWidget* w, std::function<void()> action) : QObject(w), action_(std::move(action)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Only a left-button release runs the action. It is consumed, so the widget never sees that
    // release; every other event passes through.
    if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
      return false;
    action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

}  // namespace

// Qt runs the most recently installed filter first, and it consumes the release, so a second
// onTouch on the same widget stops the first action from running.
void onTouch(QWidget* w, std::function<void()> action) { w->installEventFilter(new TouchAction(w, std::move(action))); }

}  // namespace mes
