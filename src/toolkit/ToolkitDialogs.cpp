#include "toolkit/ToolkitDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <utility>

#include "toolkit/HeldInput.h"
#include "toolkit/Keypads.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/Twips.h"
#include "data/WorkerTexts.h"
#include "data/BusyPointer.h"
#include "data/Prompts.h"
#include "toolkit/DialogPrompter.h"
#include "data/AppContext.h"
#include "data/ModDB.h"

namespace mes {

namespace {

// Runs a freshly built window modally; a busy pointer left over from a database call must not
// sit over a question.
template <typename Window, typename Setup, typename... Args>
void runModal(Setup&& setup, Args&&... args) {
  Window w(std::forward<Args>(args)...);
  setup(w);
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  w.exec();
  if (busy) QApplication::restoreOverrideCursor();
}

// A caller's text replaces the design text; without one the design text shows.
void setMessage(MessageDialog& w, const PromptRequest& r) {
  if (!r.text.isEmpty()) w.Lb_msg->setText(r.text);
}

QString ask(const QString& kind, const QString& text = QString(), const QVariantMap& args = {}) {
  PromptRequest r;
  r.kind = kind;
  r.text = text;
  r.args = args;
  return prompter().ask(r);
}

QLineEdit::EchoMode echoOf(const PromptRequest& r) {
  return r.args.value(dialog::MaskedArg).toBool() ? QLineEdit::Password : QLineEdit::Normal;
}

QVariantMap maskedArgs(bool masked) { return {{dialog::MaskedArg, masked}}; }

// What the panel shows while it waits on the database: a touch panel has no pointer to turn
// into an hourglass. It stands above every window and takes no touch.
void showWaitSign(bool shown) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  static QPointer<QLabel> sign;
  if (!shown) {
    if (sign) sign->hide();
    QGuiApplication::restoreOverrideCursor();
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (!sign) {
    sign = new QLabel(shared_text::kWaiting);
    sign->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    sign->setAttribute(Qt::WA_ShowWithoutActivating);
    sign->setAttribute(Qt::WA_TransparentForMouseEvents);
    sign->setAlignment(Qt::AlignCenter);
  }
  // Sized anew at each showing: the panel's scale is set once the main screen is.
  sign->setStyleSheet(QStringLiteral("background: #203050; color: white; border: 2px solid white;"
                                     " font-weight: bold; font-size: %1px;")
                          .arg(points(24)));
  const QRect panel = panelRect();
  const QSize size(panel.width() * 2 / 5, qMax(points(24) * 3, panel.height() / 8));
  sign->setGeometry(QRect(panel.center() - QPoint(size.width() / 2, size.height() / 2), size));
  sign->show();
  sign->raise();
}

}  // namespace

void registerToolkitDialogs() {
  pointer::setShower([](bool busy) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (busy)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::restoreOverrideCursor();
  });
  pointer::setWaitSign(showWaitSign);
  installInputGate();
  DialogPrompter::registerDialog(dialog::Notice, [](const PromptRequest& r) {
    runModal<frm_MSG_001>([&](frm_MSG_001& w) { setMessage(w, r); });
    return QString();
  });
  DialogPrompter::registerDialog(dialog::Exit, [](const PromptRequest&) {
    runModal<frm_MSG_002>([](frm_MSG_002&) {});
    return frm_MSG_002::AA;
  });
  DialogPrompter::registerDialog(dialog::YesNo, [](const PromptRequest& r) {
    runModal<frm_MSG_004>([&](frm_MSG_004& w) { setMessage(w, r); });
    return frm_MSG_004::AA;
  });
  DialogPrompter::registerDialog(dialog::Keypad, [](const PromptRequest&) {
    runModal<frmKey2>([](frmKey2&) {});
    return frmKey2::KEYPAD_no;
  });
  DialogPrompter::registerDialog(dialog::KeypadJaju, [](const PromptRequest&) {
    runModal<frmKey2_jaju>([](frmKey2_jaju&) {});
    return frmKey2_jaju::KEYPAD_no;
  });
  DialogPrompter::registerDialog(kInputBox, [](const PromptRequest& r) {
    // Cancel gives the empty text, as an input box always has.
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), r.title, r.text, QLineEdit::Normal,
                                               r.args.value(kInputBoxDefault).toString(), &ok);
    return ok ? text : QString();
  });
  DialogPrompter::registerDialog(dialog::KeypadEnglishAndNum, [](const PromptRequest& r) {
    // The window is built with its echo mode, so a secret is never drawn in clear.
    const QLineEdit::EchoMode echo = echoOf(r);
    runModal<frmKey2_EnglishandNum>([](frmKey2_EnglishandNum&) {}, echo);
    return frmKey2_EnglishandNum::KEYPAD_no;
  });
  DialogPrompter::registerDialog(dialog::KeypadEnglish, [](const PromptRequest& r) {
    const QLineEdit::EchoMode echo = echoOf(r);
    runModal<frmKey2_English>([](frmKey2_English&) {}, echo);
    return frmKey2_English::KEYPAD_no;
  });
}

void notice(const QString& text) { ask(dialog::Notice, text); }

QString askExit() {
  // Anything but a plain "Exit" (a window closed without a choice included) is no.
  frm_MSG_002::AA = ask(dialog::Exit, frm_MSG_002::kDesignText) == kAnswerExit ? kAnswerExit : kAnswerCancel;
  return frm_MSG_002::AA;
}

void exitIfConfirmed() {
  if (askExit() == kAnswerExit) app().terminate(0);
}

namespace {
// Watches the full screens for a close from the desktop: none of them closes without the exit
// question, since a closed screen would leave the program running with no window (the backdrop
// hides with the last screen), holding its lock against the next start.
class CloseAsksExit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Close) return false;
    // The screen stays whatever the answer: the program either ends at once or goes on.
    event->ignore();
    // During a wait on the database, or under its box, the close is refused without a question:
    // nothing a worker does runs inside a wait.
    if (!databaseBusy()) exitIfConfirmed();
    return true;
  }
};
}  // namespace

void closeAsksExit(QWidget* screen) {
  static QPointer<CloseAsksExit> filter;
  if (!filter) filter = new CloseAsksExit(qApp);
  screen->installEventFilter(filter);
}

QString askYesNo(const QString& question) {
  const QString shown = question.isEmpty() ? frm_MSG_004::kDesignText : question;
  frm_MSG_004::AA = ask(dialog::YesNo, shown) == kAnswerExit ? kAnswerExit : kAnswerCancel;
  if (frm_MSG_004::onAnswered)
    frm_MSG_004::onAnswered(frm_MSG_004::AA == kAnswerExit ? QStringLiteral("OK") : QString());
  return frm_MSG_004::AA;
}

QString keypad() {
  frmKey2::KEYPAD_no = ask(dialog::Keypad);
  return frmKey2::KEYPAD_no;
}

QString keypadJaju() {
  frmKey2_jaju::KEYPAD_no = ask(dialog::KeypadJaju);
  return frmKey2_jaju::KEYPAD_no;
}

QString keypadEnglishAndNum(bool masked) {
  frmKey2_EnglishandNum::KEYPAD_no = ask(dialog::KeypadEnglishAndNum, QString(), maskedArgs(masked));
  return frmKey2_EnglishandNum::KEYPAD_no;
}

QString keypadEnglish(bool masked) {
  frmKey2_English::KEYPAD_no = ask(dialog::KeypadEnglish, QString(), maskedArgs(masked));
  return frmKey2_English::KEYPAD_no;
}

}  // namespace mes
