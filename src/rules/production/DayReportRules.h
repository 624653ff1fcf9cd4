#pragma once
// The arithmetic of the production entry screen, kept apart from its window so that tests
// reach it directly: numbers read from label texts, the elapsed minutes of a run and the
// material input quantities.
#include <QDateTime>
#include <QString>
#include <optional>

namespace mes::dayreport {

// A label's text read as a number (as the grids read theirs); nullopt for empty or other text.
std::optional<double> labelNumber(const QString& text);
// The same rounded to a whole number, halves to the even neighbour ("2.5" gives 2, "3.5"
// gives 4): the quantity module's label rule.
std::optional<qint64> labelWhole(const QString& text);

// What a material row of the run consumes: the good quantity only as far as it grew since the
// run was loaded, the bad quantity in full. Kept to 6 decimals, as every quantity that is later
// cut to whole units: in binary 100 x 0.29 is 28.999999999999996, which would issue 28, not 29.
double inputQuantity(double good, double loadedGood, double bad, double usage);

// Whole minutes between two moments, counted as minute boundaries passed (seconds ignored);
// negative when `to` lies before `from`.
qint64 minutesBetween(const QDateTime& from, const QDateTime& to);

// Worked minutes, the production screen's and the process inspection's alike: the minute
// boundaries passed from the start to the end, never negative. An end before its start can only
// be the clock set back (a time correction) after the start was taken: 0 minutes.
qint64 workedMinutes(const QDateTime& start, const QDateTime& end);
// The moment of an end known by its clock time alone, taken on the day `takenOn`: on the start's
// day, or, when earlier than the start and taken on a later day than the start, on the day after
// the start (a shift past midnight). Taken on the start's own day, an end earlier than the start
// stays before it, and taken on an earlier day than the start's it lies on that day, whatever
// its clock time: either way the clock was set back, not a day gone by.
QDateTime endAtClock(const QDateTime& start, const QTime& end, const QDate& takenOn);

// The texts the elapsed minutes are computed from, as the screen holds them.
struct RunMoments {
  QString startDate;   // lblStDate "yyyy-MM-dd"
  QString startTime;   // lblStTime "HH:mm"
  QString endTime;     // lblEdTime "HH:mm", empty while no end time is known
  QString resumeDate;  // lblStopDate: the moment of the last resume, empty when never resumed
  QString resumeTime;  // lblStopTime
  qint64 storedMinutes = 0;  // minutes the run stored when it was stopped
};

// The elapsed minutes shown in lblMin, worked minutes each (never negative):
//  - with an end time: from start to end, the end taken now (endAtClock): on the start day, or on
//    the next day when it is earlier than the start and today is a later day than the start's (a
//    night shift past midnight);
//  - a resumed run: from the resume to now, plus the minutes stored at the stop;
//  - otherwise from the start to now.
// nullopt when a moment cannot be read; the label then keeps what it showed.
std::optional<qint64> elapsedMinutes(const RunMoments& m, const QDateTime& now);

// A day text and a clock text as one moment; invalid when either cannot be read.
QDateTime moment(const QString& day, const QString& clock);

}  // namespace mes::dayreport
