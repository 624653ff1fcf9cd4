#include "data/DeadConnection.h"

#include <QHash>
#include <QList>
#include <mutex>

#include <dlfcn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "data/OdbcStatement.h"

namespace {

// The eventfds this thread has made since its opening of a connection began; null while it
// opens none.
struct Made {
  int count = 0;
  int last = -1;
};
thread_local Made* t_opening = nullptr;

}  // namespace

// Every eventfd() of the program, the driver's included, comes here first (see DeadConnection.h)
// and is made by the C library's, the next one in the lookup. Where there is no next one, nothing
// reaches this one through the lookup either; a call that still does gets the kernel's own.
extern "C" int eventfd(unsigned int count, int flags) noexcept {
  using Call = int (*)(unsigned int, int);
  static const auto next = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "eventfd"));
  const int fd = next ? next(count, flags) : int(::syscall(SYS_eventfd2, count, flags));
  if (fd >= 0 && t_opening) {
    ++t_opening->count;
    t_opening->last = fd;
  }
  return fd;
}

namespace mes::deadConnection {

namespace {

std::mutex g_mutex;
// For each open connection, by its name, the driver's eventfd, where its opening made exactly one.
QHash<QString, int> g_driverEventFd;
// The kept connections. On the heap and never destroyed: each holds its connection, so that
// Qt's registry of connections, torn down by a static destructor at the end of the program,
// which closes and frees each connection nobody else holds, never closes these.
QList<QSqlDatabase>* g_kept = new QList<QSqlDatabase>;
int g_keptWithDescriptor = 0;

}  // namespace

bool openNoting(QSqlDatabase& db) {
  if (!odbc::isSqlServerRoute(db)) return db.open();
  Made made;
  t_opening = &made;
  const bool opened = db.open();
  t_opening = nullptr;
  const std::lock_guard lock(g_mutex);
  // Connections closed since (their drivers closed their own) are forgotten.
  g_driverEventFd.removeIf([](QHash<QString, int>::iterator it) { return !QSqlDatabase::contains(it.key()); });
  if (opened && made.count == 1) g_driverEventFd.insert(db.connectionName(), made.last);
  return opened;
}

void keep(const QSqlDatabase& db) {
  const std::lock_guard lock(g_mutex);
  g_kept->append(db);
  // The driver's eventfd is still open: only freeing the connection closes it, and the
  // connection is never handed back to the driver.
  if (const auto at = g_driverEventFd.constFind(db.connectionName()); at != g_driverEventFd.constEnd()) {
    ::close(*at);
    g_driverEventFd.erase(at);
  } else {
    ++g_keptWithDescriptor;
  }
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
