#include "toolkit/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace mes {
namespace {
double g_scale = 1.0;
QRect g_panel(0, 0, kPanelDesignWidth / 15, kPanelDesignHeight / 15);

// The main screen's design in pixels at the uniform factor s.
QSize designPixels(double s) {
  return QSize(int(kPanelDesignWidth / 15.0 * s + 0.5), int(kPanelDesignHeight / 15.0 * s + 0.5));
}

// A font given in points becomes the same font in pixels at the screen scale.
bool toScaledPixels(QFont& f) {
  if (f.pixelSize() > 0 || f.pointSizeF() <= 0) return false;
  f.setPixelSize(std::max(1, points(f.pointSizeF())));
  return true;
}

// Watches every widget's font: one set in points is rescaled as it is set. A font set in pixels
// (designFont, or one already rescaled) is left as it is, so nothing is scaled twice.
class FontScaler : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FontChange || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->testAttribute(Qt::WA_SetFont)) return false;
    QFont f = w->font();
    if (toScaledPixels(f)) w->setFont(f);
    return false;
  }
};

void followScaleInFonts() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static QObject* scaler = nullptr;
  if (!scaler) {
    scaler = new FontScaler(app);
    app->installEventFilter(scaler);
  }
  // The default font as the program set it, in points; once rescaled it is in pixels, and a
  // font in points set since is the program's new default.
  static std::optional<QFont> base;
  const QFont current = QApplication::font();
  if (!base || current.pixelSize() <= 0) base = current;
  QFont scaled = *base;
  if (toScaledPixels(scaled)) QApplication::setFont(scaled);
}
}  // namespace

double screenScale() { return g_scale; }

void setScreenScale(double s) {
  g_scale = s > 0 ? s : 1.0;
  g_panel = QRect(QPoint(0, 0), designPixels(g_scale));
  followScaleInFonts();
}

QRect panelRect() { return g_panel; }

void setPanel(const QRect& panel) {
  setScreenScale(panelScale(panel.size()));
  if (!panel.isEmpty()) g_panel = panel;
}

double panelWidthScale() { return g_panel.width() / (kPanelDesignWidth / 15.0); }
double panelHeightScale() { return g_panel.height() / (kPanelDesignHeight / 15.0); }

QRect windowRect(int left, int top, int width, int height) {
  const QPoint place(int(left / 15.0 * panelWidthScale() + 0.5), int(top / 15.0 * panelHeightScale() + 0.5));
  return QRect(g_panel.topLeft() + place, QSize(twips(width), twips(height)));
}

double fitScale(int designWidthTwips, int designHeightTwips, const QSize& available) {
  if (designWidthTwips <= 0 || designHeightTwips <= 0 || available.isEmpty()) return 1.0;
  const double w = available.width() / (designWidthTwips / 15.0);
  const double h = available.height() / (designHeightTwips / 15.0);
  return std::min(w, h);
}

double scaleToPanel() {
  const QScreen* screen =
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
  if (screen)
    setPanel(screen->availableGeometry());
  else
    setScreenScale(1.0);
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
