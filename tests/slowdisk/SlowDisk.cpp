// A busy disk for the suite: preloaded into a test program (and whatever it starts), every
// fsync and fdatasync waits MES_SYNC_DELAY_MS milliseconds (300 unless set) before it syncs, as
// on a disk that other programs keep busy. Every committed write of SQLite then takes a second
// or more, long enough for whatever can happen during one to happen, so a test that leans on the
// disk's pace fails under it:
//   LD_PRELOAD=build/tests/libmes_slowdisk.so QT_QPA_PLATFORM=offscreen build/tests/tst_dayreport
// A program that commits a few hundred times outlasts CTest's time limit this way: run such a
// program a test function at a time. Nothing of the terminal links or installs this.
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace {

void waitAsABusyDisk() {
  const char* set = std::getenv("MES_SYNC_DELAY_MS");
  const long ms = set ? std::atol(set) : 300;
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

using Sync = int (*)(int);

// The C library's own call, once the busy disk has made it wait.
int afterAWait(const char* name, int fd) {
  const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
  const int saved = errno;
  waitAsABusyDisk();
  errno = saved;
  return real(fd);
}

}  // namespace

extern "C" int fsync(int fd) { return afterAWait("fsync", fd); }
extern "C" int fdatasync(int fd) { return afterAWait("fdatasync", fd); }
