#pragma once
// The entry of the start and end time pickers, without the window: the worker types only
// digits, the colon after the hour comes by itself, and five characters ("HH:MM") is the most.
#include <QString>

namespace mes {

class TimeEntry {
 public:
  // A digit key: ignored once the entry is complete, and anything but 0-9 is ignored too.
  void press(int digit);
  void backspace();
  void clear() { text_.clear(); }
  const QString& text() const { return text_; }
  // Only a complete time of day may be written: "HH:MM" with hours 00-23 and minutes 00-59.
  bool isValid() const { return isValidTime(text_); }
  static bool isValidTime(const QString& text);

 private:
  QString text_;
};

}  // namespace mes
