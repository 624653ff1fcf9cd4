/*
 * Turns key presses into display text for the four on-screen keypads, and builds their windows.
 * keypadPress and letterKeypadPress take the current display and return the new one with an
 * outcome; the letter rules also update a LetterKeypadState and the held result. KeypadWindow lays
 * out the display and one TouchButton per Key in twips. Each click runs the subclass's step() on
 * the display and writes the result back; on Accept it also copies the result into the result
 * reference, then closes. Each concrete keypad binds its own static KEYPAD_no as that reference.
 */
#include "toolkit/Keypads.h"

#include <QLabel>
#include <QLinearGradient>

#include "toolkit/KeyboardFollower.h"
#include "toolkit/Twips.h"

namespace mes {

namespace {
// These serve both as key captions and as the display text that marks a verdict, so keypadPress
// recognises a verdict by comparing the display with them.
const QString kOK = QStringLiteral("OK");
const QString kNG = QStringLiteral("NG");

constexpr unsigned kKeyGrey = rgbColor(224, 224, 224);
constexpr unsigned kLetterGrey = 0x00D0D0D0;
constexpr unsigned kDark = rgbColor(32, 32, 32);
constexpr unsigned kRed = rgbColor(220, 0, 0);
constexpr unsigned kBlue = rgbColor(0, 70, 220);
constexpr unsigned kWhite = rgbColor(255, 255, 255);
constexpr unsigned kEnterBack = rgbColor(90, 70, 200);   // blue-violet
constexpr unsigned kCloseBack = rgbColor(240, 100, 150);  // pink
constexpr unsigned kLetterBack = rgbColor(30, 90, 190);   // the blue of the letter keypads' gradient

// Keys of the numeric keypads are 2100 x 1500 twips in four columns and four rows.
constexpr int kKeyX[] = {240, 2520, 4800, 7080};
// Rows are 1560 twips apart and columns 2280, which leaves gaps of 60 and 180 twips between the
// keys.
constexpr int kKeyY[] = {2040, 3600, 5160, 6720};

// The letter keypads' nine-key rows.
constexpr int kLetterX[] = {120, 1440, 2760, 4080, 5400, 6720, 8040, 9360, 10680};

// These range checks rely on the enum's numbering: the digits are 0 to 9 and the letters are their
// ASCII codes.
bool isLetter(KeypadKey key) { return int(key) >= int(KeypadKey::LetterA) && int(key) <= int(KeypadKey::LetterZ); }
bool isDigit(KeypadKey key) { return int(key) >= int(KeypadKey::D0) && int(key) <= int(KeypadKey::D9); }
}  // namespace

// The digits D0 to D9 carry their own value, so a digit key is appended with
// QString::number(int(key)). For example, "12" followed by D5 gives "125".
KeypadStep keypadPress(KeypadKind kind, KeypadKey key, const QString& display) {
  const bool inspection = kind == KeypadKind::Inspection;
  // On the inspection keypad a verdict is a whole entry: the next digit starts a new one.
  const bool verdict = inspection && (display == kOK || display == kNG);
  switch (key) {
    case KeypadKey::Point:
      // The numeric keypad has no point key, so a stray Point leaves the display as it is.
      if (!inspection) return {display};
      // A point needs a digit before it; on "OK" the entry is gone and the point with it.
      if (verdict || display.isEmpty()) return {QString()};
      return {display + QLatin1Char('.')};
    case KeypadKey::OK: return {inspection ? kOK : display};
    case KeypadKey::NG: return {inspection ? kNG : display};
    // Backspace on a verdict clears it whole. On an empty display, left(-1) still gives an empty
    // text.
    case KeypadKey::BackSpace: return {verdict ? QString() : display.left(display.size() - 1)};
    case KeypadKey::Clear: return {QString()};
    // An empty entry is never accepted: Enter on an empty display keeps the window open.
    case KeypadKey::Enter: return {display, display.isEmpty() ? KeypadStep::Stay : KeypadStep::Accept};
    case KeypadKey::Close: return {display, KeypadStep::Close};
    default:
      // This also covers Blank, Dash, Shift and letters, which change nothing on these keypads.
      if (!isDigit(key)) return {display};
      // On the inspection keypad a digit after "OK" starts a new entry, so "OK" followed by D5
      // gives "5".
      return {(verdict ? QString() : display) + QString::number(int(key))};
  }
}

KeypadStep letterKeypadPress(LetterKeypadState& state, QString& keypadNo, KeypadKey key, const QString& display) {
  // A result still held from an earlier use is dropped by the first letter, digit or "-" of
  // this one, and the display with it. The "." it may have shown goes too, so a new one is
  // allowed again.
  auto freshEntry = [&](const QString& shown) {
    // Nothing is held, so this is an ordinary keystroke and the display is kept.
    if (keypadNo.isEmpty()) return shown;
    keypadNo.clear();
    state.lvDotUsed = false;
    return QString();
  };
  if (isLetter(key)) {
    // The enum value of a letter is its ASCII code, so it converts straight to a capital QChar.
    const QChar letter = QChar(int(key));
    const QString base = freshEntry(display);
    return {base + (state.lvLowerCase ? letter.toLower() : letter)};
  }
  if (isDigit(key)) return {freshEntry(display) + QString::number(int(key))};
  switch (key) {
    case KeypadKey::Dash: return {freshEntry(display) + QLatin1Char('-')};
    case KeypadKey::Point:
      // Only one point per entry is allowed. Point does not go through freshEntry, so it is added
      // to the display even while an earlier result is held.
      if (state.lvDotUsed) return {display};
      state.lvDotUsed = true;
      return {display + QLatin1Char('.')};
    case KeypadKey::BackSpace: {
      const QString shorter = display.left(display.size() - 1);
      // The point is allowed again only once the display has been emptied. Deleting the point
      // alone does not allow a new one.
      if (shorter.isEmpty()) state.lvDotUsed = false;
      return {shorter};
    }
    case KeypadKey::Clear:
      state.lvDotUsed = false;
      return {QString()};
    case KeypadKey::Shift:
      // The count starts at 2, so the first Shift keeps capitals (count 3), the second gives lower
      // case (count 4) and the third gives capitals again.
      state.lvLowerCase = state.lvShiftCount % 2 != 0;
      ++state.lvShiftCount;
      return {display};
    case KeypadKey::Enter:
    // The letter keypads share the numeric rules for these keys: Enter accepts only a non-empty
    // display, and Close closes.
    case KeypadKey::Close: return keypadPress(KeypadKind::Numeric, key, display);
    default: return {display};
  }
}

KeypadWindow::KeypadWindow(const Design& design, QString& result, const std::vector<Key>& keys, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), result_(result) {
  // The window is modal, so the screen behind it takes no input until a key or Escape closes it.
  setModal(true);
  const QRect& w = design.window;
  setGeometry(windowRect(w.x(), w.y(), w.width(), w.height()));
  paintBackground(this, design.back);

  // The display is first in the tab order, so it has the focus when the window opens.
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  const QRect& d = design.display;
  Text2->setGeometry(twipsRect(d.x(), d.y(), d.width(), d.height()));
  Text2->setFrame(false);
  Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Text2->setFont(designFont(kGulim, 36, true));
  // The display is read-only unless the design allows editing, so on most keypads only the keys
  // can fill it.
  Text2->setReadOnly(!design.editableDisplay);
  // The keypad's own keys fill its display; the on-screen keyboard would cover them.
  noOnScreenKeyboard(Text2);

  for (const Key& k : keys) {
    auto* b = new TouchButton(k.caption, this);
    b->setObjectName(QLatin1String(k.name));
    b->setBackColor(k.back);
    b->setForeColor(k.fore);
    // The shift key's caption is set smaller than the other keys'.
    b->setFont(designFont(kGulim, k.key == KeypadKey::Shift ? 20.25 : design.keyFontPt, true));
    b->setGeometry(twipsRect(k.place.x(), k.place.y(), k.place.width(), k.place.height()));
    b->setVisible(k.visible);
    const KeypadKey key = k.key;
    // The key is captured by value, so each button keeps its own key after the loop variable is
    // gone.
    connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
  }
  Text2->setFocus();
}

void KeypadWindow::press(KeypadKey key) {
  // step() is virtual, so numeric and letter keypads apply their own rules to the same press.
  const KeypadStep s = step(key, Text2->text());
  Text2->setText(s.display);
  if (s.outcome == KeypadStep::Accept) {
    // The result is written before accept(), so the caller finds it in KEYPAD_no once exec()
    // returns.
    result_ = s.display;
    accept();
  } else if (s.outcome == KeypadStep::Close) {
    reject();
  }
}

void KeypadWindow::reject() {
  // Cleared first so that Escape, the close key and the window system's close all leave an empty
  // result.
  result_.clear();
  QDialog::reject();
}

NumericKeypadWindow::NumericKeypadWindow(KeypadKind kind, QString& result, const QRect& twipsGeometry,
                                         unsigned back, bool editableDisplay, std::vector<GridKey> keys,
                                         QWidget* parent)
    : KeypadWindow({twipsGeometry, back, QRect(240, 600, 9015, 975), editableDisplay, 28}, result,
                   placed(std::move(keys)), parent),
      kind_(kind) {}

KeypadStep NumericKeypadWindow::step(KeypadKey key, const QString& display) { return keypadPress(kind_, key, display); }

std::vector<KeypadWindow::Key> NumericKeypadWindow::placed(std::vector<GridKey> keys) {
  // 1 to 9 fill the first three columns of the first three rows on both numeric keypads.
  for (int d = 1; d <= 9; ++d) {
    static const char* const names[] = {"cmd1", "cmd2", "cmd3", "cmd4", "cmd5", "cmd6", "cmd7", "cmd8", "cmd9"};
    // For example, 5 lands in column 1, row 1 at (2520, 3600), and 7 lands in column 0, row 2 at
    // (240, 5160). KeypadKey(d) is the digit key because D1 to D9 are numbered 1 to 9.
    keys.push_back({names[d - 1], QString::number(d), (d - 1) % 3, (d - 1) / 3, kKeyGrey, kDark, KeypadKey(d)});
  }
  std::vector<Key> out;
  for (const GridKey& k : keys) {
    // The point key is 15 twips shorter than the others.
    const int height = k.key == KeypadKey::Point ? 1485 : 1500;
    // The column and row index kKeyX and kKeyY directly, so they must stay within 0 to 3.
    out.push_back({k.name, k.caption, QRect(kKeyX[k.column], kKeyY[k.row], 2100, height), k.back, k.fore, k.key});
  }
  return out;
}

// Every frmKey2 writes into the one static KEYPAD_no, so its value outlives the window.
frmKey2::frmKey2(QWidget* parent)
    : NumericKeypadWindow(KeypadKind::Numeric, KEYPAD_no, QRect(795, 3000, 9615, 9000), 0x00E39613, false,
                          {
                              {"cmdCrea", "C", 3, 0, kKeyGrey, kRed, KeypadKey::Clear},
                              {"cmdBackSpace", "←", 3, 1, kKeyGrey, kBlue, KeypadKey::BackSpace},
                              {"Command19", "", 3, 2, kKeyGrey, kDark, KeypadKey::Blank},
                              {"cmd0", "0", 0, 3, kKeyGrey, kDark, KeypadKey::D0},
                              {"Command13", "등록", 1, 3, kEnterBack, kWhite, KeypadKey::Enter},
                              {"Command14", "닫기", 2, 3, kCloseBack, kWhite, KeypadKey::Close},
                              {"Command20", "", 3, 3, kKeyGrey, kDark, KeypadKey::Blank},
                          },
                          parent) {
  setObjectName(QStringLiteral("frmKey2"));
}

frmKey2_jaju::frmKey2_jaju(QWidget* parent)
    : NumericKeypadWindow(KeypadKind::Inspection, KEYPAD_no, QRect(9795, 3000, 9525, 8460), 0x00C0E0FF, true,
                          {
                              {"cmdOK", "OK", 3, 0, kKeyGrey, kDark, KeypadKey::OK},
                              {"cmd_NG", "NG", 3, 1, kKeyGrey, kRed, KeypadKey::NG},
                              {"Command13", "등록", 3, 2, kEnterBack, kWhite, KeypadKey::Enter},
                              {"cmdBackSpace", "←", 0, 3, kKeyGrey, kBlue, KeypadKey::BackSpace},
                              {"cmd0", "0", 1, 3, kKeyGrey, kDark, KeypadKey::D0},
                              {"Command3", ".", 2, 3, kKeyGrey, kDark, KeypadKey::Point},
                              {"Command14", "닫기", 3, 3, kCloseBack, kWhite, KeypadKey::Close},
                          },
                          parent) {
  setObjectName(QStringLiteral("frmKey2_jaju"));
}

LetterKeypadWindow::LetterKeypadWindow(bool withDigits, QString& result, QLineEdit::EchoMode echo, QWidget* parent)
    : KeypadWindow({withDigits ? QRect(3510, 6000, 12000, 7500) : QRect(795, 3000, 12000, 7005), kLetterBack,
                    QRect(840, 600, 10455, 855), false, 36},
                   result, keys(withDigits), parent) {
  // The background: a blue gradient with a white band behind the display.
  QLinearGradient gradient(0, 0, 0, height());
  // The gradient runs from a lighter shade at the top to kLetterBack at the bottom. height() is
  // already the design height, since the base constructor has set the geometry.
  gradient.setColorAt(0, winColor(kLetterBack).lighter(150));
  gradient.setColorAt(1, winColor(kLetterBack));
  QPalette pal = palette();
  pal.setBrush(QPalette::Window, gradient);
  setPalette(pal);
  auto* band = new QLabel(this);
  band->setAutoFillBackground(true);
  QPalette white = band->palette();
  white.setColor(QPalette::Window, Qt::white);
  band->setPalette(white);
  band->setGeometry(twipsRect(120, 480, 11760, 1095));
  // Lowered so the white band stays behind the display and the keys.
  band->lower();
  Text2->setEchoMode(echo);
}

KeypadStep LetterKeypadWindow::step(KeypadKey key, const QString& display) {
  // The held result is the keypad's own KEYPAD_no, so the first letter, digit or "-" of a new
  // opening clears what the last one left.
  return letterKeypadPress(state_, result(), key, display);
}

std::vector<KeypadWindow::Key> LetterKeypadWindow::keys(bool withDigits) {
  std::vector<Key> out;
  // Without the digit row every row stands one row higher.
  const int y0 = withDigits ? 3120 : 2040;
  // With the digit row the letter rows start at 3120; without it they start at 2040. Either way
  // they are 1080 twips apart.
  const int rowY[] = {y0, withDigits ? 4200 : 3120, withDigits ? 5280 : 4200, withDigits ? 6360 : 5280};
  if (withDigits) {
    static const char* const names[] = {"cmd1", "cmd2", "cmd3", "cmd4", "cmd5", "cmd6", "cmd7", "cmd8", "cmd9", "cmd0"};
    for (int i = 0; i < 10; ++i) {
      // The digits run 1 to 9 and then 0, so the tenth key (i = 9) is 0 at x = 10920.
      const int digit = (i + 1) % 10;
      out.push_back({names[i], QString::number(digit), QRect(120 + i * 1200, 1920, 900, 1000), kLetterGrey, kDark,
                     KeypadKey(digit)});
    }
  }
  static const char* const letterNames[] = {"cmda", "cmdb", "cmdc", "cmdd", "cmde", "cmdf", "cmdg",
                                            "cmdh", "cmdi", "cmdj", "cmdk", "cmdl", "cmdm", "cmdn",
                                            "cmdo", "cmdp", "cmdq", "cmdr", "cmds", "cmdt", "cmdu",
                                            "cmdv", "cmdw", "cmdx", "cmdy", "cmdz"};
  for (int i = 0; i < 26; ++i) {
    const char letter = char('A' + i);
    // Nine letters per row: A to I, then J to R, then S to Z. Z (i = 25) falls in column 7 of row
    // 2, which leaves column 8 for backspace.
    out.push_back({letterNames[i], QString(QLatin1Char(letter)), QRect(kLetterX[i % 9], rowY[i / 9], 1200, 1000),
                   kLetterGrey, kDark, letterKey(letter)});
  }
  const int last = rowY[3];
  out.push_back({"cmdBackSpace", "←", QRect(kLetterX[8], rowY[2], 1200, 1000), kKeyGrey, kBlue, KeypadKey::BackSpace});
  out.push_back({"Command15", "-", QRect(120, last, 1200, 1000), kKeyGrey, kDark, KeypadKey::Dash});
  out.push_back({"Command3", ".", QRect(1440, last, 1200, 1000), kKeyGrey, kDark, KeypadKey::Point});
  out.push_back({"Command1", "", QRect(2760, last, 1200, 1000), kKeyGrey, kDark, KeypadKey::Blank});
  out.push_back({"Command20", "", QRect(4080, last, 1200, 1000), kKeyGrey, kDark, KeypadKey::Blank});
  out.push_back({"cmdCrea", "C", QRect(5400, last, 1200, 1000), kKeyGrey, kRed, KeypadKey::Clear});
  out.push_back({"Command13", "등록", QRect(withDigits ? 6960 : 6840, last, 2280, 1000), kEnterBack, kWhite,
                 KeypadKey::Enter});
  out.push_back({"Command14", "닫기", QRect(9480, last, 2280, 1000), kCloseBack, kWhite, KeypadKey::Close});
  // The shift key is never shown, so letters always come as capitals.
  out.push_back({"cmdshift", "Shift", QRect(2760, last + 1080, 1200, 1000), kKeyGrey, kDark, KeypadKey::Shift,
                 false});
  return out;
}

// Digits and letters, sharing this class's static KEYPAD_no.
frmKey2_EnglishandNum::frmKey2_EnglishandNum(QLineEdit::EchoMode echo, QWidget* parent)
    : LetterKeypadWindow(true, KEYPAD_no, echo, parent) {
  setObjectName(QStringLiteral("frmKey2_EnglishandNum"));
}

frmKey2_English::frmKey2_English(QLineEdit::EchoMode echo, QWidget* parent)
    : LetterKeypadWindow(false, KEYPAD_no, echo, parent) {
  setObjectName(QStringLiteral("frmKey2_English"));
}

}  // namespace mes
