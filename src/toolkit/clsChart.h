#pragma once
// Binds a chart to a query the way the grid wrapper binds a grid: one field of every record is
// the label, another the value, and the chart receives the lists as one data object, values
// first. A Gantt binding deals the records alternately into two pairs of lists (odd records,
// then even records), so a chart can draw them as two series.
//
// The chart itself stands behind ChartSink; the Qt Charts one is QtChartSink, and tests hand
// in a sink that records what it receives.
#include <QList>
#include <QString>
#include <QStringList>

#include "data/DbRead.h"

namespace mes::chart {

// One list of a data object: numbers or texts.
struct ChartList {
  enum class Kind { Values, Labels };
  Kind kind = Kind::Values;
  QList<double> values;
  QStringList labels;

  static ChartList ofValues(QList<double> v) { return {Kind::Values, std::move(v), {}}; }
  static ChartList ofLabels(QStringList l) { return {Kind::Labels, {}, std::move(l)}; }
  bool operator==(const ChartList&) const = default;
};

// The lists in the order they were added.
struct ChartData {
  QList<ChartList> lists;
  bool operator==(const ChartData&) const = default;
};

// What a chart must offer: take a whole data object and draw from it. The object replaces
// whatever the chart drew before.
class ChartSink {
 public:
  virtual ~ChartSink() = default;
  virtual void setChartData(const ChartData& data) = 0;
};

}  // namespace mes::chart

class clsChart {
 public:
  // The chart the binder feeds; the screen owns it.
  void Spr(mes::chart::ChartSink* mSPR) { chart_ = mSPR; }
  mes::chart::ChartSink* Spr() const { return chart_; }

  // -99 when the shared connection is not open (silent, nothing tried); otherwise 0, after
  // success and after a failure alike. A failure (the query, a field the query lacks, a NULL
  // or non-numeric value, a query without records) is reported through gsErrorProc at
  // argCaption and leaves the chart as it was.
  int SetbindRS(const mes::SqlStatement& argSql, const QString& argX, const QString& argY,
                const QString& argCaption = QString());
  int SetbindRSGantt(const mes::SqlStatement& argSql, const QString& argX, const QString& argY,
                     const QString& argCaption = QString());

 private:
  int bind(const mes::SqlStatement& sql, const QString& x, const QString& y, const QString& caption, bool gantt);
  mes::chart::ChartSink* chart_ = nullptr;
};
