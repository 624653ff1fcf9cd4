#include "screens/startup/FrmSplash.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "data/AppContext.h"
#include "data/ModDB.h"
#include "data/ModFN.h"
#include "data/Modini.h"
#include "data/ReplaceFile.h"
#include "data/VersionCheck.h"
#include "screens/startup/DownLoadControl.h"
#include "data/Prompts.h"
#include "toolkit/Twips.h"

using namespace mes;

namespace mes {
InstanceLock acquireInstanceLock(const QString& dir, QString* why) {
  const QByteArray path = QFile::encodeName(QDir(dir).filePath(kInstanceLockName));
  // Opened for writing where it may be made or written, else for reading: a lock file another
  // user made (a start as root) is locked all the same without a byte written to it. Nothing is
  // ever written into it, and no copy the terminal starts (the updater) inherits it.
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int openError = errno;
  if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = QString::fromLocal8Bit(std::strerror(openError));
    return InstanceLock::Unavailable;
  }
  // The kernel holds the lock for the open file and lets go of it when the process ends, however
  // it ends: no lock outlives its copy, and none has to be found stale.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock::Taken;  // held while the process lives
  const int lockError = errno;
  ::close(fd);
  if (lockError == EWOULDBLOCK) return InstanceLock::HeldByAnotherCopy;
  if (why) *why = QString::fromLocal8Bit(std::strerror(lockError));
  return InstanceLock::Unavailable;
}
}  // namespace mes

namespace {

QPixmap splashPicture(const QSize& size) {
  QPixmap pm(size);
  QPainter p(&pm);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0, QColor(10, 40, 90));
  g.setColorAt(1, QColor(20, 90, 150));
  p.fillRect(pm.rect(), g);
  p.setPen(QColor(255, 255, 255, 60));
  for (int x = -size.height(); x < size.width(); x += 18) p.drawLine(x, size.height(), x + size.height(), 0);
  return pm;
}

}  // namespace

FrmSplash::Hooks FrmSplash::systemHooks() {
  Hooks h;
  h.fetch = &version::fetch;
  h.startProgram = [](const QString& program, const QString& dir) {
    return QProcess::startDetached(program, {}, dir);
  };
  return h;
}

FrmSplash::FrmSplash(Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("FrmSplash"));
  setGeometry(twipsRect(5895, 7260, 7140, 1500));

  Image1 = new QLabel(this);
  Image1->setGeometry(twipsRect(45, 45, 7050, 1410));
  Image1->setScaledContents(true);
  Image1->setPixmap(splashPicture(Image1->size()));

  Label1 = new QLabel(QStringLiteral("시스템을 시작합니다. 잠시 기다려 주십시요."), this);
  Label1->setGeometry(twipsRect(2565, 885, 4305, 300));
  Label1->setStyleSheet(QStringLiteral("color: cyan; background: transparent;"));
  Label1->hide();

  lbl_msg_1 = new QLabel(QStringLiteral("ULMA 생산정보화 시스템"), this);
  lbl_msg_1->setGeometry(twipsRect(2505, 450, 3765, 270));
  lbl_msg_1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  QFont f(QStringLiteral("NanumGothic"), 12);
  f.setBold(true);
  lbl_msg_1->setFont(f);
  lbl_msg_1->hide();

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);

  // The window's saved data holds nothing for the download control but its extent, so it
  // carries its defaults.
  DN = new mes::DownLoad(this);
  DN->engine().readProperties(QVariantMap());
  DN->hide();
}

bool FrmSplash::Form_Load() {
  QString why;
  switch (acquireInstanceLock(app().homeDir, &why)) {
    case InstanceLock::Taken: break;
    case InstanceLock::HeldByAnotherCopy:
      prompter().messageBox(QStringLiteral("이미 실행중입니다."), QStringLiteral("알림"),
                            PromptIcon::Information);
      app().terminate(0);
      return false;
    case InstanceLock::Unavailable: {
      // No sign of a running copy: the panel starts, and its administrator learns why a second
      // copy would not be refused meanwhile.
      const QString message =
          QStringLiteral("the single-copy lock %1 cannot be taken; the terminal starts without it, and a second "
                         "copy on this home is not refused meanwhile")
              .arg(homePath(kInstanceLockName));
      // Where the log cannot be written either, its entry is on the standard error already.
      if (writeErrorLog(DbError{kFileFailure, why}, message, objectName()))
        tellStandardError(QStringLiteral("%1 (%2)").arg(message, why));
      break;
    }
  }
  gsWriteDefaultConfig();
  gsReadConfig();
  if (!lsVersionCheck()) return false;
  Timer1->start();
  return true;
}

