/*
 * Builds an "HH:MM" entry from digit keys, adding the colon by itself after two digits, and checks
 * whether a complete entry is a valid time of day.
 */
#include "rules/production/TimeEntry.h"

namespace mes {

namespace {
constexpr int kFullLength = 5;  // "HH:MM"
}

void TimeEntry::press(int digit) {
  if (digit < 0 || digit > 9 || text_.size() >= kFullLength) return;
  // Backspace over the colon leaves two digits, so the next digit press restores the colon before
  // itself.
  if (text_.size() == 2) text_ += QLatin1Char(':');
  text_ += QChar(u'0' + digit);
}

void TimeEntry::backspace() { text_.chop(1); }

bool TimeEntry::isValidTime(const QString& text) {
  if (text.size() != kFullLength || text[2] != QLatin1Char(':')) return false;
  for (int i : {0, 1, 3, 4})
    if (text[i] < u'0' || text[i] > u'9') return false;
  const int hours = text.left(2).toInt();
  const int minutes = text.mid(3).toInt();
  return hours <= 23 && minutes <= 59;
}

}  // namespace mes
