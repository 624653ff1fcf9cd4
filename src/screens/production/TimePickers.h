#pragma once
// The twin time pickers of the production entry screen, frm_S_starttime and frm_S_endtime: a
// touch keypad that builds "HH:MM". They write nothing themselves: the answer is the time, and
// the production entry screen puts it into its start or end time label.
#include <QDialog>
#include <QList>

#include "rules/production/TimeEntry.h"

class QLabel;
class QPushButton;

namespace mes {

class TimePicker : public QDialog {
  Q_OBJECT
 public:
  // What the two windows differ in.
  struct Kind {
    QString windowName;  // also the prompt kind
    QString title;       // Label26
    QString message;     // shown for a wrong or incomplete entry
  };
  static const Kind& startKind();
  static const Kind& endKind();

  TimePicker(const Kind& kind, QWidget* parent = nullptr);

  // Saves: a complete time closes the window with it as the answer; anything else shows the
  // window's message and keeps the window open with an empty entry, so the time that was on the
  // production screen stays.
  void cmdSave_Click();
  // Closes without a time.
  void Command14_Click() { reject(); }
  void pressDigit(int digit);
  void cmdBackSpace_Click();

  QString entry() const { return entry_.text(); }
  // The chosen time; empty when the window was closed without one.
  QString answer() const { return answer_; }

  QLabel* Label26 = nullptr;
  QLabel* display = nullptr;  // lblStarttime or lblEndtime
  QList<QPushButton*> cmdNum;  // index = digit
  QPushButton* cmdBackSpace = nullptr;
  QPushButton* Command20 = nullptr;  // a key without action
  QPushButton* cmdSave = nullptr;
  QPushButton* Command14 = nullptr;

 private:
  void refresh();
  const Kind& kind_;
  TimeEntry entry_;
  QString answer_;
};

class frm_S_starttime : public TimePicker {
  Q_OBJECT
 public:
  explicit frm_S_starttime(QWidget* parent = nullptr) : TimePicker(startKind(), parent) {}
};

class frm_S_endtime : public TimePicker {
  Q_OBJECT
 public:
  explicit frm_S_endtime(QWidget* parent = nullptr) : TimePicker(endKind(), parent) {}
};

}  // namespace mes
