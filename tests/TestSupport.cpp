/*
 * Test support: small fixtures for timers, ports, standard error, a tiny file system and the file
 * size limit, plus Env, a folder and database per test that the program's global context is
 * pointed at. Env builds a database file from the schema scripts, then connects through the
 * program's global connection. Query and Env's SQL helpers run on that connection through
 * onConnection, which never turns the window thread's event loop. The SQLite hooks (sleep
 * function, held commit, statement trace) need the embedded driver's raw handle and report failure
 * on any other driver.
 */
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <QUuid>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/AppContext.h"
#include "data/DbScript.h"
#include "data/ModBas.h"

namespace mes::test {

// Gives a data-driven test one column, "driver", and two rows: Qt's embedded SQLite driver and the
// ODBC driver named SQLite3, so the test runs once on each.
void driverRows() {
  QTest::addColumn<QString>("driver");
  QTest::newRow("QSQLITE") << QStringLiteral("QSQLITE");
  QTest::newRow("ODBC") << QStringLiteral("SQLite3");
}

QString schemaFile() { return QStringLiteral(MES_DB_DIR "/schema.sql"); }

// Waits up to 10 s until every timer has fired at least `times` times. A timer that has reached
// its count is pushed to a 24-hour interval so it stays quiet. Each interval is restored and each
// connection dropped afterwards, whether or not the wait succeeded.
bool fired(std::initializer_list<QTimer*> timers, int times) {
  struct Count {
    QPointer<QTimer> timer;
    int interval = 0;
    int n = 0;
    QMetaObject::Connection counting;
  };
  std::vector<Count> counts;
  counts.reserve(timers.size());
  for (QTimer* t : timers) counts.push_back({t, t->interval(), 0, {}});
  for (Count& c : counts)
    c.counting = QObject::connect(c.timer, &QTimer::timeout, [&c, times] {
      // Its share is in: it fires no more while the wait lasts.
      if (++c.n == times) c.timer->setInterval(std::chrono::hours(24));
    });
  const bool done = QTest::qWaitFor(
      [&] { return std::all_of(counts.begin(), counts.end(), [&](const Count& c) { return c.n >= times; }); },
      10000);
  for (Count& c : counts) {
    QObject::disconnect(c.counting);
    if (c.timer) c.timer->setInterval(c.interval);
  }
  return done;
}

// "t" followed by the first 15 hex digits of a random UUID: 16 characters that always begin with a
// letter.
QString throwawaySecret() {
  return QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(15);
}

// Binds to loopback port 0 so the system picks a free port, then reads that port back with
// getsockname. The socket never listens, so connecting to the port is refused while the port stays
// taken.
RefusedPort::RefusedPort() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
    qFatal("no port could be bound on 127.0.0.1");
  port_ = ntohs(a.sin_port);
}

RefusedPort::~RefusedPort() { ::close(fd_); }

