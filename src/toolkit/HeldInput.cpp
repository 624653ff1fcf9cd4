#include "toolkit/HeldInput.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTouchEvent>

#include "data/InputGate.h"

namespace mes {

namespace {

class HeldInput : public QObject {
 public:
  explicit HeldInput(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

  void setWaiting(bool on) {
    waiting_ = on;
    // First in line while the panel waits: no other filter acts on what the gate keeps out.
    if (on) qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What became of a press: given to the screens, or kept out because it came during a wait.
  enum class Press { Given, KeptOut };
  using Presses = QHash<int, Press>;

  bool press(Presses& held, int id) {
    held[id] = waiting_ ? Press::KeptOut : Press::Given;
    return !waiting_;
  }
  // A move, a repeat: while the panel waits only a press given before goes on.
  bool goesOn(const Presses& held, int id) const {
    const auto it = held.constFind(id);
    return it == held.cend() ? !waiting_ : *it == Press::Given;
  }
  // A lift ends its press; one whose press the filter never saw goes through, as does the lift
  // let through already on its way from the window to the widget under it (the same lift seen
  // again, its press gone).
  static bool lift(Presses& held, int id) {
    const auto it = held.find(id);
    if (it == held.end()) return true;
    const bool given = *it == Press::Given;
    held.erase(it);
    return given;
  }
  bool mouse(const QMouseEvent& e);
  bool touch(const QTouchEvent& e);
  bool key(const QKeyEvent& e);

  bool waiting_ = false;
  Presses buttons_;  // by Qt::MouseButton
  Presses points_;   // by touch point id
  Presses keys_;     // by Qt::Key
};

bool HeldInput::mouse(const QMouseEvent& e) {
  switch (e.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return press(buttons_, e.button());
    case QEvent::MouseButtonRelease:
      return lift(buttons_, e.button());
    default: {
      // A move is the worker's where one of its buttons is; a pointer that only passes over the
      // panel is nobody's touch.
      bool goes = !waiting_;
      for (const auto& [button, what] : buttons_.asKeyValueRange()) {
        if (!(e.buttons() & Qt::MouseButton(button))) continue;
        if (what == Press::KeptOut) return false;
        goes = true;
      }
      return goes;
    }
  }
}

bool HeldInput::touch(const QTouchEvent& e) {
  if (e.type() == QEvent::TouchCancel) {
    points_.clear();
    return true;
  }
  // The fingers on the panel come in one event: it goes on while any finger given before does.
  bool goes = false;
  for (const QEventPoint& p : e.points()) {
    switch (p.state()) {
      case QEventPoint::Pressed: goes |= press(points_, p.id()); break;
      case QEventPoint::Released: goes |= lift(points_, p.id()); break;
      default: goes |= goesOn(points_, p.id());
    }
  }
  return goes;
}

bool HeldInput::key(const QKeyEvent& e) {
  // Qt asks the focus whether it takes a key before it looks for a shortcut: asked for a key
  // held before the wait (its repeat), so that the box it goes to keeps it.
  if (e.isAutoRepeat() || e.type() == QEvent::ShortcutOverride) return goesOn(keys_, e.key());
  return e.type() == QEvent::KeyPress ? press(keys_, e.key()) : lift(keys_, e.key());
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  bool goes = true;
  if (type == QEvent::Shortcut) {
    goes = !waiting_;
  } else if (!event->isInputEvent() || !event->spontaneous()) {
    // Not the window system's: sent by the program or by Qt in answer to an event that went
    // through, as the on-screen keyboard types after a touch on its key.
  } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
             type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
    goes = mouse(*static_cast<QMouseEvent*>(event));
  } else if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
             type == QEvent::TouchCancel) {
    goes = touch(*static_cast<QTouchEvent*>(event));
  } else if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
    goes = key(*static_cast<QKeyEvent*>(event));
  } else {
    // A wheel, a pen, a gesture: nothing of them lasts past the wait.
    goes = !waiting_;
  }
  if (goes) return QObject::eventFilter(watched, event);
  // A key kept out is taken by the focus, as far as Qt knows: no shortcut looks at it, and its
  // press comes here to be kept out too.
  if (type == QEvent::ShortcutOverride) event->accept();
  return true;
}

}  // namespace

void installInputGate() {
  static QPointer<HeldInput> gate;
  if (gate || !QCoreApplication::instance()) return;
  gate = new HeldInput(QCoreApplication::instance());
  input::setGate([](bool waiting) {
    if (gate) gate->setWaiting(waiting);
  });
}

}  // namespace mes
