#pragma once
// How the panel keeps the worker's input out of a wait on the database (see data/InputGate.h):
// an application-wide filter that follows every press the screens were given (a mouse button,
// a finger, a key) to its lift. Nothing a worker does runs inside a wait:
// - a press given before the wait keeps its moves (a drag goes on scrolling), but its lift, its
//   repeats and whatever Qt's on-screen keyboard types meanwhile are held, and given to the
//   screens when the wait ends, in the order they came: the click, the chosen row, the key's
//   release then act on a free connection;
// - a press that comes during the wait is kept out whole, to its lift, even when it is lifted
//   after the wait.
// A held lift is given as the window system gave it, to the window it came to: a box that
// opened over that window meanwhile takes it as it takes any touch beside it.
namespace mes {

// Installs the filter and makes it the gate of every wait (once; later calls do nothing).
void installInputGate();

}  // namespace mes
