#include "toolkit/HeldInput.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>

#include "data/ModDB.h"
#include "data/OffThread.h"

namespace mes {

namespace {

class HeldInput : public QObject {
 public:
  explicit HeldInput(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

  // A wait began, is over or has returned, or the connection is free (see input::shut).
  void told() {
    // First in line while the panel waits: no other filter acts on what the gate keeps.
    if (input::shut()) qApp->installEventFilter(this);
    // What was held is given once the code that waited has done with the connection and gone
    // back to the loop: its action runs on a free connection.
    if (!held_.empty() && mayGive()) QMetaObject::invokeMethod(this, &HeldInput::giveHeld, Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the filter does with an event: lets it go on now, holds it until no wait is on, or
  // keeps it out.
  enum class Fate { Goes, Held, KeptOut };
  // What became of a press: given to the screens, or kept out because it came during a wait.
  enum class Press { Given, KeptOut };
  using Presses = QHash<int, Press>;

  Fate press(Presses& presses, int id) {
    const bool shut = input::shut();
    presses[id] = shut ? Press::KeptOut : Press::Given;
    if (shut) return Fate::KeptOut;
    // A new press of the worker's: the start of a new action of his.
    outage().workerPressed();
    return Fate::Goes;
  }
  // A move: a press given before the wait goes on moving; a press kept out stays out.
  Fate move(const Presses& presses, int id) const {
    const auto it = presses.constFind(id);
    if (it == presses.cend()) return input::shut() ? Fate::KeptOut : Fate::Goes;
    return *it == Press::Given ? Fate::Goes : Fate::KeptOut;
  }
  // What acts (a lift, a key's repeat): while the gate is shut, a press given before is held,
  // as is one the filter never saw (pressed before it was installed).
  Fate act(Presses& presses, int id, bool ends) {
    const auto it = presses.find(id);
    if (it == presses.end()) return input::shut() ? Fate::Held : Fate::Goes;
    const Press was = *it;
    if (ends) presses.erase(it);
    if (was == Press::KeptOut) return Fate::KeptOut;
    return input::shut() ? Fate::Held : Fate::Goes;
  }
  Fate mouse(QObject* window, const QMouseEvent& e);
  Fate touch(const QTouchEvent& e);
  Fate key(const QKeyEvent& e);
  Fate fateOf(QObject* watched, QEvent* event);
  // Gives what was held to the screens, in the order it came, for as long as the gate is open
  // and the connection free.
  void giveHeld();
  static bool mayGive() { return !input::shut() && !databaseBusy(); }

  Presses buttons_;  // by Qt::MouseButton
  Presses points_;   // by touch point id
  Presses keys_;     // by Qt::Key
  struct Held {
    QPointer<QObject> to;
    std::unique_ptr<QEvent> event;
  };
  std::deque<Held> held_;
};

HeldInput::Fate HeldInput::mouse(QObject* window, const QMouseEvent& e) {
  switch (e.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return press(buttons_, e.button());
    case QEvent::MouseButtonRelease: {
      const Fate fate = act(buttons_, e.button(), true);
      // Qt Quick's windows (the on-screen keyboard) take a lift only as it comes: what their keys
      // type is held instead, where it goes.
      if (fate == Fate::Held && !window->inherits("QWidgetWindow")) return Fate::Goes;
      return fate;
    }
    default: {
      // A move is the worker's where one of its buttons is; a pointer that only passes over the
      // panel is nobody's touch.
      Fate fate = input::shut() ? Fate::KeptOut : Fate::Goes;
      for (const auto& [button, what] : buttons_.asKeyValueRange()) {
        if (!(e.buttons() & Qt::MouseButton(button))) continue;
        if (what == Press::KeptOut) return Fate::KeptOut;
        fate = Fate::Goes;
      }
      return fate;
    }
  }
}

HeldInput::Fate HeldInput::touch(const QTouchEvent& e) {
  if (e.type() == QEvent::TouchCancel) {
    points_.clear();
    return Fate::Goes;
  }
  // The fingers on the panel come in one event: it goes on while any finger given before does.
  // A finger's lift goes on too: the screens' widgets take touches as the mouse Qt makes of
  // them, whose lift the filter holds; Qt Quick's windows take a lift only as it comes.
  Fate fate = Fate::KeptOut;
  for (const QEventPoint& p : e.points()) {
    Fate point;
    switch (p.state()) {
      case QEventPoint::Pressed: point = press(points_, p.id()); break;
      case QEventPoint::Released:
        point = act(points_, p.id(), true) == Fate::KeptOut ? Fate::KeptOut : Fate::Goes;
        break;
      default: point = move(points_, p.id());
    }
    if (point == Fate::Goes) fate = Fate::Goes;
  }
  return fate;
}

HeldInput::Fate HeldInput::key(const QKeyEvent& e) {
  // Qt asks the focus whether it takes a key before it looks for a shortcut: asked for a key
  // given before the wait (its repeat), so that the box it goes to keeps it.
  if (e.type() == QEvent::ShortcutOverride) return move(keys_, e.key());
  if (e.type() == QEvent::KeyPress && !e.isAutoRepeat()) return press(keys_, e.key());
  return act(keys_, e.key(), e.type() == QEvent::KeyRelease && !e.isAutoRepeat());
}

HeldInput::Fate HeldInput::fateOf(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Shortcut) return input::shut() ? Fate::KeptOut : Fate::Goes;
  if (!event->spontaneous()) {
    // Sent by the program or by Qt in answer to input that went through: the keys and the text
    // Qt's on-screen keyboard types as its key is let go, held like a lift of the worker's.
    const bool typed = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
    return typed && input::shut() ? Fate::Held : Fate::Goes;
  }
  if (type == QEvent::ShortcutOverride) return key(*static_cast<QKeyEvent*>(event));
  // The window system's input comes to a window first, and from there to the widget under it:
  // followed where it comes in, once.
  if (!event->isInputEvent() || !watched->isWindowType()) return Fate::Goes;
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      return mouse(watched, *static_cast<QMouseEvent*>(event));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return touch(*static_cast<QTouchEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return key(*static_cast<QKeyEvent*>(event));
    default:
      // A wheel, a pen, a gesture: nothing of them lasts past the wait.
      return input::shut() ? Fate::KeptOut : Fate::Goes;
  }
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (!event->isInputEvent() && type != QEvent::Shortcut && type != QEvent::InputMethod) return false;
  const Fate fate = fateOf(watched, event);
  switch (fate) {
    case Fate::Goes:
      // What was held came first, and goes first.
      if (!held_.empty() && event->spontaneous()) giveHeld();
      return false;
    case Fate::Held:
      held_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
      return true;
    case Fate::KeptOut:
      // A key kept out is taken by the focus, as far as Qt knows: no shortcut looks at it, and
      // its press comes here to be kept out too.
      if (type == QEvent::ShortcutOverride) event->accept();
      return true;
  }
  return false;
}

void HeldInput::giveHeld() {
  // A lift given may start a wait of its own: what follows it waits for that one's end.
  while (!held_.empty() && mayGive()) {
    Held h = std::move(held_.front());
    held_.pop_front();
    if (!h.to) continue;
    // Sent to a widget (what the on-screen keyboard typed): not past a box that opened over it
    // meanwhile, as the window system gives nothing past one.
    auto* widget = qobject_cast<QWidget*>(h.to.data());
    QWidget* modal = QApplication::activeModalWidget();
    if (widget && modal && modal != widget->window() && !modal->isAncestorOf(widget)) continue;
    // Should this one open a window (a keypad, a box), the loop of that window gives the rest.
    if (!held_.empty()) QMetaObject::invokeMethod(this, &HeldInput::giveHeld, Qt::QueuedConnection);
    QCoreApplication::sendEvent(h.to, h.event.get());
  }
}

}  // namespace

void installInputGate() {
  static QPointer<HeldInput> gate;
  if (gate || !QCoreApplication::instance()) return;
  gate = new HeldInput(QCoreApplication::instance());
  input::setGate([] {
    if (gate) gate->told();
  });
}

}  // namespace mes
