// What each worker action costs on a plant's history: every action runs through the terminal's
// own code on an embedded copy of a generated plant, and every statement the terminal ran for it
// runs again through SQLite's C API as the floor no program could go below: the same reads, and
// for a save the same transaction with the same commit. Printed per action and history size: the
// median time, its ratio to the floor, and the virtual-machine steps SQLite took for the terminal
// and for the floor (the cost that does not depend on the machine), so that an action whose steps
// grow with the years of history shows at once.
//
//   mes_bench [--years 1,3] [--orders-per-year 100000] [--runs 15] [--cache DIR]
//             [--only NAME,...] [--pause MS]
//
// --only measures the actions whose names begin so; --pause waits that long before each turn, so
// that every turn meets the machine as a worker's touch or a timer's tick does: the connection's
// thread asleep, its caches cold.
//
// The plants are built once into the cache folder and reused; the actions write into a copy.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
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
#include "data/Quantity.h"
#include "rules/production/DayReportData.h"
#include "rules/production/EntryGrids.h"
#include "rules/production/MaterialGrid.h"
#include "rules/production/RunCloseOut.h"
#include "rules/quality/GongjungTestRules.h"
#include "rules/quality/JajuTestRules.h"
#include "rules/quality/ReworkRules.h"
#include "rules/reports/ReportLists.h"
#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderList.h"
#include "rules/workorders/WorkOrderRegistration.h"
#include "rules/production/LotList.h"

using namespace mes;

namespace {

// The demo terminal's address: it serves 사출기 1호 and 2호, 도장 부스 1호 and the two assembly lines.
const QString kAddress = QStringLiteral("10.10.1.21");
const QString kLocation = QStringLiteral("bench");

// One statement as the terminal's connection ran it: its text with the values it was given
// written in, so that it can run again anywhere, and the VM steps it took.
struct Ran {
  QByteArray sql;
  qint64 steps = 0;
};

// Records what the terminal's connection runs between start() and stop(), statement after
// statement, through SQLite's own trace of the connection Qt opened.
class Recorder {
 public:
  void start() {
    ran.clear();
    live_.clear();
    // The trace belongs to the connection's thread, where every statement runs; what it records
    // is read here once the action's statements have all been waited for.
    gAdoCn().withDatabase([this](QSqlDatabase& db) {
      const QVariant handle = db.isValid() ? db.driver()->handle() : QVariant();
      db_ = qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
      if (db_) sqlite3_trace_v2(db_, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &Recorder::trace, this);
    });
  }
  void stop() {
    gAdoCn().withDatabase([this](QSqlDatabase&) {
      if (db_) sqlite3_trace_v2(db_, 0, nullptr, nullptr);
    });
    db_ = nullptr;
  }
  qint64 steps() const {
    qint64 n = 0;
    for (const Ran& r : ran) n += r.steps;
    return n;
  }
  QList<Ran> ran;

 private:
  static int trace(unsigned what, void* self, void* statement, void* detail) {
    auto* r = static_cast<Recorder*>(self);
    auto* st = static_cast<sqlite3_stmt*>(statement);
    if (what == SQLITE_TRACE_STMT) {
      // A trigger's statements are announced as comments: they belong to the statement that fired
      // them, and run again with it.
      if (qstrncmp(static_cast<const char*>(detail), "--", 2) == 0) return 0;
      char* expanded = sqlite3_expanded_sql(st);
      // A kept statement counts on from its earlier runs: this run's steps count from here.
      sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
      r->live_.insert(st, r->ran.size());
      r->ran.append({QByteArray(expanded ? expanded : sqlite3_sql(st)), 0});
      sqlite3_free(expanded);
    } else if (what == SQLITE_TRACE_PROFILE) {
      // Finished: its steps, counted afresh should Qt run the statement again.
      const auto at = r->live_.constFind(st);
      if (at != r->live_.constEnd()) r->ran[*at].steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
    }
    return 0;
  }
  sqlite3* db_ = nullptr;
  QHash<sqlite3_stmt*, qsizetype> live_;
};

// A save's statements open a transaction of their own; a read's do not.
bool isWrite(const QList<Ran>& ran) {
  for (const Ran& r : ran)
    if (r.sql.startsWith("BEGIN")) return true;
  return false;
}

// The terminal's statements again, through SQLite's C API on a connection of its own: prepared
// once, as the terminal keeps its own prepared, and stepped to the end, in the order the terminal
// ran them. A save runs as the terminal ran it, its
// transaction and the commit that writes its pages and syncs included; the action's reset undoes
// it afterwards, outside the timing.
class Floor {
 public:
  explicit Floor(const QString& file) { sqlite3_open(file.toUtf8().constData(), &db_); }
  ~Floor() {
    for (sqlite3_stmt* st : kept_) sqlite3_finalize(st);
    sqlite3_close(db_);
  }

