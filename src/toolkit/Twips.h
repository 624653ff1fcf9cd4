#pragma once
// Screen designs are measured in twips (15 to a pixel at 96 dpi) and coloured with Windows
// colour numbers (0x00BBGGRR). These helpers turn both into what Qt wants.
#include <QColor>
#include <QRect>

namespace mes {

// The factor by which full screens are scaled to the panel (1.0 = the design's own size).
double screenScale();
void setScreenScale(double s);

inline int twips(int t) { return int(t / 15.0 * screenScale() + 0.5); }
inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twips(left), twips(top), twips(width), twips(height));
}

// 33023 (0x0080FF) is orange, not blue: the low byte is red.
inline QColor winColor(unsigned int n) {
  return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

}  // namespace mes
