/*
 * Stands in for a SQL Server on a loopback port, speaking enough of TDS 7.4 for the terminal's
 * driver to log in, run batches and RPCs, and begin, commit or roll back transactions. Each
 * accepted connection gets its own thread running session(), which reads whole messages, records
 * each one as an Event through answer(), and writes reply tokens with Writer. answer() asks the
 * test's Script first. When the Script gives no reply and a store file is set, the statement is
 * turned from SQL Server's dialect into SQLite's and run on the session's own SQLite connection,
 * whose transactions follow the client's transaction requests. Tests can read the recorded events
 * and the store's rows, and can make a commit's answer go missing.
 */
#include "TdsPeer.h"

#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QtEndian>
#include <cstring>
#include <sqlite3.h>

#include "TestSupport.h"
#include "data/ModBas.h"
#include "data/ModDB.h"
#include "data/SqlDialect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mes::test {

namespace {

// Packet types and tokens of TDS 7.4 that the peer reads or writes.
enum : quint8 {
  kBatch = 0x01,
  kRpc = 0x03,
  kReply = 0x04,
  kTransactionRequest = 0x0E,
  kLogin7 = 0x10,
  kPrelogin = 0x12,
};
enum : quint8 {
  kColMetadata = 0x81,
  kError = 0xAA,
  kLoginAck = 0xAD,
  kRow = 0xD1,
  kReturnStatus = 0x79,
  kEnvChange = 0xE3,
  kDone = 0xFD,
  kDoneProc = 0xFE,
  kDoneInProc = 0xFF,
};
// Status bits of a DONE token: more results follow, the statement failed, the count field holds a
// row count.
constexpr quint16 kDoneMore = 0x0001;
constexpr quint16 kDoneError = 0x0002;
constexpr quint16 kDoneCount = 0x0010;

// --- reading

struct Reader {
  const QByteArray& d;
  qsizetype pos = 0;
  bool ok = true;
  bool need(qsizetype n) {
    if (pos + n > d.size()) ok = false;
    return ok;
  }
  quint8 u8() { return need(1) ? quint8(d[pos++]) : 0; }
  quint16 u16() {
    if (!need(2)) return 0;
    const quint16 v = qFromLittleEndian<quint16>(d.constData() + pos);
    pos += 2;
    return v;
  }
  quint32 u32() {
    if (!need(4)) return 0;
    const quint32 v = qFromLittleEndian<quint32>(d.constData() + pos);
    pos += 4;
    return v;
  }
  quint64 u64() {
    if (!need(8)) return 0;
    const quint64 v = qFromLittleEndian<quint64>(d.constData() + pos);
    pos += 8;
    return v;
  }
  QByteArray bytes(qsizetype n) {
    if (!need(n)) return QByteArray();
    const QByteArray b = d.mid(pos, n);
    pos += n;
    return b;
  }
  QString ucs2(qsizetype chars) {
    // chars counts UTF-16 units, so 5 chars read 10 bytes. A short buffer yields an empty string,
    // not a partial one.
    const QByteArray b = bytes(chars * 2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
  }
  bool atEnd() const { return pos >= d.size(); }
};

// Reads chars UTF-16 units at a byte offset, as Login7's offset/length pairs give them. Anything
// reaching past the end gives an empty string.
QString ucs2At(const QByteArray& d, qsizetype offset, qsizetype chars) {
  if (offset + chars * 2 > d.size()) return QString();
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(d.constData() + offset), chars);
}

bool isUnicodeType(quint8 t) { return t == 0xE7 || t == 0xEF || t == 0x63; }

// One parameter of a call: its type information, then its value.
bool readParam(Reader& r, TdsPeer::Param& p) {
  // The name's length byte counts characters, not bytes.
  p.name = r.ucs2(r.u8());
  r.u8();  // status flags
  p.type = r.u8();
  // How the value's length is written depends on the type. Len::Byte is the default for the
  // families below that only skip type-info bytes.
  enum class Len { Fixed, Byte, UShort, Long, Plp } len = Len::Byte;
  qsizetype fixed = 0;
  switch (p.type) {
    case 0x30: case 0x32: fixed = 1; len = Len::Fixed; break;
    case 0x34: fixed = 2; len = Len::Fixed; break;
    case 0x38: case 0x3B: case 0x3A: case 0x7A: fixed = 4; len = Len::Fixed; break;
    case 0x7F: case 0x3E: case 0x3D: case 0x3C: fixed = 8; len = Len::Fixed; break;
    case 0x1F: fixed = 0; len = Len::Fixed; break;
    case 0x26: case 0x68: case 0x6D: case 0x6E: case 0x6F: case 0x24:
      r.u8();
      break;
    case 0x6A: case 0x6C: case 0x37: case 0x3F:
      r.u8();
      r.u8();
      r.u8();
      break;
    case 0x28:
      break;
    case 0x29: case 0x2A: case 0x2B:
      r.u8();
      break;
    case 0xA5: case 0xAD:
      len = r.u16() == 0xFFFF ? Len::Plp : Len::UShort;
      break;
    case 0xA7: case 0xAF: case 0xE7: case 0xEF:
      len = r.u16() == 0xFFFF ? Len::Plp : Len::UShort;
      r.bytes(5);
      break;
    case 0x23: case 0x63:
      r.u32();
      r.bytes(5);
      len = Len::Long;
      break;
    case 0x22:
      r.u32();
      len = Len::Long;
      break;
    // An unknown type ends parameter reading: the RPC handler stops at the first parameter it
    // cannot read and keeps the ones before it.
    default:
      return false;
  }
  switch (len) {
    case Len::Fixed: p.bytes = r.bytes(fixed); break;
    case Len::Byte: {
      const quint8 n = r.u8();
      // A zero length byte means NULL, except for type 0x28, whose zero length is kept as an empty
      // non-null value.
      p.isNull = n == 0 && p.type != 0x28;
      p.bytes = r.bytes(n);
      break;
    }
    case Len::UShort: {
      const quint16 n = r.u16();
      p.isNull = n == 0xFFFF;
      if (!p.isNull) p.bytes = r.bytes(n);
      break;
    }
    case Len::Long: {
      const quint32 n = r.u32();
      p.isNull = n == 0xFFFFFFFF;
      if (!p.isNull) p.bytes = r.bytes(n);
      break;
    }
    // Partly length-prefixed values: an 8-byte total (all ones means NULL), then chunks each
    // prefixed by a 4-byte length, ending at a zero-length chunk or at a short read.
    case Len::Plp: {
      const quint64 total = r.u64();
      p.isNull = total == ~quint64(0);
      if (!p.isNull) {
        // Set to an empty, non-null array so that a value with only the terminating chunk is an
        // empty string rather than NULL.
        p.bytes = QByteArray("");
        for (quint32 chunk = r.u32(); chunk && r.ok; chunk = r.u32()) p.bytes += r.bytes(chunk);
      }
      break;
    }
  }
  // Only 0xE7, 0xEF and 0x63 are decoded as UTF-16. Every other type's bytes become Latin-1 text,
  // which bindParam's default case uses.
  if (!p.isNull)
    p.text = isUnicodeType(p.type)
                 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(p.bytes.constData()),
                                      p.bytes.size() / 2)
                 : QString::fromLatin1(p.bytes);
  return r.ok;
}

