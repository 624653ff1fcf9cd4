#pragma once
// The log-in check: a user code and password against the employee table, or the master code,
// with three attempts per opening of the log-in screen. The screen shows it; this decides,
// tells the worker and sets the user variables (gUserID, gUserName, gAuthA..gAuthG).
//
// The master code is not in the program: the defaults file holds a salted, slow digest of it
// ([LOGIN] MASTERHASH = "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>", a 32-byte
// PBKDF2-HMAC-SHA256 of the upper-cased code). Without that key the master code is disabled,
// and so it is with an iteration count outside kFewestIterations..kMostIterations: too few
// make the digest cheap to search, too many hold every log-in for hours.
#include <QByteArray>
#include <QString>
#include <optional>

namespace mes::login {

// The navigator's keys of the log-in and site-choice screens.
inline const QString kLogInScreen = QStringLiteral("FrmLogIn");
inline const QString kSiteScreen = QStringLiteral("frm_S_Login");

constexpr int kFewestIterations = 1'000;
constexpr int kMostIterations = 10'000'000;

struct MasterDigest {
  int iterations = 0;
  QByteArray salt;
  QByteArray digest;

  // nullopt for anything that is not a well-formed digest text or whose iteration count is out
  // of bounds; why, when given, then says which (naming no part of the digest).
  static std::optional<MasterDigest> parse(const QString& text, QString* why = nullptr);
  // The digest text of a code, as the deployment writes it.
  static QString textOf(const QString& code, const QByteArray& salt, int iterations);
  // Compares in a time that does not depend on where the digests differ.
  bool matches(const QString& code) const;
};

// The master digest from the defaults file; nullopt when it holds none, or one that parse
// refuses (logged, under the log-in's caption).
std::optional<MasterDigest> masterDigestFromDefaults();

// Equal length and bytes, in a time that depends only on the length.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

class LogInCheck {
 public:
  enum class Outcome { LoggedIn, TryAgain, Ended };

  explicit LogInCheck(std::optional<MasterDigest> master) : master_(std::move(master)) {}

  // One confirm of the code and password as typed: the welcome, the attempt's message or the
  // closing message and the end of the program (the connection released first).
  Outcome confirm(const QString& code, const QString& password);
  // True when an employee has that number and password (both compared as given, bound as
  // values); keeps that employee's name. A failed query or a NULL name is reported under the
  // log-in's caption and answers false.
  bool gfMEMBER_CHECK(const QString& ID, const QString& PASS);

  int attempt() const { return attempt_; }
  const QString& employeeName() const { return employeeName_; }

 private:
  std::optional<MasterDigest> master_;
  int attempt_ = 1;
  QString employeeName_;
};

}  // namespace mes::login
