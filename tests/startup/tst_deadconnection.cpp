// A server that goes away under the panel's open connection: killed between two statements, or
// away while the panel sat idle long enough for the connection's socket to be reset under it.
// The driver marks the connection dead. Handing it back to the driver to be closed has taken the
// whole program down (the FreeTDS driver frees a packet twice); the panel must live through it,
// ask its reconnection question and show the list again, and the connection it keeps must cost
// it no descriptor, however many outages it meets, without ever closing one of another's.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include "TdsPeer.h"
#include "TestSupport.h"
#include "data/DbThread.h"
#include "data/DeadConnection.h"
#include "data/ModBas.h"
#include "data/ModDB.h"
#include "rules/workorders/WorkOrderList.h"

using namespace mes;
using Peer = test::TdsPeer;

namespace {

// How the driver makes the eventfd it wakes itself by, while a connection opens: one, as
// built; none, as a FreeTDS built to wake itself otherwise (eventfd() refused to it alone, it
// falls back to a pair of sockets); or two.
enum class DriverEventFds { One, None, Two };
std::atomic<DriverEventFds> g_driverEventFds{DriverEventFds::One};
// The driver's second eventfd of each opening under Two, never closed.
std::mutex g_secondsMutex;
std::vector<int> g_seconds;

bool calledByDriver(void* returnAddress) {
  Dl_info info;
  return ::dladdr(returnAddress, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, "libtdsodbc");
}

}  // namespace

// This program's own eventfd() comes first in its symbol lookup: the driver's calls meet it
// before the terminal's, to which it hands on every call it does not refuse.
extern "C" int eventfd(unsigned int count, int flags) noexcept {
  using Call = int (*)(unsigned int, int);
  static const auto next = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "eventfd"));
  const DriverEventFds driver = g_driverEventFds;
  if (driver == DriverEventFds::One || !calledByDriver(__builtin_return_address(0))) return next(count, flags);
  if (driver == DriverEventFds::None) {
    errno = ENOSYS;
    return -1;
  }
  const int second = next(count, flags);
  if (second >= 0) {
    const std::lock_guard lock(g_secondsMutex);
    g_seconds.push_back(second);
  }
  return next(count, flags);
}

namespace {

const QString kScreen = QStringLiteral("frm_S_jakupjisi_list");

// How many descriptors the process has open on each kind of thing ("socket",
// "anon_inode:[eventfd]", a file's path). A socket's own number is left out: a new connection's
// socket has another, and its descriptor may be another too.
QMap<QString, int> openDescriptors() {
  QMap<QString, int> open;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
    char target[256] = {};
    if (::readlink(QFile::encodeName(fd.filePath()).constData(), target, sizeof target - 1) <= 0) continue;
    QString what = QString::fromLocal8Bit(target);
    if (what.startsWith(QLatin1String("socket:"))) what = QStringLiteral("socket");
    ++open[what];
  }
  return open;
}

const QString kEventFd = QStringLiteral("anon_inode:[eventfd]");

int descriptorCount() {
  int n = 0;
  for (const int k : openDescriptors()) n += k;
  return n;
}

qint64 residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

// The main list as a worker's 작업 전체조회 sends it: Korean names, so the driver converts its text
// as it writes it.
SqlStatement mainList() {
  return workorders::listQuery(workorders::ListFilter::none(), workorders::CrewFrom::RunElseOrder,
                               QStringLiteral("2026-12-12"), QStringLiteral("10.1.2.3"));
}

// Eventfds another thread makes and keeps while connections open: the server's, one at each login
// it takes. Each holds a count of its own, by which it is known later for itself.
class LoginEventFds {
 public:
  ~LoginEventFds() {
    for (const int fd : fds_) ::close(fd);
  }
  void make() {
    const std::lock_guard lock(mutex_);
    const int fd = ::eventfd(0, EFD_CLOEXEC);
    if (fd < 0) return;
    ::eventfd_write(fd, eventfd_t(fds_.size() + 1));
    fds_.push_back(fd);
  }
  int made() const {
    const std::lock_guard lock(mutex_);
    return int(fds_.size());
  }
  // How many are no longer open, or stand for another eventfd than the one made.
  int lost() const {
    const std::lock_guard lock(mutex_);
    int lost = 0;
    for (size_t i = 0; i < fds_.size(); ++i)
      if (::fcntl(fds_[i], F_GETFD) == -1 || countOf(fds_[i]) != QByteArray::number(qulonglong(i + 1), 16)) ++lost;
    return lost;
  }

