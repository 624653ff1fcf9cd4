#pragma once
// The panel as the terminal's screens share it: full screens that cover it.
//
// A full screen is built from its design at the uniform factor (screenScale(), the smaller of
// the panel's two), as every window is; the last step of its constructor is fillPanel(this).
// That does what the designs' resizing container did: the window takes the panel's size and
// every control in it is stretched with the window, across by the window's width ratio and down
// by its height ratio, grid columns and rows included. Fonts stay at the uniform factor, so a
// text that fitted its box still fits the larger box.
#include <QWidget>

namespace mes {

// Makes the window cover the panel and stretches its controls with it. Controls a screen
// places later keep the uniform factor: a full screen places all its controls when it is built.
void fillPanel(QWidget* screen);

}  // namespace mes
