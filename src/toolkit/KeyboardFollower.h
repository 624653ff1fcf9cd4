#pragma once
// The on-screen keyboard covers the lower part of the panel and moves nothing by itself, so a
// box in the lower half would be typed into blind. While the keyboard is up, the window of the
// focused box is lifted until the box stands just above the keyboard, and put back where it was
// when the keyboard goes, the focus leaves that window or the box needs no lift any more.
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

class QQmlComponent;
class QWidget;
class QWindow;

namespace mes {

// The room left between a lifted box and the keyboard's top edge, in pixels.
inline constexpr int kKeyboardGap = 8;

// How far (in pixels, upwards) the window must move so that the box ends kKeyboardGap above a
// keyboard covering `keyboard`; all three in panel coordinates, the box where it stands with
// its window in its own place. 0 when the keyboard is empty or clear of the box. Never so far
// that the box's top leaves the panel (`panel`; empty: no such limit): a box taller than the
// room above the keyboard keeps its top, where typing starts, in sight.
int liftAboveKeyboard(const QRect& box, const QRect& keyboard, const QRect& panel);

// What must stay in sight with the box: the box and the controls right under it (its own
// buttons, which the worker touches when he has typed): those of `neighbours` that share some of
// its width, start less than the box's own height below it and are no taller than the box.
QRect keptInSight(const QRect& box, const QList<QRect>& neighbours);

// Whether the worker types into that widget: it takes input methods and is not a grid (which
// takes typing only through a cell's editor).
bool takesTyping(const QWidget* w);

// The text box a touch on that widget lands in: the widget itself, or the box it is part of (a
// multi-line box's page or scroll bar); none for anything else.
QWidget* textBoxOf(QWidget* w);

// A box filled another way than by typing (the program's keypads, a calendar): touching it, or
// giving it the focus, never brings up the on-screen keyboard.
void noOnScreenKeyboard(QWidget* box);

// The keyboard's height on a panel of that size: at most kKeyboardHeightShare of the panel's
// height, and its keys never smaller than on a panel kKeyboardLeastWidth pixels wide. Its width
// keeps Qt's proportions (designWidth to designHeight), centred where it is narrower than the
// panel.
inline constexpr double kKeyboardHeightShare = 0.45;
inline constexpr int kKeyboardLeastWidth = 1024;
int keyboardWidth(const QSize& panel, double designWidth, double designHeight);

class KeyboardFollower : public QObject {
  Q_OBJECT
 public:
  // Follows the application's input method (the keyboard's rectangle and whether it shows),
  // the focus, and the touches and keys that end the typing.
  explicit KeyboardFollower(QObject* parent = nullptr);

  // Places the window of `focus` for a keyboard covering `keyboard` (panel coordinates; empty
  // when no keyboard shows): lifts it as liftAboveKeyboard() says for what keptInSight() keeps
  // of the box and its neighbours on the panel the screens cover (panelRect()), and puts back a
  // window it lifted before. A focus that takes no typing counts as none.
  void follow(QWidget* focus, const QRect& keyboard);
  // The window lifted now, if any.
  QWidget* liftedWindow() const { return lifted_; }
  // Makes the keyboard's window (the shown window no widget owns that holds `keyboard`) belong
  // to the window typed in, so that a modal window does not block it, and raises it.
  static void bringKeyboardTo(const QRect& keyboard, QWindow* typedIn);
  // Makes Qt's keyboard, once it is loaded, the terminal's: its languages (keyboard::kLanguages,
  // the first its default), on its letters a key beside the space bar that switches between
  // them with one touch, on every layout a key that hides it, and its height kept to
  // keyboardWidth()'s. Returns whether it found the keyboard: before it is first up there is
  // none, and a keyboard whose parts are named otherwise (another Qt) is left as it is.
  bool adaptKeyboard();

 protected:
  // Touches outside any text box and Enter in a one-line box end the typing; a touch on a box
  // whose window has not the focus yet brings the keyboard up once it has.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followInputMethod();
  void followFocus();
  void checkKeyboardLayout();
  void addKeys();
  void putBack();
  void waitForFocus(QWidget* box);

  QPointer<QWidget> lifted_;
  QPoint home_;    // where the lifted window stood
  QPoint placed_;  // where it was lifted to: a window moved since by someone else stays there

  // A box touched while its window had not the focus: the keyboard comes up when it has.
  QPointer<QWidget> waiting_;
  bool enterEnding_ = false;  // an Enter pressed in a line box with the keyboard up, not let go yet

  // The keyboard's first layout is checked a few times while it loads (see checkKeyboardLayout),
  // each time it comes up until its letters have been seen whole once.
  static constexpr int kLayoutCheckInterval = 250;  // ms
  static constexpr int kLayoutChecks = 20;
  static constexpr int kLayoutSwitch = 150;  // ms the symbols show while the letters are laid anew
  QTimer layoutCheck_;
  int layoutChecks_ = 0;
  bool layoutWhole_ = false;

  QPointer<QObject> keyboard_;           // the keyboard made the terminal's
  QPointer<QQmlComponent> languageKey_;  // the key that switches its languages, made in its engine
  QPointer<QQmlComponent> hideKey_;      // the key that hides it
  // The keyboard builds its letters anew at every switch of language, shift or symbols; the
  // keys are added once their loaders have settled.
  QTimer keyCheck_;
};

}  // namespace mes
