#pragma once
// Common procedures: the central error handler with its monthly log, SQL quoting, the
// information box and the static query. The window-side ones (the input-method switch, the
// image viewer) are the toolkit's: toolkit/frmImgShow.h.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "data/ModDB.h"

namespace mes {
// One log entry, byte for byte, as gsErrorProc appends it (without the closing CR LF).
QByteArray formatErrorEntry(qint64 number, const QString& description, const QString& location,
                            const QString& message, const QDateTime& now);
// The log file of the month of that moment: "yyyymm.err" in the program folder.
QString errorLogPath(const QDateTime& now);

// Whether a failure's log entry is still to be written, or was written when it was met.
enum class Logged { Now, Already };
// gsErrorProc's work; true when the worker was shown something (the reconnection question or
// the message), false when it was only logged.
bool reportError(const DbError& error, const QString& message, const QString& location,
                 Logged logged = Logged::Now);
// Appends one entry to the month's error log, showing nothing. Where the log cannot be written
// (a home that is missing or not the terminal's user's), the entry goes to the standard error
// instead, after a line that names the log and why: an autostarted panel's session journal
// keeps it. True when the entry went into the log.
bool writeErrorLog(const DbError& error, const QString& message, const QString& location);
// Writes text on the standard error, each of its lines after "terminal: ", with plain line ends
// (a journal takes a line with a carriage return for binary data); empty lines are left out.
void tellStandardError(const QString& text);
}  // namespace mes

// Reports a failure: asks about reconnecting when the connection is closed, shows the message
// when there is one, sets the pointer back and appends to the error log. Never fails itself.
void gsErrorProc(const mes::DbError& error, const QString& message, const QString& location);

// Doubles apostrophes so that the text can stand between apostrophes; NULL gives empty text.
QString gfSQLStr(const QVariant& value);
void gsMsgInfo(const QString& text);
// Runs a query on the open connection without reconnecting; the result goes to out when given
// and release is false. Failures are reported with an empty location; error, when given,
// receives the failure for a caller that reports it again under its own location.
bool gfOpenStaticRS(const mes::SqlStatement& st, bool release, mes::Recordset* out = nullptr,
                    mes::DbError* error = nullptr);
