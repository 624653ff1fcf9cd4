/*
 * Downloads one URL to a local file in chunks, reporting status, progress and numbered outcome
 * codes through signals. GetFileInformation comes first: it may check the connection, requests the
 * headers, reads the status code, notes whether the server answered HTTP 1.1 (which DLResume later
 * requires) and takes the content length that the progress figures divide by. DownLoad then writes
 * the file from the start, while DLResume asks for the bytes past the local file's size and
 * appends them; both run the same chunk loop. Pause and Cancel only set flags that the loop reads
 * between chunks. A Fault thrown inside a trapped region ends on that method's error path: code 3
 * for headers, code 1 for transfers.
 */
#include "rules/startup/DownLoadEngine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <limits>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/Prompts.h"

namespace mes {

namespace {

// An error inside a method's trapped region: the method ends on its error path.
struct Fault {};

// Turns a zero divisor into a Fault, so a zero file size or a zero rate in the chunk loop ends on
// the transfer's error path instead of yielding an infinite figure.
double divide(double a, double b) {
  if (b == 0) throw Fault{};
  return a / b;
}

// Rounds to a whole number, halves to the even one.
double roundEven(double v) { return std::nearbyint(v); }

// Rounds halves away from zero, unlike roundEven: 2.5 gives "3" here and 2 there.
QString wholeNumber(double v) { return QString::number(std::round(v), 'f', 0); }

namespace key {
// The property bag's keys, which readProperties and writeProperties use with matching defaults.
const QString Url = QStringLiteral("URL");
const QString Chunk = QStringLiteral("CHUNK");
const QString SaveLocation = QStringLiteral("SaveLocation");
const QString KeepType = QStringLiteral("KeepType");
const QString OnlineCheck = QStringLiteral("OnlineCheck");
const QString PromptOverwrite = QStringLiteral("PromptOverwrite");
}  // namespace key

// Where an extension starts: the place (counted from 1) of the first dot among the text's last
// six characters, 0 when there is none; nullopt for a text shorter than six characters.
std::optional<qsizetype> dotFrom(const QString& text) {
  // For "C:\a.txt" (8 characters), start is 3 and the search begins at index 2. It finds the dot
  // at index 4 and returns 5.
  const qsizetype start = text.size() - 5;
  if (start < 1) return std::nullopt;
  return text.indexOf(QLatin1Char('.'), start - 1) + 1;
}

}  // namespace

// Sets bit 2 for an interface that is up, running and not loopback. Sets bit 4 when the system
// proxy settings name a real proxy for the address. connected is true when any bit is set.
ConnectionReport systemConnectionState(const QString& url) {
  ConnectionReport r;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const auto f = i.flags();
    if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) &&
        !f.testFlag(QNetworkInterface::IsLoopBack)) {
      r.flags |= 2;
      break;
    }
  }
  for (const QNetworkProxy& p : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(url)))) {
    if (p.type() != QNetworkProxy::NoProxy && p.type() != QNetworkProxy::DefaultProxy) {
      r.flags |= 4;
      break;
    }
  }
  r.connected = r.flags != 0;
  return r;
}

