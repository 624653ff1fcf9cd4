#pragma once
// The one place that knows every screen: registers each full screen's factory with the navigator
// under its key, and wires the answers that go to a screen other than the one that asked.
// The program calls it once at start-up, before the first screen is shown; so does every test
// that drives a screen which reaches another. Calling it again changes nothing.
namespace mes {

void registerScreens();

}  // namespace mes
