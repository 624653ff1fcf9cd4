// Loaded into a terminal a test starts (QT_QPA_GENERIC_PLUGINS=mes_keyboardprobe): once the
// main screen is up, a one-line box takes the focus and asks for the input panel, as a touch on
// a text box does, and "keyboard shown" is written on the error output when the on-screen
// keyboard is up. The terminal then has loaded everything its keyboard needs.
#include <QApplication>
#include <QGenericPlugin>
#include <QInputMethod>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

#include "toolkit/KeyboardTakesNoFocus.h"

namespace {

QtMessageHandler passOn = nullptr;

void showKeyboard() {
  QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, qApp, [] {
    static bool told = false;
    if (told || !QGuiApplication::inputMethod()->isVisible()) return;
    told = true;
    std::fputs("keyboard shown\n", stderr);
    std::fflush(stderr);
  });
  auto* box = new QLineEdit();
  box->setGeometry(20, 20, 300, 40);
  box->show();
  // The box's window becomes the active one through the window system, then the box asks.
  auto* poll = new QTimer(box);
  QObject::connect(poll, &QTimer::timeout, box, [box, poll] {
    if (QApplication::focusWidget() != box) {
      box->activateWindow();
      box->setFocus(Qt::MouseFocusReason);
      return;
    }
    poll->stop();
    QGuiApplication::inputMethod()->show();
  });
  poll->start(100);
}

// The start-up's own word that the main screen is up.
void watch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == QLatin1String("main screen shown"))
    QTimer::singleShot(0, qApp, showKeyboard);
  if (passOn) {
    passOn(type, context, message);
  } else {
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
  }
}

}  // namespace

class KeyboardProbe : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "keyboardprobe.json")

 public:
  QObject* create(const QString&, const QString&) override {
    passOn = qInstallMessageHandler(watch);
    return new mes::test::vkb::KeyboardTakesNoFocus();
  }
};

#include "KeyboardProbe.moc"
