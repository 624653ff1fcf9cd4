/*
 * Holds the gate and free callbacks the toolkit installs, and calls the gate only when waits.edge
 * reports true for a nested wait's change.
 */
#include "data/InputGate.h"

#include "data/ModDB.h"
#include "data/Nesting.h"

namespace mes::input {
namespace {
std::function<void(bool)>& gate() {
  static std::function<void(bool)> f;
  return f;
}
std::function<void()>& free() {
  static std::function<void()> f;
  return f;
}
}  // namespace

void setGate(std::function<void(bool)> g, std::function<void()> f) {
  gate() = std::move(g);
  free() = std::move(f);
}

void connectionFree() {
  // Empty until setGate installs one, so a program without windows does nothing here.
  if (free()) free()();
}

void waiting(bool on) {
  static Nesting waits;
  if (waits.edge(on) && gate()) gate()(on);
}

void pressGiven() { outage().workerPressed(); }
}  // namespace mes::input
