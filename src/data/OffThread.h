#pragma once
// Work that may hold the terminal for a long time (reaching a server that does not answer, up to
// the login time-out) runs off the window thread, so that the panel never looks dead.
#include <functional>

namespace mes {

// Runs job on a thread of its own and returns once it has ended. Meanwhile the window thread's
// loop keeps turning: windows paint, clocks and timers tick, the hourglass shows. The worker's
// input (touches, clicks, keys) is dropped while the job lasts, not queued: a touch that only
// landed afterwards would act on a screen the worker no longer looks at. Without an application,
// or off the window thread, the job simply runs in place.
void runOffWindowThread(const std::function<void()>& job);

}  // namespace mes
