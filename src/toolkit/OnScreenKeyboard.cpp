/*
 * Settles the on-screen keyboard before the application object exists. It reads the conf.ini
 * switch, computes the environment changes and writes them into this process's environment. When
 * the keyboard will run and no renderer is named, it also selects Qt Quick's software renderer.
 */
#include "toolkit/OnScreenKeyboard.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

#include "data/Modini.h"

namespace mes::keyboard {

bool wanted(const QString& confPath) {
  const auto value = profile::find(confPath, kSection, kKey);
  // A missing file or key leaves the keyboard on.
  if (!value) return true;
  static const QStringList off = {QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("NO"),
                                  QStringLiteral("OFF"), QStringLiteral("FALSE")};
  // The value is trimmed and compared ignoring case: " off " turns the keyboard off, while "2" or
  // "yes" leaves it on.
  return !off.contains(value->trimmed(), Qt::CaseInsensitive);
}

QList<Change> startupChanges(const QProcessEnvironment& env, bool wanted) {
  QList<Change> changes;
  // A QT_IM_MODULE that is set, even empty (Qt then loads no input method), is the panel's choice.
  QString method = env.value(QStringLiteral("QT_IM_MODULE"));
  if (!env.contains(QStringLiteral("QT_IM_MODULE")) && wanted) {
    method = kInputMethod;
    changes.append({QStringLiteral("QT_IM_MODULE"), method});
  }
  // Another input method, or an empty one, needs no locale change.
  if (method != kInputMethod) return changes;

  const QString all = env.value(QStringLiteral("LC_ALL"));
  const QString messages = all.isEmpty() ? env.value(QStringLiteral("LC_MESSAGES")) : all;
  const QString language = messages.isEmpty() ? env.value(QStringLiteral("LANG")) : messages;
  // Example: LC_ALL empty, LC_MESSAGES "en_US.UTF-8" gives LC_MESSAGES=ko_KR.UTF-8. LC_ALL "C"
  // gives LC_ALL instead. With all three empty the language is empty, so LC_MESSAGES is set.
  if (!language.startsWith(QLatin1String("ko"), Qt::CaseInsensitive))
    changes.append({all.isEmpty() ? QStringLiteral("LC_MESSAGES") : QStringLiteral("LC_ALL"), kKoreanLocale});
  return changes;
}

// Reads the live environment, so it reflects prepareStartup's changes only after they are applied.
bool running() { return qEnvironmentVariable("QT_IM_MODULE") == kInputMethod; }

bool softwareRenderer(const QProcessEnvironment& env) {
  // A variable set to an empty value counts as unset.
  for (const char* named : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
    if (!env.value(QString::fromLatin1(named)).isEmpty()) return false;
  return true;
}

void prepareStartup(const QString& confPath) {
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The changes are written before running() is checked, because running() reads the environment
  // they change.
  for (const auto& [name, value] : startupChanges(env, wanted(confPath)))
    qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
  // Chosen before Qt Quick's first window; the keyboard's is the program's only one.
  if (running() && softwareRenderer(env)) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace mes::keyboard
