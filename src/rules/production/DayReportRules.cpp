#include "rules/production/DayReportRules.h"

#include <algorithm>
#include <cmath>

#include "rules/production/StockPosting.h"
#include "data/Quantity.h"

namespace mes::dayreport {

std::optional<double> labelNumber(const QString& text) { return qty::parseNumber(text); }

std::optional<qint64> labelWhole(const QString& text) { return qty::labelWhole(text); }

double inputQuantity(double good, double loadedGood, double bad, double usage) {
  return qty::round6((good - loadedGood + bad) * usage);
}

qint64 minutesBetween(const QDateTime& from, const QDateTime& to) {
  auto minuteOf = [](const QDateTime& t) {
    const qint64 s = t.toSecsSinceEpoch();
    return s >= 0 ? s / 60 : (s - 59) / 60;
  };
  return minuteOf(to) - minuteOf(from);
}

qint64 workedMinutes(const QDateTime& start, const QDateTime& end) {
  return std::max<qint64>(0, minutesBetween(start, end));
}

QDateTime endAtClock(const QDateTime& start, const QTime& end, const QDate& takenOn) {
  // Taken on a day before the start's, the end is where the clock stood: before the start.
  if (takenOn < start.date()) return QDateTime(takenOn, end);
  const QDateTime sameDay(start.date(), end);
  if (sameDay >= start || takenOn == start.date()) return sameDay;
  return sameDay.addDays(1);
}

QDateTime moment(const QString& day, const QString& clock) {
  const QDate d = QDate::fromString(day.trimmed(), QStringLiteral("yyyy-MM-dd"));
  const QTime t = QTime::fromString(clock.trimmed(), QStringLiteral("H:mm"));
  if (!d.isValid() || !t.isValid()) return QDateTime();
  return QDateTime(d, t);
}

std::optional<qint64> elapsedMinutes(const RunMoments& m, const QDateTime& now) {
  const QDateTime start = moment(m.startDate, m.startTime);
  if (!m.endTime.trimmed().isEmpty()) {
    const QDateTime end = moment(m.startDate, m.endTime);
    if (!start.isValid() || !end.isValid()) return std::nullopt;
    return workedMinutes(start, endAtClock(start, end.time(), now.date()));
  }
  // A resumed run is recognised by its resume moment, not by its stored minutes: a run stopped
  // within its first minute stores 0 and must still not count the time it stood still.
  if (!m.resumeDate.trimmed().isEmpty()) {
    const QDateTime resumed = moment(m.resumeDate, m.resumeTime);
    if (!resumed.isValid()) return std::nullopt;
    return workedMinutes(resumed, now) + m.storedMinutes;
  }
  if (!start.isValid()) return std::nullopt;
  return workedMinutes(start, now);
}

}  // namespace mes::dayreport
