#include "Terminals.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <functional>

#include "data/AppContext.h"
#include "data/ModBas.h"

namespace mes::test {

namespace {

// argv[1] of a terminal; after it come the test's program folder, the driver, the terminal's
// number, then its own arguments.
const QString kTerminalFlag = QStringLiteral("--terminal");
// Made when every terminal is ready; it holds how many there are.
const QString kGo = QStringLiteral("go");

QString readyName(int i) { return QStringLiteral("ready%1").arg(i); }
QString spansName(int i) { return QStringLiteral("spans%1").arg(i); }
// The mark of terminal i at a step; the step's name as hex, whatever it holds.
QString stepName(const QString& step, int i) {
  return QStringLiteral("step-%1-%2").arg(QString::fromLatin1(step.toUtf8().toHex())).arg(i);
}

// Waits, a minute at most, until ready() holds.
bool waitFor(const std::function<bool()>& ready) {
  const QDeadlineTimer deadline(60000);
  while (!ready()) {
    if (deadline.hasExpired()) return false;
    QThread::usleep(200);
  }
  return true;
}

}  // namespace

Terminals::Terminals(const Env& env, const QString& driver) : env_(env), driver_(driver) {}

bool Terminals::start(const QStringList& args) {
  auto p = std::make_unique<QProcess>();
  p->start(QCoreApplication::applicationFilePath(),
           QStringList{kTerminalFlag, env_.home(), driver_, QString::number(size())} + args);
  const bool started = p->waitForStarted();
  processes_.push_back(std::move(p));
  return started;
}

bool Terminals::go() {
  const bool ready = QTest::qWaitFor(
      [&] {
        for (int i = 0; i < size(); ++i)
          if (!QFile::exists(env_.path(readyName(i)))) return false;
        return true;
      },
      60000);
  if (!ready) return false;
  // Written whole before it appears: a terminal that sees it reads the count.
  env_.writeFile(kGo + QStringLiteral(".new"), QByteArray::number(size()));
  return QFile::rename(env_.path(kGo + QStringLiteral(".new")), env_.path(kGo));
}

bool Terminals::finish(std::chrono::milliseconds stuck) {
  const auto ended = [&] {
    return std::all_of(processes_.begin(), processes_.end(),
                       [](const auto& p) { return p->state() == QProcess::NotRunning; });
  };
  // A save noted by any of them is one more line in its file.
  const auto noted = [&] {
    qint64 bytes = 0;
    for (int i = 0; i < size(); ++i) bytes += QFileInfo(env_.path(spansName(i))).size();
    return bytes;
  };
  qint64 last = -1;
  QDeadlineTimer quiet(stuck);
  while (!ended()) {
    if (const qint64 now = noted(); now != last) {
      last = now;
      quiet.setRemainingTime(stuck);
    } else if (quiet.hasExpired()) {
      return false;
    }
    // The loop reads what they print meanwhile and sees them end.
    QTest::qWait(100);
  }
  return true;
}

QList<SaveSpan> Terminals::spans(int i) const {
  QList<SaveSpan> out;
  for (const QByteArray& line : env_.readFile(spansName(i)).split('\n')) {
    const QList<QByteArray> f = line.split('\t');
    if (f.size() == 3) out.append({QString::fromUtf8(f[0]), f[1].toLongLong(), f[2].toLongLong()});
  }
  return out;
}

int Terminals::overlaps(bool sameLabel) const {
  int n = 0;
  for (int a = 0; a < size(); ++a)
    for (int b = a + 1; b < size(); ++b)
      for (const SaveSpan& x : spans(a))
        for (const SaveSpan& y : spans(b))
          if (x.overlaps(y) && (!sameLabel || x.label == y.label)) ++n;
  return n;
}

TerminalProcess::TerminalProcess(Env&) {
  const QStringList all = QCoreApplication::arguments();
  home_ = all.value(2);
  driver_ = all.value(3);
  index_ = all.value(4).toInt();
  args_ = all.mid(5);
  app().homeDir = home_;
}

bool TerminalProcess::connect() const {
  gDBName = QStringLiteral("MES_TEST");
  gDBDriver = driver_;
  return gfDBConnect();
}

bool TerminalProcess::readyThenWaitForGo() const {
  QFile ready(QDir(home_).filePath(readyName(index_)));
  if (!ready.open(QIODevice::WriteOnly)) return false;
  return waitFor([&] { return QFile::exists(QDir(home_).filePath(kGo)); });
}

bool TerminalProcess::meet(const QString& step) const {
  const QDir home(home_);
  QFile go(home.filePath(kGo));
  if (!go.open(QIODevice::ReadOnly)) return false;
  const int terminals = go.readAll().toInt();
  QFile mine(home.filePath(stepName(step, index_)));
  if (!mine.open(QIODevice::WriteOnly)) return false;
  return waitFor([&] {
    for (int i = 0; i < terminals; ++i)
      if (!QFile::exists(home.filePath(stepName(step, i)))) return false;
    return true;
  });
}

qint64 TerminalProcess::monotonicNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TerminalProcess::note(const SaveSpan& span) const {
  // Appended as it happens, after the save came back, so that the noting costs the save nothing.
  QFile f(QDir(home_).filePath(spansName(index_)));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QString label = span.label;
  label.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  f.write(label.toUtf8() + '\t' + QByteArray::number(span.in) + '\t' + QByteArray::number(span.out) + '\n');
}

bool startedAsTerminal() { return QCoreApplication::arguments().value(1) == kTerminalFlag; }

}  // namespace mes::test
