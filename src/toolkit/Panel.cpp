#include "toolkit/Panel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>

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
// still touch and none reaches past the one that holds it.
void stretchControls(QWidget* parent, double across, double down) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    const QRect g = w->geometry();
    const int left = qRound(g.x() * across);
    const int top = qRound(g.y() * down);
    const int right = qRound((g.x() + g.width()) * across);
    const int bottom = qRound((g.y() + g.height()) * down);
    w->setGeometry(left, top, right - left, bottom - top);
    if (auto* grid = qobject_cast<spread::SpreadView*>(w)) grid->stretch(across, down);
    if (holdsPlacedControls(w)) stretchControls(w, across, down);
  }
}

}  // namespace

void fillPanel(QWidget* screen) {
  const QRect panel = panelRect();
  const QSize built = screen->size();
  if (built.isEmpty() || panel.isEmpty()) return;
  const double across = double(panel.width()) / built.width();
  const double down = double(panel.height()) / built.height();
  screen->setGeometry(panel);
  stretchControls(screen, across, down);
}

}  // namespace mes
