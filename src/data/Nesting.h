#pragma once

namespace mes {

// A state that nested callers switch on and off (a box under one wait can start another): it
// stands from the first on to the last off, and only those two are edges.
class Nesting {
 public:
  // Whether this switch is an edge of the state.
  bool edge(bool on) {
    depth_ += on ? 1 : -1;
    if (depth_ < 0) depth_ = 0;
    return on ? depth_ == 1 : depth_ == 0;
  }

 private:
  int depth_ = 0;
};

}  // namespace mes