  // The VM steps of the statements, or -1 when one failed.
  qint64 run(const QList<Ran>& ran) {
    qint64 steps = 0;
    for (const Ran& r : ran) {
      const qint64 n = step(r.sql);
      if (n < 0) {
        // A transaction the failure left open would hold the write lock against the resets.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return -1;
      }
      steps += n;
    }
    return steps;
  }

  // SQLite's plan of the statement, one line per step.
  QStringList plan(const QByteArray& sql) {
    QStringList out;
    sqlite3_stmt* st = prepared("EXPLAIN QUERY PLAN " + sql);
    if (!st) return out;
    while (sqlite3_step(st) == SQLITE_ROW)
      out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3_stmt* prepared(const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "  floor: %s\n%s\n", sqlite3_errmsg(db_), sql.constData());
      return nullptr;
    }
    return st;
  }

  qint64 step(const QByteArray& sql) {
    sqlite3_stmt*& st = kept_[sql];
    if (!st) st = prepared(sql);
    if (!st) return -1;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    const qint64 steps = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
      std::fprintf(stderr, "  floor: %s\n%s\n", sqlite3_errmsg(db_), sql.constData());
      return -1;
    }
    return steps;
  }
  sqlite3* db_ = nullptr;
  QHash<QByteArray, sqlite3_stmt*> kept_;
};

struct Action {
  QString name;
  std::function<bool()> run;              // through the terminal's code; false when it failed
  std::function<void()> reset = nullptr;  // after every run of a write, outside the timing
};

struct Figures {
  double ms = 0;
  double floorMs = 0;
  qint64 steps = -1;       // the terminal's
  qint64 floorSteps = -1;  // the floor's, for the same statements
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
  bool ok = false;
  gAdoCn().withDatabase([&](QSqlDatabase& db) { ok = execStatement(db, SqlStatement(sql, binds), err, nullptr, nullptr); });
  return ok;
}

QString value(const QString& sql, const QVariantList& binds = {}) {
  return gfGetValue(SqlStatement(sql, binds), kLocation).toString();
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
  rework::Rework rework;          // of an open defect booked for 재도장
  jaju::Inspection article;       // the first, middle and last article of the waiting order
  QList<std::pair<QString, QString>> ledgers;  // each posting table and its last row before the actions
};

// The stock postings, receipts and lot history a save wrote, taken back: every row after the
// scene's last one. The balances a back-dated posting shifted stay shifted; they cost no step.
void undoPostings(const Scene& s) {
  for (const auto& [table, last] : s.ledgers)
    exec(QStringLiteral("DELETE FROM %1 WHERE rowid > ?").arg(table), {last.toLongLong()});
}

