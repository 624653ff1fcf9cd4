// The production screen's arithmetic: elapsed minutes, label numbers and input quantities.
#include <QTest>
#include <cmath>

#include "rules/production/DayReportRules.h"

using namespace mes::dayreport;

class TstDayReportRules : public QObject {
  Q_OBJECT
 private slots:
  void elapsed_data();
  void elapsed();
  void labelWholeNumbers_data();
  void labelWholeNumbers();
  void inputQuantities_data();
  void inputQuantities();
};

void TstDayReportRules::elapsed_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("end");
  QTest::addColumn<QString>("resume");
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("day");  // the tick's day: days after the start's
  QTest::addColumn<QString>("now");
  QTest::addColumn<int>("minutes");  // -99999: the label keeps its text
  const QString none;
  // Only whole minutes count: 10:00 to 10:45:30 gives 45.
  QTest::newRow("from the start") << "10:00" << none << none << 0 << 0 << "10:45:30" << 45;
  QTest::newRow("seconds do not count") << "10:00" << none << none << 0 << 0 << "10:00:59" << 0;
  QTest::newRow("a minute boundary does") << "10:00" << none << none << 0 << 0 << "10:01:00" << 1;
  // The start was the day before: from 10:00 to 09:00 is 23 h, or 1380 minutes.
  QTest::newRow("from yesterday's start") << "10:00" << none << none << 0 << 1 << "09:00:00" << 1380;
  // Counting restarts at the resume and adds the stored minutes: 13:00 to 13:20:10 is 20, plus 30
  // gives 50.
  QTest::newRow("resumed adds the stored minutes") << "10:00" << none << "13:00" << 30 << 0 << "13:20:10" << 50;
  QTest::newRow("stopped in its first minute") << "10:00" << none << "13:00" << 0 << 0 << "13:20:00" << 20;
  // Once an end time is set, the tick's time no longer counts: the result is 30 at 15:00 all the
  // same.
  QTest::newRow("end time after the start") << "10:00" << "10:30" << "13:00" << 30 << 0 << "15:00:00" << 30;
  // An end before the start falls on the next day: 10:00 to 09:30 is 23.5 h, or 1410 minutes.
  QTest::newRow("end time earlier: next day") << "10:00" << "09:30" << none << 0 << 1 << "11:00:00" << 1410;
  // 22:00 to 06:00 is 480 minutes; the tick at 06:30 adds nothing.
  QTest::newRow("night shift past midnight") << "22:00" << "06:00" << none << 0 << 1 << "06:30:00" << 480;
  // A clock set back (a time correction) on the start's own day: worked minutes never go below 0,
  // and an end before the start that day is no day gone by.
  QTest::newRow("clock set back behind the start") << "10:00" << none << none << 0 << 0 << "09:02:00" << 0;
  // The resumed part stops at 0 when the clock sits before the resume, and the stored 30 stays.
  QTest::newRow("clock set back behind the resume") << "10:00" << none << "13:00" << 30 << 0 << "12:50:00" << 30;
  QTest::newRow("end time earlier, the same day") << "10:00" << "09:02" << none << 0 << 0 << "09:03:00" << 0;
  // The clock set back across midnight, to the day before the start's: a running run and a run
  // with an end time alike, whatever the clock times.
  QTest::newRow("clock set back to the day before") << "00:10" << none << none << 0 << -1 << "23:10:00" << 0;
  QTest::newRow("end time, the day before") << "00:10" << "23:10" << none << 0 << -1 << "23:10:30" << 0;
  QTest::newRow("end time earlier, the day before") << "10:00" << "09:30" << none << 0 << -1 << "11:00:00" << 0;
  // A start that is not HH:mm, or no start at all, gives an empty result, so the label keeps its
  // text.
  QTest::newRow("start time unreadable") << "12" << none << none << 0 << 0 << "13:00:00" << -99999;
  QTest::newRow("no start yet") << none << none << none << 0 << 0 << "13:00:00" << -99999;
}

