#include "toolkit/Navigator.h"

#include <QPointer>
#include <map>

#include "toolkit/ToolkitDialogs.h"

namespace mes {

namespace {

struct Entry {
  Navigator::Factory make;
  QPointer<QWidget> screen;
};

// A map whose entries stay where they are: a screen's constructor may register or build other
// screens while its own factory runs. Built on first use, so that a registration during another
// library's start-up finds it.
std::map<QString, Entry>& registry() {
  static std::map<QString, Entry> entries;
  return entries;
}

Entry* find(const QString& key) {
  const auto it = registry().find(key);
  return it == registry().end() ? nullptr : &it->second;
}

// A full screen, a window of its own rather than a tool window over another (the registration,
// the log-in), is the program's window to the desktop: its close must not end it unasked.
void guardClose(QWidget* screen) {
  if (screen && screen->isWindow() && screen->windowType() == Qt::Window) closeAsksExit(screen);
}

}  // namespace

void Navigator::add(const QString& key, Factory make) { registry()[key].make = std::move(make); }

bool Navigator::isRegistered(const QString& key) {
  const Entry* e = find(key);
  return e && e->make;
}

QStringList Navigator::keys() {
  QStringList out;
  for (const auto& [key, e] : registry())
    if (e.make) out << key;
  return out;
}

QWidget* Navigator::screen(const QString& key) {
  Entry& e = registry()[key];
  if (e.screen) return e.screen;
  if (!e.make) qFatal("No screen is registered under the key \"%s\"", qPrintable(key));
  QWidget* built = e.make();
  // The constructor may have adopted itself already; either way this is the instance now.
  e.screen = built;
  guardClose(built);
  return built;
}

bool Navigator::isLoaded(const QString& key) {
  const Entry* e = find(key);
  return e && e->screen;
}

void Navigator::adopt(const QString& key, QWidget* screen) {
  Entry& e = registry()[key];
  if (e.screen) return;
  e.screen = screen;
  guardClose(screen);
}

void Navigator::unload(QWidget* screen) {
  if (!screen) return;
  for (auto& [key, e] : registry())
    if (e.screen == screen) e.screen.clear();
  screen->hide();
  screen->deleteLater();
}

QWidget* Navigator::show(const QString& key) {
  QWidget* w = screen(key);
  w->show();
  return w;
}

void Navigator::hide(const QString& key) {
  if (const Entry* e = find(key); e && e->screen) e->screen->hide();
}

void Navigator::refuse(const QString& key, const char* valueType) {
  qFatal("The screen \"%s\" does not receive a %s", qPrintable(key), valueType);
}

}  // namespace mes