// Flushes first so output already buffered goes to the old standard error. Then it keeps a
// duplicate of descriptor 2 and points descriptor 2 at a file in its own temporary folder.
StandardErrorCapture::StandardErrorCapture() {
  std::fflush(stderr);
  file_ = ::open(QFile::encodeName(QDir(dir_.path()).filePath(QStringLiteral("stderr"))).constData(),
                 O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  saved_ = ::dup(2);
  if (file_ < 0 || saved_ < 0 || ::dup2(file_, 2) < 0) qFatal("the standard error cannot be captured");
}

StandardErrorCapture::~StandardErrorCapture() {
  std::fflush(stderr);
  ::dup2(saved_, 2);
  ::close(saved_);
  ::close(file_);
}

// Flushes stdio so buffered text reaches the file, then reads the whole file as UTF-8; empty if it
// cannot be opened.
QString StandardErrorCapture::text() const {
  std::fflush(stderr);
  QFile f(QDir(dir_.path()).filePath(QStringLiteral("stderr")));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Mounts a tmpfs of kib KiB on dir. That needs the right to mount, so on failure why_ keeps the
// reason and errno's text.
SmallFileSystem::SmallFileSystem(const QString& dir, int kib)
    : dir_(dir), filler_(QDir(dir).filePath(QStringLiteral(".filler"))) {
  const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
  mounted_ = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                     options.constData()) == 0;
  if (!mounted_)
    why_ = QStringLiteral("no small file system can be mounted here (%1): the full disk needs a "
                          "test that may mount one (root)")
               .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

// MNT_DETACH unmounts lazily, so this succeeds even while files on it are still open.
SmallFileSystem::~SmallFileSystem() {
  if (mounted_) ::umount2(QFile::encodeName(dir_).constData(), MNT_DETACH);
}

// Appends 4 KiB pages to the filler until a write fails; the disk counts as full only if it failed
// with ENOSPC. Then it frees `room` bytes, rounded up to whole pages, by truncating the filler.
// Example: room 5000 gives 2 pages, so 8192 bytes are freed. It returns false if the filler is
// smaller than that.
bool SmallFileSystem::fill(qint64 room) {
  const int fd = ::open(QFile::encodeName(filler_).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const QByteArray page(4096, 'f');
  ssize_t n = 0;
  while ((n = ::write(fd, page.constData(), size_t(page.size()))) > 0) {
  }
  const bool full = n < 0 && errno == ENOSPC;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const qint64 pages = (room + page.size() - 1) / page.size();
  const bool given = size >= pages * page.size() && ::ftruncate(fd, size - pages * page.size()) == 0;
  ::close(fd);
  return full && given;
}

// Removing the filler gives back all the room that fill took.
void SmallFileSystem::empty() { QFile::remove(filler_); }

// Lowers only the soft RLIMIT_FSIZE; the hard limit is kept. SIGXFSZ is ignored, so a write past
// the limit fails with an error instead of ending the process. The old soft limit and handler are
// saved for the destructor.
FileSizeLimit::FileSizeLimit(qint64 bytes) {
  rlimit l{};
  ::getrlimit(RLIMIT_FSIZE, &l);
  soft_ = qint64(l.rlim_cur);
  signal_ = std::signal(SIGXFSZ, SIG_IGN);
  l.rlim_cur = rlim_t(bytes);
  if (::setrlimit(RLIMIT_FSIZE, &l) != 0) qFatal("the file size limit cannot be set");
}

FileSizeLimit::~FileSizeLimit() {
  rlimit l{};
  ::getrlimit(RLIMIT_FSIZE, &l);
  l.rlim_cur = rlim_t(soft_);
  ::setrlimit(RLIMIT_FSIZE, &l);
  std::signal(SIGXFSZ, signal_);
}

QString demoFile() { return QStringLiteral(MES_DB_DIR "/demo.sql"); }

// Maps the read and write bits of an octal mode to the Owner, Group and Other flags; execute bits
// and the User flags are not mapped. Example: 0640 gives ReadOwner, WriteOwner and ReadGroup.
QFileDevice::Permissions permissionsOf(int mode) {
  const std::pair<int, QFileDevice::Permission> bits[] = {
      {0400, QFileDevice::ReadOwner}, {0200, QFileDevice::WriteOwner}, {0040, QFileDevice::ReadGroup},
      {0020, QFileDevice::WriteGroup}, {0004, QFileDevice::ReadOther}, {0002, QFileDevice::WriteOther}};
  QFileDevice::Permissions out;
  for (const auto& [bit, permission] : bits)
    if (mode & bit) out |= permission;
  return out;
}

// Empty when the script cannot be opened.
QString mssqlScript(const QString& name) {
  QFile f(QStringLiteral(MES_DB_DIR "/mssql/") + name);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// A table's body runs to the first line that is exactly ");". A column is an indented line with a
// bracketed name, a type with an optional (n) or (n,m), then the rest without its trailing comma.
// Example: "  [Qty] DECIMAL(18,3) NOT NULL," gives Qty, with type "decimal(18,3)" and rest "NOT
// NULL". Constraint lines have no bracketed name and are skipped.
MssqlTables mssqlTables(const QString& script) {
  MssqlTables out;
  static const QRegularExpression table(QStringLiteral(R"(CREATE TABLE dbo\.(\w+) \((.*?)\n\);)"),
                                        QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression column(QStringLiteral(R"(^\s+\[(\w+)\]\s+(\w+(?:\(\d+(?:,\d+)?\))?)(.*?),?$)"),
                                         QRegularExpression::MultilineOption);
  for (auto t = table.globalMatch(script); t.hasNext();) {
    const auto tm = t.next();
    auto& cols = out[tm.captured(1)];
    for (auto c = column.globalMatch(tm.captured(2)); c.hasNext();) {
      const auto cm = c.next();
      cols.insert(cm.captured(1), MssqlColumn{cm.captured(2).toLower(), cm.captured(3).trimmed()});
    }
  }
  return out;
}

// Points the global context at this test's folder, prompter and clock. terminate records exit
// codes instead of ending the process. The clock is fixed, so dates built from it are the same in
// every run.
Env::Env() {
  AppContext& ctx = app();
  ctx.homeDir = dir_.path();
  ctx.homeFault.clear();
  ctx.prompter = &prompts;
  ctx.clock = &clock;
  ctx.terminate = [this](int code) { terminated.append(code); };
  clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5)));
  // Each test meets the database as a terminal just started does.
  outage().end();
  gDBTimeout = 100;
}

// The connection is reset before retired calls are reaped and before the context is cleared, so
// the context's pointers outlive every database call.
Env::~Env() {
  gAdoCn().reset();
  // Whatever a test gave up on (a statement still held by its driver) ends here, on this test's
  // database, and not in the program's teardown.
  if (!DbThread::reapRetired(std::chrono::seconds(30))) qWarning("a database call outlived its test by 30 s");
  AppContext& ctx = app();
  ctx.prompter = nullptr;
  ctx.clock = nullptr;
  ctx.terminate = nullptr;
}

QString Env::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

// Builds <name>.sqlite from the schema (and the demo data if asked), dated by the test clock, then
// connects as the program does. If the connection fails, the last prompt text is logged. The extra
// SQL runs in order and stops at the first failure.
bool Env::openDb(const QString& driver, bool withDemo, const QStringList& extraSql,
                 const QString& name) {
  const QString file = path(name + QStringLiteral(".sqlite"));
  QStringList scripts{schemaFile()};
  if (withDemo) scripts << demoFile();
  QString error;
  if (!applySqlScripts(file, scripts, clock.now().date(), &error)) {
    qWarning() << "fixture:" << error;
    return false;
  }
  gDBName = name;
  gDBDriver = driver;
  if (!gfDBConnect()) {
    if (!prompts.asked.isEmpty()) qWarning() << "connect:" << prompts.asked.last().text;
    return false;
  }
  for (const QString& sql : extraSql)
    if (!exec(sql)) return false;
  return true;
}

namespace {
// Runs f with the terminal's connection on the connection's thread. Asked from the window thread,
// the wait for it would turn the loop (the terminal's waits do, to keep painting), and a screen's
// tick could then run inside a fixture's write and open its box before the test is ready for it:
// a write's sync of a busy disk takes long enough for that. So the window thread hands the call to
// a thread of its own, whose wait simply blocks, and waits for that thread without its loop.
void onConnection(const std::function<void(QSqlDatabase&)>& f) {
  QCoreApplication* app = QCoreApplication::instance();
  // With no application, or off its thread, blocking cannot stall a loop, so f runs directly.
  // Otherwise a separate thread makes the call, and join() waits without an event loop; f is taken
  // by reference safely because join returns first.
  if (!app || QThread::currentThread() != app->thread()) {
    gAdoCn().withDatabase(f);
    return;
  }
  std::thread asker([&f] { gAdoCn().withDatabase(f); });
  asker.join();
}
}  // namespace

// Prepares the statement and binds its values in order on the connection's thread. It copies every
// row into rows_, so reading them afterwards needs no connection. pos_ starts before the first
// row.
bool Query::exec() {
  rows_.clear();
  pos_ = -1;
  columns_ = 0;
  error_.clear();
  onConnection([this](QSqlDatabase& db) {
    QSqlQuery q(db);
    active_ = q.prepare(sql_);
    for (const QVariant& v : binds_) q.addBindValue(v);
    active_ = active_ && q.exec();
    if (!active_) {
      error_ = q.lastError().text();
      return;
    }
    columns_ = q.record().count();
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < columns_; ++i) row.append(q.value(i));
      rows_.append(std::move(row));
    }
  });
  return active_;
}