// The ALL_HEADERS block's leading u32 counts itself. A total of 22 therefore skips 18 more bytes,
// and a total under 4 skips nothing.
void skipAllHeaders(Reader& r) {
  const quint32 total = r.u32();
  if (total >= 4) r.bytes(total - 4);
}

// --- writing

struct Writer {
  QByteArray d;
  void u8(quint8 v) { d.append(char(v)); }
  void u16(quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    d.append(b, 2);
  }
  void u32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    d.append(b, 4);
  }
  void u64(quint64 v) {
    char b[8];
    qToLittleEndian(v, b);
    d.append(b, 8);
  }
  void ucs2(const QString& s) {
    d.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
  }
  void bVarchar(const QString& s) {
    u8(quint8(s.size()));
    ucs2(s);
  }
  // A negative count leaves kDoneCount clear and writes a zero count. This is how replies with no
  // row count, such as logins and transaction changes, are sent.
  void done(quint8 token, quint16 status, qint64 count) {
    u8(token);
    u16(count >= 0 ? quint16(status | kDoneCount) : status);
    u16(0);
    u64(count >= 0 ? quint64(count) : 0);
  }
  void envChange(quint8 type, const QByteArray& body) {
    u8(kEnvChange);
    // The length covers the type byte as well as the body.
    u16(quint16(body.size() + 1));
    u8(type);
    d.append(body);
  }
  // ERROR token body: number, state, class, message with its length in characters, server name,
  // empty procedure name, line number 1.
  void error(int number, const QString& message) {
    Writer body;
    body.u32(quint32(number));
    body.u8(1);   // state
    body.u8(16);  // class
    body.u16(quint16(message.size()));
    body.ucs2(message);
    body.bVarchar(QStringLiteral("peer"));
    body.bVarchar(QString());
    body.u32(1);
    u8(kError);
    u16(quint16(body.d.size()));
    d.append(body.d);
  }
  // A column whose values are all whole numbers goes as BIGINT, one of numbers as FLOAT, any
  // other as NVARCHAR(4000): a script's texts stay texts, a store's numbers stay numbers.
  enum class Kind { Int, Float, Text };
  // Example: a column holding {1, 2.5, NULL} is Float, {1, "a"} is Text, and one that is all NULL
  // is Text. Int < Float < Text, so qMax only ever widens, and any non-number returns Text at
  // once.
  static Kind kindOf(const TdsPeer::Reply& reply, qsizetype column) {
    Kind k = Kind::Int;
    bool any = false;
    for (const QVariantList& row : reply.rows) {
      const QVariant v = row.value(column);
      if (v.isNull()) continue;
      any = true;
      if (v.typeId() == QMetaType::Double) k = qMax(k, Kind::Float);
      else if (v.typeId() != QMetaType::LongLong) return Kind::Text;
    }
    return any ? k : Kind::Text;
  }
  void result(const TdsPeer::Reply& reply) {
    u8(kColMetadata);
    u16(quint16(reply.columns.size()));
    QList<Kind> kinds;
    for (qsizetype i = 0; i < reply.columns.size(); ++i) {
      const Kind k = kindOf(reply, i);
      kinds.append(k);
      u32(0);       // user type
      u16(0x0001);  // nullable
      if (k == Kind::Text) {
        u8(0xE7);  // NVARCHAR(4000)
        u16(8000);
        // The same five bytes session() sends for Collation::Korean, whatever collation the peer
        // was built with.
        d.append("\x12\x04\xD0\x00\x00", 5);
      } else {
        u8(k == Kind::Int ? 0x26 : 0x6D);  // INTN, FLTN
        u8(8);
      }
      bVarchar(reply.columns[i]);
    }
    for (const QVariantList& row : reply.rows) {
      u8(kRow);
      for (qsizetype i = 0; i < reply.columns.size(); ++i) {
        const QVariant v = row.value(i);
        // Numbers are sent with a one-byte length: 0 for NULL, 8 for a value. Doubles are sent as
        // their raw IEEE bits.
        if (kinds[i] != Kind::Text) {
          if (v.isNull()) {
            u8(0);
            continue;
          }
          u8(8);
          if (kinds[i] == Kind::Int) {
            u64(quint64(v.toLongLong()));
          } else {
            const double x = v.toDouble();
            quint64 bits = 0;
            std::memcpy(&bits, &x, sizeof bits);
            u64(bits);
          }
          continue;
        }
        if (v.isNull()) {
          u16(0xFFFF);
          continue;
        }
        const QString s = v.toString();
        // Text lengths are in bytes, so "abc" is sent as 6 followed by its six UTF-16 bytes.
        // 0xFFFF marks NULL.
        u16(quint16(s.size() * 2));
        ucs2(s);
      }
    }
  }
};

