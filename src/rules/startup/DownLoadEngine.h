#pragma once
// The download control's state and transfers, apart from its window: fifteen properties,
// their saving and loading, nine events, the header probe, the whole-file transfer, the resume,
// pause and cancel, and the rate and time-left texts. The start-up window carries one idle
// instance; nothing drives it.
//
// Every request goes through an InetTransfer (HttpTransfer unless a caller hands in another).
// While a request runs or a transfer is paused the engine waits for the window system's events
// without spinning, so the host's handlers (which may call Pause and Cancel) run in between.
//
// A fresh transfer empties the local file first, so that a shorter file leaves no tail of an
// older one; an error closes the file; a resume is refused as "Resume Not Supported!" unless the
// server answers "206 Partial Content", since any other answer sends the whole file and
// appending it would repeat what is already there (a resume that gets no answer at all ends as
// the transfer's error); and a kept extension must be 1 to 5 letters or digits on a path that
// has one, so that the remote address cannot move the file elsewhere.
#include <QFile>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "data/InetTransfer.h"

namespace mes {

// What the system says of the network: connected at all, and how (1 modem, 2 LAN, 4 proxy).
struct ConnectionReport {
  bool connected = false;
  int flags = 0;
};
// The system's view: an interface that is up, running and not loopback is a LAN; a system
// proxy for the address is a proxy. A modem is never reported.
ConnectionReport systemConnectionState(const QString& url);

namespace download {
// The texts of the rate and the time left.
QString FormatRate(double rate);
QString FormatTimeLeft(double seconds);
// The path with the remote file's extension put in place of its own; nullopt when the address
// or the path is shorter than six characters (the extension's dot is sought among the last six).
std::optional<QString> KeepFileType(const QString& url, const QString& path);
// Whether a kept extension may be used: the path had an extension and the new one is 1 to 5
// letters or digits (no separator, no address parts).
bool keptPathIsSafe(const QString& path, const QString& kept);

inline const QString kDefaultUrl = QStringLiteral("http://localhost/");
inline const QString kDefaultSaveLocation = QStringLiteral("C:\\File1.tmp");
constexpr qint32 kDefaultChunk = 1024;
}  // namespace download

class DownLoadEngine : public QObject {
  Q_OBJECT
 public:
  using ConnectionCheck = std::function<ConnectionReport(const QString& url)>;
  explicit DownLoadEngine(std::unique_ptr<InetTransfer> transfer = nullptr, ConnectionCheck check = nullptr,
                          QObject* parent = nullptr);
  ~DownLoadEngine() override;

  // Properties.
  bool InDL() const { return inDL_; }
  bool AResume() const { return resumeSupported_; }
  bool CPause() const { return pause_; }
  bool CCancel() const { return cancel_; }
  qint32 ROLLBACK() const { return rollback_; }
  void setROLLBACK(qint32 lnumBYTES);
  bool ResumeSupported() const { return resumeSupported_; }
  bool Connected() const { return connected_; }
  bool PromptOverwrite() const { return promptOverwrite_; }
  void setPromptOverwrite(bool DoPrompt);
  bool OnlineCheck() const { return onlineCheck_; }
  void setOnlineCheck(bool DoCheck);
  bool KeepType() const { return keepType_; }
  void setKeepType(bool IsKeep);
  bool FileExists() const { return fileExists_; }
  qint32 FileSize() const { return fileSize_; }
  QString Url() const { return url_; }
  qint32 CHUNK() const { return chunk_; }
  QString SaveLocation() const { return saveLocation_; }
  void setSaveLocation(const QString& New_Location);
  void setCHUNK(qint32 New_CHUNK);
  void setUrl(const QString& New_Url);

  // Methods.
  void DownLoad();
  void GetFileInformation();
  void Cancel();
  void DLResume();
  void Pause(bool blnPause);
  bool CheckConnection();

  // The saved design data: six keys, a key missing takes its default, a default is not written.
  void readProperties(const QVariantMap& bag);
  void writeProperties(QVariantMap& bag) const;

 signals:
  void DLComplete();
  void DLError(const QString& lpErrorDescription);
  void DLECode(qint32 lErrorCode);
  void RecievedBytes(qint32 lnumBYTES);
  void Percent(qint32 lPercent);
  void StatusChange(const QString& lpStatus);
  void Rate(const QString& lpRate);
  void TimeLeft(const QString& lpTime);
  void ConnectionState(const QString& strState);
  // A property changed, under its own name ("Url" for the key "URL").
  void propertyChanged(const QString& name);

 private:
  enum class Loop { Done, Cancelled };
  // A setter's work: store, then tell the host under the property's name.
  template <typename T>
  void store(T& member, const T& value, const char* name) {
    member = value;
    emit propertyChanged(QLatin1String(name));
  }
  void waitWhileExecuting();
  bool refusedOffline();
  bool overwriteDialog(QString& path);
  Loop chunkLoop(qint64 base);
  // Opens the local file, runs the chunk loop from base bytes and closes it.
  void transfer(const QString& path, QIODevice::OpenMode mode, qint64 base);
  void transferError();
  double clockSeconds() const;

  std::unique_ptr<InetTransfer> I1;
  ConnectionCheck check_;
  QFile file_;

  bool inDL_ = false;
  bool pause_ = false;
  bool cancel_ = false;
  qint32 rollback_ = 0;
  bool resumeSupported_ = false;
  bool connected_ = false;
  bool promptOverwrite_ = false;
  bool onlineCheck_ = false;
  bool keepType_ = false;
  bool fileExists_ = false;
  qint32 fileSize_ = 0;
  QString url_ = download::kDefaultUrl;
  qint32 chunk_ = download::kDefaultChunk;
  QString saveLocation_ = download::kDefaultSaveLocation;
  double startMark_ = 0;
};

}  // namespace mes