 private:
  // The count of the eventfd at fd, as the kernel shows it (hexadecimal); empty when fd is none.
  static QByteArray countOf(int fd) {
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (!info.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : info.readAll().split('\n'))
      if (line.startsWith("eventfd-count:")) return line.mid(14).trimmed();
    return {};
  }
  mutable std::mutex mutex_;
  std::vector<int> fds_;
};
// Where the server's logins make their eventfds, while a test sets it.
std::atomic<LoginEventFds*> g_atLogin{nullptr};

// A server that answers the main list with one order.
std::unique_ptr<Peer> listServer() {
  auto server = std::make_unique<Peer>(Peer::Collation::Korean);
  server->setScript([](const Peer::Event& e) -> std::optional<Peer::Reply> {
    if (e.kind == Peer::Event::Login) {
      if (LoginEventFds* at = g_atLogin) at->make();
      return std::nullopt;
    }
    if (!e.text.contains(QLatin1String("B_JAKUPJISI_MASTER"))) return std::nullopt;
    Peer::Reply r;
    r.columns = QStringList{QStringLiteral("op_seq_sub"), QStringLiteral("작업지시번호")};
    r.rows = {{QStringLiteral("20261212001001"), QStringLiteral("20261212001")}};
    return r;
  });
  return server;
}

// The worker's list meets the connection the server dropped (whatever dropped it), answers the
// question with Retry while the server is back at `back`, and the list comes from there. The
// dropped connection was met dead: it is kept.
void listThroughTheOutage(test::Env& env, const Peer& back) {
  gServerIP = QStringLiteral("127.0.0.1,%1").arg(back.port());
  const int kept = DbThread::keptConnections();
  env.prompts.asked.clear();
  env.prompts.answer({Answer::Retry, Answer::Ok});
  Recordset rs;
  QVERIFY(!gfOpenRS(mainList(), rs, kScreen));
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("데이터베이스와의 접속이 끊여졌습니다."));
  QCOMPARE(env.prompts.asked[1].text, QStringLiteral("접속되었습니다."));
  // The worker's next touch reads on the new connection.
  outage().workerPressed();
  QVERIFY(gfOpenRS(mainList(), rs, kScreen));
  QCOMPARE(rs.value(1).toString(), QStringLiteral("20261212001"));
  // The retired connection's thread has finished its last job.
  QVERIFY(DbThread::reapRetired(std::chrono::seconds(30)));
  QCOMPARE(DbThread::keptConnections(), kept + 1);
}

// The server killed between two statements, and started again on another port.
void killedAndBack(test::Env& env, std::unique_ptr<Peer>& server) {
  server = listServer();
  listThroughTheOutage(env, *server);
}

// The server silent under the open connection, as behind a cable pulled: the read waits out the
// time-out. Another answers on another port.
void silentAndBack(test::Env& env, std::unique_ptr<Peer>& server) {
  server->setSilent(true);
  auto back = listServer();
  listThroughTheOutage(env, *back);
  server = std::move(back);
}

// The terminal connected, and through a first outage: what the first connection and the first
// reconnection open once stays open from then on.
void connectedThroughAFirstOutage(test::Env& env, std::unique_ptr<Peer>& server) {
  server = listServer();
  QVERIFY(test::connectTerminal(*server));
  killedAndBack(env, server);
}

// The process's descriptor limit lowered to what is open now and `room` more, for as long as
// this lives: as a panel whose limit is nearly used up.
class LowDescriptorLimit {
 public:
  explicit LowDescriptorLimit(int room) {
    ::getrlimit(RLIMIT_NOFILE, &before_);
    rlimit low = before_;
    low.rlim_cur = std::min<rlim_t>(before_.rlim_cur, rlim_t(descriptorCount() + room));
    set_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
  }
  ~LowDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &before_); }
  bool set() const { return set_; }

 private:
  rlimit before_{};
  bool set_ = false;
};

