#pragma once
// The on-screen keyboard's window under the offscreen platform, as under an X server.
#include <QApplication>
#include <QEvent>
#include <QQuickWindow>

namespace mes::test::vkb {

// The offscreen platform gives the focus to every window it shows; an X server leaves it where
// it is for a window that asks for none, as the keyboard's does. Made a tool tip before it first
// shows (the one kind the offscreen platform does not focus), the keyboard's window leaves the
// focus in the box typed into.
class KeyboardTakesNoFocus : public QObject {
 public:
  KeyboardTakesNoFocus() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QQuickWindow*>(watched);
    if (event->type() == QEvent::Show && w && w->type() != Qt::ToolTip)
      w->setFlags((w->flags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
    return false;
  }
};

}  // namespace mes::test::vkb
