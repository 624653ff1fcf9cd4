#include "toolkit/KeyboardFollower.h"

#include <utility>
#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QMetaMethod>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "toolkit/OnScreenKeyboard.h"
#include "toolkit/Twips.h"

namespace mes {

namespace {

// A key added to the keyboard's layout, made in the keyboard's own engine from one of its key
// types: as wide as the key it is sized like, the space bar giving up the room.
QByteArray addedKey(const char* type) {
  return QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Layouts
import QtQuick.VirtualKeyboard.Components
)") + type + QByteArrayLiteral(R"( {
    property Item sizedLike
    weight: sizedLike ? sizedLike.weight : parent.keyWeight
    Layout.fillWidth: false
}
)");
}

// Qt's keyboard shows no C++ face: its parts are found by the object names and properties its
// own QML gives them.
QObject* loadedKeyboard() {
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!qobject_cast<QQuickWindow*>(w)) continue;
    for (QObject* o : w->findChildren<QObject*>(QStringLiteral("keyboard")))
      if (o->metaObject()->indexOfProperty("keyboardLayoutLoader") >= 0 && qmlEngine(o)) return o;
  }
  return nullptr;
}

// Sets a property the object has; one it lacks stays unmade.
bool setKnown(QObject* o, const char* name, const QVariant& value) {
  return o && o->metaObject()->indexOfProperty(name) >= 0 && o->setProperty(name, value);
}

// The items of a keyboard layout down to its keys, `item` first; a key's insides are its own.
void collectKeys(QQuickItem* item, QList<QQuickItem*>& items) {
  items.append(item);
  if (item->metaObject()->indexOfProperty("keyType") >= 0) return;
  for (QQuickItem* child : item->childItems()) collectKeys(child, items);
}

// The names the added keys go by in their row (the language key's is its own).
const QString kLanguageKeyName = QStringLiteral("changeLanguageKey");
const QString kHideKeyName = QStringLiteral("hideKeyboardKey");

QQmlComponent* keyComponent(QQmlEngine* engine, const char* type) {
  auto* component = new QQmlComponent(engine, engine);
  component->setData(addedKey(type), QUrl());
  if (component->isError()) qWarning("on-screen keyboard: no %s: %s", type, qPrintable(component->errorString()));
  return component;
}

// Adds a key made by `component` to `row`, sized like `sizedLike`, in front of `before` (none:
// at the row's end), made in the layout's context, where it finds the keyboard it belongs to.
void addKey(QQmlComponent* component, QQmlContext* context, QQuickItem* row, QQuickItem* sizedLike,
            QQuickItem* before, const QString& name) {
  if (!component || !component->isReady()) return;
  QObject* made = component->beginCreate(context);
  auto* key = qobject_cast<QQuickItem*>(made);
  if (key) {
    key->setObjectName(name);
    key->setParentItem(row);
    key->setParent(row);  // gone with its row when the keyboard lays its letters anew
    key->setProperty("sizedLike", QVariant::fromValue(sizedLike));
  }
  component->completeCreate();
  if (!key) {
    delete made;
    return;
  }
  if (before) key->stackBefore(before);
}

// Qt's keyboard spans its window, which covers the panel, and takes its height from its width:
// on a wide panel it would cover half of it. It is narrowed to keyboardWidth() and centred,
// now and whenever its window is resized.
void keepHeight(QQuickItem* keyboard) {
  QQuickItem* panel = keyboard ? keyboard->parentItem() : nullptr;
  if (!panel || !keyboard->property("style").value<QObject*>()) return;
  QQmlProperty(keyboard, QStringLiteral("anchors.left")).reset();
  QQmlProperty(keyboard, QStringLiteral("anchors.right")).reset();
  auto fit = [keyboard, panel] {
    const QObject* style = keyboard->property("style").value<QObject*>();
    if (!style) return;
    const int width = keyboardWidth(panel->size().toSize(), style->property("keyboardDesignWidth").toDouble(),
                                    style->property("keyboardDesignHeight").toDouble());
    keyboard->setWidth(width);
    keyboard->setX(std::round((panel->width() - width) / 2));
  };
  QObject::connect(panel, &QQuickItem::widthChanged, keyboard, fit);
  QObject::connect(panel, &QQuickItem::heightChanged, keyboard, fit);
  fit();
}

}  // namespace

