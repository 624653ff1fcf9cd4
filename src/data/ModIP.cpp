#include "data/ModIP.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/AppContext.h"
#include "data/Modini.h"
#include "data/Prompts.h"

namespace mes {
namespace {
int g_lastError = 0;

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
    if (::gethostname(buf, sizeof buf - 1) != 0) {
      g_lastError = errno;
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
  if (overridden && !overridden->isEmpty()) return *overridden;

  HostLookup& h = current();
  const auto name = h.hostName();
  if (!name) {
    const int code = h.lastError ? h.lastError() : 0;
    // The code is written with a sign position: a blank before a number that is not negative.
    prompter().messageBox(QStringLiteral("Windows Sockets Error ") +
                              (code >= 0 ? QStringLiteral(" ") : QString()) + QString::number(code),
                          kProgramTitle, PromptIcon::None);
    return QString();
  }
  const auto resolved = h.resolve(*name);
  if (!resolved) {
    prompter().messageBox(QStringLiteral("Winsock.dll is not responding."), kProgramTitle,
                          PromptIcon::None);
    return QString();
  }
  return pickAddress(*resolved, h.interfaceAddresses ? h.interfaceAddresses() : QStringList());
}
