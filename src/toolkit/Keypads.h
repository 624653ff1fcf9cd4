#pragma once
// The numeric keypads on which the worker types every number: frmKey2 (digits) and
// frmKey2_jaju (the inspection keypad: digits, ".", "OK" and "NG"). A keypad opens modally
// with an empty display; "등록" accepts a non-empty entry into KEYPAD_no and closes, "닫기"
// leaves KEYPAD_no empty and closes (Escape and a close by the window system count as "닫기").
// KEYPAD_no outlives the window and keeps its value until the next enter or close of the same
// keypad. Nothing limits or checks the entry: that is the caller's business.
//
// Screens call mes::keypad() and mes::keypadJaju() (ToolkitDialogs.h), not these windows.
#include <QDialog>
#include <QString>
#include <vector>

#include "toolkit/TouchButton.h"

class QLineEdit;

namespace mes {

enum class KeypadKind { Numeric, Inspection };
// The digit keys are numbered by their digit.
enum class KeypadKey : int { D0 = 0, D1, D2, D3, D4, D5, D6, D7, D8, D9, Point, OK, NG, BackSpace, Clear, Enter, Close, Blank };

// What one key does to the display.
struct KeypadStep {
  enum Outcome { Stay, Accept, Close };
  QString display;
  Outcome outcome = Stay;
};
KeypadStep keypadPress(KeypadKind kind, KeypadKey key, const QString& display);

class KeypadWindow : public QDialog {
  Q_OBJECT
 public:
  QLineEdit* Text2 = nullptr;
  // Escape, or a close by the window system, is the close key: the result is empty text.
  void reject() override;

 protected:
  struct Key {
    const char* name;
    QString caption;
    int column;  // 0..3
    int row;     // 0..3
    unsigned back;
    unsigned fore;
    KeypadKey key;
  };
  KeypadWindow(KeypadKind kind, QString& result, const QRect& twipsGeometry, unsigned back, bool editableDisplay,
               const std::vector<Key>& keys, QWidget* parent);
  // The keys given plus the digits 1 to 9, which both keypads place alike.
  static std::vector<Key> withDigits(std::vector<Key> keys);

 private:
  void press(KeypadKey key);
  KeypadKind kind_;
  QString& result_;
};

class frmKey2 : public KeypadWindow {
  Q_OBJECT
 public:
  explicit frmKey2(QWidget* parent = nullptr);
  static inline QString KEYPAD_no;
};

// The inspection keypad's display takes a physical keyboard's typing as well, and enter
// accepts whatever it then holds.
class frmKey2_jaju : public KeypadWindow {
  Q_OBJECT
 public:
  explicit frmKey2_jaju(QWidget* parent = nullptr);
  static inline QString KEYPAD_no;
};

}  // namespace mes