// A null QVariant when there is no current row or the field is out of range.
QVariant Query::value(int field) const {
  if (pos_ < 0 || pos_ >= rows_.size() || field < 0 || field >= rows_[pos_].size()) return QVariant();
  return rows_[pos_][field];
}

bool Env::exec(const QString& sql) {
  Query q;
  if (!q.exec(sql)) {
    qWarning() << "fixture SQL failed:" << q.lastError() << sql;
    return false;
  }
  return true;
}

// The first column of the first row; a null QVariant when the statement fails or returns no row.
QVariant Env::scalar(const QString& sql, const QVariantList& binds) {
  Query q;
  q.prepare(sql);
  for (const QVariant& v : binds) q.addBindValue(v);
  if (!q.exec() || !q.next()) return QVariant();
  return q.value(0);
}

QStringList Env::plan(const SqlStatement& st) {
  Query q;
  q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + st.text);
  for (const QVariant& v : st.binds) q.addBindValue(v);
  if (!q.exec()) return {QStringLiteral("failed: ") + q.lastError()};
  QStringList out;
  while (q.next()) out << q.value(3).toString();
  return out;
}

namespace {
// The embedded connection's own handle, or null on another driver.
sqlite3* embeddedHandle() {
  sqlite3* db = nullptr;
  onConnection([&db](QSqlDatabase& conn) {
    // The handle's type name is "sqlite3*" only on Qt's embedded SQLite driver.
    const QVariant handle = conn.isValid() ? conn.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) db = *static_cast<sqlite3* const*>(handle.constData());
  });
  return db;
}
}  // namespace