int liftAboveKeyboard(const QRect& box, const QRect& keyboard, const QRect& panel) {
  if (keyboard.isEmpty() || box.isEmpty()) return 0;
  // QRect's bottom() is its last row; the edges between rows are what must not overlap.
  const int boxEnd = box.y() + box.height();
  int lift = boxEnd + kKeyboardGap - keyboard.y();
  if (!panel.isEmpty()) lift = std::min(lift, box.y() - panel.y());
  return std::max(lift, 0);
}

QRect keptInSight(const QRect& box, const QList<QRect>& neighbours) {
  QRect kept = box;
  const int boxEnd = box.y() + box.height();
  for (const QRect& n : neighbours) {
    const bool sharesWidth = n.x() < box.x() + box.width() && box.x() < n.x() + n.width();
    if (sharesWidth && n.y() >= boxEnd && n.y() < boxEnd + box.height() && n.height() <= box.height())
      kept |= n;
  }
  return kept;
}

bool takesTyping(const QWidget* w) {
  // A grid answers for its editors, but is typed into only through one of them.
  return w && w->testAttribute(Qt::WA_InputMethodEnabled) && !qobject_cast<const QAbstractItemView*>(w);
}

QWidget* textBoxOf(QWidget* w) {
  for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (takesTyping(w)) return w;
  return nullptr;
}

void noOnScreenKeyboard(QWidget* box) {
  // A compound box (a date box) types through the box it hands its focus to.
  for (QWidget* w = box; w; w = w->focusProxy()) w->setAttribute(Qt::WA_InputMethodEnabled, false);
}

int keyboardWidth(const QSize& panel, double designWidth, double designHeight) {
  if (panel.isEmpty() || designWidth <= 0 || designHeight <= 0) return panel.width();
  // Rounded down: the height Qt makes of the width stays within the share.
  const int byHeight = int(panel.height() * kKeyboardHeightShare * designWidth / designHeight);
  return std::min(panel.width(), std::max(kKeyboardLeastWidth, byHeight));
}

KeyboardFollower::KeyboardFollower(QObject* parent) : QObject(parent) {
  layoutCheck_.setInterval(kLayoutCheckInterval);
  connect(&layoutCheck_, &QTimer::timeout, this, &KeyboardFollower::checkKeyboardLayout);
  keyCheck_.setSingleShot(true);
  keyCheck_.setInterval(0);
  connect(&keyCheck_, &QTimer::timeout, this, &KeyboardFollower::addKeys);
  QInputMethod* method = QGuiApplication::inputMethod();
  connect(method, &QInputMethod::keyboardRectangleChanged, this, &KeyboardFollower::followInputMethod);
  connect(method, &QInputMethod::visibleChanged, this, &KeyboardFollower::followInputMethod);
  connect(qApp, &QGuiApplication::focusObjectChanged, this, &KeyboardFollower::followFocus);
  qApp->installEventFilter(this);
}

bool KeyboardFollower::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::TouchBegin && type != QEvent::MouseButtonRelease &&
      type != QEvent::KeyPress && type != QEvent::KeyRelease)
    return false;
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  QInputMethod* method = QGuiApplication::inputMethod();
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
      // Touched outside the keyboard: in a text box the worker goes on typing; on anything else
      // he is done, and the keyboard would cover what he touches next.
      waiting_ = nullptr;
      if (!textBoxOf(w) && method->isVisible()) method->hide();
      break;
    }
    case QEvent::MouseButtonRelease:
      // Qt brings the keyboard up as the touch on a box ends. A window that has not the focus
      // yet (one shown over the screen the worker touched last) gets it only after that: the
      // keyboard would come up for the other window's focus, without the box's settings, and a
      // keyboard first loaded that way keeps its shift key dead. It waits for the focus.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && keyboard::running() &&
          w->window()->windowHandle() != QGuiApplication::focusWindow())
        if (QWidget* box = textBoxOf(w)) waitForFocus(box);
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // Enter ends a one-line box's typing; a multi-line box takes it as a new line. Hidden once
      // the key has done its work: the box's own Enter, and the keyboard's key that sent it. A
      // line box brings the keyboard up again as any key is let go, so an Enter released apart
      // from its press (a scanner's, a key's) hides it once more after that.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !qobject_cast<QLineEdit*>(w)) break;
      const bool ending =
          type == QEvent::KeyPress ? (enterEnding_ = method->isVisible()) : std::exchange(enterEnding_, false);
      if (ending)
        QMetaObject::invokeMethod(this, [] { QGuiApplication::inputMethod()->hide(); }, Qt::QueuedConnection);
      break;
    }
    default: break;
  }
  return false;
}

