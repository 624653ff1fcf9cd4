#include "data/DeadConnection.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "data/OdbcStatement.h"

namespace mes::deadConnection {

namespace {

// An eventfd as the kernel shows it: the descriptor it is open at, and the number the kernel
// gave the eventfd itself, which no other eventfd has while this one is open.
struct EventFd {
  int fd = -1;
  unsigned long long id = 0;
};

// The kernel's number of the eventfd open at fd; nothing when fd is not an eventfd (or closed).
std::optional<unsigned long long> eventFdId(int fd) {
  char path[48];
  std::snprintf(path, sizeof path, "/proc/self/fdinfo/%d", fd);
  const int info = ::open(path, O_RDONLY | O_CLOEXEC);
  if (info < 0) return std::nullopt;
  char text[512];
  const ssize_t n = ::read(info, text, sizeof text - 1);
  ::close(info);
  if (n <= 0) return std::nullopt;
  text[n] = '\0';
  static const char kId[] = "\neventfd-id:";
  const char* at = std::strstr(text, kId);
  if (!at) return std::nullopt;
  char* end = nullptr;
  const unsigned long long id = std::strtoull(at + sizeof kId - 1, &end, 10);
  if (end == at + sizeof kId - 1) return std::nullopt;
  return id;
}

// The eventfds open in the process now.
std::vector<EventFd> openEventFds() {
  std::vector<int> fds;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return {};
  const int own = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    const int fd = std::atoi(e->d_name);
    if (fd != own) fds.push_back(fd);
  }
  ::closedir(dir);
  std::vector<EventFd> found;
  for (const int fd : fds)
    if (const auto id = eventFdId(fd)) found.push_back({fd, *id});
  return found;
}

// Every eventfd open when it was made, each held open by a descriptor of its own until it goes:
// however its owner closes it meanwhile, its number is not given to another eventfd.
class HeldEventFds {
 public:
  HeldEventFds() {
    for (const EventFd& e : openEventFds()) {
      const int copy = ::fcntl(e.fd, F_DUPFD_CLOEXEC, 0);
      if (copy < 0) continue;
      // The number read through the copy: the eventfd really held, whatever is at e.fd now.
      if (const auto id = eventFdId(copy))
        held_.push_back({copy, *id});
      else
        ::close(copy);
    }
  }
  ~HeldEventFds() {
    for (const EventFd& e : held_) ::close(e.fd);
  }
  HeldEventFds(const HeldEventFds&) = delete;
  HeldEventFds& operator=(const HeldEventFds&) = delete;

  // Whether e was open when this was made (or is one of the copies).
  bool older(const EventFd& e) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const EventFd& h) { return h.fd == e.fd || h.id == e.id; });
  }

 private:
  std::vector<EventFd> held_;
};

std::mutex g_mutex;
// For each open connection, by its name, the eventfds made while it was opened: its driver's,
// and any other thread made meanwhile.
QHash<QString, std::vector<EventFd>> g_noted;
// The kept connections. On the heap and never destroyed: each holds its connection, so that
// Qt's registry of connections, torn down by a static destructor at the end of the program,
// which closes and frees each connection nobody else holds, never closes these.
QList<QSqlDatabase>* g_kept = new QList<QSqlDatabase>;
int g_keptWithDescriptor = 0;

void note(const QString& name, std::vector<EventFd> made) {
  const std::lock_guard lock(g_mutex);
  // Connections closed since (their drivers closed their own) are forgotten.
  g_noted.removeIf([](QHash<QString, std::vector<EventFd>>::iterator it) {
    return !QSqlDatabase::contains(it.key());
  });
  g_noted.insert(name, std::move(made));
}

}  // namespace

bool openNoting(QSqlDatabase& db) {
  if (!odbc::isSqlServerRoute(db)) return db.open();
  std::vector<EventFd> made;
  {
    const HeldEventFds older;
    if (!db.open()) return false;
    // The driver's eventfd is open now, and newer than every one held: it is among these.
    for (const EventFd& e : openEventFds())
      if (!older.older(e)) made.push_back(e);
  }
  note(db.connectionName(), std::move(made));
  return true;
}

void keep(const QSqlDatabase& db) {
  const std::lock_guard lock(g_mutex);
  g_kept->append(db);
  // The driver's eventfd is still open: only freeing the connection closes it, and the
  // connection is never handed back to the driver. Another thread's made while the connection
  // was opened has mostly been closed by now; when the driver's is the only one left, it is
  // closed. (A newer eventfd that took both numbers of one closed since counts as still open:
  // the descriptor is left then too.)
  std::vector<EventFd> left;
  for (const EventFd& e : g_noted.take(db.connectionName()))
    if (eventFdId(e.fd) == e.id) left.push_back(e);
  if (left.size() == 1)
    ::close(left.front().fd);
  else
    ++g_keptWithDescriptor;
}

int kept() {
  const std::lock_guard lock(g_mutex);
  return int(g_kept->size());
}

int keptWithDescriptor() {
  const std::lock_guard lock(g_mutex);
  return g_keptWithDescriptor;
}

}  // namespace mes::deadConnection
