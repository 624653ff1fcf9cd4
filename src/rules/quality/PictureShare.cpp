#include "rules/quality/PictureShare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>

#include "data/ModFN.h"
#include "data/Modini.h"
#include "rules/quality/JajuTestRules.h"

namespace mes::picture {

namespace {

QString slashed(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// A folder path without its trailing slashes (the root "/" stays).
QString folder(const QString& path) {
  QString f = QDir::cleanPath(path);
  while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
  return f;
}

bool inside(const QString& path, const QString& root) {
  return root.size() > 0 && path.startsWith(root == QStringLiteral("/") ? root : root + QLatin1Char('/')) &&
         path.size() > root.size() + 1;
}

// The password: the first line of the file. Without one the program is not run: a mount helper
// run without a password fails with nothing but its exit code (or waits for one on a terminal
// the panel has not got), so what is wrong with the file is told instead, by the file's name and
// never its content. A password that others may read is no secret any more: like ssh with a key
// file, the terminal will not use it.
std::optional<QString> passwordOf(const QString& file, QString* fault) {
  auto refused = [&](const QString& what) {
    *fault = QStringLiteral("picture share password file %1 %2; not connected").arg(file, what);
    return std::nullopt;
  };
  QFile f(file);
  if (!f.exists()) return refused(QStringLiteral("does not exist"));
  if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
    return refused(QStringLiteral("can be read by group or others; not used (chmod 600 it)"));
  if (!f.open(QIODevice::ReadOnly))
    return refused(QStringLiteral("cannot be read by the terminal's user (%1)").arg(f.errorString()));
  QString line = QString::fromUtf8(f.readLine());
  while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
  if (line.isEmpty()) return refused(QStringLiteral("holds no password on its first line"));
  return line;
}

std::unique_ptr<ShareConnector>& installed() {
  static std::unique_ptr<ShareConnector> c;
  return c;
}

}  // namespace

ShareSettings ShareSettings::fromConf() {
  const QString conf = confPath();
  auto read = [&](const QString& key) { return profile::readString(conf, kSection, key, QString()); };
  ShareSettings s;
  s.uncRoot = read(QStringLiteral("UNC_ROOT"));
  s.localRoot = read(QStringLiteral("LOCAL_ROOT"));
  s.program = read(QStringLiteral("CONNECT_PROGRAM"));
  // Arguments are numbered from 1; the first missing number ends the list.
  for (int n = 1;; ++n) {
    const auto a = profile::find(conf, kSection, QStringLiteral("CONNECT_ARG%1").arg(n));
    if (!a) break;
    s.arguments << *a;
  }
  s.passwordFile = read(QStringLiteral("PASSWORD_FILE"));
  bool ok = false;
  const int secs = read(QStringLiteral("CONNECT_TIMEOUT")).toInt(&ok);
  if (ok && secs > 0) s.timeoutMs = secs * 1000;
  return s;
}

std::optional<QString> mapPath(const QString& dbPath, const ShareSettings& s) {
  const QString unc = slashed(s.uncRoot.trimmed());
  const QString local = s.localRoot.trimmed();
  if (dbPath.trimmed().isEmpty() || unc.isEmpty() || local.isEmpty()) return std::nullopt;
  QString uncRoot = unc;
  while (uncRoot.endsWith(QLatin1Char('/'))) uncRoot.chop(1);
  const QString path = slashed(dbPath.trimmed());
  // The share root must end where a path component ends: \\server\share2 is another share.
  if (!path.startsWith(uncRoot + QLatin1Char('/'), Qt::CaseInsensitive)) return std::nullopt;
  const QString root = folder(local);
  const QString mapped = QDir::cleanPath(root + QLatin1Char('/') + path.mid(uncRoot.size() + 1));
  if (!inside(mapped, root)) return std::nullopt;
  return mapped;
}

std::optional<QString> pictureFile(const QString& dbPath, const ShareSettings& s) {
  const auto mapped = mapPath(dbPath, s);
  if (!mapped) return std::nullopt;
  // Links are followed, and where they lead must still be inside the share's folder.
  const QString root = QFileInfo(folder(s.localRoot.trimmed())).canonicalFilePath();
  const QFileInfo file(*mapped);
  const QString real = file.canonicalFilePath();
  if (root.isEmpty() || real.isEmpty() || !inside(real, root)) return std::nullopt;
  const QFileInfo target(real);
  if (!target.isFile() || target.size() > kMaxPictureBytes) return std::nullopt;
  return real;
}

bool isMountPoint(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (canonical.isEmpty()) return false;
  const QStorageInfo storage(canonical);
  return storage.isValid() && folder(storage.rootPath()) == folder(canonical);
}

ProcessShareConnector::ProcessShareConnector(std::function<ShareSettings()> settings, QObject* parent,
                                             MountProbe mounted)
    : QObject(parent), settings_(std::move(settings)), mounted_(std::move(mounted)) {}

ProcessShareConnector::~ProcessShareConnector() {
  if (process_) {
    process_->disconnect(this);
    process_->kill();
    process_->waitForFinished(1000);
  }
}

void ProcessShareConnector::connectShare(std::function<void(bool)> done) {
  if (connected_) {
    done(true);
    return;
  }
  waiting_.append(std::move(done));
  if (timer_) return;  // one attempt at a time; its outcome answers every caller
  const ShareSettings s = settings_();
  // Nothing to run: the system owns the mount.
  if (s.program.isEmpty()) {
    finish(true, QString());
    return;
  }
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (process_) {
      process_->disconnect(this);
      process_->kill();
    }
    finish(false, QStringLiteral("picture share connect timed out"));
  });
  timer_->start(s.timeoutMs);

