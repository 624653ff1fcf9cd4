#include "PlantYear.h"

#include <QCryptographicHash>
#include <QFile>
#include <cmath>
#include <sqlite3.h>

#include "data/DbScript.h"

namespace mes::bench {

namespace {

// The demo's lines: process, equipment and the product each one makes.
const char* const kLines =
    "INSERT INTO mix VALUES"
    " (0, 'P10', 'E101', 'SF-1001', '82315-SD100'), (1, 'P10', 'E102', 'SF-1002', '82316-SD100'),"
    " (2, 'P20', 'E201', 'SF-2002', '84616-SV200'), (3, 'P30', 'E301', 'FG-1001', '82305-SD100'),"
    " (4, 'P30', 'E302', 'FG-1002', '82306-SD100'), (5, 'P30', 'E303', 'FG-2001', '84610-SV200');";

// The materials the runs draw: the clips (k = 0) go into every run, the plant's busiest
// material; every run draws five more of the other nine.
const char* const kMaterials =
    "INSERT INTO mat VALUES (0, 'RM-3001'), (1, 'RM-1001'), (2, 'RM-1002'), (3, 'RM-2001'),"
    " (4, 'RM-3002'), (5, 'RM-3003'), (6, 'SF-1001'), (7, 'SF-1002'), (8, 'SF-2001'), (9, 'SF-2002');";

// ?1 today, ?2 days of history, ?3 orders a day. Day d of history is ?2 - i / ?3 days back.
const char* const kHistory[] = {
    "CREATE TEMP TABLE mix (k INTEGER PRIMARY KEY, process TEXT, equipment TEXT, product TEXT, pumbun TEXT)",
    kLines,
    "CREATE TEMP TABLE mat (k INTEGER PRIMARY KEY, code TEXT)",
    kMaterials,
    // Finished orders, oldest first, numbered from 100 within their day.
    "CREATE TEMP TABLE ord AS"
    " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 * ?3 - 1)"
    " SELECT i, date(?1, '-' || (?2 - i / ?3) || ' days') AS day, i % ?3 AS nth, i % 6 AS line FROM n",
    "INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code,"
    " cproduct_code, product_code, pumbun, palette_code, Plan_Qty, order_qty, end_yn, employee_Su,"
    " employee, employee_No, Bom_Code, Juya_Gubun, jisi_time, sunbun, Qty, Bad_Qty, last_date,"
    " last_time, user_id)"
    " SELECT strftime('%Y%m%d', o.day) || printf('%03d', 100 + o.nth),"
    "  strftime('%Y%m%d', o.day) || printf('%03d', 100 + o.nth) || '001', m.process, o.day,"
    "  m.equipment, m.product, m.product, m.pumbun, '', 0, 300, '4', 1, '', '1002', '', '1', '',"
    "  '1', 297, 3, o.day, '170000', ''"
    " FROM ord o JOIN mix m ON m.k = o.line ORDER BY o.i",
    // Orders left open across the years, on the demo's six pieces of equipment and on 38 of
    // other terminals (44 in turn): six a day, in turn stopped ('5'), waiting for inspection ('3')
    // and registered but never started ('1'), numbered after the day's finished orders and runs.
    // A stopped or waiting order has one, two or three runs in turn (a further run is a further
    // input of the same order line), each under a number of its own, the last one stopped or
    // ended; one open order in 45 has its runs without a number, as old runs of a plant database
    // may. Every terminal's list shows its own stopped and waiting orders of any day, so its list
    // grows with them; no other terminal's may make it grow.
    "CREATE TEMP TABLE eq AS"
    " WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 43)"
    " SELECT n.k, COALESCE(m.equipment, printf('E4%02d', n.k - 6)) AS equipment, n.k % 6 AS line"
    " FROM n LEFT JOIN mix m ON m.k = n.k",
    "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress, ipaddress2)"
    " SELECT equipment, '설비 ' || equipment, '10.10.2.' || k, '' FROM eq WHERE k >= 6 ORDER BY k",
    "CREATE TEMP TABLE opn AS"
    " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 * 6 - 1)"
    " SELECT i, date(?1, '-' || (?2 - i / 6) || ' days') AS day, i % 6 AS nth, i % 44 AS k,"
    "  CASE i % 3 WHEN 0 THEN '5' WHEN 1 THEN '3' ELSE '1' END AS status,"
    "  CASE i % 3 WHEN 2 THEN 0 ELSE 1 + i / 3 % 3 END AS runs, i % 45 = 7 AS unnumbered,"
    "  strftime('%Y%m%d', date(?1, '-' || (?2 - i / 6) || ' days')) || printf('%03d', 100 + ?3 + i % 6) AS prod_no,"
    "  strftime('%Y%m%d', date(?1, '-' || (?2 - i / 6) || ' days')) AS ymd"
    " FROM n",
    "INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code,"
    " cproduct_code, product_code, pumbun, palette_code, Plan_Qty, order_qty, end_yn, employee_Su,"
    " employee, employee_No, Bom_Code, Juya_Gubun, jisi_time, sunbun, Qty, Bad_Qty, last_date,"
    " last_time, user_id)"
    " SELECT o.prod_no, o.prod_no || '001', m.process, o.day, e.equipment, m.product, m.product, m.pumbun, '',"
    "  0, 300, o.status, 1, '', '1002', '', '1', '', '1', CASE WHEN o.status = '1' THEN NULL ELSE 150 END,"
    "  CASE WHEN o.status = '1' THEN NULL ELSE 0 END, o.day, '170000', ''"
    " FROM opn o JOIN eq e ON e.k = o.k JOIN mix m ON m.k = e.line ORDER BY o.i",
    "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code,"
    " Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date,"
    " employee_Su, employee_No, lot_no, Last_date, Last_time, User_id)"
    " SELECT o.prod_no, o.prod_no || '001', o.op_seq, o.op_seq || '001', m.process, e.equipment, m.product,"
    "  300, 150, 0, o.day, CASE WHEN o.status = '3' OR o.j < o.runs - 1 THEN o.day ELSE '' END, '08:00',"
    "  CASE WHEN o.status = '3' OR o.j < o.runs - 1 THEN '10:00' ELSE '' END, 120, o.day, o.day, 1, '1002', '',"
    "  o.day, '100000', ''"
    " FROM (SELECT opn.*, j.j, CASE WHEN opn.unnumbered THEN NULL"
    "        ELSE opn.ymd || printf('%03d', 100 + ?3 * 3 + opn.nth * 3 + j.j) END AS op_seq"
    "       FROM opn JOIN (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2) j ON j.j < opn.runs) o"
    " JOIN eq e ON e.k = o.k JOIN mix m ON m.k = e.line ORDER BY o.i, o.j",
    // Three runs an order, numbered from 100 within their day.
    "CREATE TEMP TABLE run AS"
    " SELECT o.i * 3 + j.j AS r, o.day, o.line,"
    "  strftime('%Y%m%d', o.day) || printf('%03d', 100 + o.nth) AS prod_no,"
    "  strftime('%Y%m%d', o.day) || printf('%03d', 100 + o.nth * 3 + j.j) AS op_seq"
    " FROM ord o, (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2) j",
    "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code,"
    " Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Edate, Stime, Etime, Min, JISI_DATE, jakup_Date,"
    " employee_Su, employee_No, lot_no, Last_date, Last_time, User_id)"
    " SELECT r.prod_no, r.prod_no || '001', r.op_seq, r.op_seq || '001', m.process, m.equipment,"
    "  m.product, 100, 99, 1, r.day, r.day, '08:00', '10:00', 120, r.day, r.day, 1, '1002',"
    "  'L' || strftime('%Y%m%d', r.day), r.day, '100000', ''"
    " FROM run r JOIN mix m ON m.k = r.line ORDER BY r.r",
    // Defects: one run in three found a part or two bad, under its process's defect code. One
    // in fifty booked two for rework ('ER999'): reworked ('Fin') but for the last three days'.
    "INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code,"
    " EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, User_Id, Rework_Chk)"
    " SELECT d.prod_no, d.prod_no || '001', d.op_seq, d.op_seq || '001',"
    "  CASE WHEN d.rework THEN 'ER999' WHEN m.process = 'P10' THEN 'ER001' WHEN m.process = 'P20' THEN 'ER004'"
    "   ELSE 'ER006' END,"
    "  1 + d.rework, m.process, m.equipment, '', m.product, '1002', d.day, '100000', '',"
    "  CASE WHEN d.rework AND d.day < date(?1, '-3 days') THEN 'Fin' END"
    " FROM (SELECT r.r, 0 AS rework, r.prod_no, r.op_seq, r.day, r.line FROM run r WHERE r.r % 3 = 0"
    "       UNION ALL"
    "       SELECT r.r, 1, r.prod_no, r.op_seq, r.day, r.line FROM run r WHERE r.r % 50 = 7) d"
    " JOIN mix m ON m.k = d.line ORDER BY d.r, d.rework",
    // Downtime: one run in four stood ten minutes, for one of the five causes in turn.
    "INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min,"
    " EquipMent_Code, Bigo, Biga_date, Last_Date, Last_Time, User_Id)"
    " SELECT r.prod_no, r.prod_no || '001', r.op_seq, r.op_seq || '001', 'BG0' || (1 + r.r / 4 % 5), 1, 10,"
    "  m.equipment, '', r.day, r.day, '100000', ''"
    " FROM run r JOIN mix m ON m.k = r.line WHERE r.r % 4 = 0 ORDER BY r.r",
    // The article inspection of every order of FG-1001 under its standard in use, numbered within
    // its day, and its readings item by item.
    "INSERT INTO Q_CHOJUNGJONGTEST_RESULT (prod_no, seq, product_code, process_test_num,"
    " process_test_check, process_test_result, process_test_select, process_test_su, process_tester_id,"
    " lot_no, process_test_date, process_pass_su, process_bad_su, process_num, process_juya, bigo,"
    " last_date, last_time, user_id)"
    " SELECT '', strftime('%Y%m%d', o.day) || printf('%03d', 100 + o.nth) || '001', m.product, 'QS-2603-001',"
    "  '1', '1', '0', 300, '1002', '', o.day, 300, 0, strftime('%Y%m%d', o.day) || printf('%03d', 1 + o.nth),"
    "  '1', '', o.day, '090000', ''"
    " FROM ord o JOIN mix m ON m.k = o.line WHERE m.product = 'FG-1001' ORDER BY o.i",
    "INSERT INTO Q_CHOJUNGJONGTEST_RESULT_SUB (seq, process_test_num, process_test_num_sub,"
    " process_test_date, product_code, process_num, x1, x2, x3, x4, x5, x6, x7, x8, x9, process_check,"
    " process_test_result_sub, process_juya, contents_sub, last_date, last_time, user_id)"
    " SELECT h.seq, h.process_test_num, s.process_test_num_sub, h.process_test_date, h.product_code,"
    "  h.process_num, s.spec_min, s.spec_min, s.spec_max, '', '', '', '', '', '', 'OK', '합격', '1', '',"
    "  h.last_date, h.last_time, ''"
    " FROM Q_CHOJUNGJONGTEST_RESULT h JOIN Q_CHOJUNGJONGTEST_STD_SUB s ON s.process_test_num = h.process_test_num"
    " ORDER BY h.rowid, s.sortby",
    // The movements, in the order of their days: each material's weekly lot received on the
    // Monday, then every run's receipt and its six issues from the week's lots.
    "CREATE TEMP TABLE mov AS"
    " SELECT date(?1, '-' || (?2 + 7) || ' days', 'weekday 1', '+' || (w.w * 7) || ' days') AS day,"
    "  0 AS kind, w.w AS r, m.code AS product, 100000 AS ipgo, 0 AS culgo, '' AS op_seq"
    " FROM (WITH RECURSIVE w(w) AS (SELECT 0 UNION ALL SELECT w + 1 FROM w WHERE w < ?2 / 7 + 2)"
    "       SELECT w FROM w) w, mat m"
    " UNION ALL"
    " SELECT r.day, 1, r.r, x.product, 100, 0, r.op_seq FROM run r JOIN mix x ON x.k = r.line"
    " UNION ALL"
    " SELECT r.day, 2 + k.k, r.r,"
    "  (SELECT code FROM mat WHERE mat.k = CASE k.k WHEN 0 THEN 0 ELSE 1 + (r.r + 2 * k.k) % 9 END),"
    "  0, 10, r.op_seq"
    " FROM run r, (SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"
    "              UNION ALL SELECT 4 UNION ALL SELECT 5) k",
    "INSERT INTO S_PRODUCT_STORE (IPGO_NO, IPGO_NO_SUB, IPGO_SU, CULGO_NO, CULGO_NO_SUB, CULGO_SU,"
    " PRODUCT_CODE, CULGO_TYPE, lot_no, JEGO_SU, REG_DATE, last_date, last_time, user_id)"
    " SELECT CASE WHEN ipgo > 0 THEN op_seq END, CASE WHEN ipgo > 0 THEN op_seq || '001' END, ipgo,"
    "  CASE WHEN culgo > 0 THEN op_seq END, CASE WHEN culgo > 0 THEN op_seq || '001' END, culgo,"
    "  product, CASE kind WHEN 0 THEN '입고' WHEN 1 THEN '재공품추가' ELSE '재공품소모' END,"
    "  CASE kind WHEN 1 THEN 'L' || strftime('%Y%m%d', day)"
    "   ELSE product || '-' || strftime('%y%m%d', day, '-6 days', 'weekday 1') END,"
    "  0, day, day, '100000', ''"
    " FROM mov ORDER BY day, kind = 0 DESC, r, kind",
    // Running balances per product, in ledger order.
    "UPDATE S_PRODUCT_STORE SET JEGO_SU = b.balance FROM"
    " (SELECT idx, SUM(IPGO_SU - CULGO_SU) OVER (PARTITION BY PRODUCT_CODE ORDER BY REG_DATE, idx)"
    "  AS balance FROM S_PRODUCT_STORE) b WHERE b.idx = S_PRODUCT_STORE.idx",
};

// The ledger's indexes are built after its rows: one sort instead of millions of inserts.
const char* const kLedgerIndexes[] = {"IX_S_PRODUCT_STORE_product_date", "IX_S_PRODUCT_STORE_lot_product",
                                      "IX_S_PRODUCT_STORE_cover"};

bool fail(sqlite3* db, QString* error, const char* what) {
  if (error) *error = QStringLiteral("%1: %2").arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db)));
  return false;
}

