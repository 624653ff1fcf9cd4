#include "screens/workorders/RunDialogs.h"

#include <QLabel>
#include <QShowEvent>

#include "data/AppContext.h"
#include "data/Prompts.h"
#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderTexts.h"
#include "toolkit/Twips.h"

namespace mes {

namespace {
constexpr unsigned kBlue = rgbColor(19, 150, 227);
constexpr unsigned kConfirmBack = rgbColor(40, 70, 200);   // white on blue
constexpr unsigned kCancelBack = rgbColor(240, 100, 150);  // white on pink
}  // namespace

CountdownDialog::CountdownDialog(const QString& message, QWidget* parent)
    // The message's box ends inside the window (the design's reached 215 twips below it).
    : MessageDialog({10950, 2220, kBlue, QRect(600, 500, 8055, 1620), message, 0.25}, parent), message_(message) {
  Lb_msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Lb_msg->setWordWrap(false);
  // The seconds stand in the gap of three blanks in the first line, measured in the font the
  // message is drawn in, so the number sits in the gap on any panel.
  Lb_Sec = new QLabel(QStringLiteral("5"), this);
  Lb_Sec->setObjectName(QStringLiteral("Lb_Sec"));
  Lb_Sec->setFont(Lb_msg->font());
  Lb_Sec->setAlignment(Qt::AlignCenter);
  const QFontMetrics fm(Lb_msg->font());
  const QString firstLine = message.section(QLatin1Char('\n'), 0, 0);
  const qsizetype gap = firstLine.indexOf(QStringLiteral("   "));
  Lb_Sec->setGeometry(Lb_msg->x() + fm.horizontalAdvance(firstLine.left(gap)), Lb_msg->y(),
                      fm.horizontalAdvance(QStringLiteral("   ")), fm.height());
  QPalette red = Lb_Sec->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  Lb_Sec->setPalette(red);
  Command14 = addButton(QStringLiteral("Command14"), QStringLiteral("취소"), kCancelBack,
                        QRect(8400, 360, 2220, 1500));
  connect(Command14, &QPushButton::clicked, this, &CountdownDialog::reject);
  // The count runs from the moment the dialog exists, shown or not.
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);
  connect(Timer2, &QTimer::timeout, this, &CountdownDialog::tick);
  Timer2->start();
}

void CountdownDialog::tick() {
  if (!Timer2->isActive()) return;  // already decided
  Lb_msg->setText(message_);
  Lb_Sec->setText(QString::number(lvSec));
  --lvSec;
  if (lvSec == -1) finish(true);
}

void CountdownDialog::reject() {
  if (!Timer2->isActive()) return QDialog::reject();
  finish(false);
}

void CountdownDialog::finish(bool startPop) {
  Timer2->stop();
  lvStartPop_ = startPop;
  emit decided(startPop);
  if (startPop)
    accept();
  else
    QDialog::reject();
}

frm_MSG_Start::frm_MSG_Start(QWidget* parent) : CountdownDialog(workorders::text::kCountdownStart, parent) {
  setObjectName(QStringLiteral("frm_MSG_Start"));
}

frm_MSG_End::frm_MSG_End(QWidget* parent) : CountdownDialog(workorders::text::kCountdownEnd, parent) {
  setObjectName(QStringLiteral("frm_MSG_End"));
}

frm_MSG_003::frm_MSG_003(QWidget* parent)
    : MessageDialog({5955, 2820, kBlue, QRect(600, 480, 4935, 615), workorders::text::kContinueInput, 0.35},
                    parent) {
  setObjectName(QStringLiteral("frm_MSG_003"));
  lblseq = new QLabel(this);
  lblseq->setObjectName(QStringLiteral("lblseq"));
  lblseq->setGeometry(twipsRect(120, 120, 1335, 615));
  lblseq->hide();
  Command14 = addButton(QStringLiteral("Command14"), QStringLiteral("계속입력"), kConfirmBack,
                        QRect(600, 1320, 2220, 1125));
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("작업종료"), kCancelBack,
                       QRect(3240, 1320, 2220, 1125));
  connect(Command14, &QPushButton::clicked, this, &frm_MSG_003::confirm);
  connect(Command1, &QPushButton::clicked, this, &frm_MSG_003::reject);
}

void frm_MSG_003::showEvent(QShowEvent* event) {
  MessageDialog::showEvent(event);
  // What the worker is asked about: a confirm compares and sets against it, so two panels that
  // showed the same order add one run. The window system's own showing (a restore) is no new
  // question.
  if (!event->spontaneous()) seen_ = workorders::readOrderView(lblseq->text());
}

void frm_MSG_003::confirm() {
  if (seen_ && workorders::continueRun(lblseq->text(), *seen_)) {
    accept();
    return;
  }
  // The worker may confirm again or cancel.
  prompter().messageBox(workorders::text::kNewRunFailed, workorders::text::kNewRunFailedTitle, PromptIcon::Critical);
}

void frm_MSG_003::reject() {
  AA = kAnswerCancel;
  QDialog::reject();
}

}  // namespace mes