// Polls in 100 ms steps so that stop is seen within about that time even when the client sends
// nothing. recv returning 0 (the client closed) or an error ends the read.
bool readExact(int fd, char* buf, size_t n, const std::atomic<bool>& stop) {
  size_t got = 0;
  while (got < n) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 100);
    if (stop) return false;
    if (ready <= 0) continue;
    const ssize_t k = ::recv(fd, buf + got, n - got, 0);
    if (k <= 0) return false;
    got += size_t(k);
  }
  return true;
}

// One whole message, however many packets it takes.
bool readMessage(int fd, quint8& type, QByteArray& payload, const std::atomic<bool>& stop) {
  payload.clear();
  for (;;) {
    char header[8];
    if (!readExact(fd, header, 8, stop)) return false;
    type = quint8(header[0]);
    const quint16 length = qFromBigEndian<quint16>(header + 2);
    if (length < 8) return false;
    QByteArray part(length - 8, Qt::Uninitialized);
    if (!readExact(fd, part.data(), size_t(part.size()), stop)) return false;
    payload += part;
    if (header[1] & 0x01) return true;
  }
}

// Splits the payload into packets of at most 4096 bytes. A 10000-byte payload goes as 4088 + 4088
// + 1824 bytes with ids 1, 2, 3, and only the last carries status 0x01. An empty payload still
// sends one 8-byte header marked last.
void sendMessage(int fd, quint8 type, const QByteArray& payload) {
  constexpr qsizetype kRoom = 4096 - 8;
  qsizetype pos = 0;
  quint8 id = 1;
  do {
    const qsizetype n = qMin(kRoom, payload.size() - pos);
    QByteArray packet(8, '\0');
    packet[0] = char(type);
    packet[1] = char(pos + n >= payload.size() ? 0x01 : 0x00);
    qToBigEndian(quint16(n + 8), packet.data() + 2);
    packet[6] = char(id++);
    packet += payload.mid(pos, n);
    ::send(fd, packet.constData(), size_t(packet.size()), MSG_NOSIGNAL);
    pos += n;
  } while (pos < payload.size());
}