void TstDayReportRules::elapsed() {
  QFETCH(QString, start);
  QFETCH(QString, end);
  QFETCH(QString, resume);
  QFETCH(int, stored);
  QFETCH(int, day);
  QFETCH(QString, now);
  QFETCH(int, minutes);
  RunMoments m;
  // Dates are set only where a time is given, and always on the same day, so an empty time means
  // no moment at all; the day offset moves only the tick.
  m.startDate = start.isEmpty() ? QString() : QStringLiteral("2026-12-12");
  m.startTime = start;
  m.endTime = end;
  m.resumeDate = resume.isEmpty() ? QString() : QStringLiteral("2026-12-12");
  m.resumeTime = resume;
  m.storedMinutes = stored;
  const QDateTime at(QDate(2026, 12, 12).addDays(day), QTime::fromString(now, QStringLiteral("HH:mm:ss")));
  const auto got = elapsedMinutes(m, at);
  if (minutes == -99999)
    QVERIFY(!got.has_value());
  else
    QCOMPARE(got.value_or(-1), qint64(minutes));
}

void TstDayReportRules::labelWholeNumbers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<qint64>("value");
  QTest::newRow("plain") << "105" << true << qint64(105);
  QTest::newRow("blanks and separators") << " 1,234 " << true << qint64(1234);
  // Halves round to even: 2.5 gives 2 and 3.5 gives 4.
  QTest::newRow("half to even down") << "2.5" << true << qint64(2);
  QTest::newRow("half to even up") << "3.5" << true << qint64(4);
  QTest::newRow("negative") << "-3" << true << qint64(-3);
  QTest::newRow("empty") << "" << false << qint64(0);
  QTest::newRow("minutes text") << "45분" << false << qint64(0);
}

void TstDayReportRules::labelWholeNumbers() {
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(qint64, value);
  const auto got = labelWhole(text);
  QCOMPARE(got.has_value(), ok);
  if (ok) QCOMPARE(*got, value);
}

void TstDayReportRules::inputQuantities_data() {
  QTest::addColumn<double>("good");
  QTest::addColumn<double>("loadedGood");
  QTest::addColumn<double>("bad");
  QTest::addColumn<double>("usage");
  QTest::addColumn<double>("input");
  QTest::addColumn<qint64>("issued");  // the whole units a posting cuts from it
  // The input is (good − loadedGood + bad) × usage: (100 − 0 + 5) × 2 = 210, and (100 − 100 + 5) ×
  // 2 = 10.
  QTest::newRow("good and bad") << 100.0 << 0.0 << 5.0 << 2.0 << 210.0 << qint64(210);
  QTest::newRow("only what grew since the load") << 100.0 << 100.0 << 5.0 << 2.0 << 10.0 << qint64(10);
  QTest::newRow("defects alone, a fraction") << 0.0 << 0.0 << 5.0 << 0.5 << 2.5 << qint64(2);
  // Computed plainly in doubles, 100 × 0.29 and 100 × 0.57 fall just below 29 and 57.
  QTest::newRow("100 x 0.29 issues 29") << 100.0 << 0.0 << 0.0 << 0.29 << 29.0 << qint64(29);
  QTest::newRow("100 x 0.57 issues 57") << 100.0 << 0.0 << 0.0 << 0.57 << 57.0 << qint64(57);
  QTest::newRow("105 x 0.29") << 105.0 << 0.0 << 0.0 << 0.29 << 30.45 << qint64(30);
  QTest::newRow("nothing yet") << 0.0 << 0.0 << 0.0 << 6.0 << 0.0 << qint64(0);
}

void TstDayReportRules::inputQuantities() {
  QFETCH(double, good);
  QFETCH(double, loadedGood);
  QFETCH(double, bad);
  QFETCH(double, usage);
  QFETCH(double, input);
  QFETCH(qint64, issued);
  const double got = inputQuantity(good, loadedGood, bad, usage);
  // QCOMPARE on doubles allows a small error, so only the floor check below shows whether the
  // issued units come up one short.
  QCOMPARE(got, input);
  // A posting issues only whole units: 30.45 issues 30, and 2.5 issues 2.
  QCOMPARE(qint64(std::floor(got)), issued);
}

QTEST_GUILESS_MAIN(TstDayReportRules)
#include "tst_dayreportrules.moc"