// The rows an entry window holds after its load, read by position as its grid is filled, with
// the quantity of its first code keyed.
QList<entry::Row> keyedEntry(const SqlStatement& load, const QList<spread::Column>& columns, const QString& codeId,
                             const QString& qtyId, const QString& remarkId, const QString& keyed) {
  const auto at = [&](const QString& id) {
    for (int i = 0; i < columns.size(); ++i)
      if (columns[i].id == id) return i;
    return -1;
  };
  QList<entry::Row> rows;
  Recordset rs = readRows(load, ReadPolicy::command(), kLocation).rows;
  for (; !rs.eof(); rs.moveNext())
    rows.append({rs.text(at(codeId)), rows.isEmpty() ? keyed : rs.text(at(qtyId)),
                 at(remarkId) < 0 ? QString() : rs.text(at(remarkId))});
  return rows;
}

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
                                               " AND end_yn = '4' AND jisi_date <= date(?, '-30 days')"
                                               " ORDER BY jisi_date DESC, seq LIMIT 1"),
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
  in.startDate = s.today;
  in.startTime = QStringLiteral("09:30");
  in.inspected = 100;
  in.items = {{"A001", 2, 12000, inspection::kMarkOk}, {"D001", 0, 15000, inspection::kMarkOk},
              {"F001", 0, 18000, inspection::kMarkOk}};
  QList<double> bad;
  for (const inspection::Item& item : in.items) bad << item.badQty;
  const inspection::Totals totals = inspection::inspectionTotals(in.inspected, bad);
  in.good = totals.good;
  in.bad = totals.bad;

  // The first open defect the search lists for 재도장, reworked whole into the same part.
  Recordset rs;
  if (!gfOpenRS(rework::reworkSearchQuery(QStringLiteral("RW02"), {}, {}, {}), rs, kLocation)) return std::nullopt;
  const rework::ReworkDefect defect = rework::defectOf([&](const QString& id) { return rs.value(id); });
  rework::Rework& r = s.rework;
  r.runNo = defect.runNo;
  r.productCode = defect.productCode;
  r.reProductCode = defect.reProductCode;
  r.processCode = defect.processCode;
  r.reworkCode = defect.reworkCode;
  r.reProductKind = defect.reProductKind;
  r.lot = rework::proposedLot(defect);
  r.workerNo = QStringLiteral("1002");
  r.reworkQty = defect.reworkQty;
  r.usage = defect.usage;
  const auto keyed = rework::keyedGoodQuantity(qty::plainNumber(defect.reworkQty), r.reworkQty, r.usage);
  if (!keyed) return std::nullopt;
  r.good = keyed->good;
  r.bad = keyed->bad;
  r.receipt = keyed->receipt;

  // The article inspection of the waiting order, every reading on its item's lower limit, judged
  // and rolled up as the screen does.
  jaju::Inspection& a = s.article;
  a.seq = waitingSeq;
  a.productCode = in.productCode;
  a.standardNo = QStringLiteral("QS-2603-001");
  a.shift = jaju::shiftDigit(QStringLiteral("주간"));
  a.inspectorNo = QStringLiteral("1002");
  a.quantity = QStringLiteral("100");
  a.date = QDate::fromString(s.today, Qt::ISODate);
  if (!gfOpenRS(jaju::inspectionQuery(a.productCode, a.seq, a.shift), rs, kLocation)) return std::nullopt;
  QList<std::array<QString, jaju::kJudged>> judged;
  QStringList verdicts;
  for (; !rs.eof(); rs.moveNext()) {
    jaju::Row row;
    row.itemNo = rs.text(jaju::col::kItemNo);
    std::array<QString, jaju::kJudged> readings;
    readings.fill(rs.text(jaju::col::kMin));
    std::copy(readings.begin(), readings.end(), row.readings.begin());
    row.check = QStringLiteral("OK");
    row.verdict = jaju::judgeRow(rs.text(jaju::col::kMin), rs.text(jaju::col::kMax), readings).text();
    judged << readings;
    verdicts << row.verdict;
    a.rows.append(row);
  }
  a.pass = jaju::overallPass(verdicts);
  a.complete = jaju::inputComplete(judged);
  if (r.runNo.isEmpty() || a.rows.isEmpty()) return std::nullopt;

  for (const char* table : {"S_PRODUCT_STORE", "P_PRODUCT_STORE", "P_PRODUCT_IPGO", "S_LOT_HISTORY"})
    s.ledgers.append({QString::fromLatin1(table),
                      value(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(QLatin1String(table)))});
  return s;
}

