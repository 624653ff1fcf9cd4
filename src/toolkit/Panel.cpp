#include "toolkit/Panel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "toolkit/SpreadView.h"
#include "toolkit/Twips.h"

namespace mes {

namespace {

// A widget whose children the screen placed itself: the bands, frames and group boxes of the
// designs. Controls that place their own insides (a grid, a text box, a date picker) and
// widgets run by a layout lay their children out again as they are resized.
bool holdsPlacedControls(const QWidget* w) {
  if (w->layout() || qobject_cast<const QAbstractScrollArea*>(w)) return false;
  return w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QFrame*>(w) ||
         qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// Stretches by edges rather than by place and size, so that controls that touch in the design
// still touch and none reaches past the one that holds it. A grid's letters take `fonts`.
void stretchControls(QWidget* parent, double across, double down, double fonts) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    const QRect g = w->geometry();
    const int left = qRound(g.x() * across);
    const int top = qRound(g.y() * down);
    const int right = qRound((g.x() + g.width()) * across);
    const int bottom = qRound((g.y() + g.height()) * down);
    w->setGeometry(left, top, right - left, bottom - top);
    if (auto* grid = qobject_cast<spread::SpreadView*>(w)) grid->stretch(across, down, fonts);
    if (holdsPlacedControls(w)) stretchControls(w, across, down, fonts);
  }
}

// Scales the letters of the screen and of every control in it that has its own, by `factor`.
// All are read first: a control whose own font names only a style takes its size from the
// screen's, which changes on the way.
void scaleFonts(QWidget* screen, double factor) {
  auto scaled = [factor](QFont f) {
    if (f.pixelSize() > 0)
      f.setPixelSize(std::max(1, qRound(f.pixelSize() * factor)));
    else
      f.setPointSizeF(f.pointSizeF() * factor);
    return f;
  };
  QList<std::pair<QWidget*, QFont>> own;
  for (QWidget* w : screen->findChildren<QWidget*>())
    if (w->window() == screen && w->testAttribute(Qt::WA_SetFont)) own.append({w, w->font()});
  screen->setFont(scaled(screen->font()));
  for (const auto& [w, f] : own) w->setFont(scaled(f));
}

}  // namespace

void fitToPanel(QWidget* screen, int designWidthTwips, int designHeightTwips) {
  const QRect panel = panelRect();
  const QSize built = screen->size();
  if (built.isEmpty() || panel.isEmpty() || designWidthTwips <= 0 || designHeightTwips <= 0) return;
  const double width = designWidthTwips / 15.0;
  const double height = designHeightTwips / 15.0;
  const double fx = std::min(1.0, panel.width() / width);
  const double fy = std::min(1.0, panel.height() / height);
  const QSize size(qRound(width * fx), qRound(height * fy));
  const double fonts = std::min(fx, fy) / screenScale();
  scaleFonts(screen, fonts);
  screen->setGeometry(QRect(panel.topLeft(), size));
  stretchControls(screen, double(size.width()) / built.width(), double(size.height()) / built.height(), fonts);
}

void fillPanel(QWidget* screen) {
  const QRect panel = panelRect();
  const QSize built = screen->size();
  if (built.isEmpty() || panel.isEmpty()) return;
  const double across = double(panel.width()) / built.width();
  const double down = double(panel.height()) / built.height();
  screen->setGeometry(panel);
  stretchControls(screen, across, down, 1.0);
}

Backdrop::Backdrop()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
  setObjectName(QStringLiteral("backdrop"));
  // A desktop window to a window manager: kept below the others, never in the task bar.
  setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
  setAttribute(Qt::WA_ShowWithoutActivating);
  paintBackground(this, kScreenBack);
  qApp->installEventFilter(this);
  follow();
}

Backdrop::~Backdrop() = default;

bool Backdrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
      if (watched != this && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() && !pending_) {
        pending_ = true;
        QTimer::singleShot(0, this, &Backdrop::follow);
      }
      break;
    default: break;
  }
  return false;
}

void Backdrop::follow() {
  pending_ = false;
  bool anyShown = false;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if (w == this || type == Qt::ToolTip || type == Qt::Popup) continue;
    if (w->isVisible() && !w->isMinimized()) anyShown = true;
  }
  if (!anyShown) {
    hide();
    return;
  }
  if (geometry() != panelRect()) setGeometry(panelRect());
  if (!isVisible()) show();
  // A window shown last lies on top where no window manager keeps this one below.
  lower();
}

}  // namespace mes
