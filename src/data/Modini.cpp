#include "data/Modini.h"

#include <QFile>
#include <QFileInfo>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/ModFN.h"
#include "data/ReplaceFile.h"

namespace mes::profile {
namespace {

struct Line {
  QByteArray text;  // without its line end
  QByteArray end;   // "\r\n", "\n" or "" (last line)
};

// An editor's UTF-8 byte-order mark before the first line; it is no part of that line's text.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

QList<Line> splitLines(const QByteArray& data) {
  QList<Line> lines;
  // Without this the first section's name would not match and its keys would read as missing.
  qsizetype start = data.startsWith(kBom) ? kBom.size() : 0;
  while (start < data.size()) {
    qsizetype nl = data.indexOf('\n', start);
    if (nl < 0) {
      lines.append({data.mid(start), {}});
      break;
    }
    qsizetype stop = nl;
    QByteArray end = "\n";
    if (stop > start && data.at(stop - 1) == '\r') {
      --stop;
      end = "\r\n";
    }
    lines.append({data.mid(start, stop - start), end});
    start = nl + 1;
  }
  return lines;
}

QByteArray trimBlanks(const QByteArray& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && (s.at(b) == ' ' || s.at(b) == '\t')) ++b;
  while (e > b && (s.at(e - 1) == ' ' || s.at(e - 1) == '\t')) --e;
  return s.mid(b, e - b);
}

bool sameName(const QByteArray& a, const QString& b) {
  return QString::fromUtf8(trimBlanks(a)).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The name of a section header line, or nullopt.
std::optional<QByteArray> sectionName(const QByteArray& line) {
  const QByteArray t = trimBlanks(line);
  if (!t.startsWith('[')) return std::nullopt;
  const qsizetype close = t.indexOf(']');
  if (close < 0) return std::nullopt;
  return t.mid(1, close - 1);
}

struct Located {
  qsizetype section = -1;  // index of the section header line
  qsizetype key = -1;      // index of the key line
  qsizetype lastInSection = -1;  // last non-blank line of the section
};

Located locate(const QList<Line>& lines, const QString& section, const QString& key) {
  Located at;
  bool inSection = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& t = lines[i].text;
    if (auto name = sectionName(t)) {
      if (inSection) break;  // the first matching section is the one that counts
      if (sameName(*name, section)) {
        inSection = true;
        at.section = at.lastInSection = i;
      }
      continue;
    }
    if (!inSection) continue;
    if (!trimBlanks(t).isEmpty()) at.lastInSection = i;
    const qsizetype eq = t.indexOf('=');
    if (eq > 0 && at.key < 0 && sameName(t.left(eq), key)) at.key = i;
  }
  return at;
}

}  // namespace

std::optional<QString> find(const QString& path, const QString& section, const QString& key,
                            QString* why) {
  // A file the terminal's user may not read (made by root with mode 0600) is a different fault
  // from a missing one, and from a missing key: the administrator is told which.
  auto missing = [why](const QString& text) {
    if (why) *why = text;
    return std::nullopt;
  };
  QFile f(path);
  if (!f.exists()) return missing(QStringLiteral("%1 does not exist").arg(path));
  if (!f.open(QIODevice::ReadOnly))
    return missing(QStringLiteral("%1 cannot be read (%2)").arg(path, f.errorString()));
  const QList<Line> lines = splitLines(f.readAll());
  const Located at = locate(lines, section, key);
  if (at.section < 0) return missing(QStringLiteral("%1 has no [%2] section").arg(path, section));
  if (at.key < 0) return missing(QStringLiteral("%1 has no %2 key in [%3]").arg(path, key, section));
  const QByteArray& t = lines[at.key].text;
  QByteArray raw = t.mid(t.indexOf('=') + 1);
  raw.replace('\0', QByteArray());
  QString value = QString::fromUtf8(trimBlanks(raw));
  if (value.size() > kMaxValueLength) value = value.left(kMaxValueLength);
  return value.trimmed();
}

QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue) {
  return find(path, section, key).value_or(defaultValue);
}

bool writeStrings(const QString& path, const QList<Setting>& settings, QString* why) {
  auto failed = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  QByteArray data;
  const bool existed = QFileInfo::exists(path);
  if (existed) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return failed(f.errorString());
    data = f.readAll();
  }
  QList<Line> lines = splitLines(data);
  // New lines take the file's own line end; a new file gets CR LF like the error log.
  QByteArray eol = "\r\n";
  for (const Line& l : lines)
    if (!l.end.isEmpty()) {
      eol = l.end;
      break;
    }

  for (const Setting& s : settings) {
    const QByteArray newLine = s.key.toUtf8() + '=' + s.value.toUtf8();
    const Located at = locate(lines, s.section, s.key);
    if (at.key >= 0) {
      Line& l = lines[at.key];
      const qsizetype eq = l.text.indexOf('=');
      l.text = l.text.left(eq + 1) + s.value.toUtf8();
    } else if (at.section >= 0) {
      Line& after = lines[at.lastInSection];
      if (after.end.isEmpty()) after.end = eol;
      lines.insert(at.lastInSection + 1, {newLine, eol});
    } else {
      if (!lines.isEmpty() && lines.last().end.isEmpty()) lines.last().end = eol;
      lines.append({'[' + s.section.toUtf8() + ']', eol});
      lines.append({newLine, eol});
    }
  }

  QByteArray out = data.startsWith(kBom) ? kBom : QByteArray();
  for (const Line& l : lines) out += l.text + l.end;

  // The file holds the database password: only its owner may read it, whoever made it and
  // whatever mode it was given since (a restore from a backup, an editor).
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  if (existed && out == data) {
    // Every start writes the same values: the file is left as it is, only its mode made right.
    QFile f(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((f.permissions() & others) && !f.setPermissions(ownerOnly))
      return failed(f.errorString());
    return true;
  }
  return replaceFile(path, out, FileAccess::OwnerOnly, why);
}

