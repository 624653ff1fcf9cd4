#pragma once
// A finger on a grid, through the window system as a touch panel's events come: a tap, and a
// flick that drags the rows and lets go of them; and a click or a double click on a cell, as the
// grid's own mouse events bring them.
#include <QHeaderView>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWindow>
#include <utility>

#include "toolkit/SpreadView.h"

namespace mes::test {

// The shown button of that caption among buttons, or null: a test looks before it touches or
// reads one, and fails, naming it, where there is none.
template <class Button>
Button* shownButton(const QList<Button*>& buttons, const QString& caption) {
  for (Button* b : buttons)
    if (b->isVisible() && b->text() == caption) return b;
  return nullptr;
}

// A touch on the middle of that widget, through its window as the panel's touches come.
inline void touch(QWidget* w) {
  QVERIFY2(w, "nothing there to touch");
  QWidget* window = w->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window, w->rect().center()));
}

// A touch at that point of the grid's rows that ends where it began.
inline void tap(spread::SpreadView* grid, QPoint at) {
  QWidget* window = grid->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(window, at));
}

// Where a cell of the grid is touched, columns and rows from 1, the cell brought into view
// first: the widget that takes the touch and the point in it; no widget for a hidden cell,
// which nothing can touch. Column 0 is a row's header and row 0 a column's.
inline std::pair<QWidget*, QPoint> cellSpot(spread::SpreadView* grid, int col, int row) {
  if ((col > 0 && grid->isColumnHidden(col - 1)) || (row > 0 && grid->isRowHidden(row - 1))) return {};
  if (row == 0 || col == 0) {
    QHeaderView* h = row == 0 ? grid->horizontalHeader() : grid->verticalHeader();
    const int section = row == 0 ? col - 1 : row - 1;
    grid->scrollTo(row == 0 ? grid->model()->index(0, section) : grid->model()->index(section, 0));
    const int along = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
    return {h->viewport(), h->orientation() == Qt::Horizontal ? QPoint(along, h->height() / 2)
                                                               : QPoint(h->width() / 2, along)};
  }
  const QModelIndex i = grid->model()->index(row - 1, col - 1);
  grid->scrollTo(i);
  return {grid->viewport(), grid->visualRect(i).center()};
}

// A click on a cell, as the grid's own mouse events bring it.
inline void clickCell(spread::SpreadView* grid, int col, int row) {
  const auto [widget, at] = cellSpot(grid, col, row);
  QVERIFY2(widget, "a hidden cell cannot be touched");
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

// A double click on a cell.
inline void doubleClickCell(spread::SpreadView* grid, int col, int row) {
  const auto [widget, at] = cellSpot(grid, col, row);
  QVERIFY2(widget, "a hidden cell cannot be touched");
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

// A click on the cell of that column id.
inline void clickCell(spread::SpreadView* grid, const QString& colId, int row) {
  clickCell(grid, grid->GetColFromID(colId), row);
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