// Raised whenever the history below changes what it holds.
constexpr int kHistoryMake = 4;

QString scriptDir() { return QStringLiteral(MES_DB_DIR); }

}  // namespace

QString plantMake() {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const char* name : {"/schema.sql", "/demo.sql"}) {
    QFile f(scriptDir() + QLatin1String(name));
    if (f.open(QIODevice::ReadOnly)) hash.addData(f.readAll());
  }
  return QStringLiteral("m%1-%2").arg(kHistoryMake).arg(QString::fromLatin1(hash.result().toHex().left(8)));
}

bool buildPlant(const QString& file, const PlantSize& size, const QDate& today, QString* error) {
  QFile::remove(file);
  const QString dir = scriptDir();
  if (!applySqlScripts(file, {dir + QStringLiteral("/schema.sql"), dir + QStringLiteral("/demo.sql")}, today, error))
    return false;

  sqlite3* db = nullptr;
  if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) return fail(db, error, "open");
  struct Closer {
    sqlite3* db;
    ~Closer() { sqlite3_close(db); }
  } closer{db};
  sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA temp_store = MEMORY;"
                   " PRAGMA cache_size = -400000;", nullptr, nullptr, nullptr);

  // Indexes are dropped and built again from the schema after the rows are in.
  QByteArray drops;
  for (const char* ix : kLedgerIndexes) drops += QByteArray("DROP INDEX IF EXISTS ") + ix + ";";
  if (sqlite3_exec(db, drops.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail(db, error, "drop");

  const int days = std::max(1, int(std::lround(365 * size.years)));
  const int perDay = std::max(1, int(std::ceil(size.ordersPerYear / 365.0)));
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(db, error, "begin");
  const QByteArray day = today.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
  for (const char* sql : kHistory) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return fail(db, error, sql);
    const int params = sqlite3_bind_parameter_count(st);
    if (params >= 1) sqlite3_bind_text(st, 1, day.constData(), -1, SQLITE_TRANSIENT);
    if (params >= 2) sqlite3_bind_int(st, 2, days);
    if (params >= 3) sqlite3_bind_int(st, 3, perDay);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return fail(db, error, sql);
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(db, error, "commit");
  sqlite3_close(db);
  closer.db = nullptr;
  // The schema again: it creates only what is missing, the ledger's indexes.
  return applySqlScripts(file, {dir + QStringLiteral("/schema.sql")}, today, error);
}

}  // namespace mes::bench