QList<Action> actions(const Scene& s) {
  using namespace workorders;
  const QString today = s.today;
  const QDate day = QDate::fromString(today, Qt::ISODate);
  QList<Action> out;
  auto read = [&](const QString& name, const SqlStatement& st) {
    out.append({name, [st] { return readOk(st); }});
  };
  auto list = [&](const QString& name, const ListFilter& f) {
    read(name, listQuery(f, CrewFrom::RunElseOrder, today, kAddress));
  };
  list(QStringLiteral("list all"), ListFilter::none());
  list(QStringLiteral("list by process"), ListFilter::process(QStringLiteral("P10")));
  list(QStringLiteral("list by equipment"), ListFilter::equipment(QStringLiteral("E101"), QStringLiteral("P10")));

  read(QStringLiteral("registration list"),
       productQuery(QStringLiteral("P10"), QStringLiteral("E101"), QString(), QString()));
  const NewOrder order{QStringLiteral("P10"), QStringLiteral("E101"), QStringLiteral("SF-1001"),
                       QStringLiteral("82315-SD100"), 100};
  auto registered = std::make_shared<QString>();
  out.append({QStringLiteral("registration save"),
              [order, registered] {
                const auto n = registerOrder(order);
                *registered = n.value_or(QString());
                return n.has_value();
              },
              [registered] { exec(QStringLiteral("DELETE FROM B_JAKUPJISI_MASTER WHERE prod_no = ?"), {*registered}); }});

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
              [row] {
                exec(QStringLiteral("DELETE FROM P_SANGSAN_MASTER WHERE Seq = ?"), {row.seq});
                exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '1' WHERE seq = ?"), {row.seq});
              }});

  const closeout::RunOnScreen cur = s.current;
  out.append({QStringLiteral("production load"), [cur] {
                return dayreport::loadRun(cur.runNo, cur.equipmentCode).has_value() &&
                       !dayreport::loadTitle(cur.equipmentCode).isEmpty() && readOk(material::bomQuery(cur.productCode));
              }});
  out.append({QStringLiteral("production ticks"), [cur] {
                dayreport::TickReader reader(kLocation);
                dayreport::readStoredMinutes(reader, cur.runNo);
                dayreport::readOrderTotals(reader, cur.orderSeq);
                return !reader.failing();
              }});

  read(QStringLiteral("lot picker (busiest material)"), lotpicker::lotListQuery(QStringLiteral("RM-3001"), today));

  auto end = [&](const QString& name, const closeout::RunOnScreen& run, int back) {
    out.append({name, [run, back] { return daysBack(back, [&] { return closeout::saveEnd(run).saved; }); },
                [run, s] {
                  exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE seq = ?"), {run.orderSeq});
                  // Open again: an ended run is not ended twice, nor takes entries.
                  exec(QStringLiteral("UPDATE P_SANGSAN_MASTER SET Edate = NULL WHERE Op_Seq_sub = ?"), {run.runNo});
                  undoPostings(s);
                }});
  };
  end(QStringLiteral("end, 10 materials"), s.current, 0);
  end(QStringLiteral("end, 10 materials, 30 days back"), s.backDated, 30);

  const inspection::Inspection in = s.inspection;
  out.append({QStringLiteral("inspection save"),
              [in] { return inspection::saveInspection(in) == inspection::SaveOutcome::Saved; },
              [in, s] {
                exec(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '3' WHERE seq = ?"), {in.seq});
                exec(QStringLiteral("DELETE FROM S_GONGJUNGTEST_RESULT_SUB WHERE seq = ?"), {in.seq});
                exec(QStringLiteral("DELETE FROM S_GONGJUNGTEST_RESULT WHERE seq = ?"), {in.seq});
                undoPostings(s);
              }});

  const jaju::Inspection article = s.article;
  out.append({QStringLiteral("article inspection load"), [article] {
                return readOk(jaju::inspectionQuery(article.productCode, article.seq, article.shift)) &&
                       gfGetValue(jaju::picturePathQuery(article.standardNo), kLocation).isValid();
              }});
  out.append({QStringLiteral("article inspection save"),
              [article] { return jaju::saveInspection(article) == jaju::SaveOutcome::Saved; },
              [article] {
                exec(QStringLiteral("DELETE FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = ?"), {article.seq});
                exec(QStringLiteral("DELETE FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = ?"), {article.seq});
              }});

  // The open rework defects of 재조립 (two settings of one product among them), and the rework of
  // one defect booked for 재도장.
  read(QStringLiteral("rework search"), rework::reworkSearchQuery(QStringLiteral("RW03"), {}, {}, {}));
  const rework::Rework rw = s.rework;
  out.append({QStringLiteral("rework save"), [rw] { return rework::saveRework(rw) == rework::SaveOutcome::Saved; },
              [rw, s] {
                exec(QStringLiteral("DELETE FROM S_REWORK_MASTER WHERE OP_SEQ_SUB = ?"), {rw.runNo});
                exec(QStringLiteral("UPDATE P_BADQTY SET Rework_Chk = NULL WHERE Op_seq_sub = ? AND ProcessBad_code = ?"),
                     {rw.runNo, rework::kReworkDefect});
                undoPostings(s);
              }});

  // The defect and the downtime entry of the running order's run, each saved with its first code
  // keyed.
  const entry::RunKeys keys{cur.runNo, cur.productCode, cur.processCode, cur.equipmentCode, cur.crewSize};
  const QString saved = QStringLiteral("101500");
  const QList<entry::Row> defects =
      keyedEntry(entry::defects::query(keys), entry::defects::columns(), entry::defects::col::kCode,
                 entry::defects::col::kQty, entry::defects::col::kRemark, QStringLiteral("2"));
  out.append({QStringLiteral("defect entry save"),
              [keys, defects, today, saved] { return entry::defects::save(keys, defects, today, saved, nullptr).ok(); },
              [keys] {
                exec(QStringLiteral("DELETE FROM P_BADQTY WHERE Op_seq_sub = ?"), {keys.lblOp_seq_sub});
                exec(QStringLiteral("UPDATE P_SANGSAN_MASTER SET Bad_Qty = NULL WHERE Op_seq_sub = ?"), {keys.lblOp_seq_sub});
              }});
  const QList<entry::Row> downtime =
      keyedEntry(entry::downtime::query(keys), entry::downtime::columns(), entry::downtime::col::kCode,
                 entry::downtime::col::kMinutes, QString(), QStringLiteral("10"));
  out.append({QStringLiteral("downtime entry save"),
              [keys, downtime, today, saved] { return entry::downtime::save(keys, downtime, today, saved).ok(); },
              [keys] { exec(QStringLiteral("DELETE FROM P_BIGADONG WHERE Op_seq_sub = ?"), {keys.lblOp_seq_sub}); }});

  // A report screen's refresh: its process buttons, then its list of the day.
  auto report = [&](const QString& name, const SqlStatement& listQuery) {
    out.append({name, [day, listQuery] {
                  return !reports::loadProcessButtons(kAddress, day).isEmpty() && readOk(listQuery);
                }});
  };
  report(QStringLiteral("defect list"), reports::defectListQuery(day, kAddress, QString()));
  report(QStringLiteral("downtime list"), reports::downtimeListQuery(day, kAddress, QString()));
  report(QStringLiteral("production list"), reports::productionListQuery(day, kAddress, QString()));
  return out;
}

