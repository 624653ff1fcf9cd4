#pragma once
// How screens reach each other.
//
// One instance per screen. Every full screen has one program-wide instance, built on first use
// and kept while hidden; a screen that unloads itself is built afresh at its next use. The
// navigator hands these instances out by key (the screen's form name, e.g. "frm_S_dayReport"),
// from factories that registerScreens() (screens/Screens.h) registers at start-up. A screen
// therefore reaches a screen of another subsystem without including its header: production
// does not include the work-order screens, quality does not include the production screen.
//
// Hand-over: a value in, never members written. What one screen gives the next is one plain
// value type whose fields keep the labels' names the plant knows (lblOp_seq_sub, lblseq,
// lvEquipment_code...). It lives where both sides see it without one screen including the
// other: the rules layer of the receiving subsystem (rules/production/RunHandOver.h,
// rules/quality/InspectionHandOver.h, rules/workorders/WorkOrderHandOver.h), with the key of
// the screen that receives it. The receiving screen declares what it accepts:
//
//     class frm_S_dayReport : public QWidget, public mes::Receives<dayreport::RunHandOver> {
//      public:
//       void open(const dayreport::RunHandOver& run) override;  // shows itself, takes, loads
//     };
//
// and the sender opens it by key, then gives way if it is a full screen:
//
//     Navigator::open(dayreport::kFormName, dayreport::RunHandOver{...});
//     hide();
//
// open() does everything the screen needs in its own order (show first or load first), so
// the sender knows nothing of the receiver's members. A screen that receives nothing is only
// shown and hidden (show(), hide()).
//
// Answers: a value back, never members written. A screen or picker that gives something back
// returns it as a value: a picker's answer through the prompt seam (see data/Prompts.h), or
// a receiver function the one who needs it registers (the inspector picker's choice). A screen
// that goes back to another after a save opens it with a value too (workorders::ListReload).
//
// Closing: a full screen (a window of its own, not a tool window over another) that the desktop
// closes asks the exit question first (closeAsksExit in toolkit/ToolkitDialogs.h), wherever the
// navigator builds or adopts it.
//
// Adding a screen: (1) its hand-over value and key in rules/<subsystem>/; (2) Receives<Value>
// and open() on the screen; (3) its factory in registerScreens(); (4) its tests call open()
// with the value the sender builds, instead of writing the screen's members.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <typeinfo>

namespace mes {

// A screen that can be opened with a Value. open() shows the screen (unless it is meant to
// stay hidden), takes the value into its own state and loads what it shows.
template <class Value>
class Receives {
 public:
  virtual void open(const Value& value) = 0;

 protected:
  ~Receives() = default;
};

class Navigator {
 public:
  using Factory = std::function<QWidget*()>;

  // Registers the factory that builds the screen of key (a later registration replaces it).
  static void add(const QString& key, Factory make);
  static bool isRegistered(const QString& key);
  // Every key a factory is registered under, in key order.
  static QStringList keys();

  // The screen's one instance, built on first use. A key nobody registered is a wiring fault
  // of the program and stops it with the key in the message.
  static QWidget* screen(const QString& key);
  template <class Screen>
  static Screen* screen(const QString& key) {
    return qobject_cast<Screen*>(screen(key));
  }
  // True while the screen exists, without building it.
  static bool isLoaded(const QString& key);
  // A screen built directly (the program's first screen, a test's own) becomes the program's
  // instance of key when none is loaded. Screens call this from their constructor.
  static void adopt(const QString& key, QWidget* screen);
  // Forgets the screen at once and deletes it once its events are done: the next use builds it
  // afresh, even before the old one is gone.
  static void unload(QWidget* screen);

  // Shows the screen (building it when needed) and returns it: how a screen is brought back.
  static QWidget* show(const QString& key);
  // Hides the screen when it is loaded; a screen not loaded stays so.
  static void hide(const QString& key);

  // Hands value to the screen of key (built when needed) and returns the screen. A screen that
  // does not receive this value is a wiring fault, as an unknown key is.
  template <class Value>
  static QWidget* open(const QString& key, const Value& value) {
    QWidget* w = screen(key);
    auto* receiver = dynamic_cast<Receives<Value>*>(w);
    if (!receiver) refuse(key, typeid(Value).name());
    receiver->open(value);
    return w;
  }

 private:
  [[noreturn]] static void refuse(const QString& key, const char* valueType);
};

}  // namespace mes
