/*
 * Finds this machine's IPv4 address as text. A non-empty [WORK_INFO] IPADDRESS in conf.ini is
 * returned first. Otherwise the host name is read and resolved through the current HostLookup,
 * which tests can replace, and pickAddress chooses among the resolved and interface addresses. The
 * system lookups put their failure code and text in file-scope globals, and lastError and
 * lastErrorText read those back right after the failing call. A failure is logged, then shown in a
 * box, and returns empty text.
 */
#include "data/ModIP.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/AppContext.h"
#include "data/ModFN.h"
#include "data/Modini.h"
#include "data/Prompts.h"

namespace mes {
namespace {
// Each system failure overwrites these, and a success never clears them, so they only describe the
// latest failure.
int g_lastError = 0;
QString g_lastErrorText;

// Built from systemHostLookup on first use; setHostLookup replaces it whole, so a lookup that
// leaves a member empty leaves that std::function empty too.
HostLookup& current() {
  static HostLookup lookup = systemHostLookup();
  return lookup;
}

bool isLoopback(const QString& a) { return QHostAddress(a).isLoopback(); }
}  // namespace

HostLookup systemHostLookup() {
  HostLookup h;
  h.hostName = []() -> std::optional<QString> {
    char buf[256] = {};
    // The zeroed buffer and the size one short of it keep a terminating zero even when the name is
    // cut.
    if (::gethostname(buf, sizeof buf - 1) != 0) {
      g_lastError = errno;
      g_lastErrorText = QString::fromLocal8Bit(std::strerror(errno));
      return std::nullopt;
    }
    return QString::fromLocal8Bit(buf).trimmed();
  };
  h.resolve = [](const QString& name) -> std::optional<QStringList> {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* res = nullptr;
    const int rc = ::getaddrinfo(name.toLocal8Bit().constData(), nullptr, &hints, &res);
    if (rc != 0 || !res) {
      g_lastError = rc;
      // With EAI_SYSTEM the reason is in errno, not in the resolver's own code.
      g_lastErrorText = QString::fromLocal8Bit(rc == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(rc));
      return std::nullopt;
    }
    QStringList out;
    for (addrinfo* p = res; p; p = p->ai_next) out.append(QHostAddress(p->ai_addr).toString());
    ::freeaddrinfo(res);
    return out;
  };
  h.interfaceAddresses = [] {
    QStringList out;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol) out.append(a.toString());
    return out;
  };
  h.lastError = [] { return g_lastError; };
  h.lastErrorText = [] { return g_lastErrorText; };
  return h;
}

void setHostLookup(const HostLookup& lookup) { current() = lookup; }

QString pickAddress(const QStringList& resolved, const QStringList& interfaces) {
  for (auto it = resolved.crbegin(); it != resolved.crend(); ++it)
    if (!isLoopback(*it)) return *it;
  for (auto it = interfaces.crbegin(); it != interfaces.crend(); ++it)
    if (!isLoopback(*it)) return *it;
  return resolved.isEmpty() ? QString() : resolved.last();
}

}  // namespace mes

QString gfGetLocalIP() {
  using namespace mes;
  const auto overridden = profile::find(confPath(), QStringLiteral("WORK_INFO"), QStringLiteral("IPADDRESS"));
  // The override is returned as written, without being checked as an address.
  if (overridden && !overridden->isEmpty()) return *overridden;

  HostLookup& h = current();
  // 0 when the lookup has no lastError function.
  const auto lastCode = [&h] { return h.lastError ? h.lastError() : 0; };
  // A failure leaves the address empty, and the lists then show the equipment whose address is
  // empty, which may be another panel's: the log says so before the box, which says neither.
  const auto failed = [&h, &lastCode](const QString& what, const QString& box) {
    const QString why = h.lastErrorText ? h.lastErrorText() : QString();
    // -1 stands in when no code was recorded, so the log entry always has a number.
    writeErrorLog(DbError{lastCode() != 0 ? lastCode() : -1,
                          why.isEmpty() ? what : what + QStringLiteral(" (") + why + QLatin1Char(')')},
                  QStringLiteral("this panel's address is unknown: its lists show the equipment without an "
                                 "address; give the host name an address or set [WORK_INFO] IPADDRESS in %1")
                      .arg(confPath()),
                  QStringLiteral("gfGetLocalIP"));
    prompter().messageBox(box, kProgramTitle, PromptIcon::None);
    return QString();
  };
  // hostName and resolve are called without checking that they are set.
  const auto name = h.hostName();
  if (!name) {
    const int code = lastCode();
    // The code is written with a sign position: a blank before a number that is not negative.
    return failed(QStringLiteral("the host name cannot be read"),
                  QStringLiteral("Windows Sockets Error ") + (code >= 0 ? QStringLiteral(" ") : QString()) +
                      QString::number(code));
  }
  const auto resolved = h.resolve(*name);
  if (!resolved)
    return failed(QStringLiteral("the host name \"%1\" does not resolve to an IPv4 address").arg(*name),
                  QStringLiteral("Winsock.dll is not responding."));
  // The interface list is only read once resolving has succeeded.
  return pickAddress(*resolved, h.interfaceAddresses ? h.interfaceAddresses() : QStringList());
}