struct Options {
  QList<double> years{1, 3};
  int ordersPerYear = 100000;
  int runs = 15;
  QString cache;
  QStringList only;  // the actions whose names begin so; every action when empty
  int pauseMs = 0;   // a pause before each turn, the floor's too, as between a worker's touches
};

// Measures every action on the plant of that size; empty after a failure to build or open it.
// What handing one job to the connection's thread and back costs, with nothing to do there (the
// median of many, in microseconds), and a one-value read through the terminal's read procedure.
// The first job after a pause finds the connection's thread asleep and wakes it; the jobs of one
// action that follow it find it still looking for work.
struct HandOver {
  double emptyJobUs = 0;
  double selectOneUs = 0;
  double afterPauseUs = 0;
};
HandOver measureHandOver() {
  constexpr int kTurns = 20000, kPaused = 1000;
  std::vector<double> empty, one, paused;
  QElapsedTimer t;
  for (int i = 0; i < kTurns; ++i) {
    t.restart();
    gAdoCn().run([](QSqlDatabase&) {});
    empty.push_back(t.nsecsElapsed() / 1e3);
    t.restart();
    gfGetValue(SqlStatement("SELECT 1"), kLocation);
    one.push_back(t.nsecsElapsed() / 1e3);
  }
  for (int i = 0; i < kPaused; ++i) {
    QThread::usleep(2000);
    t.restart();
    gAdoCn().run([](QSqlDatabase&) {});
    paused.push_back(t.nsecsElapsed() / 1e3);
  }
  return {median(empty), median(one), median(paused)};
}
std::optional<HandOver> g_handOver;

