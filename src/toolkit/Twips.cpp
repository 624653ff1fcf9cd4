#include "toolkit/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace mes {
namespace {
double g_scale = 1.0;
}
double screenScale() { return g_scale; }
void setScreenScale(double s) { g_scale = s > 0 ? s : 1.0; }

double fitScale(int designWidthTwips, int designHeightTwips, const QSize& available) {
  if (designWidthTwips <= 0 || designHeightTwips <= 0 || available.isEmpty()) return 1.0;
  const double w = available.width() / (designWidthTwips / 15.0);
  const double h = available.height() / (designHeightTwips / 15.0);
  return std::min(w, h);
}

double scaleToPanel(int designWidthTwips, int designHeightTwips) {
  const QScreen* screen =
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
  setScreenScale(screen ? fitScale(designWidthTwips, designHeightTwips, screen->availableGeometry().size())
                        : 1.0);
  return screenScale();
}

QFont designFont(const QString& family, double pointSize, bool bold) {
  QFont f(family);
  f.setPixelSize(std::max(1, points(pointSize)));
  f.setBold(bold);
  return f;
}

void paintBackground(QWidget* window, unsigned winColour) {
  window->setAutoFillBackground(true);
  if (winColour == kInfoBackground) {
    window->setBackgroundRole(QPalette::ToolTipBase);
    return;
  }
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, winColor(winColour));
  window->setPalette(pal);
}

}  // namespace mes
