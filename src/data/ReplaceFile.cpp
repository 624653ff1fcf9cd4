#include "data/ReplaceFile.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mes {

namespace {
QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
}  // namespace

bool replaceFile(const QString& path, const QByteArray& content, FileAccess access, QString* why) {
  auto failed = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  QSaveFile f(path);
  // Unbuffered, so that every write reaches the system at once and its failure is seen: a
  // buffered QSaveFile (Qt 6.4) flushes only inside commit(), does not notice that the flush
  // failed, and renames an empty file over the old one when the disk is full.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(f.errorString());
  const int fd = f.handle();
  // Written by a copy running as root, the new file would be root's: the panel's user could then
  // neither read it nor replace it. A file system without owners (where the change fails) has
  // nothing to keep.
  struct stat old {};
  if (::geteuid() == 0 && ::stat(QFile::encodeName(path).constData(), &old) == 0 &&
      (old.st_uid != 0 || old.st_gid != 0)) {
    [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
  }
  // Before the first byte, so that the content is never readable by others, not even for a
  // moment under the temporary name.
  if (access == FileAccess::OwnerOnly && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    const int error = errno;
    f.cancelWriting();
    return failed(systemWords(error));
  }
  // A write may take only part of what it is given (the last blocks of a disk): the rest is
  // written again, and that write then fails with the system's reason.
  qint64 done = 0;
  while (done < content.size()) {
    const qint64 n = f.write(content.constData() + done, content.size() - done);
    if (n <= 0) {
      const QString error = f.errorString();
      f.cancelWriting();
      return failed(error);
    }
    done += n;
  }
  // On the disk before it takes the name: a file system that tells a failed write only here (a
  // network share, a disk error) keeps the old file.
  if (::fsync(fd) != 0) {
    const int error = errno;
    f.cancelWriting();
    return failed(systemWords(error));
  }
  if (!f.commit()) return failed(f.errorString());
  return true;
}

}  // namespace mes
