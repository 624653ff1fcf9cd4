/*
 * Decides a log-in and sets the user variables. The master digest comes from the defaults file and
 * is parsed into iterations, salt and digest. Each confirm derives a PBKDF2 digest of the
 * upper-cased code and of the upper-cased password and compares both with it. When the master code
 * is off, or does not match both, the employee table is asked with the two bound as values, and a
 * found row keeps the employee's name. Failures are counted in the LogInCheck, and the third ends
 * the program.
 */
#include "rules/startup/LogIn.h"

#include <QPasswordDigestor>
#include <QStringList>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/ModFN.h"
#include "data/Modini.h"
#include "data/Prompts.h"
#include "rules/startup/StartupTexts.h"

namespace mes::login {

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
// The SHA-256 output size; parse refuses a digest of any other length.
constexpr int kDigestBytes = 32;
// The error number the log has always carried for a NULL read as text.
constexpr qint64 kInvalidUseOfNull = 94;

QByteArray derive(const QString& code, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations,
                                            kDigestBytes);
}
}  // namespace

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Each byte pair's XOR is ORed into diff, so diff stays zero only when every byte matches. The
  // loop runs the full length rather than stopping at the first difference.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::optional<MasterDigest> MasterDigest::parse(const QString& text, QString* why) {
  auto refuse = [why](const QString& reason) -> std::optional<MasterDigest> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // A well-formed text splits into exactly four parts: scheme, iterations, salt hex and digest
  // hex. A stray '$' gives five parts and is refused.
  const QStringList parts = text.trimmed().split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != kScheme) return refuse(QStringLiteral("not a %1 digest text").arg(kScheme));
  bool ok = false;
  MasterDigest d;
  const qlonglong iterations = parts[1].toLongLong(&ok);
  d.salt = QByteArray::fromHex(parts[2].toLatin1());
  d.digest = QByteArray::fromHex(parts[3].toLatin1());
  // The salt must be at least 8 bytes (16 hex digits) and the digest exactly 32 (64 hex digits).
  if (!ok || d.salt.size() < 8 || d.digest.size() != kDigestBytes)
    return refuse(QStringLiteral("not a %1 digest text").arg(kScheme));
  // The bounds are checked on the 64-bit value before it is narrowed to int. A count such as
  // 20000000 is refused here, and the message quotes at most 20 characters of the field.
  if (iterations < kFewestIterations || iterations > kMostIterations)
    return refuse(QStringLiteral("iteration count %1 outside %2 to %3")
                      .arg(parts[1].trimmed().left(20))
                      .arg(kFewestIterations)
                      .arg(kMostIterations));
  d.iterations = int(iterations);
  return d;
}

QString MasterDigest::textOf(const QString& code, const QByteArray& salt, int iterations) {
  return QStringLiteral("%1$%2$%3$%4")
      .arg(kScheme)
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(code, salt, iterations).toHex()));
}

bool MasterDigest::matches(const QString& code) const {
  return constantTimeEquals(derive(code, salt, iterations), digest);
}

std::optional<MasterDigest> masterDigestFromDefaults() {
  const auto text = profile::find(defaultsPath(), QStringLiteral("LOGIN"), QStringLiteral("MASTERHASH"));
  // An empty key is the administrator's way of leaving the master code off.
  if (!text || text->trimmed().isEmpty()) return std::nullopt;
  QString why;
  auto digest = MasterDigest::parse(*text, &why);
  // The administrator's mistake must show somewhere: the log-in itself only refuses the code.
  if (!digest)
    writeErrorLog(DbError{-1, QStringLiteral("[LOGIN] MASTERHASH: %1; the master code is disabled").arg(why)},
                  QString(), text::kCaption);
  return digest;
}

bool LogInCheck::gfMEMBER_CHECK(const QString& ID, const QString& PASS) {
  // The values are bound, so an apostrophe or "--" in either stays part of the value.
  const SqlStatement st(QStringLiteral("SELECT EMP.idx, emp.emp_power,emp.employee_name \r\n"
                                       "FROM B_EMPLOYEE EMP\r\n"
                                       "WHERE employee_no = \r\n"
                                       "?\r\n"
                                       "AND pwd = \r\n"
                                       "?\r\n"),
                        {ID, PASS});
  Recordset rs;
  DbError error;
  if (!gfOpenStaticRS(st, false, &rs, &error)) {
    gsErrorProc(error, error.description, text::kCaption);
    return false;
  }
  if (rs.eof()) return false;
  // Column 2 is employee_name. A NULL there is reported under error number 94 and refuses the
  // log-in even though the code and password matched.
  if (rs.isNull(2)) {
    const DbError nullName{kInvalidUseOfNull, text::kNullName};
    gsErrorProc(nullName, nullName.description, text::kCaption);
    return false;
  }
  employeeName_ = rs.text(2);
  return true;
}

LogInCheck::Outcome LogInCheck::confirm(const QString& code, const QString& password) {
  // Both are compared in capitals, as they always have been.
  const QString ID = code.toUpper();
  const QString PASS = password.toUpper();
  bool ok = false;
  // Both digests are always computed, so the time taken tells nothing about either box.
  if (master_ && (int(master_->matches(ID)) & int(master_->matches(PASS)))) {
    for (QString* right : {&gAuthA, &gAuthB, &gAuthC, &gAuthD, &gAuthE, &gAuthF, &gAuthG})
      *right = QStringLiteral("2");
    ok = true;
  } else {
    ok = gfMEMBER_CHECK(ID, PASS);
  }
  if (ok) {
    gsMsgInfo(employeeName_ + text::kWelcomeSuffix);
    // The user ID is stored upper-cased, as compared.
    gUserID = ID;
    gUserName = employeeName_;
    return Outcome::LoggedIn;
  }
  // attempt_ starts at 1: the first two failures show "(1회)" and "(2회)", and the third, with
  // attempt_ at 3, ends.
  if (attempt_ >= 3) {
    prompter().messageBox(text::kThirdFailure, text::kFailedTitle, PromptIcon::Critical);
    // The connection is released before the program terminates.
    gAdoCn().reset();
    app().terminate(0);
    return Outcome::Ended;
  }
  prompter().messageBox(text::failedAttempt(attempt_), text::kFailedTitle, PromptIcon::Information);
  ++attempt_;
  return Outcome::TryAgain;
}

}  // namespace mes::login
