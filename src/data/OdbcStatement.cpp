/*
 * Runs one SQL statement through raw ODBC on the connection handle that Qt's driver holds. execute
 * allocates a statement, which Statement frees on every return. It binds each value through
 * bindParam into a Param, whose buffer must outlive the execution, then executes and reads the row
 * count. When asked, it fetches the first result with fetchAll and readField, then drains the
 * remaining results so that later errors show. Every failure becomes a DbError through
 * diagnostics, which joins the driver's diagnostic records.
 */
#include "OdbcStatement.h"

#include <QSqlDriver>
#include <cstring>
#include <vector>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace mes::odbc {

namespace {

// Texts up to this length are declared with this one size, so that the server keeps one plan
// per statement instead of one per length of its values.
constexpr SQLULEN kShortText = 4000;

// Copies the UTF-16 units and appends a zero terminator: "ab" becomes three units.
std::vector<SQLWCHAR> wide(const QString& s) {
  static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16 here");
  std::vector<SQLWCHAR> w(size_t(s.size()) + 1, 0);
  if (!s.isEmpty()) std::memcpy(w.data(), s.utf16(), size_t(s.size()) * sizeof(SQLWCHAR));
  return w;
}

// chars counts UTF-16 units, not bytes.
QString fromWide(const SQLWCHAR* p, qsizetype chars) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), chars);
}

// Reads records 1, 2, … until SQLGetDiagRecW stops succeeding, joins their messages with spaces
// and keeps the first non-zero native number.
DbError diagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const QString& fallback) {
  DbError e;
  QStringList texts;
  for (SQLSMALLINT i = 1;; ++i) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRecW(handleType, handle, i, state, &native, message,
                                       SQLSMALLINT(std::size(message)), &length);
    if (!SQL_SUCCEEDED(r)) break;
    // length may report more characters than fit, so it is capped at the 1023 units written before
    // the terminator.
    texts.append(fromWide(message, qMin<qsizetype>(length, qsizetype(std::size(message)) - 1)).trimmed());
    if (e.number == 0 && native != 0) e.number = native;
  }
  e.description = texts.join(QLatin1Char(' '));
  if (e.description.isEmpty()) e.description = fallback;
  // A failure always carries a number, or its log entry would lose its time line.
  if (e.number == 0) e.number = kProviderFailure;
  return e;
}

// Frees the handle on every path out of execute, including early error returns.
struct Statement {
  SQLHSTMT h = SQL_NULL_HSTMT;
  ~Statement() {
    if (h != SQL_NULL_HSTMT) {
      SQLFreeStmt(h, SQL_CLOSE);
      SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
  }
};

// What one parameter points at until the statement has run.
struct Param {
  // Never smaller than 2 bytes, so data() points at storage even for an empty value or a NULL.
  std::vector<char> data;
  // The byte length or SQL_NULL_DATA; the driver reads it at execution, so it must stay at this
  // address until then.
  SQLLEN indicator = 0;
};

bool bindParam(SQLHSTMT h, SQLUSMALLINT n, const QVariant& v, Param& p) {
  auto store = [&](const void* src, size_t size) {
    p.data.resize(qMax<size_t>(size, 2));
    if (size) std::memcpy(p.data.data(), src, size);
    p.indicator = SQLLEN(size);
  };
  // A NULL is bound as a one-character NVARCHAR, whatever the column's type.
  if (!v.isValid() || v.isNull()) {
    store(nullptr, 0);
    p.indicator = SQL_NULL_DATA;
    return SQL_SUCCEEDED(SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0,
                                          p.data.data(), 0, &p.indicator));
  }
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort: {
      const SQLINTEGER i = v.toInt();
      store(&i, sizeof i);
      return SQL_SUCCEEDED(SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                            p.data.data(), 0, &p.indicator));
    }
    // These go to BIGINT because an unsigned int above 2147483647 does not fit SQLINTEGER.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
      const SQLBIGINT i = v.toLongLong();
      store(&i, sizeof i);
      return SQL_SUCCEEDED(SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                            p.data.data(), 0, &p.indicator));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      const SQLDOUBLE d = v.toDouble();
      store(&d, sizeof d);
      return SQL_SUCCEEDED(SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                            p.data.data(), 0, &p.indicator));
    }
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      store(b.constData(), size_t(b.size()));
      // Example: 10000 bytes are bound as SQL_LONGVARBINARY of size 10000; an empty array as
      // VARBINARY(1) with indicator 0, since the column size is at least 1.
      return SQL_SUCCEEDED(SQLBindParameter(
          h, n, SQL_PARAM_INPUT, SQL_C_BINARY, b.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY,
          SQLULEN(qMax<qsizetype>(b.size(), 1)), 0, p.data.data(), SQLLEN(b.size()), &p.indicator));
    }
    default: {
      // Text, and whatever else reads as text: always Unicode.
      const QString s = v.toString();
      // The byte length (units × 2) becomes the indicator, which is also passed as the buffer
      // length.
      store(s.utf16(), size_t(s.size()) * sizeof(SQLWCHAR));
      // Example: 3000 characters bind as NVARCHAR(4000); 5000 characters bind as a long Unicode
      // text of size 5000.
      const bool longText = SQLULEN(s.size()) > kShortText;
      return SQL_SUCCEEDED(SQLBindParameter(
          h, n, SQL_PARAM_INPUT, SQL_C_WCHAR, longText ? SQL_WLONGVARCHAR : SQL_WVARCHAR,
          longText ? SQLULEN(s.size()) : kShortText, 0, p.data.data(), p.indicator, &p.indicator));
    }
  }
}

