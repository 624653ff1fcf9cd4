/*
 * Draws ChartData as Qt Charts bars. Each setChartData call keeps a copy of the data, clears the
 * previous series and axes, then builds one bar series in the chosen orientation with a category
 * axis and a value axis starting at zero. The legend stays hidden.
 */
#include "QtChartSink.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace mes::chart {

QtChartSink::QtChartSink(Orientation orientation, QWidget* parent)
    : QChartView(new QChart(), parent), orientation_(orientation) {
  setRenderHint(QPainter::Antialiasing);
  chart()->legend()->setVisible(false);
}

void QtChartSink::setChartData(const ChartData& data) {
  data_ = data;
  QChart* c = chart();
  c->removeAllSeries();
  // removeAxis hands the axis back to the caller, so it is deleted here; otherwise each call would
  // leave the previous axes alive.
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    delete axis;
  }

  QAbstractBarSeries* series = nullptr;
  if (orientation_ == Orientation::Horizontal)
    series = new QHorizontalBarSeries();
  else
    series = new QBarSeries();

  // A value list names its bars by the label list right after it; the category axis takes the
  // longest such list so that every bar has a place.
  QStringList categories;
  double top = 0;
  for (qsizetype i = 0; i < data.lists.size(); ++i) {
    const ChartList& list = data.lists[i];
    if (list.kind != ChartList::Kind::Values) continue;
    // Sets are named by their 1-based position among the value lists: "1", "2" and so on.
    auto* set = new QBarSet(QString::number(series->count() + 1));
    for (double v : list.values) {
      set->append(v);
      top = std::max(top, v);
    }
    series->append(set);
    // Example: Values(3 values), Labels(a,b,c), Values(5 values), Labels(a..e) yields the five
    // labels. A value list followed by another value list contributes no labels.
    if (i + 1 < data.lists.size() && data.lists[i + 1].kind == ChartList::Kind::Labels &&
        data.lists[i + 1].labels.size() > categories.size())
      categories = data.lists[i + 1].labels;
  }
  c->addSeries(series);

  auto* categoryAxis = new QBarCategoryAxis();
  categoryAxis->append(categories);
  auto* valueAxis = new QValueAxis();
  // When no value exceeds zero, empty data included, the axis runs from 0 to 1 so its range is
  // never empty.
  valueAxis->setRange(0, top > 0 ? top : 1);
  const bool horizontal = orientation_ == Orientation::Horizontal;
  // Horizontal bars swap the axes: categories on the left, values along the bottom.
  c->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
  c->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(categoryAxis);
  series->attachAxis(valueAxis);
}

}  // namespace mes::chart
