#include "toolkit/Keypads.h"

#include <QLineEdit>

#include "toolkit/Twips.h"

namespace mes {

namespace {
const QString kOK = QStringLiteral("OK");
const QString kNG = QStringLiteral("NG");

constexpr unsigned kKeyGrey = rgbColor(224, 224, 224);
constexpr unsigned kDark = rgbColor(32, 32, 32);
constexpr unsigned kRed = rgbColor(220, 0, 0);
constexpr unsigned kBlue = rgbColor(0, 70, 220);
constexpr unsigned kWhite = rgbColor(255, 255, 255);
constexpr unsigned kEnterBack = rgbColor(90, 70, 200);   // blue-violet
constexpr unsigned kCloseBack = rgbColor(240, 100, 150);  // pink

// Keys are 2100 x 1500 twips in four columns and four rows.
constexpr int kKeyX[] = {240, 2520, 4800, 7080};
constexpr int kKeyY[] = {2040, 3600, 5160, 6720};
}  // namespace

KeypadStep keypadPress(KeypadKind kind, KeypadKey key, const QString& display) {
  const bool inspection = kind == KeypadKind::Inspection;
  // On the inspection keypad a verdict is a whole entry: the next digit starts a new one.
  const bool verdict = inspection && (display == kOK || display == kNG);
  switch (key) {
    case KeypadKey::Point:
      if (!inspection) return {display};
      // A point needs a digit before it; on "OK" the entry is gone and the point with it.
      if (verdict || display.isEmpty()) return {QString()};
      return {display + QLatin1Char('.')};
    case KeypadKey::OK: return {inspection ? kOK : display};
    case KeypadKey::NG: return {inspection ? kNG : display};
    case KeypadKey::BackSpace: return {verdict ? QString() : display.left(display.size() - 1)};
    case KeypadKey::Clear: return {QString()};
    case KeypadKey::Enter: return {display, display.isEmpty() ? KeypadStep::Stay : KeypadStep::Accept};
    case KeypadKey::Close: return {display, KeypadStep::Close};
    case KeypadKey::Blank: return {display};
    default:  // a digit
      return {(verdict ? QString() : display) + QString::number(int(key))};
  }
}

KeypadWindow::KeypadWindow(KeypadKind kind, QString& result, const QRect& twipsGeometry, unsigned back,
                           bool editableDisplay, const std::vector<Key>& keys, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), kind_(kind), result_(result) {
  setModal(true);
  setGeometry(twipsRect(twipsGeometry.x(), twipsGeometry.y(), twipsGeometry.width(), twipsGeometry.height()));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, winColor(back));
  setPalette(pal);

  // The display is first in the tab order, so it has the focus when the window opens.
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setGeometry(twipsRect(240, 600, 9015, 975));
  Text2->setFrame(false);
  Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Text2->setFont(designFont(kGulim, 36, true));
  Text2->setReadOnly(!editableDisplay);

  for (const Key& k : keys) {
    auto* b = new TouchButton(k.caption, this);
    b->setObjectName(QLatin1String(k.name));
    b->setBackColor(k.back);
    b->setForeColor(k.fore);
    b->setFont(designFont(kGulim, 28, true));
    // The point key is 15 twips shorter than the others.
    const int height = k.key == KeypadKey::Point ? 1485 : 1500;
    b->setGeometry(twipsRect(kKeyX[k.column], kKeyY[k.row], 2100, height));
    const KeypadKey key = k.key;
    connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
  }
  Text2->setFocus();
}

void KeypadWindow::press(KeypadKey key) {
  const KeypadStep step = keypadPress(kind_, key, Text2->text());
  Text2->setText(step.display);
  if (step.outcome == KeypadStep::Accept) {
    result_ = step.display;
    accept();
  } else if (step.outcome == KeypadStep::Close) {
    reject();
  }
}

void KeypadWindow::reject() {
  result_.clear();
  QDialog::reject();
}

std::vector<KeypadWindow::Key> KeypadWindow::withDigits(std::vector<Key> keys) {
  // 1 to 9 fill the first three columns of the first three rows on both keypads.
  for (int d = 1; d <= 9; ++d) {
    static const char* const names[] = {"cmd1", "cmd2", "cmd3", "cmd4", "cmd5", "cmd6", "cmd7", "cmd8", "cmd9"};
    keys.push_back({names[d - 1], QString::number(d), (d - 1) % 3, (d - 1) / 3, kKeyGrey, kDark, KeypadKey(d)});
  }
  return keys;
}

frmKey2::frmKey2(QWidget* parent)
    : KeypadWindow(KeypadKind::Numeric, KEYPAD_no, QRect(795, 3000, 9615, 9000), 0x00E39613, false,
                   withDigits({
                       {"cmdCrea", "C", 3, 0, kKeyGrey, kRed, KeypadKey::Clear},
                       {"cmdBackSpace", "←", 3, 1, kKeyGrey, kBlue, KeypadKey::BackSpace},
                       {"Command19", "", 3, 2, kKeyGrey, kDark, KeypadKey::Blank},
                       {"cmd0", "0", 0, 3, kKeyGrey, kDark, KeypadKey::D0},
                       {"Command13", "등록", 1, 3, kEnterBack, kWhite, KeypadKey::Enter},
                       {"Command14", "닫기", 2, 3, kCloseBack, kWhite, KeypadKey::Close},
                       {"Command20", "", 3, 3, kKeyGrey, kDark, KeypadKey::Blank},
                   }),
                   parent) {
  setObjectName(QStringLiteral("frmKey2"));
}

frmKey2_jaju::frmKey2_jaju(QWidget* parent)
    : KeypadWindow(KeypadKind::Inspection, KEYPAD_no, QRect(9795, 3000, 9525, 8460), 0x00C0E0FF, true,
                   withDigits({
                       {"cmdOK", "OK", 3, 0, kKeyGrey, kDark, KeypadKey::OK},
                       {"cmd_NG", "NG", 3, 1, kKeyGrey, kRed, KeypadKey::NG},
                       {"Command13", "등록", 3, 2, kEnterBack, kWhite, KeypadKey::Enter},
                       {"cmdBackSpace", "←", 0, 3, kKeyGrey, kBlue, KeypadKey::BackSpace},
                       {"cmd0", "0", 1, 3, kKeyGrey, kDark, KeypadKey::D0},
                       {"Command3", ".", 2, 3, kKeyGrey, kDark, KeypadKey::Point},
                       {"Command14", "닫기", 3, 3, kCloseBack, kWhite, KeypadKey::Close},
                   }),
                   parent) {
  setObjectName(QStringLiteral("frmKey2_jaju"));
}

}  // namespace mes
