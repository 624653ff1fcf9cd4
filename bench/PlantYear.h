#pragma once
// A plant's history for the benchmark: the demo plant (its masters, equipment and today's
// orders) with years of finished work orders, runs, defects, downtime, article inspections and
// stock movements behind it, written straight through SQLite so that a plant-year takes seconds,
// not the hours the terminal would.
#include <QDate>
#include <QString>

namespace mes::bench {

struct PlantSize {
  int ordersPerYear = 100000;  // three runs each, seven ledger rows per run
  double years = 1;
};

// The make of the plants this program builds: the history's own and that of the schema and demo
// scripts beneath it. A plant cached under another make is built again.
QString plantMake();

// Builds the database at file (replacing it) as of the day today. False, with the reason in
// error, when a script or a statement fails.
bool buildPlant(const QString& file, const PlantSize& size, const QDate& today, QString* error);

}  // namespace mes::bench
