// What each worker action costs on a plant's history: every action runs through the terminal's
// own code on an embedded copy of a generated plant, and the same statements run again through
// SQLite's C API as the floor no program could go below. Printed per action and history size:
// the median time, its ratio to the floor, and the virtual-machine steps SQLite took (the cost
// that does not depend on the machine), so that an action whose steps grow with the years of
// history shows at once.
//
//   mes_bench [--years 1,3] [--orders-per-year 100000] [--runs 15] [--cache DIR]
//
// The plants are built once into the cache folder and reused; the actions write into a copy.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "PlantYear.h"
#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/DbRead.h"
#include "data/ModBas.h"
#include "data/ModDB.h"
#include "data/Prompts.h"
#include "rules/production/DayReportData.h"
#include "rules/production/MaterialGrid.h"
#include "rules/production/RunCloseOut.h"
#include "rules/quality/GongjungTestRules.h"
#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderList.h"
#include "rules/workorders/WorkOrderRegistration.h"
#include "rules/production/LotList.h"

using namespace mes;

namespace {

// The demo terminal's address: it serves 사출기 1호 and 2호, 도장 부스 1호 and the two assembly lines.
const QString kAddress = QStringLiteral("10.10.1.21");
const QString kLocation = QStringLiteral("bench");

// Anything the code would show a worker is a failed action here: printed, and the run counted.
class BenchPrompter : public Prompter {
 public:
  QString ask(const PromptRequest& request) override {
    std::fprintf(stderr, "  shown: %s %s\n", qPrintable(request.kind), qPrintable(request.text));
    ++shown;
    return cancelAnswer(request);
  }
  int shown = 0;
};

// The same statements through SQLite's C API: prepared, bound, stepped to the end. A write runs
// inside a transaction that is rolled back, so the floor leaves the plant as it found it, and
// then pays one minimal commit of its own.
class Floor {
 public:
  explicit Floor(const QString& file) { sqlite3_open(file.toUtf8().constData(), &db_); }
  ~Floor() { sqlite3_close(db_); }

  // The VM steps of the list, or -1 when a statement failed.
  qint64 run(const SqlList& list, bool write) {
    if (write) sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    qint64 steps = 0;
    for (const SqlStatement& s : list) {
      const qint64 n = step(s);
      if (n < 0) {
        steps = -1;
        break;
      }
      steps += n;
    }
    if (write) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      // What no durable write escapes: a commit that writes a page and syncs the journal. The
      // rolled-back statements above did not pay it; one row rewritten as it was does.
      sqlite3_exec(db_,
                   "BEGIN IMMEDIATE; UPDATE B_PROCESS SET process_name = process_name"
                   " WHERE rowid = (SELECT MIN(rowid) FROM B_PROCESS); COMMIT",
                   nullptr, nullptr, nullptr);
    }
    return steps;
  }

  // SQLite's plan of the statement, one line per step.
  QStringList plan(const SqlStatement& s) {
    QStringList out;
    sqlite3_stmt* st = prepared(SqlStatement(QStringLiteral("EXPLAIN QUERY PLAN ") + s.text, s.binds));
    if (!st) return out;
    while (sqlite3_step(st) == SQLITE_ROW)
      out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3_stmt* prepared(const SqlStatement& s) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = s.text.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "  floor: %s\n%s\n", sqlite3_errmsg(db_), text.constData());
      return nullptr;
    }
    for (int i = 0; i < s.binds.size(); ++i) {
      const QVariant& v = s.binds[i];
      switch (v.typeId()) {
        case QMetaType::UnknownType: sqlite3_bind_null(st, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
        case QMetaType::Double: sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        default: sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
      }
    }
    return st;
  }

  qint64 step(const SqlStatement& s) {
    sqlite3_stmt* st = prepared(s);
    if (!st) return -1;
    const QByteArray text = s.text.toUtf8();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    const qint64 steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      std::fprintf(stderr, "  floor: %s\n%s\n", sqlite3_errmsg(db_), text.constData());
      return -1;
    }
    return steps;
  }
  sqlite3* db_ = nullptr;
};

struct Action {
  QString name;
  std::function<bool()> run;              // through the terminal's code; false when it failed
  std::function<SqlList()> statements;    // what the floor runs
  std::function<void()> reset = nullptr;  // after every run of a write, outside the timing
  bool write = false;
};

