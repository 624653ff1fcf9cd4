// Creates an embedded database from SQL scripts: initdb <database file> <script>...
// The scripts' day placeholders are dated from today, so the demo's orders are today's orders.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "data/Clock.h"
#include "data/DbScript.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: initdb <database file> <script.sql>...\n");
    return 2;
  }
  QString error;
  const mes::Clock clock;
  if (!mes::applySqlScripts(args.first(), args.mid(1), clock.now().date(), &error)) {
    std::fprintf(stderr, "initdb: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
