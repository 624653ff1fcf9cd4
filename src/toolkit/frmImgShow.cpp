/*
 * Builds the one picture viewer and two free helpers. The viewer is a window whose single label
 * fills it edge to edge and scales the picture to its size; the window filters that label's mouse
 * events to drag itself and to close on a double click. showPicture reuses the instance held in a
 * guarded pointer, and because a closed viewer deletes itself, that pointer then empties and the
 * next call builds a fresh viewer.
 */
#include "toolkit/frmImgShow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "toolkit/Twips.h"

frmImgShow::frmImgShow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
  // Closing deletes the window, which clears instance_.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("이미지보기"));
  // This replaces the flags given to the base constructor, leaving a title bar with only a close
  // button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  img_ = new QLabel(this);
  img_->setObjectName(QStringLiteral("img"));
  img_->setFrameShape(QFrame::Box);
  img_->setScaledContents(true);
  img_->installEventFilter(this);
  layout->addWidget(img_);
}

frmImgShow* frmImgShow::showPicture(const QPixmap& picture) {
  if (!instance_) instance_ = new frmImgShow();
  frmImgShow* w = instance_;
  w->img_->setPixmap(picture);
  const QRect place = mes::windowRect(1000, 1000, 10000, 10000);
  // Size and place are set on every call, so a viewer the worker dragged away jumps back when
  // shown again.
  w->setFixedSize(place.size());
  w->move(place.topLeft());
  w->show();
  return w;
}

bool frmImgShow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != img_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      close();
      return true;
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Only a press with the left button alone starts a drag.
      if (e->buttons() == Qt::LeftButton) {
        dragging_ = true;
        // The grab point is in label coordinates, which match the window's because the layout has
        // no margins.
        grab_ = e->position().toPoint();
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Moves by the cursor's offset from the grab point: grabbed at (10, 10), cursor now at (15,
      // 12) moves the window by (5, 2).
      if (dragging_) move(pos() - (grab_ - e->position().toPoint()));
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dragging_ = false;
      // Mouse events are consumed so the label never handles them.
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void gsShowImage(const QPixmap& picture) { frmImgShow::showPicture(picture); }

void gsImeAlpha(QWidget* control) {
  // A null control is ignored.
  if (!control) return;
  control->setAttribute(Qt::WA_InputMethodEnabled, false);
  control->setInputMethodHints(control->inputMethodHints() | Qt::ImhPreferLatin |
                               Qt::ImhNoPredictiveText);
}