enum class Read { Text, Int, BigInt, Double, Bool, Binary };

// Types not listed here, such as dates, read as text; decimal and numeric read as double.
Read readAs(SQLSMALLINT type) {
  switch (type) {
    case SQL_BIT:
      return Read::Bool;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
      return Read::Int;
    case SQL_BIGINT:
      return Read::BigInt;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return Read::Double;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return Read::Binary;
    default:
      return Read::Text;
  }
}

// Gives a NULL field the type of its column, so a null int stays an int-typed QVariant.
QMetaType metaTypeOf(Read r) {
  switch (r) {
    case Read::Int:
      return QMetaType::fromType<int>();
    case Read::BigInt:
      return QMetaType::fromType<qlonglong>();
    case Read::Double:
      return QMetaType::fromType<double>();
    case Read::Bool:
      return QMetaType::fromType<bool>();
    case Read::Binary:
      return QMetaType::fromType<QByteArray>();
    case Read::Text:
      break;
  }
  return QMetaType::fromType<QString>();
}

// One field of the current row; a NULL is a null value of the column's type, as Qt gives it.
bool readField(SQLHSTMT h, SQLUSMALLINT col, Read as, QVariant& out) {
  SQLLEN ind = 0;
  SQLRETURN r = SQL_SUCCESS;
  switch (as) {
    case Read::Int:
    case Read::Bool: {
      SQLINTEGER i = 0;
      r = SQLGetData(h, col, SQL_C_SLONG, &i, sizeof i, &ind);
      if (SQL_SUCCEEDED(r) && ind != SQL_NULL_DATA)
        out = as == Read::Bool ? QVariant(i != 0) : QVariant(int(i));
      break;
    }
    case Read::BigInt: {
      SQLBIGINT i = 0;
      r = SQLGetData(h, col, SQL_C_SBIGINT, &i, sizeof i, &ind);
      if (SQL_SUCCEEDED(r) && ind != SQL_NULL_DATA) out = QVariant(qlonglong(i));
      break;
    }
    case Read::Double: {
      SQLDOUBLE d = 0;
      r = SQLGetData(h, col, SQL_C_DOUBLE, &d, sizeof d, &ind);
      if (SQL_SUCCEEDED(r) && ind != SQL_NULL_DATA) out = QVariant(double(d));
      break;
    }
    case Read::Binary:
    case Read::Text: {
      // Long values come in pieces; each piece but the last fills the buffer.
      const bool text = as == Read::Text;
      std::vector<char> buf(4096);
      QByteArray bytes;
      for (;;) {
        r = SQLGetData(h, col, text ? SQL_C_WCHAR : SQL_C_BINARY, buf.data(), SQLLEN(buf.size()),
                       &ind);
        // No more data ends the value as a success, keeping the bytes already gathered.
        if (r == SQL_NO_DATA) {
          r = SQL_SUCCESS;
          break;
        }
        if (!SQL_SUCCEEDED(r) || ind == SQL_NULL_DATA) break;
        // Text leaves room for the zero the driver writes, so a full piece holds 4094 bytes.
        // Example: a 10000-byte value arrives as 4094, 4094 and then a final piece of 1812 bytes.
        const size_t room = text ? buf.size() - sizeof(SQLWCHAR) : buf.size();
        if (r == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || size_t(ind) > room)) {
          bytes.append(buf.data(), qsizetype(room));
          continue;
        }
        bytes.append(buf.data(), qsizetype(ind));
        break;
      }
      if (SQL_SUCCEEDED(r) && ind != SQL_NULL_DATA)
        out = text ? QVariant(fromWide(reinterpret_cast<const SQLWCHAR*>(bytes.constData()),
                                       bytes.size() / qsizetype(sizeof(SQLWCHAR))))
                   : QVariant(bytes);
      break;
    }
  }
  if (!SQL_SUCCEEDED(r)) return false;
  // Overwrites anything set for a NULL with a null value of the column's type.
  if (ind == SQL_NULL_DATA) out = QVariant(metaTypeOf(as));
  return true;
}

