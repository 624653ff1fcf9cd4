#pragma once
// The hourglass is one state, not a stack: a write shows it, and whoever ends the wait
// (the write itself, a connection box, the error handler) sets it back to normal once.
#include <functional>

namespace mes::pointer {
// How the state is shown; the toolkit installs the hourglass cursor (data access knows no
// windows).
void setShower(std::function<void(bool busy)> show);
void busy();
void normal();
bool isBusy();
}  // namespace mes::pointer
