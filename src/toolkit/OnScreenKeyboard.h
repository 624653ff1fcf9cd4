#pragma once
// Whether the terminal brings up Qt's on-screen keyboard, and in which language. A touch-only
// panel has no other way to fill a text box, so the keyboard is on unless the administrator's
// conf.ini turns it off (a panel with a hardware keyboard) or the panel's environment already
// names an input method. Both have to be settled in the environment before the application
// object exists: Qt picks its input method and the keyboard its language while it starts.
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <utility>

namespace mes::keyboard {

// [KEYBOARD] ONSCREEN in conf.ini; the start-up's rewrite of conf.ini never touches it.
inline const QString kSection = QStringLiteral("KEYBOARD");
inline const QString kKey = QStringLiteral("ONSCREEN");
// The input method Qt loads for its own keyboard.
inline const QString kInputMethod = QStringLiteral("qtvirtualkeyboard");
// The locale the keyboard takes its Korean (2-beolsik) layout from.
inline const QString kKoreanLocale = QStringLiteral("ko_KR.UTF-8");
// The languages the keyboard offers, by the names of its layouts, the first its default: Korean
// for remarks and names, English for the Latin letters of lot numbers ("CCV-261208"). Two, so
// that one key switches between them; Qt's keyboard would otherwise list some forty.
inline const QStringList kLanguages = {QStringLiteral("ko_KR"), QStringLiteral("en_US")};

// False only when the conf.ini at that path says 0, N, NO, OFF or FALSE (in any case); a
// missing or unreadable file or key leaves the keyboard on.
bool wanted(const QString& confPath);

using Change = std::pair<QString, QString>;  // a variable and the value it gets
// What has to change in that environment before the application starts. An input method the
// environment names is kept, even none (an empty QT_IM_MODULE); otherwise the keyboard's is set
// when it is wanted. Whenever the keyboard will run, its language is made Korean: it follows
// the locale of messages (LC_ALL, else LC_MESSAGES, else LANG), so the variable that decides
// it is set: LC_MESSAGES unless LC_ALL stands over every category.
QList<Change> startupChanges(const QProcessEnvironment& env, bool wanted);

// Whether this program types through Qt's on-screen keyboard.
bool running();

// Whether Qt Quick draws the keyboard with its software renderer rather than through OpenGL:
// the keyboard looks the same either way, and on a panel without a graphics chip (OpenGL done
// in software) it comes up in less than half the time for a small part of the memory. A
// renderer the panel's environment names (QT_QUICK_BACKEND, QMLSCENE_DEVICE, QSG_RHI_BACKEND)
// is the panel's own choice and stays.
bool softwareRenderer(const QProcessEnvironment& env);

// Applies startupChanges() for conf.ini at that path to this process, and the keyboard's
// renderer.
void prepareStartup(const QString& confPath);

}  // namespace mes::keyboard
