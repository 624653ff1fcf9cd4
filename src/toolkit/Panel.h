#pragma once
// The panel as the terminal's screens share it: full screens that cover it, and a backdrop that
// lies under every screen.
//
// A full screen is built from its design at the uniform factor (screenScale(), the smaller of
// the panel's two), as every window is; the last step of its constructor is fillPanel(this).
// There the window takes the panel's size and every control in it is stretched with the window,
// across by the window's width ratio and down by its height ratio, grid columns and rows
// included. Fonts stay at the uniform factor, so a text that fitted its box still fits the
// larger box.
//
// A screen designed narrower than the main screen (the process inspection, the report lists)
// ends its constructor with fitToPanel(this, its design's width and height in twips) instead:
// on each axis it takes its design's size, or the panel's where the panel is smaller, at the
// panel's corner, its controls stretched with it and its letters at the smaller of the two
// factors. So it looks as designed on a large panel and fills a small one.
#include <QWidget>

namespace mes {

// Makes the window cover the panel and stretches its controls with it. Controls a screen
// places later keep the uniform factor: a full screen places all its controls when it is built.
void fillPanel(QWidget* screen);
// Places a narrower screen as its design, no larger than the panel on either axis (see above).
void fitToPanel(QWidget* screen, int designWidthTwips, int designHeightTwips);

// The main screen's background, which the backdrop shows where no screen covers the panel: the
// light grey of the designs' windows.
inline constexpr unsigned kScreenBack = 0x00F0F0F0;

// A window as large as the panel in the main screen's background colour, below every screen:
// where a screen narrower than the panel stands alone (the inspections, the report lists), the
// rest of the panel shows this rather than the bare display. It takes no touch and no focus.
// It is shown while any other window of the program is, and hidden when none is (every screen
// minimised), so that minimising the terminal still shows the desktop.
class Backdrop : public QWidget {
  Q_OBJECT
 public:
  Backdrop();
  ~Backdrop() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows or hides the backdrop by the other windows, once the events of a change are done
  // (a screen that hides itself while it shows another leaves no moment without a screen).
  void follow();
  bool pending_ = false;
};

}  // namespace mes