struct Figures {
  double ms = 0;
  double floorMs = 0;
  qint64 steps = -1;
  bool ok = true;
  QStringList plan;  // a read's plans, statement after statement
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool exec(const QString& sql, const QVariantList& binds = {}) {
  DbError err;
  return execStatement(gAdoCn().database(), SqlStatement(sql, binds), err, nullptr, nullptr);
}

QString value(const QString& sql, const QVariantList& binds = {}) {
  const ReadResult r = readRows(SqlStatement(sql, binds), ReadPolicy::command(), kLocation);
  return r.ok() && r.rows.recordCount() > 0 ? r.rows.text(0) : QString();
}

bool readOk(const SqlStatement& st) { return readRows(st, ReadPolicy::gridFill(), kLocation).ok(); }

// The terminal's clock: the plant's day at ten in the morning.
Clock& benchClock() {
  static Clock c;
  return c;
}

// Runs f with the clock that many days back, as on a terminal whose day is behind the ledger's
// latest rows: its movements are dated before them, so every later balance is rewritten.
template <typename F>
auto daysBack(int days, F f) {
  const QDateTime now = benchClock().now();
  benchClock().set(now.addDays(-days));
  auto result = f();
  benchClock().set(now);
  return result;
}

// The plant the actions meet: today's orders of the demo set running or waiting as the road
// leaves them, and one order of a month ago still running (a late close-out).
struct Scene {
  QString today;
  QString startSeq;  // registered, on 사출기 1호
  closeout::RunOnScreen current;
  closeout::RunOnScreen backDated;
  inspection::Inspection inspection;
};

closeout::RunOnScreen endOf(const QString& seq, const QString& run, const QString& day) {
  closeout::RunOnScreen s;
  s.runNo = run;
  s.orderSeq = seq;
  s.statusText = order_status::kRunningText;
  s.orderDate = day;
  s.shiftText = QStringLiteral("주간");
  s.productName = QStringLiteral("도어 트림 ASSY (RH)");
  s.productionQty = QStringLiteral("100");
  s.goodQty = QStringLiteral("100");
  s.badQty = QStringLiteral("0");
  s.minutes = QStringLiteral("120분");
  s.startTime = QStringLiteral("08:00");
  s.crewSize = QStringLiteral("1");
  s.workerNo = QStringLiteral("1002");
  s.inspectionFlag = QStringLiteral("0");
  s.productCode = QStringLiteral("FG-1002");
  s.processCode = QStringLiteral("P30");
  s.productType = stock::kFinishedProduct;
  s.equipmentCode = QStringLiteral("E302");
  s.lotText = QStringLiteral("L-BENCH");
  // Ten materials, each from a lot of its own.
  const QStringList materials{"RM-3001", "RM-1001", "RM-1002", "RM-2001", "RM-3002",
                              "RM-3003", "SF-1001", "SF-1002", "SF-2001", "SF-2002"};
  for (const QString& m : materials) s.materials.append({m, 10, m + QStringLiteral("-BENCH")});
  return s;
}

bool openRun(const QString& seq, const QString& run, const QString& day, const QString& status) {
  return exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = ?, Qty = 100 WHERE seq = ?"), {status, seq}) &&
         exec(QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code,"
                             " Equipment_Code, Product_Code, JisiQty, Sdate, Stime, JISI_DATE, jakup_Date,"
                             " employee_Su, employee_No)"
                             " SELECT prod_no, seq, ?, ?, process_code, equipment_code, product_code, 100, ?,"
                             " '08:00', jisi_date, jisi_date, 1, '1002' FROM B_JAKUPJISI_MASTER WHERE seq = ?"),
              {run.left(11), run, day, seq});
}

