#pragma once
// Every modal interaction of the terminal goes through one Prompter: plain message boxes
// (the error handler's included), the notice and question dialogs, keypads and pickers.
// The real prompter shows the dialogs; tests install a scripted one that answers and records,
// so neither a screen nor a test ever blocks on a window nobody can click.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace mes {

enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptButtons { Ok, RetryCancel, YesNo, OkCancel };

// The kind of a plain message box; dialogs, keypads and pickers use their own window names.
inline const QString kMessageBox = QStringLiteral("messagebox");

// The input box: the request's text is the prompt, its title the title, args "default" the
// proposed answer; the answer is the text typed, empty text when cancelled.
inline const QString kInputBox = QStringLiteral("inputbox");
inline const QString kInputBoxDefault = QStringLiteral("default");

// Answers of a plain message box.
namespace Answer {
inline const QString Ok = QStringLiteral("OK");
inline const QString Cancel = QStringLiteral("Cancel");
inline const QString Retry = QStringLiteral("Retry");
inline const QString Yes = QStringLiteral("Yes");
inline const QString No = QStringLiteral("No");
}  // namespace Answer

struct PromptRequest {
  QString kind = kMessageBox;
  QString text;
  QString title;
  PromptIcon icon = PromptIcon::None;
  PromptButtons buttons = PromptButtons::Ok;
  QVariantMap args;  // whatever a dialog needs beyond its text
};

// The answer a window gives when it is closed without a choice (Escape, the window's close box).
QString cancelAnswer(const PromptRequest& request);

// A picker's choice of several values as one answer text, and back. Neither codes, lots nor
// names ever hold the separator.
namespace PickerAnswer {
QString join(const QStringList& values);
QStringList split(const QString& answer);
// The answer's values when it holds exactly that many and the first (the key) is not empty:
// what a choice's fromAnswer starts from.
std::optional<QStringList> fields(const QString& answer, qsizetype count);
}  // namespace PickerAnswer

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows the request modally and returns its answer: for a plain box one of Answer::*,
  // for a dialog its protocol text ("Exit"/"Cancel", a keypad's entry, a picker's choice).
  virtual QString ask(const PromptRequest& request) = 0;

  QString messageBox(const QString& text, const QString& title, PromptIcon icon,
                     PromptButtons buttons = PromptButtons::Ok);
  // How many prompts are open right now; a timer tick uses it to avoid stacking boxes.
  int openCount() const { return open_; }

 protected:
  // Counts a prompt as open for as long as it lives.
  class OpenScope {
   public:
    explicit OpenScope(Prompter& p) : p_(p) { ++p_.open_; }
    ~OpenScope() { --p_.open_; }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;

   private:
    Prompter& p_;
  };
  int open_ = 0;
};

// Answers every request with its cancel answer and shows nothing: the prompter of a program that
// has installed no windows (a tool without a display).
class SilentPrompter : public Prompter {
 public:
  QString ask(const PromptRequest& request) override;
};

// Answers from a queue and records every request; an unscripted request gets its cancel answer
// (a plain OK box gets "OK").
class ScriptedPrompter : public Prompter {
 public:
  void answer(const QString& a) { answers_.append(a); }
  void answer(const QStringList& as) { answers_.append(as); }
  QString ask(const PromptRequest& request) override;

  QList<PromptRequest> asked;
  int unanswered() const { return int(answers_.size()); }
  // Called with each request before it is answered, inside the "modal" call (lets a test look
  // at the state a screen is in while its box is open, or re-enter it as a timer would).
  std::function<void(const PromptRequest&)> onAsk;

 private:
  QStringList answers_;
};

}  // namespace mes
