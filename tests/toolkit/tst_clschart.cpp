// The chart binder: the lists a chart receives for a plain and a Gantt binding, the closed
// connection, and the failures that leave the chart as it was.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QTest>

#include "TestSupport.h"
#include "data/BusyPointer.h"
#include "toolkit/QtChartSink.h"
#include "toolkit/clsChart.h"

using namespace mes;
using namespace mes::chart;

namespace {

// Keeps every data object handed to the chart, in order, so a test can count the calls (one on
// success, none on failure) and read the lists back.
struct RecordingSink : ChartSink {
  QList<ChartData> received;
  void setChartData(const ChartData& data) override { received.append(data); }
};

// The lists as text, in the order the chart received them: numbers and labels alike.
QList<QStringList> lists(const ChartData& data) {
  QList<QStringList> out;
  for (const ChartList& l : data.lists) {
    if (l.kind == ChartList::Kind::Labels) {
      out.append(l.labels);
    } else {
      QStringList v;
      for (double d : l.values) v.append(QString::number(d));
      out.append(v);
    }
  }
  return out;
}

}  // namespace

class TstClsChart : public QObject {
  Q_OBJECT
 private slots:
  // Each test gets a fresh environment and table; Amount is TEXT, so the binder must turn the
  // stored text into numbers, which the "not a number" row relies on.
  void init() {
    env = std::make_unique<test::Env>();
    QVERIFY(env->openDb());
    QVERIFY(env->exec("CREATE TABLE T_CHART (seq INTEGER, Label TEXT, Amount TEXT)"));
  }
  void cleanup() { env.reset(); }

  void bindings_data();
  void bindings();
  void closedConnectionIsSilent();
  void failuresKeepTheChart_data();
  void failuresKeepTheChart();
  void qtChartDrawsEachValueList();

 private:
  // Row i holds seq i, the i-th capital letter and i as text: rows(3) gives (1, 'A', '1'), (2,
  // 'B', '2'), (3, 'C', '3').
  void rows(int n) {
    for (int i = 1; i <= n; ++i)
      QVERIFY(env->exec(QStringLiteral("INSERT INTO T_CHART VALUES (%1, '%2', '%1')").arg(i).arg(QChar('A' + i - 1))));
  }
  std::unique_ptr<test::Env> env;
};

void TstClsChart::bindings_data() {
  QTest::addColumn<int>("records");
  QTest::addColumn<bool>("gantt");
  QTest::addColumn<QList<QStringList>>("expected");
  QTest::newRow("plain, three") << 3 << false << QList<QStringList>{{"1", "2", "3"}, {"A", "B", "C"}};
  // A Gantt binding deals the rows out in turn: odd rows to the first value and label pair, even
  // rows to the second, so three rows give {1, 3}, {A, C}, {2}, {B}.
  QTest::newRow("gantt, three") << 3 << true << QList<QStringList>{{"1", "3"}, {"A", "C"}, {"2"}, {"B"}};
  // With one row the second pair is still sent, empty, so the chart always gets four lists.
  QTest::newRow("gantt, one") << 1 << true << QList<QStringList>{{"1"}, {"A"}, {}, {}};
  QTest::newRow("gantt, four") << 4 << true << QList<QStringList>{{"1", "3"}, {"A", "C"}, {"2", "4"}, {"B", "D"}};
}

void TstClsChart::bindings() {
  QFETCH(int, records);
  QFETCH(bool, gantt);
  QFETCH(QList<QStringList>, expected);
  rows(records);
  RecordingSink sink;
  clsChart chart;
  chart.Spr(&sink);
  // Field names are found whatever their case.
  const SqlStatement sql("SELECT Label, Amount FROM T_CHART ORDER BY seq");
  const int result = gantt ? chart.SetbindRSGantt(sql, "label", "AMOUNT", "chart")
                           : chart.SetbindRS(sql, "label", "AMOUNT", "chart");
  // Zero here only proves no early return; the one received object below is what proves the
  // binding worked.
  QCOMPARE(result, 0);
  QCOMPARE(sink.received.size(), 1);
  QCOMPARE(lists(sink.received.first()), expected);
  QVERIFY(env->prompts.asked.isEmpty());
  // The busy pointer shown while the query runs must be released on the way out.
  QVERIFY(!pointer::isBusy());
}