// Option table then data. Each entry is a type byte plus big-endian offset and length, so the data
// starts after 5 × 5 bytes and the 0xFF terminator, at 26. Version then sits at 26 (6 bytes),
// encryption at 32, instance at 33, thread id at 34 (4 bytes) and MARS at 38, for 39 bytes in all.
QByteArray preloginReply() {
  // VERSION, ENCRYPTION (not supported: the whole exchange stays readable), INSTOPT, THREADID,
  // MARS, then their data.
  Writer w;
  const quint8 options[][2] = {{0, 6}, {1, 1}, {2, 1}, {3, 4}, {4, 1}};
  quint16 offset = 5 * 5 + 1;
  for (const auto& o : options) {
    w.u8(o[0]);
    char b[2];
    qToBigEndian(offset, b);
    w.d.append(b, 2);
    qToBigEndian(quint16(o[1]), b);
    w.d.append(b, 2);
    offset += o[1];
  }
  w.u8(0xFF);
  w.d.append("\x0F\x00\x07\xD0\x00\x00", 6);
  w.u8(2);
  w.u8(0);
  w.u32(0);
  w.u8(0);
  return w.d;
}


// --- the store

// One session's connection to the store. Closing it rolls back what it left open.
struct Store {
  sqlite3* db = nullptr;
  ~Store() {
    if (db) sqlite3_close(db);
  }
  bool open(const QString& file) {
    // Opening is idempotent, so a session opens its connection lazily on its first transaction
    // request or statement and keeps it.
    if (db) return true;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      db = nullptr;
      return false;
    }
    // Sessions share one file and each transaction takes the write lock at BEGIN. The 10 s busy
    // timeout makes a second session wait for that lock rather than fail at once.
    sqlite3_busy_timeout(db, 10000);
    return true;
  }
  // SQLite reports autocommit off exactly while a transaction is open.
  bool inTransaction() const { return db && !sqlite3_get_autocommit(db); }
  bool exec(const char* sql) { return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

TdsPeer::Reply storeError(sqlite3* db) {
  TdsPeer::Reply r;
  const int code = db ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
  // The server's numbers for the failures the terminal tells apart: a key taken twice, a lock.
  r.error = code == SQLITE_CONSTRAINT ? 2627 : (code == SQLITE_BUSY || code == SQLITE_LOCKED) ? 1222 : 50000;
  r.message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("the store cannot be opened");
  return r;
}

// What SQL Server's dialect writes, put back as SQLite's: exactly the constructs SqlDialect gives
// each engine its own way. Sets noop for the statements the store has nothing to do for (the
// database's choice, session settings, the ledgers' application lock, which SQLite's write
// transaction makes needless).
QString sqliteText(QString t, QList<TdsPeer::Param>& params, bool& noop) {
  static const SqlDialect server(SqlDialect::Engine::SqlServer), lite(SqlDialect::Engine::SQLite);
  // Only the first word decides USE and SET. sp_getapplock is matched anywhere in the text.
  const QString head = t.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
  noop = head == QLatin1String("USE") || head == QLatin1String("SET") || t.contains(QLatin1String("sp_getapplock"));
  if (noop) return t;
  // Recognises the server's temp-table existence check by its text up to the first '?'. Its first
  // parameter is the table name. prefix is whatever the server dialect puts before the name "X" in
  // its bind. That prefix is stripped from the name, and the type is set to 0xE7 so bindParam
  // binds the name as text.
  const SqlStatement probe = server.tempTableExists(QStringLiteral("X"));
  if (t.contains(probe.text.section(QLatin1Char('?'), 0, 0)) && !params.isEmpty()) {
    const QString prefix = probe.binds.value(0).toString().chopped(1);
    QString name = params[0].text;
    if (name.startsWith(prefix, Qt::CaseInsensitive)) name = name.mid(prefix.size());
    params[0].text = name;
    params[0].type = 0xE7;
    return lite.tempTableExists(name).text;
  }
  t.replace(server.serverTimeCompact(), lite.serverTimeCompact());
  t.replace(server.serverDate(), lite.serverDate());
  t.replace(server.serverTime(), lite.serverTime());
  t.replace(server.updateLock(), lite.updateLock());
  // Every ##name temp table becomes the SQLite dialect's temp table of the same name, by passing
  // the capture \1 through lite.tempTable.
  static const QRegularExpression temp(QStringLiteral(R"(##(\w+))"));
  t.replace(temp, lite.tempTable(QStringLiteral("\\1")));
  // Only the first TOP n is handled. It is cut out of its place and the SQLite limit for n is
  // appended, so "SELECT TOP 5 a FROM t" becomes "SELECT a FROM t" followed by lite.limit(5).
  static const QRegularExpression top(QStringLiteral(R"(\bTOP (\d+) )"));
  if (const auto m = top.match(t); m.hasMatch()) {
    const int n = m.captured(1).toInt();
    t.remove(m.capturedStart(), m.capturedLength());
    t += lite.limit(n);
  }
  return t;
}

// Fixed-size integers are read by their byte count, whatever their type: 1, 2, 4 or 8 bytes. Any
// other size binds 0. Floats are read as 4 or 8 bytes. Binary types bind as blobs, and everything
// else binds its decoded text as UTF-8.
bool bindParam(sqlite3_stmt* st, int index, const TdsPeer::Param& p) {
  if (p.isNull) return sqlite3_bind_null(st, index) == SQLITE_OK;
  const QByteArray& b = p.bytes;
  switch (p.type) {
    case 0x30: return sqlite3_bind_int(st, index, b.isEmpty() ? 0 : quint8(b[0])) == SQLITE_OK;
    case 0x32: case 0x68: return sqlite3_bind_int(st, index, !b.isEmpty() && b[0] != 0) == SQLITE_OK;
    case 0x34: case 0x38: case 0x7F: case 0x26: {
      qint64 v = 0;
      switch (b.size()) {
        case 1: v = quint8(b[0]); break;
        case 2: v = qFromLittleEndian<qint16>(b.constData()); break;
        case 4: v = qFromLittleEndian<qint32>(b.constData()); break;
        case 8: v = qFromLittleEndian<qint64>(b.constData()); break;
        default: break;
      }
      return sqlite3_bind_int64(st, index, v) == SQLITE_OK;
    }
    case 0x3B: case 0x3E: case 0x6D: {
      double v = 0;
      if (b.size() == 4) {
        float f = 0;
        std::memcpy(&f, b.constData(), 4);
        v = f;
      } else if (b.size() == 8) {
        std::memcpy(&v, b.constData(), 8);
      }
      return sqlite3_bind_double(st, index, v) == SQLITE_OK;
    }
    case 0xA5: case 0xAD: case 0x22:
      return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    default: {
      const QByteArray utf8 = p.text.toUtf8();
      return sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
  }
}

// Carries the statement out on the session's store and answers as the server would.
TdsPeer::Reply runOnStore(Store& store, const QString& file, const TdsPeer::Event& e) {
  TdsPeer::Reply r;
  // -1 means no row count, so a no-op statement replies with DONE without a count.
  r.rowCount = -1;
  if (!store.open(file)) return storeError(nullptr);
  QList<TdsPeer::Param> params = e.params;
  bool noop = false;
  const QString text = sqliteText(e.text, params, noop);
  if (noop) return r;
  const QByteArray sql = text.toUtf8();
  sqlite3_stmt* st = nullptr;
  // Only the first statement of the text is prepared. Any text after it is not run.
  if (sqlite3_prepare_v2(store.db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return storeError(store.db);
  struct Finalize {
    sqlite3_stmt* st;
    ~Finalize() { sqlite3_finalize(st); }
  } finalize{st};
  // sqlite3_prepare_v2 succeeds with a null statement for such text.
  if (!st) return r;  // nothing but blanks or a comment
  for (qsizetype i = 0; i < params.size(); ++i) {
    // A named parameter such as @P1 binds to the matching SQLite parameter. When the name is empty
    // or unknown to the statement, the parameter's position is used instead, so the third
    // parameter binds to index 3.
    int index = params[i].name.isEmpty() ? 0 : sqlite3_bind_parameter_index(st, params[i].name.toUtf8().constData());
    if (index == 0) index = int(i + 1);
    if (!bindParam(st, index, params[i])) return storeError(store.db);
  }
  const int columns = sqlite3_column_count(st);
  // Names are taken before stepping, so a query returning no rows still answers with its columns.
  for (int c = 0; c < columns; ++c) r.columns << QString::fromUtf8(sqlite3_column_name(st, c));
  for (;;) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return storeError(store.db);
    QVariantList row;
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_NULL: row << QVariant(); break;
        case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(st, c))); break;
        case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(st, c)); break;
        default:
          row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                            sqlite3_column_bytes(st, c)));
      }
    }
    r.rows << row;
  }
  // Changed rows are counted only for statements that return no columns and write. Example: an
  // UPDATE touching 3 rows answers 3, while a SELECT's count comes from its rows in session().
  if (columns == 0 && !sqlite3_stmt_readonly(st)) r.rowCount = sqlite3_changes(store.db);
  return r;
}

}  // namespace

