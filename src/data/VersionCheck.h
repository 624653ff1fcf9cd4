#pragma once
// The version comparison of the start-up: the local version file's first field against the
// whole body of the server's copy, both read as numbers, since the plant's version files hold
// decimal numbers ("1.10" is 1.1, so it is older than "1.9"; "2" equals "2.0"; an error page
// reads as 0).
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace mes::version {

inline const QString kFileName = QStringLiteral("VORNA_pnversion.txt");

// The value of the text's leading numeric part: leading blanks skipped, blanks inside the
// number skipped, "." the decimal point, a sign and an exponent allowed; no number gives 0.
double val(const QString& text);

// The first field of a version file: leading blanks skipped, ends at a comma or the line end,
// a field in double quotes gives the text between them. nullopt when the file is empty or
// cannot be read.
std::optional<QString> firstField(const QByteArray& content);

// True when an update is due: no local version, or a lower one than the server's.
bool updateDue(const QString& localText, const QString& serverText);

// The most an answer may hold: the version file is one short line, and a server's error page
// fits too.
constexpr qint64 kMaxVersionBody = 64 * 1024;

// The body of the url, an http address's (a GET) or a file address's, read within timeoutMs;
// nullopt when it cannot be reached or read in that time, when the transfer was cut, or when
// the body is longer than kMaxVersionBody. why, when given, then says which, for the error log
// (naming no password the address may carry). A server's error page (HTTP 404, 500, ...) is a
// body that counts: why then gives its status, and stays empty for a plain answer.
std::optional<QByteArray> fetch(const QUrl& url, int timeoutMs, QString* why = nullptr);

}  // namespace mes::version
