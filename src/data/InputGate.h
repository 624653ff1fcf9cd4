#pragma once
// While the window thread waits on the database its loop turns (the panel paints, its clocks
// run), so a touch or a key could reach a screen that is in the middle of something. The gate
// keeps out what begins during the wait and lets what began before it end as the worker made
// it. Data access knows no windows: the toolkit installs how the gate is kept; without one (a
// program with no windows) no input arrives to keep out.
#include <functional>

namespace mes::input {
void setGate(std::function<void(bool waiting)> gate);
// Waits nest (a box under one wait can start another): the gate is shut from the first to the
// last.
void waiting(bool on);
}  // namespace mes::input