void KeyboardFollower::waitForFocus(QWidget* box) {
  waiting_ = box;
  // Not for this release: Qt asks for the keyboard only while its own switch is on.
  qApp->setAutoSipEnabled(false);
  QMetaObject::invokeMethod(this, [] { qApp->setAutoSipEnabled(true); }, Qt::QueuedConnection);
  box->activateWindow();
}

void KeyboardFollower::followFocus() {
  // The window's focus can come in steps (the window first, then its box). Asked once the
  // focus has settled, the keyboard knows it types into the box.
  if (waiting_ && QApplication::focusWidget() == waiting_) {
    QMetaObject::invokeMethod(
        waiting_,
        [box = waiting_.data()] {
          if (QApplication::focusWidget() == box) QGuiApplication::inputMethod()->show();
        },
        Qt::QueuedConnection);
    waiting_ = nullptr;
  }
  followInputMethod();
}

void KeyboardFollower::followInputMethod() {
  const QInputMethod* method = QGuiApplication::inputMethod();
  // The desktop keyboard keeps its rectangle while hidden.
  const QRect keyboard = method->isVisible() ? method->keyboardRectangle().toAlignedRect() : QRect();
  QWidget* focus = QApplication::focusWidget();
  // The keyboard goes down when the focus goes to what takes no typing, a grid above all (a
  // cell's editor closed, a picker opened over the box): it would cover what the worker now
  // touches.
  if (!keyboard.isEmpty() && focus && !takesTyping(focus)) {
    QGuiApplication::inputMethod()->hide();
    follow(focus, QRect());
    return;
  }
  if (!keyboard.isEmpty()) {
    bringKeyboardTo(keyboard, focus ? focus->window()->windowHandle() : nullptr);
    adaptKeyboard();
    // Until its letters have once been seen whole: that first layout is the one at fault.
    if (!layoutWhole_ && !layoutCheck_.isActive()) {
      layoutChecks_ = 0;
      layoutCheck_.start();
    }
  }
  follow(focus, keyboard);
}

void KeyboardFollower::checkKeyboardLayout() {
  // Qt 6.4's keyboard now and then lays out its first layout before its keys know their sizes:
  // the shift, symbol and enter keys then stay squeezed to nothing, and the worker cannot reach
  // digits or end a line. Its items are looked at by their types' names, as nothing public
  // shows them; switching to the symbols and back lays the letters out anew. A keyboard whose
  // items are named otherwise is left alone.
  bool settled = false;
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (w->inherits("QWidgetWindow") || !w->isVisible()) continue;
    QObject* keyboard = nullptr;
    int keys = 0;
    int squeezed = 0;
    for (QObject* o : w->findChildren<QObject*>()) {
      const QByteArray type = o->metaObject()->className();
      if (type.startsWith("Keyboard_QMLTYPE")) keyboard = o;
      if (!type.startsWith("ShiftKey_QMLTYPE") && !type.startsWith("SymbolModeKey_QMLTYPE")) continue;
      ++keys;
      if (o->property("visible").toBool() && o->property("width").toDouble() < 1) ++squeezed;
    }
    if (!keyboard || keys == 0) continue;
    settled = true;
    if (keyboard->property("symbolMode").toBool()) continue;
    if (squeezed == 0) {
      layoutWhole_ = true;
      continue;
    }
    keyboard->setProperty("symbolMode", true);
    QTimer::singleShot(kLayoutSwitch, keyboard, [keyboard] { keyboard->setProperty("symbolMode", false); });
  }
  if (settled || ++layoutChecks_ >= kLayoutChecks) layoutCheck_.stop();
}

bool KeyboardFollower::adaptKeyboard() {
  if (keyboard_) return true;
  QObject* keyboard = loadedKeyboard();
  if (!keyboard) return false;
  keyboard_ = keyboard;
  QQmlEngine* engine = qmlEngine(keyboard);
  keepHeight(qobject_cast<QQuickItem*>(keyboard));
  hideKey_ = keyComponent(engine, "HideKeyboardKey");
  // Its settings are a singleton of its own engine. Its default named as well, Korean comes
  // first whatever language the panel's environment speaks.
  const int settingsType = qmlTypeId("QtQuick.VirtualKeyboard.Settings", 6, 0, "VirtualKeyboardSettings");
  QObject* settings = settingsType >= 0 ? engine->singletonInstance<QObject*>(settingsType) : nullptr;
  // Without its two languages a key that goes to the next would walk through forty.
  if (setKnown(settings, "activeLocales", keyboard::kLanguages)) {
    setKnown(settings, "locale", keyboard::kLanguages.first());
    // Between two languages a list to choose from costs a touch more than going to the other.
    setKnown(keyboard->property("style").value<QObject*>(), "languagePopupListEnabled", false);
    languageKey_ = keyComponent(engine, "ChangeLanguageKey");
  }
  addKeys();
  return true;
}

