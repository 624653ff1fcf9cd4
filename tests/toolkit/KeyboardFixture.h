#pragma once
// For tests that drive Qt's own on-screen keyboard as the terminal loads it: its window, its
// keys as the worker sees them, touches that reach widgets and keys through the window system,
// and the program's start and end that the keyboard needs.
#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "toolkit/KeyboardTakesNoFocus.h"
#include "toolkit/OnScreenKeyboard.h"

namespace mes::test::vkb {

// The keyboard's own window, once it is loaded.
inline QQuickWindow* window() {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* view = qobject_cast<QQuickWindow*>(w); view && view->findChild<QObject*>(QStringLiteral("keyboard")))
      return view;
  return nullptr;
}

// The keyboard itself: the keys and the room they take.
inline QQuickItem* keyboard() {
  QQuickWindow* w = window();
  return w ? w->findChild<QQuickItem*>(QStringLiteral("keyboard")) : nullptr;
}

inline bool up() { return QGuiApplication::inputMethod()->isVisible(); }

// The first key the worker sees (shown, with room) that is.
inline QQuickItem* key(const std::function<bool(const QQuickItem*)>& is) {
  QQuickItem* k = keyboard();
  if (!k) return nullptr;
  for (QQuickItem* item : k->findChildren<QQuickItem*>())
    if (item->property("keyType").isValid() && item->isVisible() && item->width() > 0 && is(item)) return item;
  return nullptr;
}
// By its type in Qt's keyboard ("ShiftKey", "EnterKey", "SymbolModeKey") or by the name the
// terminal gives the keys it adds ("changeLanguageKey", "hideKeyboardKey").
inline QQuickItem* keyOfType(const char* type) {
  return key([type](const QQuickItem* k) { return QByteArray(k->metaObject()->className()).startsWith(type); });
}
inline QQuickItem* keyNamed(const QString& name) {
  return key([&name](const QQuickItem* k) { return k->objectName() == name; });
}
inline QQuickItem* letterKey(const QString& text) {
  return key([&text](const QQuickItem* k) { return k->property("text").toString() == text; });
}
// Keys that are there but squeezed to nothing (the fault of Qt's first layout).
inline int squeezedKeys() {
  QQuickItem* k = keyboard();
  int n = 0;
  if (k)
    for (QQuickItem* item : k->findChildren<QQuickItem*>())
      if (item->property("keyType").isValid() && item->isVisible() && item->width() < 1) ++n;
  return n;
}

// A finger on the key: pressed and lifted on the keyboard's window. A key the keyboard does not
// show (not yet loaded, another layout) fails the test, naming none, rather than crash it.
inline void touch(QQuickItem* key) {
  QVERIFY2(key, "no such key is shown on the keyboard");
  const QPoint at = key->mapToScene(QPointF(key->width() / 2, key->height() / 2)).toPoint();
  QTest::mouseClick(key->window(), Qt::LeftButton, {}, at);
}

// A finger on the widget: pressed and lifted on its window, which hands the touch to the widget
// under it as it does a real one.
inline void touch(QWidget* w, QPoint at = QPoint(-1, -1)) {
  QVERIFY2(w, "nothing there to touch");
  if (at == QPoint(-1, -1)) at = w->rect().center();
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), at));
}


// The start and the end of a test program that loads the keyboard: Qt picks its input method
// while the application starts, and Qt 6.4's keyboard, once shown, aborts when its window is
// torn down after the application (the terminal never tears it down either: it ends with
// _exit).
template <class Test>
int run(int argc, char* argv[]) {
  qputenv("QT_IM_MODULE", keyboard::kInputMethod.toLatin1());
  QApplication app(argc, argv);
  KeyboardTakesNoFocus noFocus;
  Test test;
  QTEST_SET_MAIN_SOURCE_PATH
  const int failed = QTest::qExec(&test, argc, argv);
  std::fflush(nullptr);
  ::_exit(failed);
}

}  // namespace mes::test::vkb