std::optional<Scene> setScene() {
  Scene s;
  s.today = value(QStringLiteral("SELECT MAX(jisi_date) FROM B_JAKUPJISI_MASTER"));
  const QString d = QString(s.today).remove(QLatin1Char('-'));
  s.startSeq = d + QStringLiteral("001001");
  // 조립 라인 2호 runs today's order ...004; a month ago it left one running.
  const QString currentSeq = d + QStringLiteral("004001");
  const QString lateSeq = value(QStringLiteral("SELECT seq FROM B_JAKUPJISI_MASTER WHERE equipment_code = 'E302'"
                                               " AND jisi_date <= date(?, '-30 days') ORDER BY jisi_date DESC LIMIT 1"),
                                {s.today});
  const QString lateDay = value(QStringLiteral("SELECT jisi_date FROM B_JAKUPJISI_MASTER WHERE seq = ?"), {lateSeq});
  const QString lateRun = lateSeq.left(8) + QStringLiteral("990001");
  // 조립 라인 1호's order ...003 ended and waits for its inspection.
  const QString waitingSeq = d + QStringLiteral("003001");
  if (lateSeq.isEmpty() || !openRun(currentSeq, d + QStringLiteral("900001"), s.today, order_status::kRunning) ||
      !openRun(lateSeq, lateRun, lateDay, order_status::kRunning) ||
      !openRun(waitingSeq, d + QStringLiteral("901001"), s.today, order_status::kAwaitingInspection))
    return std::nullopt;
  s.current = endOf(currentSeq, d + QStringLiteral("900001"), s.today);
  s.backDated = endOf(lateSeq, lateRun, lateDay);
  inspection::Inspection& in = s.inspection;
  in.seq = waitingSeq;
  in.runNo = d + QStringLiteral("901001");
  in.productCode = QStringLiteral("FG-1001");
  in.processCode = QStringLiteral("P30");
  in.productKind = stock::kFinishedProduct;
  in.inspectorNo = QStringLiteral("1002");
  in.startTime = QStringLiteral("09:30");
  in.inspected = 100;
  in.good = 98;
  in.bad = 2;
  in.items = {{"A001", 2, 12000, inspection::kMarkOk}, {"D001", 0, 15000, inspection::kMarkOk},
              {"F001", 0, 18000, inspection::kMarkOk}};
  return s;
}

