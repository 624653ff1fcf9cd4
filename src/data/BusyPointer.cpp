#include "data/BusyPointer.h"

namespace mes::pointer {
namespace {
bool g_busy = false;
std::function<void(bool)>& shower() {
  static std::function<void(bool)> f;
  return f;
}
}  // namespace

void setShower(std::function<void(bool)> show) { shower() = std::move(show); }

void busy() {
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
}  // namespace mes::pointer