namespace download {

// Rates up to 1023 are whole bytes. From 1024 up they are kilobytes with at most two decimals and
// trailing zeros dropped: 1536 gives "1.50", then "1.5 KB/S", and 2048 gives "2 KB/S".
QString FormatRate(double rate) {
  if (rate >= 0 && rate <= 1023) return wholeNumber(rate) + QStringLiteral(" Bytes/S");
  if (rate >= 1024 && rate <= 1048575) {
    QString kb = QString::number(std::round(rate / 1024 * 100) / 100, 'f', 2);
    while (kb.endsWith(QLatin1Char('0'))) kb.chop(1);
    if (kb.endsWith(QLatin1Char('.'))) kb.chop(1);
    return kb + QStringLiteral(" KB/S");
  }
  return QString();
}

// Under a minute, whole seconds. Under an hour, minutes truncated and seconds rounded: 125 gives
// "2 min 5 sec". Beyond that, hours floored and minutes rounded: 7300 gives "2 hr 2 min".
QString FormatTimeLeft(double t) {
  if (t >= 0 && t <= 59) return wholeNumber(t) + QStringLiteral(" sec");
  if (t >= 60 && t <= 3599) {
    return QString::number(qint64(t / 60)) + QStringLiteral(" min ") +
           QString::number(qint64(roundEven(t)) % 60) + QStringLiteral(" sec");
  }
  return QString::number(qint64(std::floor(t / 3600))) + QStringLiteral(" hr ") +
         QString::number(qint64(roundEven(t / 60)) % 60) + QStringLiteral(" min");
}

std::optional<QString> KeepFileType(const QString& url, const QString& path) {
  const auto p = dotFrom(url);
  const auto q = dotFrom(path);
  if (!p || !q) return std::nullopt;
  return path.left(*q) + url.mid(*p);
}

// Accepts the kept path only when the save path has a dot near its end and what follows that place
// is one to five letters or digits. So "zip" passes, while a slash or query text taken from the
// address fails.
bool keptPathIsSafe(const QString& path, const QString& kept) {
  const auto q = dotFrom(path);
  if (!q || *q == 0) return false;
  static const QRegularExpression extension(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
  return extension.match(kept.mid(*q)).hasMatch();
}

}  // namespace download

// An empty transfer or check falls back to HttpTransfer and systemConnectionState, so the engine
// can be built with neither.
DownLoadEngine::DownLoadEngine(std::unique_ptr<InetTransfer> transfer, ConnectionCheck check, QObject* parent)
    : QObject(parent),
      I1(transfer ? std::move(transfer) : std::make_unique<HttpTransfer>()),
      check_(check ? std::move(check) : ConnectionCheck(systemConnectionState)) {}

DownLoadEngine::~DownLoadEngine() = default;

void DownLoadEngine::setROLLBACK(qint32 lnumBYTES) { store(rollback_, lnumBYTES, "ROLLBACK"); }
void DownLoadEngine::setPromptOverwrite(bool DoPrompt) { store(promptOverwrite_, DoPrompt, "PromptOverwrite"); }
void DownLoadEngine::setOnlineCheck(bool DoCheck) { store(onlineCheck_, DoCheck, "OnlineCheck"); }
void DownLoadEngine::setKeepType(bool IsKeep) { store(keepType_, IsKeep, "KeepType"); }
void DownLoadEngine::setSaveLocation(const QString& New_Location) { store(saveLocation_, New_Location, "SaveLocation"); }
void DownLoadEngine::setCHUNK(qint32 New_CHUNK) { store(chunk_, New_CHUNK, "CHUNK"); }
void DownLoadEngine::setUrl(const QString& New_Url) { store(url_, New_Url, "Url"); }

// A key absent from the bag takes the same default that writeProperties compares against.
void DownLoadEngine::readProperties(const QVariantMap& bag) {
  url_ = bag.value(key::Url, download::kDefaultUrl).toString();
  chunk_ = bag.value(key::Chunk, download::kDefaultChunk).toInt();
  saveLocation_ = bag.value(key::SaveLocation, download::kDefaultSaveLocation).toString();
  keepType_ = bag.value(key::KeepType, false).toBool();
  onlineCheck_ = bag.value(key::OnlineCheck, false).toBool();
  promptOverwrite_ = bag.value(key::PromptOverwrite, false).toBool();
}

// Only values differing from their defaults are inserted, so readProperties turns an absent key
// back into the same value.
void DownLoadEngine::writeProperties(QVariantMap& bag) const {
  auto write = [&bag](const QString& k, const QVariant& value, const QVariant& def) {
    if (value != def) bag.insert(k, value);
  };
  write(key::Url, url_, download::kDefaultUrl);
  write(key::Chunk, chunk_, download::kDefaultChunk);
  write(key::SaveLocation, saveLocation_, download::kDefaultSaveLocation);
  write(key::KeepType, keepType_, false);
  write(key::OnlineCheck, onlineCheck_, false);
  write(key::PromptOverwrite, promptOverwrite_, false);
}

// Seconds since the clock's midnight with a millisecond fraction: 01:00:00.500 gives 3600.5. The
// rate divides by differences of these.
double DownLoadEngine::clockSeconds() const {
  return mes::clock().now().time().msecsSinceStartOfDay() / 1000.0;
}

void DownLoadEngine::waitWhileExecuting() {
  // Waits for the next event instead of asking again at once: the transfer's own time-out
  // guarantees one.
  while (I1->stillExecuting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Emits one state text per bit the check reports (1 modem, 2 LAN, 4 proxy) and returns the check's
// own connected value.
bool DownLoadEngine::CheckConnection() {
  const ConnectionReport r = check_(url_);
  if (r.flags & 1) emit ConnectionState(QStringLiteral("Connected Via Modem."));
  if (r.flags & 2) emit ConnectionState(QStringLiteral("Connected Via LAN."));
  if (r.flags & 4) emit ConnectionState(QStringLiteral("Connected Through A Proxy."));
  return r.connected;
}

// Only sets the flag. chunkLoop waits on it after writing each chunk, so a pause takes hold once
// the chunk in hand is on disk.
void DownLoadEngine::Pause(bool blnPause) {
  pause_ = blnPause;
  if (!blnPause) emit StatusChange(QStringLiteral("Unpausing"));
}

// Only sets the flag. chunkLoop stops before its next chunk and GetFileInformation after its
// request, while DownLoad and DLResume refuse to start as long as it stays set.
void DownLoadEngine::Cancel() {
  cancel_ = true;
  emit StatusChange(QStringLiteral("Cancelling.."));
}

void DownLoadEngine::GetFileInformation() {
  try {
    // A cancel left from an earlier run is dropped here. Outside the honouring checks, this is the
    // only place that clears it, which is what lets DownLoad and DLResume run again.
    if (cancel_) cancel_ = false;
    if (onlineCheck_) {
      if (!CheckConnection()) {
        prompter().messageBox(QStringLiteral("You are not currently connected to the internet!\r\n"
                                             "The download will be aborted!"),
                              kProgramTitle, PromptIcon::None);
        // refusedOffline reads connected_, so a failed check here also stops DownLoad and DLResume
        // while online checking is on.
        connected_ = false;
        emit DLECode(5);
        emit DLError(QStringLiteral("No Connection Found!"));
        emit StatusChange(QStringLiteral("Download aborted, no connection present!"));
        return;
      }
      connected_ = true;
    }
    I1->setUrl(url_);
    I1->execute(QStringLiteral("GET"), QString());
    emit StatusChange(QStringLiteral("Initiating Connection."));
    waitWhileExecuting();
    emit StatusChange(QStringLiteral("Connection Accepted, Retrieving File Information."));
    auto honourCancel = [this] {
      if (!cancel_) return false;
      cancel_ = false;
      emit DLECode(4);
      emit StatusChange(QStringLiteral("cancelled."));
      return true;
    };
    if (honourCancel()) return;
    const QString header = I1->getHeader();
    // The status code follows "HTTP/x.x ": "HTTP/1.1 404 Not Found" gives "404". 401 and 403 leave
    // fileExists_ true with size 0, while 404 sets it false.
    const QString status = header.mid(9, 3);
    if (status == QLatin1String("401")) {
      emit StatusChange(QStringLiteral("Unauthorized Access, Download Terminated!"));
      emit DLECode(401);
      emit DLError(QStringLiteral("Unauthorized Access!"));
      resumeSupported_ = false;
      I1->cancel();
      fileExists_ = true;
      fileSize_ = 0;
      return;
    }
    if (status == QLatin1String("403")) {
      emit StatusChange(QStringLiteral("Access Denied, Download Terminated!"));
      emit DLECode(403);
      emit DLError(QStringLiteral("Access Denied!"));
      resumeSupported_ = false;
      fileExists_ = true;
      fileSize_ = 0;
      I1->cancel();
      return;
    }
    if (status == QLatin1String("404")) {
      emit DLError(QStringLiteral("File Not Found!"));
      emit StatusChange(QStringLiteral("File Not Found!"));
      emit DLECode(2);
      fileExists_ = false;
      fileSize_ = 0;
      I1->cancel();
      return;
    }
    if (honourCancel()) return;
    // The version sits at characters 5 to 7 of the same line. An older version leaves
    // resumeSupported_ as it was.
    if (header.mid(5, 3) == QLatin1String("1.1")) resumeSupported_ = true;
    fileExists_ = true;
    // Set one second back, so the elapsed time chunkLoop divides by starts near one second rather
    // than zero.
    startMark_ = clockSeconds() - 1;
    bool ok = false;
    const qint64 size = I1->getHeader(QStringLiteral("Content-Length")).trimmed().toLongLong(&ok);
    // A missing or unparsable length, or one outside qint32, is a header error with code 3, and
    // fileSize_ keeps its earlier value.
    if (!ok || size < std::numeric_limits<qint32>::min() || size > std::numeric_limits<qint32>::max()) throw Fault{};
    fileSize_ = qint32(size);
    emit StatusChange(QStringLiteral("Retrieving File Information Complete!"));
  } catch (const Fault&) {
    emit DLError(QStringLiteral("Error Reading File Headers."));
    emit StatusChange(QStringLiteral("Error Reading File Headers!"));
    emit DLECode(3);
  }
}

// Refuses only when online checking is on and GetFileInformation's connection check did not
// succeed.
bool DownLoadEngine::refusedOffline() {
  if (!onlineCheck_ || connected_) return false;
  emit DLECode(5);
  emit DLError(QStringLiteral("No Connection Found!"));
  emit StatusChange(QStringLiteral("Download aborted, no connection present!"));
  I1->cancel();
  return true;
}

// Yes removes the old file and returns whether that worked. No asks for a new path: empty or
// single-space answers ask again, a different path replaces path and returns true, and declining
// to retry after typing the same path returns true with path unchanged.
bool DownLoadEngine::overwriteDialog(QString& path) {
  if (prompter().messageBox(QStringLiteral("Would you like to overwrite the file at: ") + path + QStringLiteral(" ?"),
                            QStringLiteral("Overwrite?"), PromptIcon::Information,
                            PromptButtons::YesNo) == Answer::Yes)
    return QFile::remove(path);
  for (;;) {
    PromptRequest r;
    r.kind = kInputBox;
    r.text = QStringLiteral("Please type in a new file path and name.\r\nExample: C:\\File2.txt");
    r.title = QStringLiteral("New File...");
    r.args.insert(kInputBoxDefault, path);
    const QString answer = prompter().ask(r);
    if (answer.isEmpty() || answer == QLatin1String(" ")) {
      prompter().messageBox(QStringLiteral("You didn't specify a file!"), QStringLiteral("Error!"),
                            PromptIcon::Warning);
      continue;
    }
    if (answer != path) {
      path = answer;
      return true;
    }
    if (prompter().messageBox(QStringLiteral("You typed in the same file! Would you like type in a different file?"),
                              QStringLiteral("Try Again?"), PromptIcon::Critical,
                              PromptButtons::YesNo) != Answer::Yes)
      return true;
  }
}

// Reads chunk_-sized pieces until one shorter than 2 bytes has been written. base is the bytes
// already on disk: with 1500 local bytes and a 500-byte chunk, RecievedBytes reports 2000, and
// Percent divides that total by fileSize_.
DownLoadEngine::Loop DownLoadEngine::chunkLoop(qint64 base) {
  qint64 received = 0;
  qsizetype last = 0;
  do {
    if (cancel_) {
      cancel_ = false;
      file_.close();
      emit DLECode(4);
      emit StatusChange(QStringLiteral("Cancelled."));
      return Loop::Cancelled;
    }
    const std::optional<QByteArray> chunk = I1->getChunk(chunk_);
    // A failed read or a short write is the transfer's error.
    if (!chunk) throw Fault{};
    if (file_.write(*chunk) != chunk->size()) throw Fault{};
    received += chunk->size();
    const qint64 total = base + received;
    // Totals beyond qint32 stop here, since the progress signals carry qint32.
    if (total > std::numeric_limits<qint32>::max()) throw Fault{};
    // The rate counts only this session's bytes over the time since startMark_, and the time left
    // subtracts those same bytes from fileSize_.
    const double rate = divide(double(received), clockSeconds() - startMark_);
    const double timeLeft = divide(double(fileSize_) - double(received), rate);
    emit Rate(download::FormatRate(rate));
    emit TimeLeft(download::FormatTimeLeft(timeLeft));
    emit RecievedBytes(qint32(total));
    emit Percent(qint32(roundEven(divide(double(total), fileSize_) * 100)));
    emit StatusChange(QStringLiteral("Recieving File, Inputting DATA to File."));
    while (pause_) {
      // Waits for the host's next event (its Pause(false) among them) instead of spinning.
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      emit StatusChange(QStringLiteral("Paused."));
    }
    last = chunk->size();
  } while (last >= 2);
  return Loop::Done;
}

void DownLoadEngine::transfer(const QString& path, QIODevice::OpenMode mode, qint64 base) {
  file_.setFileName(path);
  if (!file_.open(mode)) throw Fault{};
  emit StatusChange(QStringLiteral("Opening ") + path + QStringLiteral(" For DATA Input."));
  inDL_ = true;
  // On cancel, chunkLoop has already closed the file and emitted code 4, so no completion signals
  // follow.
  if (chunkLoop(base) == Loop::Cancelled) return;
  file_.close();
  inDL_ = false;
  emit DLComplete();
  emit StatusChange(QStringLiteral("Download Successful!"));
  I1->cancel();
}

void DownLoadEngine::transferError() {
  // The file is closed so that it can be opened again; InDL keeps its value.
  file_.close();
  // A password in the address is never shown.
  const QUrl url(url_);
  const QString shown = url.password().isEmpty() ? url_ : url.toString(QUrl::RemovePassword);
  emit DLError(QStringLiteral("Error Downloading File from : ") + shown);
  emit StatusChange(QStringLiteral("Download Aborted Due To Error In Download!"));
  emit DLECode(1);
  I1->cancel();
}

// fileSize_ and startMark_ come from GetFileInformation, so it runs first. A zero size there ends
// here with code 1.
void DownLoadEngine::DownLoad() {
  if (cancel_) return;
  try {
    if (refusedOffline()) return;
    I1->setUrl(url_);
    QString path = saveLocation_;
    if (keepType_) {
      const auto kept = download::KeepFileType(url_, saveLocation_);
      // Part of the address becomes part of the local name: only a plain extension may.
      if (!kept || !download::keptPathIsSafe(saveLocation_, *kept)) throw Fault{};
      path = *kept;
    }
    // Without the prompt, an existing file is removed before writing.
    if (QFileInfo::exists(path)) {
      if (promptOverwrite_) {
        overwriteDialog(path);
      } else {
        QFile::remove(path);
      }
    }
    // A file kept at the overwrite question is replaced whole, never written over in part.
    transfer(path, QIODevice::WriteOnly | QIODevice::Truncate, 0);
  } catch (const Fault&) {
    transferError();
  }
}

void DownLoadEngine::DLResume() {
  if (cancel_) return;
  try {
    if (refusedOffline()) return;
    I1->setUrl(url_);
    // Resumes into saveLocation_ as it stands, without the KeepType extension.
    const QString path = saveLocation_;
    if (!QFileInfo::exists(path)) {
      emit DLError(QStringLiteral("Resume File Not Found!"));
      emit DLECode(6);
      emit StatusChange(QStringLiteral("Resume File Not Found, Aborting Download!"));
      return;
    }
    auto notSupported = [this] {
      emit DLError(QStringLiteral("Resume Not Supported!"));
      emit DLECode(7);
      emit StatusChange(QStringLiteral("Resume NotSupported, Aborting Download!"));
    };
    // resumeSupported_ is set only by GetFileInformation's HTTP 1.1 check and cleared by its 401
    // and 403 answers.
    if (!resumeSupported_) return notSupported();
    const qint64 existing = QFileInfo(path).size();
    // The local size is the first byte asked for: a 1500-byte file sends "Range: bytes=1500-".
    I1->execute(QStringLiteral("GET"), QStringLiteral("Range: bytes=%1-\r\n").arg(existing));
    waitWhileExecuting();
    // No answer at all (refused, silent, a header block without end) is the transfer's error,
    // not a server that cannot resume.
    if (I1->getHeader().isEmpty()) throw Fault{};
    // Only the rest may be appended: a server that sends the whole file (200) or anything
    // else would corrupt the local file.
    if (I1->getHeader().mid(9, 3) != QLatin1String("206")) {
      I1->cancel();
      return notSupported();
    }
    // Appends with the local size as base, so received bytes and percent count the whole file.
    transfer(path, QIODevice::WriteOnly | QIODevice::Append, existing);
  } catch (const Fault&) {
    transferError();
  }
}

}  // namespace mes