void KeyboardFollower::addKeys() {
  if (!keyboard_) return;
  auto* layouts = keyboard_->findChild<QQuickItem*>(QStringLiteral("keyboardLayoutLoader"));
  if (!layouts) return;
  QList<QQuickItem*> items;
  collectKeys(layouts, items);
  QQuickItem* space = nullptr;
  for (QQuickItem* item : items) {
    // The letters come from nested loaders (a language's layout, its shifted page); each new
    // layout they load has no added keys yet.
    // A loader's signal, reached through its meta-object: the loader's type is Qt Quick's own.
    if (const int changed = item->metaObject()->indexOfSignal("itemChanged()"); changed >= 0) {
      static const QMetaMethod start = QTimer::staticMetaObject.method(QTimer::staticMetaObject.indexOfSlot("start()"));
      connect(item, item->metaObject()->method(changed), &keyCheck_, start, Qt::UniqueConnection);
    }
    else if (item->isVisible() && item->property("keyType").isValid() && item->property("key").toInt() == Qt::Key_Space)
      space = item;
  }
  QQuickItem* row = space ? space->parentItem() : nullptr;
  QQmlContext* context = space ? qmlContext(space) : nullptr;
  if (!row || !context) return;
  const QList<QQuickItem*> keys = row->childItems();
  const qsizetype at = keys.indexOf(space);
  QQuickItem* beside = at > 0 ? keys.at(at - 1) : nullptr;
  auto missing = [&keys](const QString& name) {
    return std::none_of(keys.cbegin(), keys.cend(), [&name](const QQuickItem* k) { return k->objectName() == name; });
  };
  // The language key only on the letters: digits and signs are the same in either language.
  if (keyboard_->property("layoutType").toString() == QLatin1String("main") && missing(kLanguageKeyName))
    addKey(languageKey_, context, row, beside, space, kLanguageKeyName);
  // The hide key at the row's end, on every layout.
  if (missing(kHideKeyName)) addKey(hideKey_, context, row, beside, nullptr, kHideKeyName);
}

void KeyboardFollower::bringKeyboardTo(const QRect& keyboard, QWindow* typedIn) {
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->isVisible() || w->inherits("QWidgetWindow") || !w->geometry().contains(keyboard)) continue;
    // A modal window (an entry window, a picker) blocks every window but its own, the keyboard's
    // too: the keyboard belongs to the window it types into.
    if (typedIn && w->transientParent() != typedIn) w->setTransientParent(typedIn);
    // The keyboard asks to stay on top, but only a window manager honours that: on a bare X
    // server a window shown again keeps its old place in the stack, so the keyboard would come
    // up under every screen shown since it was first up.
    w->raise();
  }
}

void KeyboardFollower::follow(QWidget* focus, const QRect& keyboard) {
  QWidget* window = takesTyping(focus) && focus->isVisible() ? focus->window() : nullptr;
  if (lifted_ && (lifted_ != window || keyboard.isEmpty())) putBack();
  if (!window || keyboard.isEmpty()) return;

  const QPoint home = lifted_ ? home_ : window->pos();
  // Where the box and its neighbours stand with their window at home.
  const QPoint shift = home - window->pos();
  auto atHome = [&shift](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)) + shift, w->size()); };
  QList<QRect> neighbours;
  if (const QWidget* parent = focus->parentWidget())
    for (const QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != focus && w->isVisible()) neighbours.append(atHome(w));
  const int lift = liftAboveKeyboard(keptInSight(atHome(focus), neighbours), keyboard, panelRect());
  if (lift == 0) {
    putBack();
    return;
  }
  lifted_ = window;
  home_ = home;
  placed_ = home - QPoint(0, lift);
  window->move(placed_);
}

void KeyboardFollower::putBack() {
  if (lifted_ && lifted_->pos() == placed_) lifted_->move(home_);
  lifted_ = nullptr;
}

}  // namespace mes