TdsPeer::TdsPeer(Collation collation) : collation_(collation) {
  // Port 0 lets the system pick a free loopback port. getsockname then reads it back into port_,
  // which connectTerminal uses.
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listenFd_, 8);
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { serve(); });
}

// serve() and every session poll stop_ at least every 100 ms. The accept thread is joined first,
// so sessions_ no longer grows while the sessions are joined.
TdsPeer::~TdsPeer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (std::thread& t : sessions_)
    if (t.joinable()) t.join();
  ::close(listenFd_);
}

void TdsPeer::setScript(Script s) {
  QMutexLocker lock(&mutex_);
  script_ = std::move(s);
}

QList<TdsPeer::Event> TdsPeer::events() const {
  QMutexLocker lock(&mutex_);
  return events_;
}

void TdsPeer::clear() {
  QMutexLocker lock(&mutex_);
  events_.clear();
}

void TdsPeer::serve() {
  // One thread per accepted connection. Its socket is closed when session() returns for any
  // reason.
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    ++connections_;
    sessions_.emplace_back([this, fd] {
      session(fd);
      ::close(fd);
    });
  }
}

// The event is recorded before anything else, so failing statements are recorded too. The script
// is copied out and called without the lock held, so it may call back into the peer.
TdsPeer::Reply TdsPeer::answer(const Event& e, void* store) {
  Script s;
  QString file;
  {
    QMutexLocker lock(&mutex_);
    events_.append(e);
    s = script_;
    file = storeFile_;
  }
  // A script returning no reply leaves the statement to the store or to the empty default.
  if (s)
    if (auto r = s(e)) return *r;
  if (store && !file.isEmpty() && (e.kind == Event::Batch || e.kind == Event::Rpc))
    return runOnStore(*static_cast<Store*>(store), file, e);
  Reply r;
  // A batch with no script reply and no store answers DONE without a count.
  if (e.kind == Event::Batch) r.rowCount = -1;
  return r;
}