bool writeString(const QString& path, const QString& section, const QString& key,
                 const QString& value, QString* why) {
  return writeStrings(path, {{section, key, value}}, why);
}

}  // namespace mes::profile

namespace mes {
QString confPath() { return homePath(QStringLiteral("conf.ini")); }
QString defaultsPath() { return homePath(QStringLiteral("defaults.ini")); }

QString driverFault(const QString& driver) {
  static const QStringList known{QStringLiteral("FreeTDS"), QStringLiteral("QSQLITE"), QStringLiteral("SQLite3")};
  if (known.contains(driver, Qt::CaseInsensitive)) return QString();
  // A setting such as SQLITE or MSSQL used to be taken for FreeTDS, and the box then showed only
  // the driver's "Unknown host machine name.".
  const QString value = driver.isEmpty() ? QStringLiteral("is empty")
                                         : QStringLiteral("\"%1\" is unknown").arg(driver);
  return QStringLiteral("[DB_SETTING] DRIVER %1; accepted: FreeTDS (SQL Server), QSQLITE, SQLite3 "
                        "(change it in defaults.ini)")
      .arg(value);
}
}  // namespace mes

namespace {
const QString kDb = QStringLiteral("DB_SETTING");
const QString kWork = QStringLiteral("WORK_INFO");
const QString kFtp = QStringLiteral("FTP_SETTING");
}  // namespace

void gsWriteDefaultConfig() {
  using namespace mes;
  struct Key {
    QString section, key;
  };
  // The order matters to nobody but is kept: the database keys, then the file-transfer keys.
  const Key keys[] = {{kDb, "DBNAME"},    {kDb, "DBUSER"},     {kDb, "DBPWD"},
                      {kDb, "IMIP"},      {kFtp, "FTPServer"}, {kFtp, "FTPPort"},
                      {kFtp, "FTPUser"},  {kFtp, "FTPPass"},   {kDb, "DRIVER"}};
  const QString defaults = defaultsPath();
  QList<profile::Setting> settings;
  for (const Key& k : keys)
    if (const auto value = profile::find(defaults, k.section, k.key)) settings.append({k.section, k.key, *value});
  // One rewrite for all of them: the file is replaced once, or not at all when a write fails.
  // The start goes on with what the file holds, and a failed connection then shows only the
  // driver's words: the log names the file that could not be used, and why.
  QString why;
  if (!settings.isEmpty() && !profile::writeStrings(confPath(), settings, &why))
    writeErrorLog(DbError{kFileFailure, why}, QStringLiteral("%1 could not be written").arg(confPath()),
                  QStringLiteral("gsWriteDefaultConfig"));
}

void gsReadConfig() {
  using namespace mes;
  if (QFile f(confPath()); f.exists() && !f.open(QIODevice::ReadOnly))
    writeErrorLog(DbError{kFileFailure, f.errorString()},
                  QStringLiteral("%1 could not be read; the built-in defaults are used").arg(confPath()),
                  QStringLiteral("gsReadConfig"));
  auto read = [](const QString& section, const QString& key, const QString& def) {
    gIniBuf = QString(255, QLatin1Char(' '));
    gIniBuf = profile::readString(confPath(), section, key, def);
    return gIniBuf;
  };
  gDBName = read(kDb, "DBNAME", "None");
  gDBUser = read(kDb, "DBUSER", "None");
  gDBPwd = read(kDb, "DBPWD", "");
  gComGb = read(kDb, "COMGB", "");
  gWorkCd = read(kWork, "WorkCd", "");
  gServerIP = read(kDb, "IMIP", "");
  gFTPServer = read(kFtp, "FTPServer", "");
  bool ok = false;
  // Nothing reads the port; a value that is not a number becomes 0 rather than an error.
  gFTPPort = read(kFtp, "FTPPort", "").toInt(&ok);
  if (!ok) gFTPPort = 0;
  gFTPUser = read(kFtp, "FTPUser", "");
  gFTPPass = read(kFtp, "FTPPass", "");
  gDBDriver = read(kDb, "DRIVER", "FreeTDS");
  // Logged before the connection is tried, so that an unattended panel's log says why it ended.
  if (const QString fault = driverFault(gDBDriver); !fault.isEmpty())
    writeErrorLog(DbError{-1, fault}, QStringLiteral("%1: the database cannot be opened").arg(confPath()),
                  QStringLiteral("gsReadConfig"));
}