// Describes the columns once, then fetches rows until SQL_NO_DATA; out is only assigned once every
// row has been read. A statement without result columns gives empty fields and rows.
bool fetchAll(SQLHSTMT h, Recordset& out, DbError& err) {
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(h, &count))) {
    err = diagnostics(SQL_HANDLE_STMT, h, QStringLiteral("result columns unreadable"));
    return false;
  }
  QStringList fields;
  QList<Read> kinds;
  for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(SQLDescribeColW(h, c, name, SQLSMALLINT(std::size(name)), &nameLength,
                                       &type, &size, &digits, &nullable))) {
      err = diagnostics(SQL_HANDLE_STMT, h, QStringLiteral("result column unreadable"));
      return false;
    }
    // Same cap as for messages: at most 255 units of the name.
    fields.append(fromWide(name, qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1)));
    kinds.append(readAs(type));
  }
  QList<QVariantList> rows;
  // The guard skips fetching when the statement produced no result set.
  while (count > 0) {
    const SQLRETURN r = SQLFetch(h);
    if (r == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(r)) {
      err = diagnostics(SQL_HANDLE_STMT, h, QStringLiteral("fetch failed"));
      return false;
    }
    QVariantList row;
    row.reserve(count);
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
      QVariant v;
      if (!readField(h, c, kinds[c - 1], v)) {
        err = diagnostics(SQL_HANDLE_STMT, h, QStringLiteral("field unreadable"));
        return false;
      }
      row.append(std::move(v));
    }
    rows.append(std::move(row));
  }
  out.assign(std::move(fields), std::move(rows));
  return true;
}

// A handle variant whose type size differs from an SQLHDBC gives SQL_NULL_HDBC instead of being
// read.
SQLHDBC connectionHandle(const QSqlDatabase& db) {
  const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
  if (!v.isValid() || v.metaType().sizeOf() != int(sizeof(SQLHDBC))) return SQL_NULL_HDBC;
  return *static_cast<const SQLHDBC*>(v.constData());
}

}  // namespace

// The SQLite ODBC driver also runs under QODBC; its connection string prefix rules it out.
bool isSqlServerRoute(const QSqlDatabase& db) {
  return db.driverName() == QLatin1String("QODBC") &&
         !db.databaseName().startsWith(QLatin1String("DRIVER={SQLite3}"));
}

// Answers false, not dead, when the connection is not SQL Server, is closed, has no handle, or the
// attribute cannot be read.
bool connectionDead(const QSqlDatabase& db) {
  if (!isSqlServerRoute(db) || !db.isOpen()) return false;
  const SQLHDBC dbc = connectionHandle(db);
  if (dbc == SQL_NULL_HDBC) return false;
  SQLUINTEGER dead = SQL_CD_FALSE;
  return SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
         dead == SQL_CD_TRUE;
}

bool execute(const QSqlDatabase& db, const QString& text, const QVariantList& binds, DbError& err,
             int* affected, Recordset* out) {
  const SQLHDBC dbc = connectionHandle(db);
  if (dbc == SQL_NULL_HDBC || !db.isOpen()) {
    err = DbError{kProviderFailure, QStringLiteral("Operation is not allowed when the object is closed.")};
    return false;
  }
  Statement st;
  // With no statement handle yet, the reason comes from the connection handle.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h))) {
    err = diagnostics(SQL_HANDLE_DBC, dbc, QStringLiteral("no statement handle"));
    return false;
  }
  // Sized once before binding and never grown, so the address of each Param's buffer and indicator
  // stays fixed while ODBC holds it.
  std::vector<Param> params(size_t(binds.size()));
  for (qsizetype i = 0; i < binds.size(); ++i) {
    if (!bindParam(st.h, SQLUSMALLINT(i + 1), binds[i], params[size_t(i)])) {
      err = diagnostics(SQL_HANDLE_STMT, st.h, QStringLiteral("parameter %1 not bound").arg(i + 1));
      return false;
    }
  }
  std::vector<SQLWCHAR> sql = wide(text);
  SQLRETURN r = SQLExecDirectW(st.h, sql.data(), SQL_NTS);
  // An UPDATE or DELETE that matched nothing answers "no data"; its row count says 0.
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
    err = diagnostics(SQL_HANDLE_STMT, st.h, QStringLiteral("statement failed"));
    return false;
  }
  if (affected) {
    // Stays -1 if SQLRowCount fails, since its return is not checked.
    SQLLEN rows = -1;
    SQLRowCount(st.h, &rows);
    *affected = int(rows);
  }
  // Only the first result set is collected.
  if (out && !fetchAll(st.h, *out, err)) return false;
  // Whatever the batch still holds is read to its end: an error raised after the first result
  // (a lock not granted) fails the statement here.
  for (;;) {
    // Each further result is skipped unread; SQL_NO_DATA means the batch is done.
    r = SQLMoreResults(st.h);
    if (r == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(r)) {
      err = diagnostics(SQL_HANDLE_STMT, st.h, QStringLiteral("statement failed"));
      return false;
    }
  }
  return true;
}

}  // namespace mes::odbc
