#pragma once
// The file share that holds the product pictures of the article inspection. The database names
// a picture by its share path (\\server\share\...); this PC reaches the share through a folder
// where it is mounted. Where the system mounts the share itself nothing is run; otherwise the
// administrator names a connect program (a mount helper), which runs without a shell, with its
// arguments as a list, and gets the share's password from a file in its environment, never on
// its command line. It runs when a picture is first needed, not when the screen loads, and never
// disconnects anything.
//
// conf.ini, section [PICTURE_SHARE] (the administrator's; the start-up leaves it alone):
//   UNC_ROOT       the share as the database paths begin, e.g. \\picserver\pictures
//   LOCAL_ROOT     the folder where this PC reaches it, e.g. /mnt/inspection-pictures
//   CONNECT_PROGRAM  absolute path of the connect program; empty when the system mounts it
//   CONNECT_ARG1, CONNECT_ARG2, ...  its arguments, one a key, taken as they stand
//   PASSWORD_FILE  a file only the terminal's user may read; its first line is handed to the
//                  program as the environment variable PASSWD (which mount.cifs reads). A file
//                  that is missing, that the terminal's user cannot read, whose first line is
//                  empty, or that group or others may read is refused (logged by its name):
//                  nothing is run.
//   CONNECT_TIMEOUT  seconds before the program is given up (15 unless set)
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QProcess;
class QTimer;

namespace mes::picture {

inline const QString kSection = QStringLiteral("PICTURE_SHARE");
// Larger files are refused before they are read: a picture of the inspection sheet is far
// smaller, and a huge file would hold the panel's memory.
constexpr qint64 kMaxPictureBytes = 32LL * 1024 * 1024;

struct ShareSettings {
  QString uncRoot;
  QString localRoot;
  QString program;
  QStringList arguments;
  QString passwordFile;
  int timeoutMs = 15000;
  // The settings in conf.ini now.
  static ShareSettings fromConf();
};

// The local path of a database picture path, by text alone: the share root (any letter case,
// either slash) becomes the local folder. nullopt for a path outside the share or one that
// climbs out of it. The empty path has no picture: nullopt too.
std::optional<QString> mapPath(const QString& dbPath, const ShareSettings& s);

// The file to read: the mapped path with every link resolved, an existing file that still lies
// inside the local folder (itself resolved) and is no larger than kMaxPictureBytes.
std::optional<QString> pictureFile(const QString& dbPath, const ShareSettings& s);

// True when the folder is a mount point of its own (the share is there already).
bool isMountPoint(const QString& folder);

// Makes the share reachable; done(true) when it is (or nothing had to be run), done(false) when
// the connect program failed or timed out. done may run at once or later on the event loop.
class ShareConnector {
 public:
  virtual ~ShareConnector() = default;
  virtual void connectShare(std::function<void(bool reachable)> done) = 0;
};

// The real connector: runs the configured program once it is needed and remembers a success
// for the rest of the program's life (a failure is tried again at the next picture). Whether
// the share is mounted already is asked on a thread of its own: a share whose server has gone
// away can hold a look at its folder far longer than the window may wait. The look and the
// program together get the settings' time-out.
class ProcessShareConnector : public QObject, public ShareConnector {
  Q_OBJECT
 public:
  using MountProbe = std::function<bool(const QString& folder)>;
  // settings() is asked at each attempt, so that a changed conf.ini takes effect.
  explicit ProcessShareConnector(std::function<ShareSettings()> settings = &ShareSettings::fromConf,
                                 QObject* parent = nullptr, MountProbe mounted = &isMountPoint);
  ~ProcessShareConnector() override;
  void connectShare(std::function<void(bool reachable)> done) override;
  bool connected() const { return connected_; }

 private:
  void runProgram(const ShareSettings& s);
  void finish(bool ok, const QString& logLine);
  std::function<ShareSettings()> settings_;
  MountProbe mounted_;
  quint64 attempt_ = 0;
  QProcess* process_ = nullptr;
  QTimer* timer_ = nullptr;
  QList<std::function<void(bool)>> waiting_;
  bool connected_ = false;
};

// The program's connector (a ProcessShareConnector unless a test installs another).
ShareConnector& connector();
void setConnector(std::unique_ptr<ShareConnector> c);

}  // namespace mes::picture
