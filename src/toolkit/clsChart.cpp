/*
 * Implements clsChart's two bindings over one private bind, which differ only in the gantt flag.
 * bind reads the query's rows in one go under a busy pointer and checks them: at least one record,
 * both named fields present, and every label and value non-null with the value a number. Only then
 * does it build a ChartData and hand it to the sink set by Spr. Each check stops at the first bad
 * record, so the sink receives either a whole new data object or nothing.
 */
#include "clsChart.h"

#include "SpreadModel.h"
#include "data/BusyPointer.h"
#include "data/DbRead.h"
#include "data/ModFN.h"

using namespace mes;
using namespace mes::chart;

namespace {

// The failures the binder reports itself, numbered and worded as the plant's error logs have
// always shown them.
const DbError kNoRecord{3021,
                        QStringLiteral("BOF 또는 EOF 중 하나가 True이거나 현재 레코드가 삭제되었습니다. "
                                       "요청한 작업에는 현재 레코드가 필요합니다.")};
const DbError kNoField{3265, QStringLiteral("요청한 이름 또는 서수에 해당하는 항목을 컬렉션에서 찾을 수 없습니다.")};
const DbError kNullValue{94, QStringLiteral("Null을 잘못 사용했습니다.")};
const DbError kNotNumber{13, QStringLiteral("형식이 일치하지 않습니다.")};

// One checked record: the label field's text and the value field's number, gathered for every
// record before any list is built.
struct Point {
  QString label;
  double value = 0;
};

}  // namespace

int clsChart::SetbindRS(const SqlStatement& argSql, const QString& argX, const QString& argY,
                        const QString& argCaption) {
  return bind(argSql, argX, argY, argCaption, false);
}

int clsChart::SetbindRSGantt(const SqlStatement& argSql, const QString& argX, const QString& argY,
                             const QString& argCaption) {
  return bind(argSql, argX, argY, argCaption, true);
}

int clsChart::bind(const SqlStatement& sql, const QString& x, const QString& y, const QString& caption, bool gantt) {
  pointer::busy();
  const ReadResult read = readRows(sql, ReadPolicy::chart(), caption);
  pointer::normal();
  if (read.status == ReadResult::Status::NoConnection) return -99;
  if (!read.ok()) return 0;
  // What the binder finds wrong with the rows themselves goes the same way.
  auto fail = [&caption](const DbError& err) {
    pointer::normal();
    gsErrorProc(err, err.description, caption);
    return 0;
  };
  Recordset rs = read.rows;
  if (rs.recordCount() == 0) return fail(kNoRecord);
  const int xField = rs.fieldIndex(x);
  const int yField = rs.fieldIndex(y);
  if (xField < 0 || yField < 0) return fail(kNoField);

  QList<Point> points;
  points.reserve(rs.recordCount());
  // Every record is checked before the chart is touched, so one NULL or non-numeric value anywhere
  // reports and returns with the chart as it was.
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const QVariant label = rs.value(xField);
    const QVariant value = rs.value(yField);
    if (label.isNull() || value.isNull()) return fail(kNullValue);
    const std::optional<double> number = spread::parseNumber(value.toString());
    if (!number) return fail(kNotNumber);
    points.append({label.toString(), *number});
  }

  ChartData data;
  if (!gantt) {
    ChartList values = ChartList::ofValues({});
    ChartList labels = ChartList::ofLabels({});
    for (const Point& p : points) {
      values.values.append(p.value);
      labels.labels.append(p.label);
    }
    data.lists = {values, labels};
  } else {
    // Odd records (first, third, ...) form the first pair, even records the second.
    ChartList oddValues = ChartList::ofValues({});
    ChartList oddLabels = ChartList::ofLabels({});
    ChartList evenValues = ChartList::ofValues({});
    ChartList evenLabels = ChartList::ofLabels({});
    for (qsizetype i = 0; i < points.size(); ++i) {
      // i counts from 0, so the first record (i = 0) is odd: with five records, records 1, 3 and 5
      // go to the first pair and records 2 and 4 to the second.
      const bool odd = i % 2 == 0;
      (odd ? oddValues : evenValues).values.append(points[i].value);
      (odd ? oddLabels : evenLabels).labels.append(points[i].label);
    }
    data.lists = {oddValues, oddLabels, evenValues, evenLabels};
  }
  // Without a sink set through Spr, the lists are built and dropped, and the call still returns 0.
  if (chart_) chart_->setChartData(data);
  pointer::normal();
  return 0;
}
