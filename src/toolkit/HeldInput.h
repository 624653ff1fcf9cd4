#pragma once
// How the panel keeps the worker's input out of a call on the database (see input::shut in
// data/OffThread.h): an application-wide filter that follows every press the screens were given
// (a mouse button, a finger, a key) to its lift. Nothing a worker does runs inside a call:
// - a press given before a wait keeps its moves (a drag goes on scrolling), but its lift, its
//   repeats and whatever Qt's on-screen keyboard types meanwhile are held, and so is what comes
//   in the turn of the loop that ends the wait. Once the wait is over and the call has given the
//   connection back, they go to the screens one by one, in the order they came, each from the
//   event queue: whatever loop turns next gives them, a keypad's or a box's that an earlier one
//   opened included. The click, the chosen row, the key's release act on a free connection;
// - a press that comes during the wait is kept out whole, to its lift, even when it is lifted
//   after the wait.
// A held lift is given as the window system gave it, to the window it came to: a box that
// opened over that window meanwhile takes it as it takes any touch beside it.
namespace mes {

// Installs the filter and makes it the gate of every wait (once; later calls do nothing).
void installInputGate();

}  // namespace mes
