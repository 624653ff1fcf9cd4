// The on-screen keyboard's languages: Korean by default and English for the Latin letters of lot
// numbers, one touch apart, on Qt's own keyboard as the terminal loads it; and nothing changed
// where there is no such keyboard.
#include <QLineEdit>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "KeyboardFixture.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/OnScreenKeyboard.h"

using namespace mes;
namespace vkb = mes::test::vkb;

namespace {

QString keyboardLanguage() { return vkb::keyboard() ? vkb::keyboard()->property("locale").toString() : QString(); }

// The key that switches the language, where the worker sees it on the keys in use.
QQuickItem* languageKey() { return vkb::keyNamed(QStringLiteral("changeLanguageKey")); }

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
  QVERIFY(!vkb::window());
  QVERIFY(!follower.adaptKeyboard());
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
  QVERIFY(!follower.adaptKeyboard());
  QVERIFY(item->childItems().isEmpty());
}

void TstKeyboardLanguages::koreanFirstAndEnglishOneTouchAway() {
  KeyboardFollower follower;
  QLineEdit box;
  box.resize(400, 40);
  box.show();
  QVERIFY(QTest::qWaitForWindowActive(&box));
  vkb::touch(&box);
  QTRY_VERIFY2(vkb::up(), "Qt's keyboard did not load: scripts/setup installs it");
  // The tests' environment speaks no Korean: the keyboard's own choice would be English.
  QTRY_COMPARE(keyboardLanguage(), keyboard::kLanguages.at(0));
  QTRY_VERIFY(languageKey());
  // One touch to the other language, whose letters carry the key as well, and one back.
  vkb::touch(languageKey());
  QTRY_COMPARE(keyboardLanguage(), keyboard::kLanguages.at(1));
  QTRY_VERIFY(languageKey());
  vkb::touch(languageKey());
  QTRY_COMPARE(keyboardLanguage(), keyboard::kLanguages.at(0));
}

int main(int argc, char* argv[]) { return vkb::run<TstKeyboardLanguages>(argc, argv); }

#include "tst_keyboardlanguages.moc"