bool Env::addSleepFunction(bool tellLate) {
  sqlite3* db = embeddedHandle();
  if (!db) return false;
  // sleep_ms(n) blocks the thread running the statement for n ms, then returns 1. With tellLate,
  // non-null user data makes it print a line if it finishes after the application object is gone.
  const auto sleep = [](sqlite3_context* c, int, sqlite3_value** v) {
    std::this_thread::sleep_for(std::chrono::milliseconds(sqlite3_value_int(v[0])));
    if (sqlite3_user_data(c) && !QCoreApplication::instance())
      std::fputs("sleep_ms: ended after the application object\n", stderr);
    sqlite3_result_int(c, 1);
  };
  int rc = SQLITE_ERROR;
  // Static so the pointer stays valid for as long as the function is registered; only whether it
  // is null matters.
  static int tell = 1;
  onConnection([&](QSqlDatabase&) {
    rc = sqlite3_create_function(db, "sleep_ms", 1, SQLITE_UTF8, tellLate ? &tell : nullptr, sleep, nullptr, nullptr);
  });
  return rc == SQLITE_OK;
}

bool Env::holdNextCommit(std::chrono::milliseconds hold, bool carryOut) {
  sqlite3* db = embeddedHandle();
  if (!db) return false;
  struct Held {
    std::atomic<bool> armed{false};
    std::chrono::milliseconds hold{0};
    bool carryOut = true;
  };
  // Static because the hook keeps its address after this returns; calling again re-arms it and
  // replaces hold and carryOut.
  static Held held;
  held.hold = hold;
  held.carryOut = carryOut;
  held.armed = true;
  const auto commit = [](void* h) {
    auto* held = static_cast<Held*>(h);
    // exchange disarms the hook, so only the first COMMIT after arming is held; later ones pass at
    // once.
    if (!held->armed.exchange(false)) return 0;
    std::this_thread::sleep_for(held->hold);
    // Not zero: the COMMIT becomes a ROLLBACK.
    return held->carryOut ? 0 : 1;
  };
  onConnection([&](QSqlDatabase&) { sqlite3_commit_hook(db, commit, &held); });
  return true;
}

QStringList Env::statementsRun(const std::function<void()>& f) {
  // The trace is the connection's, on its thread; its lines are read here once f has run, every
  // statement of f having been waited for.
  sqlite3* db = embeddedHandle();
  if (!db) return {QStringLiteral("not the embedded driver")};
  QStringList out;
  const auto record = [](unsigned, void* list, void* stmt, void*) {
    static_cast<QStringList*>(list)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
    return 0;
  };
  onConnection([&](QSqlDatabase&) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, record, &out); });
  f();
  onConnection([&](QSqlDatabase&) { sqlite3_trace_v2(db, 0, nullptr, nullptr); });
  // Qt hands some statements to SQLite with its placeholders numbered (":0"): as written again.
  static const QRegularExpression numbered(QStringLiteral(R"((?<![\w':]):\d+\b)"));
  for (QString& text : out) text.replace(numbered, QStringLiteral("?"));
  return out;
}

// Empty when the file cannot be opened.
QByteArray Env::readFile(const QString& name) const {
  QFile f(path(name));
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

// Truncates and writes; if the file cannot be opened, nothing happens.
void Env::writeFile(const QString& name, const QByteArray& content) const {
  QFile f(path(name));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
}

// One line per entry under the folder, recursively and including hidden ones. Each line holds the
// relative path, size, permission flags in hex, a SHA-1 of the contents for files, and the
// modification time unless the path is in sameBytes. leaveOut is matched against the exact
// relative path. Lines are sorted, so two calls compare equal when nothing changed.
QStringList Env::folderState(const QStringList& leaveOut, const QStringList& sameBytes) const {
  QStringList out;
  const QDir home(dir_.path());
  QDirIterator it(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    const QString name = home.relativeFilePath(info.filePath());
    if (leaveOut.contains(name)) continue;
    QByteArray digest;
    if (QFile f(info.filePath()); info.isFile() && f.open(QIODevice::ReadOnly))
      digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    QString line = QStringLiteral("%1 %2 %3 %4").arg(name).arg(info.size()).arg(int(info.permissions()), 0, 16)
                       .arg(QString::fromLatin1(digest));
    if (!sameBytes.contains(name))
      line += QLatin1Char(' ') + QString::number(info.lastModified().toMSecsSinceEpoch());
    out.append(line);
  }
  out.sort();
  return out;
}

}  // namespace mes::test
