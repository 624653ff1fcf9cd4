#pragma once
// The start-up window: refuses a second running copy, rewrites and reads conf.ini, compares
// versions with the update server (handing over to the updater when it is newer), then one
// second later connects to the database, probes the server's clock and opens the main screen.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QTimer;
namespace mes {
class DownLoad;
}

class FrmSplash : public QWidget {
  Q_OBJECT
 public:
  struct Hooks {
    // GET of the server's version file; nullopt when the server cannot be reached, with why
    // (when given) saying what failed. A body with why set is an error page that still counts.
    std::function<std::optional<QByteArray>(const QUrl&, int timeoutMs, QString* why)> fetch;
    // Starts a program without waiting for it; false when it cannot be started.
    std::function<bool(const QString& program, const QString& workDir)> startProgram;
    // Loads and shows the main screen.
    std::function<void()> openMainScreen;
  };
  static Hooks systemHooks();

  explicit FrmSplash(Hooks hooks, QWidget* parent = nullptr);

  // The load: false when the program has been ended (second copy, update, failure).
  bool Form_Load();
  // The one tick of the start-up timer.
  void Timer1_Timer();

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lbl_msg_1 = nullptr;
  QTimer* Timer1 = nullptr;
  // The download control, idle: nothing drives it.
  mes::DownLoad* DN = nullptr;

 private:
  bool lsVersionCheck();
  // The version check's end: its cause into the month's error log (the box names none), then
  // the failure box and the end.
  void versionCheckFailed(const QString& cause);
  void failAndEnd();
  Hooks hooks_;
};

namespace mes {
// The single-copy lock's file in the home.
inline const QString kInstanceLockName = QStringLiteral(".terminal.lock");
enum class InstanceLock {
  Taken,              // held by this process until it ends
  HeldByAnotherCopy,  // a running copy on this home holds it
  Unavailable,        // the file cannot be opened or locked: why says so in the system's words
};
// Takes the home's single-copy lock for the life of the process. The kernel lets go of it when
// the process ends, however it ends (a crash, kill -9, the hand-over to the updater), and it is
// taken from a lock file another user made (a start as root) as well.
InstanceLock acquireInstanceLock(const QString& dir, QString* why = nullptr);
}  // namespace mes
