#pragma once
// The terminal knows which equipment it serves by its own IPv4 address.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace mes {
// Where the address comes from; tests replace each function.
struct HostLookup {
  std::function<std::optional<QString>()> hostName;                     // nullopt: failed
  std::function<std::optional<QStringList>(const QString&)> resolve;    // IPv4 only; nullopt: failed
  std::function<QStringList()> interfaceAddresses;                      // IPv4 of the host's interfaces
  std::function<int()> lastError;
  std::function<QString()> lastErrorText;  // the system's words for lastError
};
HostLookup systemHostLookup();
void setHostLookup(const HostLookup& lookup);  // tests
// The rule itself: the last address that is not loopback; the interfaces' addresses stand in
// when the host name resolves to loopback only (Debian maps it so in /etc/hosts).
QString pickAddress(const QStringList& resolved, const QStringList& interfaces);
}  // namespace mes

// This PC's IPv4 address as dotted text, or empty text after a failure (with its box, after its
// line in the error log). [WORK_INFO] IPADDRESS in conf.ini, which the start-up never rewrites,
// overrides the lookup.
QString gfGetLocalIP();
