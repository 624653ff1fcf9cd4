#pragma once
// How screens show the toolkit's dialogs and keypads: through the prompt seam, so that tests
// answer them with a scripted prompter and nothing ever blocks on a window nobody can touch.
// Each helper also leaves the answer in the dialog's public member (AA, KEYPAD_no), which
// screens read by that name, so a caller may read the returned value or the public one alike.
#include <QString>

class QWidget;

namespace mes {

// The prompt kinds: the windows' own names.
namespace dialog {
inline const QString Notice = QStringLiteral("frm_MSG_001");
inline const QString Exit = QStringLiteral("frm_MSG_002");
inline const QString YesNo = QStringLiteral("frm_MSG_004");
inline const QString Keypad = QStringLiteral("frmKey2");
inline const QString KeypadJaju = QStringLiteral("frmKey2_jaju");
inline const QString KeypadEnglishAndNum = QStringLiteral("frmKey2_EnglishandNum");
inline const QString KeypadEnglish = QStringLiteral("frmKey2_English");
// The argument of a letter keypad's request that asks for a masked display.
inline const QString MaskedArg = QStringLiteral("masked");
}  // namespace dialog

// Makes the prompt seam show the real windows for every kind above (once, at start-up).
void registerToolkitDialogs();

// The notice, with the caller's text (line feeds give several lines).
void notice(const QString& text);
// The exit question "정말로 종료하시겠습니까?": "Exit" or "Cancel", also left in frm_MSG_002::AA.
QString askExit();
// "종료": the exit question, and on "Exit" the program ends at once, connection and all.
void exitIfConfirmed();
// A close of the screen from the desktop (its window manager's close button or Alt+F4, or a
// close() of its window) asks the exit question as "종료" does and ends the program on "Exit";
// any other answer, or a close while the database is busy (a wait, its box), is refused and the
// screen stays. The navigator sets it on every full screen.
void closeAsksExit(QWidget* screen);
// The yes/no question (no text: its design text): "Exit" for yes or "Cancel", also left in
// frm_MSG_004::AA and handed to frm_MSG_004::onAnswered.
QString askYesNo(const QString& question = QString());
// A keypad's entry, empty when the worker closed it; also left in its KEYPAD_no.
QString keypad();
QString keypadJaju();
// The letter keypads; masked shows the entry as "*" on the display (for a password, whose
// caller also empties KEYPAD_no once it has read it).
QString keypadEnglishAndNum(bool masked = false);
QString keypadEnglish(bool masked = false);

}  // namespace mes
