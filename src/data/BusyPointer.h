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

// The sign a panel shows while the window thread waits on work that has not answered at once
// (the database): a touch panel has no pointer to turn into an hourglass. The toolkit installs
// how it is shown; the waits show and hide it, once however they nest (see waitForJob).
void setWaitSign(std::function<void(bool shown)> show);
void waitSign(bool shown);
}  // namespace mes::pointer
