#pragma once
// Connections whose driver has marked them dead: the server went away under them (killed,
// restarted, a cable pulled). Such a connection is never handed back to its driver to be freed:
// after a write that broke off half-way, the FreeTDS driver (1.3) leaves the packet it was
// writing both as the connection's current packet and in its cache of free packets, and freeing
// the connection frees that packet twice and takes the program down. So a dead connection is
// kept, with the driver's memory, until the program ends; but the one descriptor the driver
// keeps open for it is closed, so that any number of dropped connections costs the panel no
// descriptor. That descriptor is the eventfd FreeTDS makes for every connection when it
// connects (to wake its own wait on the socket), closed by nothing but the freeing of the
// connection; the socket itself the driver has closed when it found the connection dead.
//
// Which eventfd is the connection's is found out where the driver makes it: the connection is
// opened on its own thread with every eventfd open before held open, so that the kernel cannot
// give a later one the same number, and the eventfds newer than all of those are noted. Other
// threads (Qt's, the keyboard's, the network's) make eventfds at any time, so the driver's may
// not be the only one noted. When the connection is found dead, the driver's is still open; of
// the others, those closed since are passed over, and the one left is closed only when it is
// the only one. Otherwise the connection keeps its descriptor: nothing but the driver's own is
// ever closed.
#include <QSqlDatabase>

namespace mes::deadConnection {

// Opens db (db.open()) on the thread that will own it, noting the eventfds made meanwhile when
// db goes to SQL Server through FreeTDS.
bool openNoting(QSqlDatabase& db);

// Keeps db, whose driver has marked it dead, to the end of the program: neither closed nor
// removed, so that nothing, Qt's own clean-up of its connections at the end included, hands it
// back to the driver. Closes the driver's eventfd for it where it can be told from every other.
// Runs on db's own thread, as its last use.
void keep(const QSqlDatabase& db);

// How many connections have been kept, and how many of those still hold their descriptor.
int kept();
int keptWithDescriptor();

}  // namespace mes::deadConnection
