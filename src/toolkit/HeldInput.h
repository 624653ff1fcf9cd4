#pragma once
// How the panel keeps input out while the window thread waits on the database (see
// data/InputGate.h): an application-wide filter that follows every press the screens were
// given (a mouse button, a finger, a key) to its lift. While a wait is on, a press that was
// given before it goes on to its end, its moves, repeats and lift included, so the button it
// went down on clicks once and the row it touched is the one chosen; a press that comes during
// the wait is kept out whole, to its lift, even when it is lifted after the wait. What the
// program or Qt's own on-screen keyboard sends in answer to a press it was given (the key a
// keyboard's key types, a repeat of a key held) is no press of the worker's and goes through.
namespace mes {

// Installs the filter and makes it the gate of every wait (once; later calls do nothing).
void installInputGate();

}  // namespace mes