void TdsPeer::useStore(const QString& file) {
  QMutexLocker lock(&mutex_);
  storeFile_ = file;
}

QString TdsPeer::storeFile() const {
  QMutexLocker lock(&mutex_);
  return storeFile_;
}

// Reads the store on its own connection, outside any session's transaction. Integer binds go as
// 8-byte 0x26 values, and everything else goes as text. On an error it warns and returns no rows.
QList<QVariantList> TdsPeer::storeRows(const QString& sql, const QVariantList& binds) const {
  Store store;
  if (!store.open(storeFile())) return {};
  Event e;
  e.text = sql;
  for (const QVariant& b : binds) {
    Param p;
    p.isNull = b.isNull();
    if (b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong) {
      p.type = 0x26;
      const qint64 v = b.toLongLong();
      p.bytes = QByteArray(reinterpret_cast<const char*>(&v), 8);
    } else {
      p.type = 0xE7;
      p.text = b.toString();
    }
    e.params << p;
  }
  const Reply r = runOnStore(store, storeFile(), e);
  if (r.error) qWarning() << "store:" << r.message << sql;
  return r.rows;
}

// Each line is "table|rowid|cell|…", with NULL written as <null>. Lines are ordered by table name
// and then rowid, so two dumps can be compared line by line.
QStringList TdsPeer::storeDump() const {
  QStringList out;
  for (const QVariantList& table :
       storeRows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
    const QString name = table.value(0).toString();
    for (const QVariantList& row : storeRows(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(name))) {
      QStringList cells{name};
      for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      out << cells.join(QLatin1Char('|'));
    }
  }
  return out;
}

