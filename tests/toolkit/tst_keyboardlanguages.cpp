// The on-screen keyboard's languages: Korean by default and English for the Latin letters of lot
// numbers, one touch apart, on Qt's own keyboard as the terminal loads it; and nothing changed
// where there is no such keyboard.
#include <QApplication>
#include <QLineEdit>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <unistd.h>

#include "toolkit/OnScreenKeyboard.h"
#include "toolkit/KeyboardFollower.h"

using namespace mes;

namespace {

// The keyboard's own window, once it is loaded.
QQuickWindow* keyboardWindow() {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* view = qobject_cast<QQuickWindow*>(w); view && view->findChild<QObject*>(QStringLiteral("keyboard")))
      return view;
  return nullptr;
}

QString keyboardLanguage() {
  QQuickWindow* w = keyboardWindow();
  return w ? w->findChild<QObject*>(QStringLiteral("keyboard"))->property("locale").toString() : QString();
}

// The key that switches the language, where the worker sees it on the keys in use.
QQuickItem* languageKey() {
  QQuickWindow* w = keyboardWindow();
  if (!w) return nullptr;
  for (auto* item : w->findChildren<QQuickItem*>(QStringLiteral("changeLanguageKey")))
    if (item->isVisible() && item->width() > 0) return item;
  return nullptr;
}

void touch(QQuickItem* key) {
  const QPoint at = key->mapToScene(QPointF(key->width() / 2, key->height() / 2)).toPoint();
  QTest::mouseClick(key->window(), Qt::LeftButton, {}, at);
}

}  // namespace

class TstKeyboardLanguages : public QObject {
  Q_OBJECT
 private slots:
  void nothingWithoutTheKeyboard();
  void koreanFirstAndEnglishOneTouchAway();
};

void TstKeyboardLanguages::nothingWithoutTheKeyboard() {
  KeyboardFollower follower;
  // Not yet up: no text box has asked for it.
  QVERIFY(!keyboardWindow());
  QVERIFY(!follower.offerLanguages());
  // A window of Qt Quick with an item of the keyboard's name but none of its parts (another Qt).
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData("import QtQuick\nItem { objectName: \"keyboard\"; width: 100; height: 40 }", QUrl());
  QQuickWindow window;
  auto* item = qobject_cast<QQuickItem*>(component.create());
  QVERIFY2(item, qPrintable(component.errorString()));
  item->setParent(window.contentItem());
  item->setParentItem(window.contentItem());
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(!follower.offerLanguages());
  QVERIFY(item->childItems().isEmpty());
}

void TstKeyboardLanguages::koreanFirstAndEnglishOneTouchAway() {
  KeyboardFollower follower;
  QLineEdit box;
  box.resize(400, 40);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  box.setFocus();
  QGuiApplication::inputMethod()->show();
  QTRY_VERIFY2(keyboardWindow(), "Qt's keyboard did not load: scripts/setup installs it");
  // The offscreen platform hands the focus to every window it shows but a tooltip: the keyboard
  // takes it from the box and goes down. A panel's X server leaves it in the box.
  QQuickWindow* keys = keyboardWindow();
  QTRY_VERIFY(QGuiApplication::focusWindow() == keys && !QGuiApplication::inputMethod()->isVisible());
  keys->setFlags((keys->flags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
  box.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&box));
  QGuiApplication::inputMethod()->show();
  QTRY_VERIFY(QGuiApplication::inputMethod()->isVisible());
  // The tests' environment speaks no Korean: the keyboard's own choice would be English.
  QTRY_COMPARE(keyboardLanguage(), keyboard::kLanguages.at(0));
  QTRY_VERIFY(languageKey());
  // One touch to the other language, whose letters carry the key as well, and one back.
  touch(languageKey());
  QTRY_COMPARE(keyboardLanguage(), keyboard::kLanguages.at(1));
  QTRY_VERIFY(languageKey());
  touch(languageKey());
  QTRY_COMPARE(keyboardLanguage(), keyboard::kLanguages.at(0));
}

int main(int argc, char* argv[]) {
  // Qt picks its input method while the application starts.
  qputenv("QT_IM_MODULE", keyboard::kInputMethod.toLatin1());
  QApplication app(argc, argv);
  TstKeyboardLanguages test;
  QTEST_SET_MAIN_SOURCE_PATH
  const int failed = QTest::qExec(&test, argc, argv);
  // Qt 6.4's keyboard, once shown, aborts when its window is torn down after the application;
  // the terminal never tears it down either (it ends with _exit).
  std::fflush(nullptr);
  ::_exit(failed);
}

#include "tst_keyboardlanguages.moc"