std::optional<QList<Figures>> measure(const Options& o, double years, const ScriptedPrompter& prompts,
                                      QStringList* names) {
  const QString cached = QDir(o.cache).filePath(
      QStringLiteral("plant-%1-%2-%3y.sqlite").arg(bench::plantMake()).arg(o.ordersPerYear).arg(years));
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

  if (!g_handOver) g_handOver = measureHandOver();
  Floor floor(file);
  Recorder recorder;
  QList<Figures> out;
  names->clear();
  for (const Action& a : actions(*scene)) {
    if (!o.only.isEmpty() &&
        std::none_of(o.only.begin(), o.only.end(), [&](const QString& w) { return a.name.startsWith(w); }))
      continue;
    *names << a.name;
    Figures f;
    std::vector<double> mine, bare;
    const qsizetype before = prompts.asked.size();
    // The terminal and the floor take turns, so that both meet the disk and the caches alike: a
    // save's time is mostly its commit's sync, which varies from one moment to the next.
    for (int i = 0; i < o.runs; ++i) {
      recorder.start();
      if (o.pauseMs > 0) QThread::msleep(o.pauseMs);
      QElapsedTimer t;
      t.start();
      const bool ok = a.run();
      mine.push_back(t.nsecsElapsed() / 1e6);
      recorder.stop();
      f.ok = f.ok && ok && !recorder.ran.isEmpty();
      if (a.reset) a.reset();
      // What the terminal has just run, statement for statement, is what the floor runs.
      if (o.pauseMs > 0) QThread::msleep(o.pauseMs);
      t.restart();
      const qint64 floorSteps = floor.run(recorder.ran);
      bare.push_back(t.nsecsElapsed() / 1e6);
      f.ok = f.ok && floorSteps >= 0;
      if (a.reset) a.reset();
      // The steps of the first turn, on the plant as the scene left it.
      if (i == 0) {
        f.steps = recorder.steps();
        f.floorSteps = floorSteps;
      }
    }
    f.ok = f.ok && prompts.asked.size() == before;
    if (!isWrite(recorder.ran))
      for (const Ran& r : recorder.ran) f.plan << floor.plan(r.sql);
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
    } else if (k == QLatin1String("--only")) {
      o.only = v.split(QLatin1Char(','));
    } else if (k == QLatin1String("--pause")) {
      o.pauseMs = std::max(0, v.toInt());
    } else {
      std::fprintf(stderr, "usage: mes_bench [--years 1,3] [--orders-per-year N] [--runs N] [--cache DIR]"
                           " [--only NAME,...] [--pause MS]\n");
      return 2;
    }
  }
  QDir().mkpath(o.cache);
  // Anything the code would show a worker is a failed action here: printed, answered as closed,
  // and the action's run counted failed.
  ScriptedPrompter prompts;
  prompts.onAsk = [](const PromptRequest& request) {
    std::fprintf(stderr, "  shown: %s %s\n", qPrintable(request.kind), qPrintable(request.text));
  };
  app().prompter = &prompts;

  QStringList names;
  QList<QList<Figures>> perSize;
  for (double y : o.years) {
    const auto f = measure(o, y, prompts, &names);
    if (!f) return 1;
    perSize.append(*f);
  }

  // One block of columns per history size: the terminal's median, the floor's, their ratio, and
  // the terminal's steps beside the floor's; then how the terminal's steps grew from the smallest
  // history to the largest.
  std::printf("%-32s", "");
  for (double y : o.years) std::printf(" | %-52s", qPrintable(QStringLiteral("%1 plant-year(s)").arg(y)));
  std::printf("\n%-32s", "action");
  for (int i = 0; i < o.years.size(); ++i)
    std::printf(" | %9s %9s %7s %11s %11s", "ms", "floor ms", "x floor", "VM steps", "floor steps");
  if (o.years.size() > 1) std::printf(" | %s", "steps grew");
  std::printf("\n");
  bool allOk = true;
  for (int a = 0; a < names.size(); ++a) {
    std::printf("%-32s", qPrintable(names[a]));
    for (const QList<Figures>& s : perSize) {
      const Figures& f = s[a];
      allOk = allOk && f.ok;
      std::printf(" | %9.3f %9.3f %7.2f %11lld %11lld", f.ms, f.floorMs, f.floorMs > 0 ? f.ms / f.floorMs : 0.0,
                  static_cast<long long>(f.steps), static_cast<long long>(f.floorSteps));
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
  if (g_handOver)
    std::printf("\nhand-over of one job to the connection's thread and back (medians): %.1f us in a row, "
                "%.1f us after a pause; SELECT 1 through the read procedure: %.1f us\n",
                g_handOver->emptyJobUs, g_handOver->afterPauseUs, g_handOver->selectOneUs);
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
