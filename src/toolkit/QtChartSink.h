#pragma once
// The chart a screen places where a chart binder draws: Qt Charts bars. Each value list of the
// data object becomes one bar set, labelled along the category axis by the label list that
// follows it; horizontal bars suit a Gantt binding.
#include <QChartView>

#include "clsChart.h"

namespace mes::chart {

class QtChartSink : public QChartView, public ChartSink {
  Q_OBJECT
 public:
  enum class Orientation { Vertical, Horizontal };
  explicit QtChartSink(Orientation orientation = Orientation::Vertical, QWidget* parent = nullptr);

  void setChartData(const ChartData& data) override;
  const ChartData& chartData() const { return data_; }

 private:
  Orientation orientation_;
  ChartData data_;
};

}  // namespace mes::chart
