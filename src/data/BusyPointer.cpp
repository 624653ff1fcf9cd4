/*
 * Keeps one busy flag and passes its changes, and the wait sign's, to callbacks the toolkit
 * installs. With none installed, the state still changes, silently.
 */
#include "data/BusyPointer.h"

namespace mes::pointer {
namespace {
bool g_busy = false;
std::function<void(bool)>& shower() {
  static std::function<void(bool)> f;
  return f;
}
std::function<void(bool)>& waitShower() {
  static std::function<void(bool)> f;
  return f;
}
}  // namespace

void setShower(std::function<void(bool)> show) { shower() = std::move(show); }

void busy() {
  // Repeated calls change nothing, so the shower sees only real transitions.
  if (g_busy) return;
  g_busy = true;
  if (shower()) shower()(true);
}

void normal() {
  if (!g_busy) return;
  g_busy = false;
  if (shower()) shower()(false);
}

bool isBusy() { return g_busy; }

void setWaitSign(std::function<void(bool)> show) { waitShower() = std::move(show); }

void waitSign(bool shown) {
  if (waitShower()) waitShower()(shown);
}
}  // namespace mes::pointer
