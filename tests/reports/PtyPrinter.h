#pragma once
// A label printer's line for tests: socat makes a pseudo-terminal under a fixed name and writes
// what arrives on it into a file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTest>

namespace mes::test {

class PtyPrinter {
 public:
  explicit PtyPrinter(const QString& dir)
      : link_(QDir(dir).filePath("ttyZPL")), out_(QDir(dir).filePath("zpl.bin")) {
    proc_.start("socat", {"-u", "PTY,link=" + link_ + ",raw,echo=0",
                          "OPEN:" + out_ + ",creat,trunc"});
    proc_.waitForStarted(5000);
    for (int i = 0; i < 200 && !QFileInfo::exists(link_); ++i) QTest::qWait(10);
  }
  ~PtyPrinter() {
    proc_.kill();
    proc_.waitForFinished(3000);
  }
  bool ready() const { return QFileInfo::exists(link_); }
  QString port() const { return link_; }
  // What has arrived once at least `size` bytes are there, or after the deadline.
  QByteArray received(qsizetype size, int deadlineMs = 5000) const {
    QByteArray got;
    for (int waited = 0; waited <= deadlineMs; waited += 20) {
      QFile f(out_);
      if (f.open(QIODevice::ReadOnly)) got = f.readAll();
      if (got.size() >= size) break;
      QTest::qWait(20);
    }
    // Anything more than expected would arrive within a moment.
    QTest::qWait(100);
    QFile f(out_);
    if (f.open(QIODevice::ReadOnly)) got = f.readAll();
    return got;
  }

 private:
  QString link_;
  QString out_;
  QProcess proc_;
};

}  // namespace mes::test
