#pragma once
// The on-screen keypads. frmKey2 (digits) and frmKey2_jaju (the inspection keypad: digits,
// ".", "OK" and "NG") take every number; frmKey2_EnglishandNum (letters, digits, "-", ".")
// and frmKey2_English (the same without digits) take codes. A keypad opens modally with an
// empty display; "등록" accepts a non-empty entry into KEYPAD_no and closes, "닫기" leaves
// KEYPAD_no empty and closes (Escape and a close by the window system count as "닫기").
// KEYPAD_no outlives the window and keeps its value until the next enter or close of the same
// keypad; on the letter keypads also until the first letter, digit or "-" of the next use.
// Nothing limits or checks the entry: that is the caller's business.
//
// Screens call mes::keypad(), mes::keypadJaju(), mes::keypadEnglishAndNum() and
// mes::keypadEnglish() (ToolkitDialogs.h), not these windows.
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <vector>

#include "toolkit/TouchButton.h"

namespace mes {

enum class KeypadKind { Numeric, Inspection, EnglishAndNum, English };
// The digit keys are numbered by their digit, the letters from LetterA on.
enum class KeypadKey : int {
  D0 = 0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
  Point, OK, NG, BackSpace, Clear, Enter, Close, Blank, Dash, Shift,
  LetterA = 'A', LetterZ = 'Z'
};
inline KeypadKey letterKey(char c) { return KeypadKey(int(c)); }

// What one key does to the display.
struct KeypadStep {
  enum Outcome { Stay, Accept, Close };
  QString display;
  Outcome outcome = Stay;
};
KeypadStep keypadPress(KeypadKind kind, KeypadKey key, const QString& display);

// What a letter keypad keeps while it is open; every opening starts from these values.
struct LetterKeypadState {
  bool lvLowerCase = false;
  int lvShiftCount = 2;
  bool lvDotUsed = false;
};
// One key of a letter keypad. keypadNo is the keypad's KEYPAD_no: the first letter, digit or
// "-" of a new use empties it (and the display) while it still holds an earlier result.
KeypadStep letterKeypadPress(LetterKeypadState& state, QString& keypadNo, KeypadKey key, const QString& display);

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
    QRect place;  // twips
    unsigned back;
    unsigned fore;
    KeypadKey key;
    bool visible = true;
  };
  struct Design {
    QRect window;   // twips
    unsigned back;  // BGR colour number
    QRect display;  // twips
    bool editableDisplay;
    double keyFontPt;
  };
  KeypadWindow(const Design& design, QString& result, const std::vector<Key>& keys, QWidget* parent);
  // What the key does; the numeric keypads' rules unless a keypad has its own.
  virtual KeypadStep step(KeypadKey key, const QString& display) = 0;
  QString& result() { return result_; }

 private:
  void press(KeypadKey key);
  QString& result_;
};

class NumericKeypadWindow : public KeypadWindow {
  Q_OBJECT
 protected:
  // Keys of the numeric keypads stand in four columns and four rows.
  struct GridKey {
    const char* name;
    QString caption;
    int column;  // 0..3
    int row;     // 0..3
    unsigned back;
    unsigned fore;
    KeypadKey key;
  };
  NumericKeypadWindow(KeypadKind kind, QString& result, const QRect& twipsGeometry, unsigned back,
                      bool editableDisplay, std::vector<GridKey> keys, QWidget* parent);
  KeypadStep step(KeypadKey key, const QString& display) override;

 private:
  static std::vector<Key> placed(std::vector<GridKey> keys);
  KeypadKind kind_;
};

class frmKey2 : public NumericKeypadWindow {
  Q_OBJECT
 public:
  explicit frmKey2(QWidget* parent = nullptr);
  static inline QString KEYPAD_no;
};

// The inspection keypad's display takes a physical keyboard's typing as well, and enter
// accepts whatever it then holds.
class frmKey2_jaju : public NumericKeypadWindow {
  Q_OBJECT
 public:
  explicit frmKey2_jaju(QWidget* parent = nullptr);
  static inline QString KEYPAD_no;
};

// The letter keypads. A caller that takes a secret passes QLineEdit::Password, so the display
// shows the entry masked, and empties KEYPAD_no once it has read it.
class LetterKeypadWindow : public KeypadWindow {
  Q_OBJECT
 protected:
  LetterKeypadWindow(bool withDigits, QString& result, QLineEdit::EchoMode echo, QWidget* parent);
  KeypadStep step(KeypadKey key, const QString& display) override;

 private:
  static std::vector<Key> keys(bool withDigits);
  LetterKeypadState state_;
};

class frmKey2_EnglishandNum : public LetterKeypadWindow {
  Q_OBJECT
 public:
  explicit frmKey2_EnglishandNum(QLineEdit::EchoMode echo = QLineEdit::Normal, QWidget* parent = nullptr);
  static inline QString KEYPAD_no;
};

class frmKey2_English : public LetterKeypadWindow {
  Q_OBJECT
 public:
  explicit frmKey2_English(QLineEdit::EchoMode echo = QLineEdit::Normal, QWidget* parent = nullptr);
  static inline QString KEYPAD_no;
};

}  // namespace mes
