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
// Takes the program folder's instance lock for the life of the process; false only when another
// running copy holds it (a folder that cannot hold the lock is no running copy).
bool acquireInstanceLock(const QString& dir);
}  // namespace mes