void TdsPeer::session(int fd) {
  Store store;
  quint64 transactionId = 0;
  quint8 type = 0;
  QByteArray in;
  // silent_ and mute both keep reading messages so the client's sends never block. Neither ever
  // writes a reply.
  bool mute = false;  // a COMMIT's answer is held: nothing more is answered
  while (readMessage(fd, type, in, stop_)) {
    if (silent_ || mute) continue;
    Writer out;
    switch (type) {
      case kPrelogin:
        sendMessage(fd, kReply, preloginReply());
        continue;
      case kLogin7: {
        Event e;
        e.kind = Event::Login;
        const auto field = [&](int at) {
          return std::pair<int, int>(qFromLittleEndian<quint16>(in.constData() + at),
                                     qFromLittleEndian<quint16>(in.constData() + at + 2));
        };
        // The fixed Login7 part read below ends at byte 94. Its offset/length pairs count
        // characters, not bytes.
        if (in.size() < 94) return;
        const auto [userAt, userLen] = field(40);
        const auto [pwdAt, pwdLen] = field(44);
        const auto [dbAt, dbLen] = field(68);
        e.text = ucs2At(in, userAt, userLen);
        e.database = ucs2At(in, dbAt, dbLen);
        // Each password byte is restored by XOR with 0xA5 and a swap of its two nibbles, reversing
        // how Login7 writes the password.
        QByteArray pwd = in.mid(pwdAt, pwdLen * 2);
        for (char& c : pwd) {
          const quint8 x = quint8(c) ^ 0xA5;
          c = char(quint8((x << 4) | (x >> 4)));
        }
        e.password = QString::fromUtf16(reinterpret_cast<const char16_t*>(pwd.constData()),
                                        pwd.size() / 2);
        answer(e);
        Writer body;
        // Database change: the client's requested database as the new one, master as the old.
        body.bVarchar(e.database);
        body.bVarchar(QStringLiteral("master"));
        out.envChange(1, body.d);
        body = Writer();
        body.u8(5);
        body.d.append(collation_ == Collation::Korean ? QByteArray("\x12\x04\xD0\x00\x00", 5)
                                                      : QByteArray("\x09\x04\xD0\x00\x34", 5));
        body.u8(0);
        out.envChange(7, body.d);
        body = Writer();
        // 4096 both times, the packet size sendMessage cuts replies to.
        body.bVarchar(QStringLiteral("4096"));
        body.bVarchar(QStringLiteral("4096"));
        out.envChange(4, body.d);
        body = Writer();
        body.u8(1);
        body.d.append("\x74\x00\x00\x04", 4);
        body.bVarchar(QStringLiteral("Microsoft SQL Server"));
        body.d.append("\x0F\x00\x07\xD0", 4);
        out.u8(kLoginAck);
        out.u16(quint16(body.d.size()));
        out.d.append(body.d);
        out.done(kDone, 0, -1);
        break;
      }
      case kTransactionRequest: {
        Reader r{in};
        skipAllHeaders(r);
        const quint16 request = r.u16();
        Event e;
        e.kind = Event::Transaction;
        e.transaction = request == 5   ? QStringLiteral("begin")
                        : request == 7 ? QStringLiteral("commit")
                        : request == 8 ? QStringLiteral("rollback")
                                       : QString::number(request);
        // A commit or a rollback may begin the next transaction at once.
        bool beginNext = false;
        // Commit and rollback carry a transaction name and then a flag asking for a new
        // transaction.
        if (request == 7 || request == 8) {
          r.ucs2(r.u8());
          beginNext = r.u8() != 0;
        }
        answer(e);
        const QString file = storeFile();
        if (!file.isEmpty()) {
          // Every request with a store file set uses the session's store. Without one,
          // transactions are only recorded and acknowledged.
          if (!store.open(file)) return;
          if (request == 7 && store.inTransaction()) {
            // The COMMIT's answer never leaves: carried out first, or left to the rollback of a
            // session that ends.
            const bool lose = commitToLose_ > 0 && --commitToLose_ == 0;
            const LostCommit how = lostCommit_;
            if (!lose || how != LostCommit::NotCarriedOut) {
              if (!store.exec("COMMIT")) return;
              ++commits_;
            }
            if (lose && how == LostCommit::Held) {
              mute = true;
              continue;
            }
            if (lose) {
              ::shutdown(fd, SHUT_RDWR);
              return;
            }
          } else if (request == 8 && store.inTransaction()) {
            store.exec("ROLLBACK");
          }
          // BEGIN IMMEDIATE takes SQLite's write lock at once, so sessions are ordered at their
          // begin. If the lock cannot be had within the busy timeout, the client gets an error
          // instead of a new transaction.
          if ((request == 5 || beginNext) && !store.inTransaction() && !store.exec("BEGIN IMMEDIATE")) {
            const Reply failed = storeError(store.db);
            out.error(failed.error, failed.message);
            out.done(kDone, kDoneError, -1);
            break;
          }
        }
        Writer body;
        // The begin reports a new per-session id, and commit (type 9) or rollback (type 10) report
        // the current one.
        if (request == 5) {
          body.u8(8);
          body.u64(++transactionId);
          body.u8(0);
          out.envChange(8, body.d);
        } else if (request == 7 || request == 8) {
          body.u8(0);
          body.u8(8);
          body.u64(transactionId);
          out.envChange(request == 7 ? 9 : 10, body.d);
        }
        out.done(kDone, 0, -1);
        break;
      }
      case kBatch: {
        Reader r{in};
        skipAllHeaders(r);
        Event e;
        e.kind = Event::Batch;
        // The rest of the payload after the headers is the statement text, taken as UTF-16.
        e.text = r.ucs2((in.size() - r.pos) / 2);
        const Reply reply = answer(e, &store);
        if (reply.error) {
          out.error(reply.error, reply.message);
          out.done(kDone, kDoneError, -1);
          break;
        }
        if (!reply.columns.isEmpty()) out.result(reply);
        // A result reports its own row count, while a write reports rowCount, which is -1 (no
        // count) when nothing was counted.
        out.done(kDone, 0, reply.columns.isEmpty() ? reply.rowCount : reply.rows.size());
        break;
      }
      case kRpc: {
        Reader r{in};
        skipAllHeaders(r);
        Event e;
        e.kind = Event::Rpc;
        const quint16 nameLen = r.u16();
        // 0xFFFF instead of a name length means the procedure is given by number, and 10 is taken
        // as sp_executesql.
        if (nameLen == 0xFFFF) {
          const quint16 id = r.u16();
          e.proc = id == 10 ? QStringLiteral("sp_executesql") : QString::number(id);
        } else {
          e.proc = r.ucs2(nameLen);
        }
        r.u16();  // option flags
        QList<Param> params;
        while (!r.atEnd()) {
          Param p;
          if (!readParam(r, p)) break;
          params.append(p);
        }
        // For sp_executesql the first parameter is the statement and the second its parameter
        // declaration. Only the parameters after those are bound.
        if (e.proc == QLatin1String("sp_executesql") && params.size() >= 1) {
          e.text = params.takeFirst().text;
          if (!params.isEmpty()) e.declaration = params.takeFirst().text;
        }
        e.params = params;
        const Reply reply = answer(e, &store);
        // Answers as a call whose earlier statement finished and whose later one failed: a
        // DONEINPROC with its count, then the error, then the procedure's end marked as failed.
        if (reply.error && reply.errorAfterFirstResult) {
          out.done(kDoneInProc, kDoneMore, qMax<qint64>(reply.rowCount, 0));
          out.error(reply.error, reply.message);
          out.done(kDoneInProc, kDoneMore | kDoneError, -1);
          out.u8(kReturnStatus);
          out.u32(0);
          out.done(kDoneProc, kDoneError, -1);
          break;
        }
        if (reply.error) {
          out.error(reply.error, reply.message);
          out.done(kDoneProc, kDoneError, -1);
          break;
        }
        if (!reply.columns.isEmpty()) out.result(reply);
        out.done(kDoneInProc, kDoneMore, reply.columns.isEmpty() ? reply.rowCount : reply.rows.size());
        out.u8(kReturnStatus);
        out.u32(0);
        out.done(kDoneProc, 0, -1);
        break;
      }
      default:
        // An unknown packet type ends the session.
        return;
    }
    sendMessage(fd, kReply, out.d);
  }
}

