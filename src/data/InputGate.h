#pragma once
// While the window thread waits on the database its loop turns (the panel paints, its clocks
// run), so a touch or a key could reach a screen that is in the middle of something. The gate
// keeps out what begins during the wait, and holds the lift of what began before it until the
// wait has ended: nothing a worker does runs inside a wait. Data access knows no windows: the
// toolkit installs how the gate is kept; without one (a program with no windows) no input
// arrives to keep out.
#include <functional>

namespace mes::input {
// gate is told when the waits begin and end; free, when no call on the connection is under way
// any more (the code that waited has done with it): what the gate held may act from then on.
void setGate(std::function<void(bool waiting)> gate, std::function<void()> free);
// Waits nest (a box under one wait can start another): the gate is shut from the first to the
// last.
void waiting(bool on);
// No call on the connection is under way any more: tells the gate's free.
void connectionFree();
// The gate gave the screens a new press of the worker's (a touch, a click, a key): the start of
// a new action of his.
void pressGiven();
}  // namespace mes::input