QList<Action> actions(const Scene& s) {
  using namespace workorders;
  const QString today = s.today;
  const QString d = QString(today).remove(QLatin1Char('-'));
  QList<Action> out;
  auto list = [&](const QString& name, const ListFilter& f) {
    const SqlStatement st = listQuery(f, CrewFrom::RunElseOrder, today, kAddress);
    out.append({name, [st] { return readOk(st); }, [st] { return SqlList{st}; }});
  };
  list(QStringLiteral("list all"), ListFilter::none());
  list(QStringLiteral("list by process"), ListFilter::process(QStringLiteral("P10")));
  list(QStringLiteral("list by equipment"), ListFilter::equipment(QStringLiteral("E101"), QStringLiteral("P10")));

  const SqlStatement products = productQuery(QStringLiteral("P10"), QStringLiteral("E101"), QString(), QString());
  out.append({QStringLiteral("registration list"), [products] { return readOk(products); },
              [products] { return SqlList{products}; }});
  const NewOrder order{QStringLiteral("P10"), QStringLiteral("E101"), QStringLiteral("SF-1001"),
                       QStringLiteral("82315-SD100"), 100};
  auto registered = std::make_shared<QString>();
  out.append({QStringLiteral("registration save"),
              [order, registered] {
                const auto n = registerOrder(order);
                *registered = n.value_or(QString());
                return n.has_value();
              },
              [order, d] { return SqlList{lsBuildJakupSQL(order, d + QStringLiteral("960"), mes::clock().now())}; },
              [registered] { exec(QStringLiteral("DELETE FROM B_JAKUPJISI_MASTER WHERE prod_no = ?"), {*registered}); },
              true});

  OrderRow row;
  row.status = order_status::kRegisteredText;
  row.prodNo = s.startSeq.left(11);
  row.seq = s.startSeq;
  row.processCode = QStringLiteral("P10");
  row.equipmentCode = QStringLiteral("E101");
  row.productCode = QStringLiteral("SF-1001");
  row.orderDate = today;
  row.workerCode = QStringLiteral("1002");
  row.inspection = QStringLiteral("0");
  row.orderQty = 100;
  row.crew = 1;
  out.append({QStringLiteral("start"),
              [row] { return !equipmentBusy(row.equipmentCode) && startNewRun(row).has_value(); },
              [row, d] { return lsBuildStartSQL(row, d + QStringLiteral("950"), d + QStringLiteral("950001"), mes::clock().now()); },
              [row] {
                exec(QStringLiteral("DELETE FROM P_SANGSAN_MASTER WHERE Seq = ?"), {row.seq});
                exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '1' WHERE seq = ?"), {row.seq});
              },
              true});

  const closeout::RunOnScreen cur = s.current;
  out.append({QStringLiteral("production load"),
              [cur] {
                return dayreport::loadRun(cur.runNo, cur.equipmentCode).has_value() &&
                       !dayreport::loadTitle(cur.equipmentCode).isEmpty() && readOk(material::bomQuery(cur.productCode));
              },
              [cur] { return SqlList{dayreport::runQuery(cur.runNo, cur.equipmentCode), material::bomQuery(cur.productCode)}; }});
  out.append({QStringLiteral("production ticks"),
              [cur] {
                dayreport::TickReader reader(kLocation);
                dayreport::readStoredMinutes(reader, cur.runNo);
                dayreport::readOrderTotals(reader, cur.orderSeq);
                return !reader.failing();
              },
              [cur] { return SqlList{dayreport::storedMinutesQuery(cur.runNo), dayreport::orderTotalsQuery(cur.orderSeq)}; }});

  const SqlStatement lots = lotpicker::lotListQuery(QStringLiteral("RM-3001"), today);
  out.append({QStringLiteral("lot picker (busiest material)"), [lots] { return readOk(lots); },
              [lots] { return SqlList{lots}; }});

  auto end = [&](const QString& name, const closeout::RunOnScreen& run, int back) {
    out.append({name, [run, back] { return daysBack(back, [&] { return closeout::saveEnd(run).saved; }); },
                [run, back] { return daysBack(back, [&] { return closeout::endStatements(run).value_or(SqlList{}); }); },
                [run] { exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE seq = ?"), {run.orderSeq}); },
                true});
  };
  end(QStringLiteral("end, 10 materials"), s.current, 0);
  end(QStringLiteral("end, 10 materials, 30 days back"), s.backDated, 30);

  const inspection::Inspection in = s.inspection;
  out.append({QStringLiteral("inspection save"),
              [in] { return inspection::saveInspection(in) == inspection::SaveOutcome::Saved; },
              [in, d, today] {
                SqlList l{inspection::releaseOrder(in.seq)};
                l += inspection::inspectionRows(in, d + QStringLiteral("999"), mes::clock().now());
                inspection::lsTestStockPosting(l, in.productCode, in.runNo, in.good, today, in.productKind,
                                               in.processCode);
                return l;
              },
              [in] {
                exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '3' WHERE seq = ?"), {in.seq});
                exec(QStringLiteral("DELETE FROM S_GONGJUNGTEST_RESULT_SUB WHERE seq = ?"), {in.seq});
                exec(QStringLiteral("DELETE FROM S_GONGJUNGTEST_RESULT WHERE seq = ?"), {in.seq});
              },
              true});
  return out;
}

struct Options {
  QList<double> years{1, 3};
  int ordersPerYear = 100000;
  int runs = 15;
  QString cache;
};

// Measures every action on the plant of that size; empty after a failure to build or open it.
std::optional<QList<Figures>> measure(const Options& o, double years, BenchPrompter& prompts, QStringList* names) {
  const QString cached = QDir(o.cache).filePath(
      QStringLiteral("plant-%1-%2y.sqlite").arg(o.ordersPerYear).arg(years));
  if (!QFileInfo::exists(cached)) {
    std::fprintf(stderr, "building %s ...\n", qPrintable(cached));
    QElapsedTimer t;
    t.start();
    QString error;
    if (!bench::buildPlant(cached + QStringLiteral(".part"), {o.ordersPerYear, years}, QDate::currentDate(), &error)) {
      std::fprintf(stderr, "bench: %s\n", qPrintable(error));
      return std::nullopt;
    }
    QFile::rename(cached + QStringLiteral(".part"), cached);
    std::fprintf(stderr, "built in %.0f s\n", t.elapsed() / 1000.0);
  }
  QTemporaryDir work(QDir(o.cache).filePath(QStringLiteral("work-XXXXXX")));
  const QString file = QDir(work.path()).filePath(QStringLiteral("BENCH.sqlite"));
  if (!QFile::copy(cached, file)) return std::nullopt;
  app().homeDir = work.path();
  gDBName = QStringLiteral("BENCH");
  gDBDriver = QStringLiteral("QSQLITE");
  if (!gfDBConnect()) return std::nullopt;
  const std::optional<Scene> scene = setScene();
  if (!scene) {
    std::fprintf(stderr, "bench: the plant has no order to act on\n");
    return std::nullopt;
  }
  benchClock().set(QDateTime(QDate::fromString(scene->today, Qt::ISODate), QTime(10, 0)));
  app().clock = &benchClock();

  Floor floor(file);
  QList<Figures> out;
  names->clear();
  for (const Action& a : actions(*scene)) {
    *names << a.name;
    Figures f;
    std::vector<double> mine, bare;
    const int before = prompts.shown;
    for (int i = 0; i < o.runs; ++i) {
      QElapsedTimer t;
      t.start();
      const bool ok = a.run();
      mine.push_back(t.nsecsElapsed() / 1e6);
      f.ok = f.ok && ok;
      if (a.reset) a.reset();
    }
    const SqlList statements = a.statements();
    for (int i = 0; i < o.runs; ++i) {
      QElapsedTimer t;
      t.start();
      f.steps = floor.run(statements, a.write);
      bare.push_back(t.nsecsElapsed() / 1e6);
    }
    f.ok = f.ok && f.steps >= 0 && prompts.shown == before;
    if (!a.write)
      for (const SqlStatement& st : statements) f.plan << floor.plan(st);
    f.ms = median(mine);
    f.floorMs = median(bare);
    out.append(f);
  }
  gAdoCn().reset();
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  Options o;
  o.cache = QDir::current().filePath(QStringLiteral("build/bench"));
  const QStringList args = application.arguments().mid(1);
  for (int i = 0; i + 1 < args.size(); i += 2) {
    const QString& k = args[i];
    const QString& v = args[i + 1];
    if (k == QLatin1String("--years")) {
      o.years.clear();
      for (const QString& y : v.split(QLatin1Char(','))) o.years << y.toDouble();
    } else if (k == QLatin1String("--orders-per-year")) {
      o.ordersPerYear = v.toInt();
    } else if (k == QLatin1String("--runs")) {
      o.runs = std::max(1, v.toInt());
    } else if (k == QLatin1String("--cache")) {
      o.cache = v;
    } else {
      std::fprintf(stderr, "usage: mes_bench [--years 1,3] [--orders-per-year N] [--runs N] [--cache DIR]\n");
      return 2;
    }
  }
  QDir().mkpath(o.cache);
  BenchPrompter prompts;
  app().prompter = &prompts;

  QStringList names;
  QList<QList<Figures>> perSize;
  for (double y : o.years) {
    const auto f = measure(o, y, prompts, &names);
    if (!f) return 1;
    perSize.append(*f);
  }

  // One block of columns per history size: the terminal's median, the floor's, their ratio and
  // the steps; then how the steps grew from the smallest history to the largest.
  std::printf("%-30s", "");
  for (double y : o.years) std::printf(" | %-40s", qPrintable(QStringLiteral("%1 plant-year(s)").arg(y)));
  std::printf("\n%-30s", "action");
  for (int i = 0; i < o.years.size(); ++i) std::printf(" | %9s %9s %7s %11s", "ms", "floor ms", "x floor", "VM steps");
  if (o.years.size() > 1) std::printf(" | %s", "steps grew");
  std::printf("\n");
  bool allOk = true;
  for (int a = 0; a < names.size(); ++a) {
    std::printf("%-30s", qPrintable(names[a]));
    for (const QList<Figures>& s : perSize) {
      const Figures& f = s[a];
      allOk = allOk && f.ok;
      std::printf(" | %9.2f %9.2f %7.1f %11lld", f.ms, f.floorMs, f.floorMs > 0 ? f.ms / f.floorMs : 0.0,
                  static_cast<long long>(f.steps));
    }
    if (perSize.size() > 1) {
      const qint64 first = perSize.first()[a].steps;
      const qint64 last = perSize.last()[a].steps;
      std::printf(" | %9.2fx", first > 0 ? double(last) / double(first) : 0.0);
    }
    bool ok = true;
    for (const QList<Figures>& s : perSize) ok = ok && s[a].ok;
    std::printf("%s\n", ok ? "" : "  FAILED");
  }
  // How the reads find their rows on the largest history: each table searched through an index
  // (a temporary B-tree sorts only the rows shown), the lot picker from its covering index alone.
  std::printf("\nplans on the largest history:\n");
  for (int a = 0; a < names.size(); ++a) {
    const QStringList& plan = perSize.last()[a].plan;
    if (plan.isEmpty()) continue;
    std::printf("%s\n", qPrintable(names[a]));
    for (const QString& line : plan) std::printf("    %s\n", qPrintable(line));
  }
  return allOk ? 0 : 1;
}