// Another thread of the program making, using and closing eventfds all the time, as Qt's and
// the keyboard's threads do. Each it holds carries its own count; one that is closed or stands for
// another eventfd when its turn comes to be read is counted lost.
class EventFdChurn {
 public:
  EventFdChurn()
      : thread_([this] {
          std::deque<std::pair<int, eventfd_t>> held;
          const auto check = [&] {
            eventfd_t count = 0;
            if (::eventfd_read(held.front().first, &count) != 0 || count != held.front().second) ++lost_;
            ::close(held.front().first);
            held.pop_front();
          };
          while (!stop_) {
            const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            if (fd >= 0) {
              const eventfd_t mark = eventfd_t(++made_);
              ::eventfd_write(fd, mark);
              held.emplace_back(fd, mark);
            }
            if (held.size() > 6 || (fd < 0 && !held.empty())) check();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
          while (!held.empty()) check();
        }) {}
  ~EventFdChurn() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int made() const { return made_; }
  int lost() const { return lost_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> made_{0};
  std::atomic<int> lost_{0};
  std::thread thread_;
};

}  // namespace

class TstDeadConnection : public QObject {
  Q_OBJECT
 private slots:
  void manyDroppedConnectionsCostNoDescriptor_data();
  void manyDroppedConnectionsCostNoDescriptor();
  void eventFdsOfOtherThreadsAreLeftAlone();
  void onlyTheDriversOwnEventFdIsClosed_data();
  void onlyTheDriversOwnEventFdIsClosed();
  void listAfterTheServerWasAwayLong();
};

void TstDeadConnection::manyDroppedConnectionsCostNoDescriptor_data() {
  QTest::addColumn<bool>("silent");
  QTest::addColumn<int>("outages");
  QTest::newRow("servers killed") << false << 100;
  // Each waits out the one-second time-out.
  QTest::newRow("servers silent") << true << 5;
}

// A hundred servers killed under one running terminal, under a descriptor limit with room for
// sixteen more: had each dropped connection kept a descriptor, the terminal could no longer
// connect after the sixteenth. Every one is met, asked and recovered from, and the descriptors
// stay as they were after the first. So do they after servers that fell silent.
void TstDeadConnection::manyDroppedConnectionsCostNoDescriptor() {
  QFETCH(bool, silent);
  QFETCH(int, outages);
  test::Env env;
  gDBTimeout = 1;
  std::unique_ptr<Peer> server;
  connectedThroughAFirstOutage(env, server);
  if (QTest::currentTestFailed()) return;
  const QMap<QString, int> afterFirst = openDescriptors();
  const qint64 residentAfterFirst = residentKiB();
  const int withDescriptor = deadConnection::keptWithDescriptor();

  {
    const LowDescriptorLimit limit(16);
    QVERIFY(limit.set());
    for (int i = 0; i < outages; ++i) {
      silent ? silentAndBack(env, server) : killedAndBack(env, server);
      if (QTest::currentTestFailed()) return;
    }
  }
  QCOMPARE(openDescriptors(), afterFirst);
  QCOMPARE(deadConnection::keptWithDescriptor(), withDescriptor);
  qInfo("%d more dropped connections; resident memory grew %lld KiB each", outages,
        (residentKiB() - residentAfterFirst) / outages);
}

// While connections are opened and dropped, another thread makes and closes eventfds as fast as
// it can: not one of its eventfds is closed under it, and every dropped connection's own is.
void TstDeadConnection::eventFdsOfOtherThreadsAreLeftAlone() {
  test::Env env;
  std::unique_ptr<Peer> server;
  connectedThroughAFirstOutage(env, server);
  if (QTest::currentTestFailed()) return;
  const QMap<QString, int> expected = openDescriptors();
  const int withDescriptor = deadConnection::keptWithDescriptor();

  EventFdChurn churn;
  for (int i = 0; i < 30; ++i) {
    killedAndBack(env, server);
    if (QTest::currentTestFailed()) return;
  }
  churn.stop();
  QVERIFY(churn.made() > 1000);
  QCOMPARE(churn.lost(), 0);
  qInfo("%d eventfds made meanwhile", churn.made());
  QCOMPARE(deadConnection::keptWithDescriptor(), withDescriptor);
  QCOMPARE(openDescriptors(), expected);
}

void TstDeadConnection::onlyTheDriversOwnEventFdIsClosed_data() {
  QTest::addColumn<int>("driver");
  QTest::newRow("driver makes one") << int(DriverEventFds::One);
  QTest::newRow("driver makes none") << int(DriverEventFds::None);
  QTest::newRow("driver makes two") << int(DriverEventFds::Two);
}

// While each connection opens, the server's thread makes an eventfd of its own as it takes the
// login, and keeps it. A dropped connection's eventfd is closed where its driver made exactly
// one while the connection opened; a driver that made none (it wakes itself by a pair of
// sockets) or two leaves the connection what it holds. Not one of the other thread's is closed,
// and the terminal comes through every outage.
void TstDeadConnection::onlyTheDriversOwnEventFdIsClosed() {
  QFETCH(int, driver);
  const int outages = 8;
  test::Env env;
  g_driverEventFds = DriverEventFds(driver);
  LoginEventFds others;
  g_atLogin = &others;
  const auto restore = qScopeGuard([] {
    g_atLogin = nullptr;
    g_driverEventFds = DriverEventFds::One;
  });
  std::unique_ptr<Peer> server;
  connectedThroughAFirstOutage(env, server);
  if (QTest::currentTestFailed()) return;
  const QMap<QString, int> before = openDescriptors();
  const int madeBefore = others.made();
  const int withDescriptor = deadConnection::keptWithDescriptor();

  for (int i = 0; i < outages; ++i) {
    killedAndBack(env, server);
    if (QTest::currentTestFailed()) return;
  }
  // One login a reconnection, each made while the terminal's connection opened.
  QCOMPARE(others.made(), madeBefore + outages);
  QCOMPARE(others.lost(), 0);
  const DriverEventFds made = DriverEventFds(driver);
  QCOMPARE(deadConnection::keptWithDescriptor() - withDescriptor, made == DriverEventFds::One ? 0 : outages);
  QMap<QString, int> expected = before;
  expected[kEventFd] += outages + (made == DriverEventFds::Two ? 2 * outages : 0);
  if (made == DriverEventFds::None) expected[QStringLiteral("socket")] += 2 * outages;
  QCOMPARE(openDescriptors(), expected);
}

// The server is killed while nothing reads and stays away past the time in which the system's
// keep-alive finds the connection gone (about 110 s on a panel's default settings); the
// worker's next list meets a connection the driver marks dead half-way through writing the
// statement, which is the connection the driver cannot free. It comes back; the panel lives,
// and the dropped connection holds no descriptor.
void TstDeadConnection::listAfterTheServerWasAwayLong() {
  test::Env env;
  auto peer = listServer();
  QVERIFY(test::connectTerminal(*peer));
  Recordset rs;
  QVERIFY(gfOpenRS(mainList(), rs, kScreen));
  const QMap<QString, int> before = openDescriptors();
  const qint64 residentBefore = residentKiB();
  const int withDescriptor = deadConnection::keptWithDescriptor();

  peer.reset();
  QElapsedTimer away;
  away.start();
  while (away.elapsed() < 115'000) QTest::qWait(500);

  // It comes back; the worker touches 작업 전체조회, and answers the question with Retry.
  const auto back = listServer();
  listThroughTheOutage(env, *back);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(deadConnection::keptWithDescriptor(), withDescriptor);
  // The new connection holds what the lost one held before the outage: its socket, its eventfd.
  QCOMPARE(openDescriptors(), before);
  qInfo("resident memory across the outage: %lld KiB, the new connection's own included",
        residentKiB() - residentBefore);
}

QTEST_MAIN(TstDeadConnection)
#include "tst_deadconnection.moc"