void TstClsChart::closedConnectionIsSilent() {
  rows(2);
  // Resetting the shared connection leaves it closed, and both binders then return -99 without
  // querying, prompting or touching the chart.
  gAdoCn().reset();
  RecordingSink sink;
  clsChart chart;
  chart.Spr(&sink);
  QCOMPARE(chart.SetbindRS("SELECT Label, Amount FROM T_CHART", "Label", "Amount"), -99);
  QCOMPARE(chart.SetbindRSGantt("SELECT Label, Amount FROM T_CHART", "Label", "Amount"), -99);
  QVERIFY(sink.received.isEmpty());
  QVERIFY(env->prompts.asked.isEmpty());
  QVERIFY(!pointer::isBusy());
  QVERIFY(!gAdoCn().isOpen());  // no reconnection tried
}

void TstClsChart::failuresKeepTheChart_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("x");
  QTest::addColumn<QString>("y");
  QTest::newRow("no records") << "SELECT Label, Amount FROM T_CHART WHERE 1 = 0" << "Label" << "Amount";
  QTest::newRow("unknown field") << "SELECT Label, Amount FROM T_CHART" << "Label" << "Qty";
  QTest::newRow("null value") << "SELECT Label, NULL AS Amount FROM T_CHART" << "Label" << "Amount";
  QTest::newRow("not a number") << "SELECT Label, Label AS Amount FROM T_CHART" << "Label" << "Amount";
  QTest::newRow("bad query") << "SELECT nothing FROM T_NONE" << "Label" << "Amount";
}

// Each failing case returns 0, the same as success, so only the empty sink and the single prompt
// tell a failure apart.
void TstClsChart::failuresKeepTheChart() {
  QFETCH(QString, sql);
  QFETCH(QString, x);
  QFETCH(QString, y);
  rows(2);
  RecordingSink sink;
  clsChart chart;
  chart.Spr(&sink);
  // The fourth argument names the caller's location, which the error log must repeat.
  QCOMPARE(chart.SetbindRS(SqlStatement(sql), x, y, "차트"), 0);
  QVERIFY(sink.received.isEmpty());
  // One box with the failure's description, and the log entry at the caller's location.
  QCOMPARE(env->prompts.asked.size(), 1);
  QVERIFY(!env->prompts.asked.first().text.isEmpty());
  QVERIFY(!pointer::isBusy());
  // The log is read back from the file the environment keeps, and printed whole if the location is
  // missing.
  const QString log = QString::fromUtf8(env->readFile(QStringLiteral("202612.err")));
  QVERIFY2(log.contains(QStringLiteral("ERR LOCATION : 차트")), qPrintable(log));
}

// Drives the real Qt Charts sink without a database: each value list becomes one bar set, and
// labels travel with them.
void TstClsChart::qtChartDrawsEachValueList() {
  QtChartSink vertical;
  vertical.setChartData({{ChartList::ofValues({1, 2, 3}), ChartList::ofLabels({"A", "B", "C"})}});
  auto* bars = qobject_cast<QBarSeries*>(vertical.chart()->series().value(0));
  QVERIFY(bars);
  QCOMPARE(bars->count(), 1);
  // at(2) is the third bar of the only set, the value 3.
  QCOMPARE(bars->barSets().first()->at(2), 3.0);

  QtChartSink gantt(QtChartSink::Orientation::Horizontal);
  gantt.setChartData({{ChartList::ofValues({1, 3}), ChartList::ofLabels({"A", "C"}), ChartList::ofValues({2}),
                       ChartList::ofLabels({"B"})}});
  auto* horizontal = qobject_cast<QHorizontalBarSeries*>(gantt.chart()->series().value(0));
  QVERIFY(horizontal);
  // Two value lists make two bar sets in one horizontal series.
  QCOMPARE(horizontal->count(), 2);
  // A second data object replaces the first.
  gantt.setChartData({{ChartList::ofValues({5}), ChartList::ofLabels({"E"})}});
  // Still one series afterwards, holding one set: the old series was dropped, not added to.
  QCOMPARE(gantt.chart()->series().size(), 1);
  QCOMPARE(qobject_cast<QAbstractBarSeries*>(gantt.chart()->series().first())->count(), 1);
}

QTEST_MAIN(TstClsChart)
#include "tst_clschart.moc"
