#pragma once
// Connections whose driver has marked them dead: the server went away under them (killed,
// restarted, a cable pulled). Such a connection is never handed back to its driver to be freed:
// after a write that broke off half-way, the FreeTDS driver (1.3) leaves the packet it was
// writing both as the connection's current packet and in its cache of free packets, and freeing
// the connection frees that packet twice and takes the program down. So a dead connection is
// kept, with the driver's memory, until the program ends; but the descriptor the driver keeps
// open for it is closed where it is known to be the driver's, so that any number of dropped
// connections costs the panel no descriptor. That descriptor is the eventfd FreeTDS makes for a
// connection when it connects (to wake its own wait on the socket), closed by nothing but the
// freeing of the connection; the socket itself the driver has closed when it found the
// connection dead.
//
// Which eventfd is the driver's is seen where the driver makes it: this library exports its own
// eventfd(), ahead of the C library's in the program's symbol lookup (every program links this
// library itself, before the C library), so the driver's calls pass through it; it notes the
// eventfds a thread makes while that thread opens a connection. The driver makes its eventfd on
// the opening thread during the open; what other threads make meanwhile is never noted. When
// exactly one was noted, it is the driver's, and it is closed when the connection is kept. A
// driver that made none (one built to wake itself otherwise, by a pair of sockets) or several
// leaves nothing known, and the connection keeps its descriptors. Nothing but the driver's own
// eventfd is ever closed.
#include <QSqlDatabase>

namespace mes::deadConnection {

// Opens db (db.open()) on the thread that will own it, noting the eventfds the opening makes
// on this thread when db goes to SQL Server through FreeTDS.
bool openNoting(QSqlDatabase& db);

// Keeps db, whose driver has marked it dead, to the end of the program: neither closed nor
// removed, so that nothing, Qt's own clean-up of its connections at the end included, hands it
// back to the driver. Closes the driver's eventfd for it where its opening made exactly one.
// Runs on db's own thread, as its last use.
void keep(const QSqlDatabase& db);

// How many connections have been kept, and how many of those still hold their descriptors.
int kept();
int keptWithDescriptor();

}  // namespace mes::deadConnection
