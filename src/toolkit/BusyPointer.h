#pragma once
// The hourglass is one state, not a stack: a write shows it, and whoever ends the wait
// (the write itself, a connection box, the error handler) sets it back to normal once.
namespace mes::pointer {
void busy();
void normal();
bool isBusy();
}  // namespace mes::pointer
