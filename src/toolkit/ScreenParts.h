#pragma once
// The parts the full screens are built of, alike on every screen: coloured bands, touch
// buttons and labels in the designs' face, the clock in the top bar, and labels that act on a
// touch.
#include <QRect>
#include <QString>
#include <functional>

#include "toolkit/Twips.h"

class QFrame;
class QLabel;
class QObject;
class QTimer;
class QWidget;

namespace mes {

class TouchButton;

// The designs' system colours, as the plant's panels show them.
inline constexpr unsigned kSystemHighlight = rgbColor(0, 120, 215);
inline constexpr unsigned kSystemTooltipBack = rgbColor(255, 255, 225);

// A borderless band in one colour, the frames the screens' controls stand in.
QFrame* colourBand(QWidget* parent, const QRect& geometry, unsigned back);
// A touch button in the designs' bold face of that size.
TouchButton* touchButton(QWidget* parent, const QString& caption, const QRect& geometry, double points);
// A label with centred bold text in those colours.
QLabel* colourLabel(QWidget* parent, const QRect& geometry, unsigned fore, unsigned back, double points);
// The top bar's clock, the day "yyyy-MM-dd" and the time "HH:mm:ss" of the program's clock, that
// keeps itself: shown at once, and every second again by the timer this returns (a child of
// owner), already running. A timer of its own: the clock runs on under a box that another timer's
// tick waits in.
QTimer* startClock(QObject* owner, QLabel* date, QLabel* time);

// A touch on w (the left button released over it) runs action and goes no further; for labels
// and pictures that act as buttons.
void onTouch(QWidget* w, std::function<void()> action);

}  // namespace mes
