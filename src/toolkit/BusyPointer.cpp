/*
 * Keeps one busy flag; the cursor override is pushed and popped only when the flag changes, and
 * only under a GUI application, so repeated calls stay balanced.
 */
#include "BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace mes::pointer {
namespace {
bool g_busy = false;
}

void busy() {
  if (g_busy) return;
  g_busy = true;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void normal() {
  if (!g_busy) return;
  g_busy = false;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::restoreOverrideCursor();
}

bool isBusy() { return g_busy; }
}  // namespace mes::pointer