bool connectTerminal(const TdsPeer& peer, const QString& user, const QString& password,
                     const QString& database) {
  gDBDriver = QStringLiteral("FreeTDS");
  gServerIP = QStringLiteral("127.0.0.1,%1").arg(peer.port());
  gDBUser = user;
  gDBPwd = password.isNull() ? throwawaySecret() : password;
  gDBName = database;
  return gfDBConnect();
}

// Returns the statements of the first transaction when it ends in end, and empty otherwise. begin
// is the first "begin" event, and finish is the first transaction event after it, so a second
// begin in between yields empty. Every RPC, and every batch when batches is set, must lie between
// the two. Example: [login, begin, rpc, rpc, commit] with end "commit" gives the two RPCs, while
// an RPC before begin gives empty.
QList<TdsPeer::Event> oneTransaction(const QList<TdsPeer::Event>& events, const QString& end, bool batches) {
  using Event = TdsPeer::Event;
  qsizetype begin = -1, finish = -1;
  for (qsizetype i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    if (e.kind != Event::Transaction) continue;
    if (e.transaction == QLatin1String("begin") && begin < 0) begin = i;
    else if (begin >= 0 && finish < 0) finish = i;
  }
  if (begin < 0 || finish < 0 || events[finish].transaction != end) return {};
  QList<Event> inside;
  for (qsizetype i = 0; i < events.size(); ++i) {
    const Event::Kind kind = events[i].kind;
    if (kind != Event::Rpc && (!batches || kind != Event::Batch)) continue;
    if (i < begin || i > finish) return {};  // a statement of the save outside its transaction
    inside.append(events[i]);
  }
  return inside;
}

}  // namespace mes::test
