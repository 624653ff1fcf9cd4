#pragma once
// Screen designs are measured in twips (15 to a pixel at 96 dpi), in points for fonts and row
// heights, and coloured with BGR colour numbers (0x00BBGGRR). These helpers turn all three
// into what Qt wants, scaled so that a full screen's design fits the panel it runs on.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace mes {

// The main screen's design in twips (1909 x 1040 pixels at the design's own size). A full screen
// covers the panel: its places and sizes across follow the panel's width over this design, those
// down its height. Everything else (fonts, dialogs, the narrower screens) keeps its proportions
// and is scaled by the smaller of the two factors, so that it is whole on every panel.
inline constexpr int kPanelDesignWidth = 28635;
inline constexpr int kPanelDesignHeight = 15600;

// The uniform factor: the smaller of the panel's two (1.0 = the design's own size).
double screenScale();
// Sets the uniform factor for every window built from now on, and a panel of the main screen's
// design at that scale: twips, points and fonts follow it. A font a window sets in points
// (QFont(family, 14)) is turned into pixels at this scale the moment it is set, and the
// program's default font is rescaled, so a screen's texts shrink and grow with its geometry
// whichever way the screen gave its fonts. Windows already built keep theirs.
void setScreenScale(double s);

// The panel the full screens cover, in the display's coordinates.
QRect panelRect();
// Makes that the panel, and the smaller of its factors over the main screen's design the
// uniform factor (as setScreenScale does).
void setPanel(const QRect& panel);
// The panel's factors over the main screen's design, across and down.
double panelWidthScale();
double panelHeightScale();

inline int twips(int t) { return int(t / 15.0 * screenScale() + 0.5); }
inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twips(left), twips(top), twips(width), twips(height));
}
// Points (1/72 inch) to pixels at 96 dpi, scaled like the twips.
inline int points(double pt) { return int(pt * 96.0 / 72.0 * screenScale() + 0.5); }

// Where a window that the design places at these twips of the main screen opens: its place
// follows the main screen as it covers the panel (across by the width, down by the height),
// so a window that opened at the main screen's middle still does; its size keeps the design's
// proportions. A window that opens at 0, 0 opens at the panel's corner.
QRect windowRect(int left, int top, int width, int height);

// The scale at which a design of that many twips just fits the available pixels, keeping its
// proportions (below 1 on a smaller panel, above 1 on a larger one).
double fitScale(int designWidthTwips, int designHeightTwips, const QSize& available);
// The scale of the main screen's design on a panel of that size.
inline double panelScale(const QSize& available) {
  return fitScale(kPanelDesignWidth, kPanelDesignHeight, available);
}
// Makes the primary screen's available area (the desktop without its panels) the panel and
// returns the uniform factor; 1.0 when there is no screen.
double scaleToPanel();

// A font of the designs: the size in points as the design gives it, drawn in pixels so that a
// panel's own dpi setting cannot make text outgrow its twips-sized control.
QFont designFont(const QString& family, double pointSize, bool bold);
// The designs' Korean face (굴림 on the plant's PCs); NanumGothic is what the panels carry.
inline const QString kGulim = QStringLiteral("NanumGothic");
// The program's default font, for what sets none of its own (before scaling).
inline QFont panelDefaultFont() { return QFont(kGulim, 10); }

// 33023 (0x0080FF) is orange, not blue: the low byte is red.
inline QColor winColor(unsigned int n) {
  return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}
// The BGR colour number of red, green, blue (the designs give some colours as triples).
constexpr unsigned int rgbColor(int r, int g, int b) {
  return unsigned(r) | (unsigned(g) << 8) | (unsigned(b) << 16);
}

// The pickers' blue.
inline constexpr unsigned kPickerBlue = 0xE39613;
// The designs' number for the system colour of tool tips (the high bit marks a system colour),
// which some windows take as their background.
inline constexpr unsigned kInfoBackground = 0x80000018;
// Fills the window's background with the design's colour (kInfoBackground: the system's).
void paintBackground(QWidget* window, unsigned winColour);

}  // namespace mes
