/*
 * Builds the keypad window that the start and end time pickers share, with its Kind giving the
 * window name, title and error message. Each digit or backspace changes entry_, and refresh then
 * copies the entry's text to the display. A save either stores that text as the answer and
 * accepts, or warns, clears the entry and stays open.
 */
#include "screens/production/TimePickers.h"

#include <QLabel>
#include <QPushButton>

#include "screens/production/ProductionDialogs.h"
#include "data/AppContext.h"
#include "data/Prompts.h"
#include "toolkit/Twips.h"
#include "rules/production/ProductionTexts.h"

namespace mes {

// This is a function-local static, built on the first call and kept for the program's life; the
// reference kind_ relies on that.
const TimePicker::Kind& TimePicker::startKind() {
  static const Kind k{QStringLiteral("frm_S_starttime"), QStringLiteral("시작시간"),
                      production::text::kBadStartTime};
  return k;
}

const TimePicker::Kind& TimePicker::endKind() {
  static const Kind k{QStringLiteral("frm_S_endtime"), QStringLiteral("종료시간"),
                      production::text::kBadEndTime};
  return k;
}

TimePicker::TimePicker(const Kind& kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), kind_(kind) {
  setObjectName(kind.windowName);
  setModal(true);
  resize(twips(8730), twips(8040));
  paintBackground(this, kPickerBlue);

  const QFont big = designFont(kGulim, 27.75, false);

  auto* frame = new QLabel(this);  // the white frame behind title and entry
  frame->setGeometry(twipsRect(240, 240, 8250, 1800));
  frame->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));

  Label26 = new QLabel(kind.title, this);
  Label26->setObjectName(QStringLiteral("Label26"));
  Label26->setGeometry(twipsRect(360, 360, 8010, 720));
  Label26->setFont(big);
  Label26->setAlignment(Qt::AlignCenter);
  Label26->setStyleSheet(QStringLiteral("color: yellow; background: green;"));

  display = new QLabel(this);
  // The display's name depends on which kind this is, so each window keeps its own label name.
  display->setObjectName(kind.windowName == startKind().windowName ? QStringLiteral("lblStarttime")
                                                                     : QStringLiteral("lblEndtime"));
  display->setGeometry(twipsRect(360, 1140, 8010, 780));
  display->setFont(big);
  display->setAlignment(Qt::AlignCenter);

  const QFont keyFont = designFont(kGulim, 24, true);
  auto key = [&](const QString& caption, int col, int row) {
    auto* b = new QPushButton(caption, this);
    b->setFont(keyFont);
    b->setFocusPolicy(Qt::NoFocus);
    // Keys sit on a 1560 × 1380 twip pitch: digit 5 gives column (5−1)%3 = 1 and row (5−1)/3 = 1,
    // so its left edge is 240 + 1560 = 1800 and its top is 2280 + 1380 = 3660.
    b->setGeometry(twipsRect(240 + col * 1560, 2280 + row * 1380, 1500, 1320));
    return b;
  };
  // 1 2 3 / 4 5 6 / 7 8 9 / backspace 0 (none)
  for (int d = 0; d <= 9; ++d) cmdNum.append(nullptr);
  for (int d = 1; d <= 9; ++d) cmdNum[d] = key(QString::number(d), (d - 1) % 3, (d - 1) / 3);
  cmdBackSpace = key(QStringLiteral("←"), 0, 3);
  cmdNum[0] = key(QStringLiteral("0"), 1, 3);
  // Command20 fills the last cell of the grid and is never connected.
  Command20 = key(QString(), 2, 3);
  for (int d = 0; d <= 9; ++d) {
    cmdNum[d]->setObjectName(QStringLiteral("cmdNum%1").arg(d));
    connect(cmdNum[d], &QPushButton::clicked, this, [this, d] { pressDigit(d); });
  }
  cmdBackSpace->setObjectName(QStringLiteral("cmdBackSpace"));
  connect(cmdBackSpace, &QPushButton::clicked, this, &TimePicker::cmdBackSpace_Click);

  cmdSave = new QPushButton(QStringLiteral("저장"), this);
  cmdSave->setObjectName(QStringLiteral("cmdSave"));
  cmdSave->setFont(keyFont);
  cmdSave->setGeometry(twipsRect(5040, 2280, 3450, 2700));
  connect(cmdSave, &QPushButton::clicked, this, &TimePicker::cmdSave_Click);
  Command14 = new QPushButton(QStringLiteral("닫기"), this);
  Command14->setObjectName(QStringLiteral("Command14"));
  Command14->setFont(keyFont);
  Command14->setGeometry(twipsRect(5040, 5040, 3450, 2700));
  connect(Command14, &QPushButton::clicked, this, &TimePicker::Command14_Click);
}

void TimePicker::pressDigit(int digit) {
  entry_.press(digit);
  refresh();
}

void TimePicker::cmdBackSpace_Click() {
  entry_.backspace();
  refresh();
}

void TimePicker::cmdSave_Click() {
  // TimeEntry decides what is valid; a failed check is reported through the prompter, and the
  // entry is then emptied so the next try starts from nothing.
  if (entry_.isValid()) {
    answer_ = entry_.text();
    accept();
    return;
  }
  prompter().messageBox(kind_.message, shared_text::kInputErrorTitle, PromptIcon::Critical);
  entry_.clear();
  refresh();
}

void TimePicker::refresh() { display->setText(entry_.text()); }

}  // namespace mes
