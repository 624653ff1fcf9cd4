/*
 * Implements the shared base of the quality screens. The constructor registers the window with the
 * navigator and sizes it. clockAtTop and placeGrid add the clock labels and the grid. load() then
 * starts the clock, fixes the day pickers on today, and binds ss to a new wrapper CS1 before
 * layGrid lays it out. A subclass therefore calls placeGrid before load, so that the wrapper
 * receives the grid.
 */
#include "screens/quality/QualityFrame.h"

#include <QFont>
#include <QLabel>
#include <QTimer>

#include "screens/quality/QualityParts.h"
#include "toolkit/Navigator.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;

QualityFrame::QualityFrame(const QString& formName, const QString& caption, int widthTwips,
                           int heightTwips, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint) {
  Navigator::adopt(formName, this);
  setObjectName(formName);
  setWindowTitle(caption);
  setGeometry(windowRect(120, 120, widthTwips, heightTwips));
  // The background is painted on the whole frame, so every screen built on it shares the same
  // grey.
  paintBackground(this, 0x00E0E0E0);
}

QualityFrame::~QualityFrame() = default;

void QualityFrame::clockAtTop(const QFont& face) {
  lblDate = new QLabel(this);
  lblTime = new QLabel(this);
  for (QLabel* l : {lblDate, lblTime}) {
    l->setFont(face);
    l->setAlignment(Qt::AlignCenter);
  }
  lblDate->setGeometry(twipsRect(11400, 120, 3600, 780));
  lblTime->setGeometry(twipsRect(15120, 120, 3600, 780));
}

void QualityFrame::placeGrid(int left, int top, int width, int height) {
  ss = new spread::SpreadView(this);
  ss->setObjectName(QStringLiteral("ss"));
  ss->setGeometry(twipsRect(left, top, width, height));
  // ss_Click and ss_Change are pure virtual. These lambdas reach the subclass overrides when the
  // grid's signals fire.
  connect(ss, &spread::SpreadView::Click, this, [this](int col, int row) { ss_Click(col, row); });
  connect(ss, &spread::SpreadView::Change, this, [this](int col, int row) { ss_Change(col, row); });
}

void QualityFrame::load(std::initializer_list<QDateEdit*> dayPickers, const std::function<void()>& layGrid) {
  Timer1 = startClock(this, lblDate, lblTime);
  qualityparts::showToday(dayPickers);
  CS1 = new clsSpread(this);
  // CS1 is created here, not in the constructor, so it exists only from load() on.
  CS1->Spr(ss);
  layGrid();
}

// Returns true only for SaveOutcome::Saved. An outcome whose notice text is empty shows nothing,
// but it still counts as not saved unless it is Saved.
bool QualityFrame::tellSaved(quality::SaveOutcome outcome) {
  const QString told = quality::outcomeNotice(outcome);
  if (!told.isEmpty()) notice(told);
  return outcome == quality::SaveOutcome::Saved;
}

// Timer1 is set only by load(), so Unload expects load() to have run. The clock stops before the
// navigator drops the screen.
void QualityFrame::Unload() {
  Timer1->stop();
  Navigator::unload(this);
}
