#pragma once
// A finger on a grid, through the window system as a touch panel's events come: a tap, and a
// flick that drags the rows and lets go of them.
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWindow>

#include "toolkit/SpreadView.h"

namespace mes::test {

// A touch on the middle of that widget, through its window as the panel's touches come.
inline void touch(QWidget* w) {
  QWidget* window = w->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
}

// A touch at that point of the grid's rows that ends where it began.
inline void tap(spread::SpreadView* grid, QPoint at) {
  QWidget* window = grid->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(window, at));
}

// A finger put on the lower rows, dragged up by that share of the rows' height in a tenth of a
// second and lifted. Gives back how far the rows ran on after it was lifted, or -1 when they had
// not followed the finger up to then.
inline int flick(spread::SpreadView* grid, double share) {
  QWidget* window = grid->window();
  QWindow* handle = window->windowHandle();
  QScrollBar* rows = grid->verticalScrollBar();
  const QRect page = grid->viewport()->rect();
  const QPoint from = grid->viewport()->mapTo(window, QPoint(page.width() / 2, page.height() * 3 / 4));
  const int distance = int(page.height() * share);
  const int before = rows->value();
  QTest::mousePress(handle, Qt::LeftButton, {}, from);
  // The finger's moves come 20 ms apart, and the rows follow at the panel's frames.
  constexpr int kSteps = 5;
  for (int step = 1; step <= kSteps; ++step) {
    QTest::mouseMove(handle, from - QPoint(0, distance * step / kSteps), 20);
    QTest::qWait(20);
  }
  if (!QTest::qWaitFor([&] { return rows->value() - before >= distance * 3 / 4; }, 1000)) return -1;
  const int atRelease = rows->value();
  QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, distance), 20);
  (void)QTest::qWaitFor([&] { return rows->value() > atRelease; }, 1000);
  return rows->value() - atRelease;
}

}  // namespace mes::test
