/*
 * Builds the three frameless, modal, always-on-top message dialogs from a Design record.
 * MessageDialog sizes the window in twips, paints its colour, places the message label and moves
 * itself to a fraction of the panel's size. addButton adds the white-on-colour touch buttons.
 * frm_MSG_001 adds a single button that accepts. QuestionDialog adds confirm and cancel buttons
 * and writes its answer into a string held by reference, each subclass passing its static AA, so
 * the answer is still there after the window closes.
 */
#include "toolkit/MessageDialogs.h"

#include <QLabel>

#include "toolkit/Twips.h"

namespace mes {

namespace {
constexpr unsigned kNoticeBack = rgbColor(255, 128, 128);    // light red
constexpr unsigned kQuestionBack = rgbColor(19, 150, 227);   // blue
constexpr unsigned kConfirmBack = rgbColor(40, 70, 200);     // "확인": white on blue
constexpr unsigned kCancelBack = rgbColor(240, 100, 150);    // "취소": white on pink
constexpr unsigned kWhite = 0x00FFFFFF;
const QString kConfirm = QStringLiteral("확인");
const QString kCancel = QStringLiteral("취소");
}  // namespace

QPoint MessageDialog::placement(double factor, const QSize& mainSize) {
  // Adding 0.5 before truncating rounds to the nearest pixel: a 1024x768 panel at 0.35 gives 358.4
  // and 268.8, so the corner is (358, 269).
  return QPoint(int(mainSize.width() * factor + 0.5), int(mainSize.height() * factor + 0.5));
}

// The window is fixed at the design's size in twips and never resized. The move is measured from
// the panel's top-left corner rather than the screen's origin.
MessageDialog::MessageDialog(const Design& design, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setModal(true);
  setFixedSize(twips(design.width), twips(design.height));
  paintBackground(this, design.back);
  Lb_msg = new QLabel(design.messageText, this);
  Lb_msg->setObjectName(QStringLiteral("Lb_msg"));
  Lb_msg->setGeometry(twipsRect(design.message.x(), design.message.y(), design.message.width(),
                                design.message.height()));
  Lb_msg->setFont(designFont(kGulim, 18, true));
  Lb_msg->setWordWrap(true);
  Lb_msg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The main screen covers the panel: the dialogs place themselves by the panel's size.
  move(panelRect().topLeft() + placement(design.factor, panelRect().size()));
}

// The geometry is given in twips and converted here. Only the caption and back colour differ
// between buttons; all have white text in bold 20-point Gulim.
TouchButton* MessageDialog::addButton(const QString& name, const QString& caption, unsigned back,
                                      const QRect& twipsGeometry) {
  auto* b = new TouchButton(caption, this);
  b->setObjectName(name);
  b->setBackColor(back);
  b->setForeColor(kWhite);
  b->setFont(designFont(kGulim, 20, true));
  b->setGeometry(twipsRect(twipsGeometry.x(), twipsGeometry.y(), twipsGeometry.width(), twipsGeometry.height()));
  return b;
}

frm_MSG_001::frm_MSG_001(QWidget* parent)
    : MessageDialog({7710, 1965, kNoticeBack, QRect(360, 165, 4695, 1455),
                     QStringLiteral("======================"), 1.0 / 3.0},
                    parent) {
  setObjectName(QStringLiteral("frm_MSG_001"));
  Command14 = addButton(QStringLiteral("Command14"), kConfirm, kConfirmBack, QRect(5280, 240, 2220, 1500));
  // Accepting writes no answer, because the notice has nothing to ask.
  connect(Command14, &QPushButton::clicked, this, &QDialog::accept);
}

QuestionDialog::QuestionDialog(const Design& design, QString& answer, QWidget* parent)
    : MessageDialog(design, parent), aa_(answer) {
  Command14 = addButton(QStringLiteral("Command14"), kConfirm, kConfirmBack, QRect(600, 1320, 2100, 1000));
  Command1 = addButton(QStringLiteral("Command1"), kCancel, kCancelBack, QRect(3240, 1320, 2100, 1000));
  // The answer is written before accept(), so it is in place when exec() returns.
  connect(Command14, &QPushButton::clicked, this, [this] {
    aa_ = kAnswerExit;
    accept();
  });
  // Cancel goes through the overridden reject(), the same path QDialog takes for Escape and for a
  // close by the window system.
  connect(Command1, &QPushButton::clicked, this, &QuestionDialog::reject);
}

// Every path that rejects leaves kAnswerCancel, overwriting any earlier answer in the shared
// static.
void QuestionDialog::reject() {
  aa_ = kAnswerCancel;
  QDialog::reject();
}

frm_MSG_002::frm_MSG_002(QWidget* parent)
    : QuestionDialog({5955, 2820, kQuestionBack, QRect(840, 480, 4575, 615),
                      kDesignText, 0.35},
                     AA, parent) {
  setObjectName(QStringLiteral("frm_MSG_002"));
}

frm_MSG_004::frm_MSG_004(QWidget* parent)
    // The question's box ends above the buttons, so a second line never sits on them.
    : QuestionDialog({5955, 2820, kQuestionBack, QRect(240, 240, 5655, 975),
                      kDesignText, 0.4},
                     AA, parent) {
  setObjectName(QStringLiteral("frm_MSG_004"));
}

}  // namespace mes