  // A share mounted already is not connected again. A look that never comes back is left to
  // its thread; the time-out has answered by then.
  const quint64 attempt = ++attempt_;
  auto mounted = std::make_shared<bool>(false);
  QThread* look = QThread::create([mounted, probe = mounted_, folder = s.localRoot] { *mounted = probe(folder); });
  connect(look, &QThread::finished, look, &QObject::deleteLater);
  connect(look, &QThread::finished, this, [this, attempt, mounted, s] {
    if (attempt != attempt_ || !timer_ || process_) return;  // this attempt has ended already
    if (*mounted)
      finish(true, QString());
    else
      runProgram(s);
  });
  look->start();
}

void ProcessShareConnector::runProgram(const ShareSettings& s) {
  std::optional<QString> password;
  if (!s.passwordFile.isEmpty()) {
    QString fault;
    password = passwordOf(s.passwordFile, &fault);
    if (!password) {
      finish(false, fault);
      return;
    }
  }
  process_ = new QProcess(this);
  process_->setProgram(s.program);
  process_->setArguments(s.arguments);
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->setStandardOutputFile(QProcess::nullDevice());
  process_->setStandardInputFile(QProcess::nullDevice());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("PASSWD"));
  if (password) env.insert(QStringLiteral("PASSWD"), *password);
  process_->setProcessEnvironment(env);
  connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    const bool ok = status == QProcess::NormalExit && code == 0;
    finish(ok, ok ? QString() : QStringLiteral("picture share connect failed, exit code %1").arg(code));
  });
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) finish(false, QStringLiteral("picture share connect program did not start"));
  });
  process_->start();
}

void ProcessShareConnector::finish(bool ok, const QString& logLine) {
  if (process_) {
    process_->disconnect(this);
    process_->deleteLater();
    process_ = nullptr;
  }
  if (timer_) {
    timer_->stop();
    timer_->deleteLater();
    timer_ = nullptr;
  }
  // Only the outcome is logged: never the program's arguments, environment or output.
  if (!logLine.isEmpty()) writeErrorLog(DbError{-1, logLine}, QString(), jaju::kCaption);
  connected_ = ok;
  const auto waiting = std::exchange(waiting_, {});
  for (const auto& done : waiting) done(ok);
}

ShareConnector& connector() {
  auto& c = installed();
  if (!c) c = std::make_unique<ProcessShareConnector>();
  return *c;
}

void setConnector(std::unique_ptr<ShareConnector> c) { installed() = std::move(c); }

}  // namespace mes::picture