void FrmSplash::failAndEnd() {
  QString text = QStringLiteral("서버에 접속할 수 없습니다. 확인하여 주시기 바랍니다.\r\n시스템을 종료합니다.");
  // A home that cannot serve is most often the cause (MES_HOME missing from the start's
  // command, a folder not the panel's user's): the box names the folder that was tried.
  if (!app().homeFault.isEmpty()) text += QStringLiteral("\r\n") + app().homeDir;
  prompter().messageBox(text, QStringLiteral("에러"), PromptIcon::Critical);
  app().terminate(1);
}

void FrmSplash::versionCheckFailed(const QString& cause) {
  // Written before the box, so that an unattended panel's log carries the moment it happened.
  writeErrorLog(DbError{-1, cause}, QStringLiteral("the version check failed; the program ends"),
                objectName());
  failAndEnd();
}

bool FrmSplash::lsVersionCheck() {
  QString local;
  QFile localFile(homePath(version::kFileName));
  if (localFile.exists()) {
    if (!localFile.open(QIODevice::ReadOnly)) {
      versionCheckFailed(QStringLiteral("%1 cannot be read: %2").arg(localFile.fileName(), localFile.errorString()));
      return false;
    }
    const std::optional<QString> field = version::firstField(localFile.readAll());
    if (!field) {
      versionCheckFailed(QStringLiteral("%1 is empty").arg(localFile.fileName()));
      return false;
    }
    local = *field;
  }

  QString missing;
  const QString base = profile::find(defaultsPath(), QStringLiteral("UPDATE"), QStringLiteral("URL"), &missing)
                           .value_or(QString());
  bool ok = false;
  int timeoutSecs = profile::readString(defaultsPath(), QStringLiteral("UPDATE"), QStringLiteral("TIMEOUT"), QString()).toInt(&ok);
  if (!ok || timeoutSecs <= 0) timeoutSecs = 30;
  if (base.isEmpty()) {
    if (missing.isEmpty()) missing = QStringLiteral("[UPDATE] URL is empty in %1").arg(defaultsPath());
    versionCheckFailed(QStringLiteral("no update source: ") + missing);
    return false;
  }
  const QUrl url(base.endsWith(QLatin1Char('/')) ? base + version::kFileName
                                                 : base + QLatin1Char('/') + version::kFileName);
  const QString source = url.toString(QUrl::RemoveUserInfo);  // the log names no password
  QString why;
  const std::optional<QByteArray> body = hooks_.fetch(url, timeoutSecs * 1000, &why);
  if (!body) {
    versionCheckFailed(QStringLiteral("%1: %2").arg(source, why));
    return false;
  }
  // An error page is no version file: it counts as version 0, as a page without a number always
  // has, even when it begins with its status ("404 page not found" would otherwise read as a
  // newer version and hand over to the updater at every start). The start goes on, and the log
  // keeps the address that is wrong.
  QString serverText = QString::fromUtf8(*body);
  if (!why.isEmpty()) {
    serverText.clear();
    writeErrorLog(DbError{-1, QStringLiteral("%1: %2").arg(source, why)},
                  QStringLiteral("the update source gave no version file; it counts as version 0"),
                  objectName());
  }

  if (!version::updateDue(local, serverText)) return true;
  if (!hooks_.startProgram(homePath(QStringLiteral("update")), app().homeDir)) {
    versionCheckFailed(QStringLiteral("%1 could not be started").arg(homePath(QStringLiteral("update"))));
    return false;
  }
  app().terminate(0);
  return false;
}

void FrmSplash::Timer1_Timer() {
  Label1->setText(QStringLiteral("DataBase에 연결중입니다. 잠시 기다려 주십시요."));
  Timer1->stop();
  if (!gfDBConnect()) {
    failAndEnd();
    return;
  }
  const SqlDialect& d = gAdoCn().dialect();
  const SqlStatement probe(QStringLiteral("\nselect ") + d.serverDate() + QStringLiteral(" As SDATE,\n") +
                           d.serverTime() + QStringLiteral(" as STIME"));
  gfOpenStaticRS(probe, false);
  close();
  deleteLater();
  if (hooks_.openMainScreen) hooks_.openMainScreen();
}
