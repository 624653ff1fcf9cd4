// The defect and downtime entries' lists and saves on the fixture plant: which statement each row
// gets, the worked example of a defect save, two windows on one run, a failure at the run's total
// or a run that is gone or has ended, the codes a process no longer has, empty code lists, the crew size of a
// downtime save, and what reaches SQL Server first inside a save.
#include <QRegularExpression>
#include <QTest>

#include "TdsPeer.h"
#include "TestSupport.h"
#include "data/ModBas.h"
#include "production/EntryFixture.h"
#include "production/ProductionFixture.h"
#include "quality/ReworkFixture.h"
#include "rules/production/EntryGrids.h"

using namespace mes;
using namespace mes::entry;

namespace {

const QString kToday = QStringLiteral("2024-01-05");
const QString kClock = QStringLiteral("143012");
using test::kEntries;
using test::runKeys;
using test::openPlant;

// The list as the window shows it, one "idx|code|name|quantity|remark" per row.
QStringList listed(const SqlStatement& st, bool defects) {
  Recordset rs;
  QStringList out;
  if (!gfOpenRS(st, rs, "test")) return out;
  for (; !rs.eof(); rs.moveNext())
    out << (defects ? QStringList{rs.text(0), rs.text(4), rs.text(5), rs.text(6), rs.text(7)}
                    : QStringList{rs.text(0), rs.text(3), rs.text(4), rs.text(5)})
               .join('|');
  return out;
}

// The audit user a log-in leaves, for one test.
struct LoggedIn {
  explicit LoggedIn(const QString& user) { gUserID = user; }
  ~LoggedIn() { gUserID.clear(); }
};

}  // namespace

class TstEntryGrids : public QObject {
  Q_OBJECT
 private slots:
  void decisionTable_data();
  void decisionTable();
  void keyedQuantityBounds_data();
  void keyedQuantityBounds();
  void defectWorkedExample_data();
  void defectWorkedExample();
  void twoWindowsOnOneRun_data();
  void twoWindowsOnOneRun();
  void reworkAfterTwoWindows_data() { test::driverRows(); }
  void reworkAfterTwoWindows();
  void rowsStoredTwiceBefore_data() { test::driverRows(); }
  void rowsStoredTwiceBefore();
  void failureChangesNothing_data();
  void failureChangesNothing();
  void emptyListsAndCrew_data();
  void emptyListsAndCrew();
  void runRowLockedFirst_data();
  void runRowLockedFirst();
};

void TstEntryGrids::decisionTable_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<bool>("defects");
  QTest::addColumn<QString>("qtyText");
  QTest::addColumn<bool>("stored");
  QTest::addColumn<int>("statement");
  QTest::addColumn<QString>("after");  // the code's stored quantity after the save, "-" for none
  const int ins = int(Statement::Insert), del = int(Statement::Delete), upd = int(Statement::Update);
  for (const char* d : test::kDrivers) {
    for (const bool defects : {true, false}) {
      const char* e = defects ? "defects" : "downtime";
      QTest::addRow("%s %s 4 on a stored row", d, e) << d << defects << "4" << true << upd << "4";
      QTest::addRow("%s %s 3 unchanged still updated", d, e) << d << defects << "3" << true << upd << "3";
      QTest::addRow("%s %s 2 new", d, e) << d << defects << "2" << false << ins << "2";
      QTest::addRow("%s %s 0 new deletes nothing", d, e) << d << defects << "0" << false << del << "-";
      QTest::addRow("%s %s 0 on a stored row", d, e) << d << defects << "0" << true << del << "-";
      QTest::addRow("%s %s emptied cell, new", d, e) << d << defects << "" << false << del << "-";
      QTest::addRow("%s %s emptied cell on a stored row", d, e) << d << defects << "" << true << del << "-";
    }
  }
}

void TstEntryGrids::decisionTable() {
  QFETCH(QString, driver);
  QFETCH(bool, defects);
  QFETCH(QString, qtyText);
  QFETCH(bool, stored);
  QFETCH(int, statement);
  QFETCH(QString, after);
  QCOMPARE(int(decide(qtyText, stored)), statement);

  test::Env env;
  QVERIFY(openPlant(env, driver));
  const LoggedIn user("E0003");
  const QString table = defects ? "P_BADQTY" : "P_BIGADONG";
  const QString codeColumn = defects ? "ProcessBad_code" : "bigadong_code";
  const QString qtyColumn = defects ? "Bad_Qty" : "Min";
  // The stored row's code, or one with nothing stored.
  const QString code = defects ? (stored ? "B01" : "B02") : (stored ? "D01" : "D02");
  const QList<Row> rows{{code, qtyText, QString()}};
  const TxResult r = defects ? defects::save(runKeys(), rows, kToday, kClock, nullptr)
                             : downtime::save(runKeys(), rows, kToday, kClock);
  QVERIFY(r.ok());
  QVERIFY(env.prompts.asked.isEmpty());
  const QString where = QString(" FROM %1 WHERE Op_seq_sub = '%2' AND %3 = '%4'").arg(table, test::kRun, codeColumn, code);
  QCOMPARE(env.scalar("SELECT COUNT(*)" + where).toInt(), after == "-" ? 0 : 1);
  if (after == "-") return;
  QCOMPARE(env.scalar("SELECT " + qtyColumn + where).toString(), after);
  QCOMPARE(env.scalar("SELECT Last_Date" + where).toString(), kToday);
  QCOMPARE(env.scalar("SELECT Last_Time" + where).toString(), kClock);
  QCOMPARE(env.scalar("SELECT Op_seq" + where).toString(), QString("20240105001"));
  // The audit columns name the user logged in, on a new row and a stored one alike.
  QCOMPARE(env.scalar("SELECT User_Id" + where).toString(), QString("E0003"));
  if (defects) QCOMPARE(env.scalar("SELECT Employee_no" + where).toString(), QString("E0003"));
  if (!defects) {
    // The downtime day follows the save, for a new row and a stored one alike.
    QCOMPARE(env.scalar("SELECT Biga_date" + where).toString(), kToday);
    QCOMPARE(env.scalar("SELECT employee_su" + where).toString(), QString("3"));
    QCOMPARE(env.scalar("SELECT Bigo" + where).toString(), QString(""));
  }
}

void TstEntryGrids::keyedQuantityBounds_data() {
  QTest::addColumn<QString>("keyed");
  QTest::addColumn<bool>("taken");
  QTest::addColumn<int>("quantity");
  QTest::newRow("digits") << "5" << true << 5;
  QTest::newRow("leading zeros") << "007" << true << 7;
  QTest::newRow("zero") << "0" << true << 0;
  QTest::newRow("largest") << "2147483647" << true << 2147483647;
  QTest::newRow("one past") << "2147483648" << false << 0;
  QTest::newRow("eleven digits") << "99999999999" << false << 0;
  QTest::newRow("a fraction") << "1.5" << false << 0;
  QTest::newRow("negative") << "-1" << false << 0;
  QTest::newRow("twenty digits") << "99999999999999999999" << false << 0;
  QTest::newRow("nothing") << "" << false << 0;
}

void TstEntryGrids::keyedQuantityBounds() {
  QFETCH(QString, keyed);
  QFETCH(bool, taken);
  QFETCH(int, quantity);
  const auto q = keyedQuantity(keyed);
  QCOMPARE(q.has_value(), taken);
  if (taken) QCOMPARE(*q, quantity);
}

void TstEntryGrids::defectWorkedExample_data() { test::driverRows(); }

void TstEntryGrids::defectWorkedExample() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(openPlant(env, driver));
  // The process's codes by name, with this run's stored quantity; B09 is no longer P100's and
  // does not show, another run's B02 does not count.
  QCOMPARE(listed(defects::query(runKeys()), true),
           QStringList({"17|B01|가스|3|", "|B02|버|0|", "|ER999|재작업|0|"}));
  const QString remark = QStringLiteral("x'); DELETE FROM P_SANGSAN_MASTER; --");
  const QList<Row> rows{{"B01", "4", ""}, {"B02", "2", remark}, {"ER999", "0", "not kept"}};
  qint64 total = -1;
  QVERIFY(defects::save(runKeys(), rows, kToday, kClock, &total).ok());
  QCOMPARE(total, 6);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = ?", {test::kRun}).toInt(), 6);
  QCOMPARE(listed(defects::query(runKeys()), true).mid(0, 1), QStringList({"17|B01|가스|4|"}));
  QCOMPARE(env.scalar("SELECT Bigo FROM P_BADQTY WHERE Op_seq_sub = ? AND ProcessBad_code = 'B02'", {test::kRun})
               .toString(),
           remark);
  QCOMPARE(env.scalar("SELECT Op_seq || '/' || Process_Code || '/' || EquipMent_Code || '/' || Product_code || '/' "
                      "|| Employee_no || '/' || User_Id || '/' || COALESCE(Rework_Chk, 'NULL') FROM P_BADQTY "
                      "WHERE Op_seq_sub = ? AND ProcessBad_code = 'B02'",
                      {test::kRun})
               .toString(),
           QString("20240105001/P100/E01/P///NULL"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM P_BADQTY WHERE ProcessBad_code = 'ER999'").toInt(), 0);
  // The code no longer assigned keeps its row; the other run is untouched.
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_BADQTY WHERE idx = 18").toInt(), 5);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_BADQTY WHERE idx = 19").toInt(), 7);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM P_SANGSAN_MASTER").toInt(), 1);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstEntryGrids::twoWindowsOnOneRun_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<bool>("defects");
  QTest::addColumn<QString>("first");   // what the window that saves first keyed
  QTest::addColumn<QString>("second");  // what the other keyed on the list it loaded before that save
  QTest::addColumn<QString>("stored");  // the run's rows after both saves
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s defects: both key one code", d) << d << true << "B02=1" << "B02=2" << "B01=3,B02=2,B09=5";
    // The second window still shows B01: what it shows is what it stores.
    QTest::addRow("%s defects: one clears a code the other shows", d)
        << d << true << "B01=0" << "B02=1" << "B01=3,B02=1,B09=5";
    QTest::addRow("%s downtime: both key one cause", d) << d << false << "D02=5" << "D02=7" << "D01=3,D02=7";
  }
}

void TstEntryGrids::twoWindowsOnOneRun() {
  QFETCH(QString, driver);
  QFETCH(bool, defects);
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(QString, stored);
  test::Env env;
  QVERIFY(openPlant(env, driver));
  // Both windows load before either saves.
  const SqlStatement list = defects ? defects::query(runKeys()) : downtime::query(runKeys());
  const QList<Row> one = test::loadedRows(list, defects, first);
  const QList<Row> other = test::loadedRows(list, defects, second);
  qint64 total = -1;
  for (const QList<Row>& rows : {one, other})
    QVERIFY((defects ? defects::save(runKeys(), rows, kToday, kClock, &total)
                     : downtime::save(runKeys(), rows, kToday, kClock))
                .ok());
  QVERIFY(env.prompts.asked.isEmpty());
  // One row per code.
  QCOMPARE(test::storedRows(env, defects), stored);
  if (!defects) return;
  // The run's bad quantity, and what the window hands back, are the stored rows of the codes it
  // lists.
  const int rows = env.scalar("SELECT SUM(Bad_Qty) FROM P_BADQTY WHERE Op_seq_sub = ? AND ProcessBad_code IN "
                              "(SELECT processbad_code FROM B_PROCESSBAD1 WHERE process_code = 'P100')",
                              {test::kRun})
                       .toInt();
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = ?", {test::kRun}).toInt(), rows);
  QCOMPARE(total, rows);
}

void TstEntryGrids::reworkAfterTwoWindows() {
  QFETCH(QString, driver);
  test::Env env;
  // A painted run of yesterday on the demo plant, still open, with no defect booked yet.
  const QString run = QStringLiteral("20261211101001");
  QVERIFY(env.openDb(driver, true, test::openDefectSql(run, "SF-2002", "P20", "CCP-T", 2).mid(0, 1)));
  QVERIFY(env.exec("UPDATE P_SANGSAN_MASTER SET Edate = '' WHERE Op_Seq_sub = '" + run + "'"));
  const RunKeys keys{run, "SF-2002", "P20", "E201", "1"};
  // Two windows book the same parts for rework.
  const QList<Row> one = test::loadedRows(defects::query(keys), true, "ER999=2");
  const QList<Row> other = test::loadedRows(defects::query(keys), true, "ER999=2");
  for (const QList<Row>& rows : {one, other}) QVERIFY(defects::save(keys, rows, kToday, kClock, nullptr).ok());
  // The search offers the run once, and its rework closes the one row.
  QList<rework::ReworkDefect> offered;
  for (const rework::ReworkDefect& d : test::searchRows("RW02"))
    if (d.runNo == run) offered.append(d);
  QCOMPARE(offered.size(), 1);
  QCOMPARE(rework::saveRework(test::reworkOf(offered[0], 2, "RW02")), rework::SaveOutcome::Saved);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstEntryGrids::rowsStoredTwiceBefore() {
  // A plant database may hold two rows of one code from before its unique key: the update by run
  // and code sets both, and the run's bad quantity is still what its rows hold.
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(openPlant(env, driver));
  QVERIFY(env.exec("DROP INDEX UX_P_BADQTY_run_code"));
  QVERIFY(env.exec("INSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty) VALUES ('20240105001001', 'B01', 2)"));
  qint64 total = -1;
  QVERIFY(defects::save(runKeys(), test::loadedRows(defects::query(runKeys()), true, "B01=4"), kToday, kClock, &total)
              .ok());
  QCOMPARE(test::storedRows(env, true), QString("B01=4,B01=4,B09=5"));
  QCOMPARE(total, 8);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = ?", {test::kRun}).toInt(), 8);
}

void TstEntryGrids::failureChangesNothing_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<bool>("defects");
  QTest::addColumn<QString>("meanwhile");  // what happened to the run since the window loaded
  QTest::addColumn<bool>("untold");        // the window tells, not the database
  const QString refused = "CREATE TRIGGER refuse BEFORE UPDATE OF Bad_Qty ON P_SANGSAN_MASTER "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END";
  const QString gone = "DELETE FROM P_SANGSAN_MASTER";
  // Ended on another panel, whose screen was loaded before this window: the end has closed the
  // run with the rows it found, and nothing may change them any more.
  const QString ended = "UPDATE P_SANGSAN_MASTER SET Edate = '2024-01-05', Etime = '14:20', Bad_Qty = 3";
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s defects: total refused", d) << d << true << refused << false;
    QTest::addRow("%s defects: run gone", d) << d << true << gone << true;
    // A cancelled run's downtime would be loaded by the next run given its number.
    QTest::addRow("%s downtime: run gone", d) << d << false << gone << true;
    QTest::addRow("%s defects: run ended", d) << d << true << ended << true;
    QTest::addRow("%s downtime: run ended", d) << d << false << ended << true;
  }
}

void TstEntryGrids::failureChangesNothing() {
  QFETCH(QString, driver);
  QFETCH(bool, defects);
  QFETCH(QString, meanwhile);
  QFETCH(bool, untold);
  test::Env env;
  QVERIFY(openPlant(env, driver));
  const QList<Row> rows = test::loadedRows(defects ? defects::query(runKeys()) : downtime::query(runKeys()), defects,
                                 defects ? "B01=4,B02=2" : "D01=4,D02=2");
  QVERIFY(env.exec(meanwhile));
  const QString before = test::storedRows(env, defects);
  const QVariant runBefore = env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = ?", {test::kRun});
  const TxResult r = defects ? defects::save(runKeys(), rows, kToday, kClock, nullptr)
                             : downtime::save(runKeys(), rows, kToday, kClock);
  QVERIFY(!r.ok());
  // A refusal by the database has shown its one box; a run that is gone or ended is the
  // window's to tell, with its save failure.
  QCOMPARE(r.untold(), untold);
  QCOMPARE(int(env.prompts.asked.size()), untold ? 0 : 1);
  QCOMPARE(test::storedRows(env, defects), before);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = ?", {test::kRun}), runBefore);
}

void TstEntryGrids::emptyListsAndCrew_data() { test::driverRows(); }

void TstEntryGrids::emptyListsAndCrew() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(openPlant(env, driver));
  QVERIFY(env.exec("UPDATE P_SANGSAN_MASTER SET Bad_Qty = 4"));

  // A process without defect codes lists nothing; its save still stores the run's total, 0.
  RunKeys keys = runKeys();
  keys.lblWC_code = "P300";
  QVERIFY(listed(defects::query(keys), true).isEmpty());
  qint64 total = -1;
  QVERIFY(defects::save(keys, {}, kToday, kClock, &total).ok());
  QCOMPARE(total, 0);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER WHERE Op_seq_sub = ?", {test::kRun}).toInt(), 0);

  // The causes by code, with this run's minutes.
  QCOMPARE(listed(downtime::query(runKeys()), false),
           QStringList({"17|D01|금형 교체|3", "|D02|자재 대기|0", "|D03|설비 고장|0"}));

  // An empty crew size is stored as none, not as 0 and not as a failure.
  QVERIFY(downtime::save(runKeys(""), {{"D02", "5", ""}, {"D01", "3", ""}}, kToday, kClock).ok());
  QVERIFY(env.scalar("SELECT employee_su FROM P_BIGADONG WHERE bigadong_code = 'D02'").isNull());
  QVERIFY(env.scalar("SELECT employee_su FROM P_BIGADONG WHERE bigadong_code = 'D01'").isNull());
  QCOMPARE(env.scalar("SELECT Min FROM P_BIGADONG WHERE bigadong_code = 'D02'").toInt(), 5);

  // No cause at all: nothing to run, and no database is reached (this one could not be).
  QVERIFY(env.exec("DELETE FROM B_BIGADONG"));
  QVERIFY(listed(downtime::query(runKeys()), false).isEmpty());
  gAdoCn().reset();
  const QString driverBefore = gDBDriver;
  gDBDriver = QStringLiteral("NoSuchDriver");
  QVERIFY(downtime::save(runKeys(), {}, kToday, kClock).ok());
  QVERIFY(!gAdoCn().isOpen());
  QVERIFY(env.prompts.asked.isEmpty());
  gDBDriver = driverBefore;
}

void TstEntryGrids::runRowLockedFirst_data() {
  QTest::addColumn<bool>("defects");
  QTest::addColumn<QStringList>("touched");  // each statement of the transaction: its verb and table
  QTest::newRow("defects") << true
                           << QStringList{"SELECT P_SANGSAN_MASTER", "SELECT P_BADQTY", "UPDATE P_BADQTY",
                                          "INSERT P_BADQTY", "UPDATE P_SANGSAN_MASTER"};
  QTest::newRow("downtime") << false
                            << QStringList{"SELECT P_SANGSAN_MASTER", "SELECT P_BIGADONG", "UPDATE P_BIGADONG",
                                           "INSERT P_BIGADONG"};
}

void TstEntryGrids::runRowLockedFirst() {
  // On SQL Server the save locks the run row before it reads or writes any of the run's rows:
  // a run cancel on another panel, which deletes the run row and then its rows, waits for it (or
  // it for the cancel) instead of deadlocking with it.
  QFETCH(bool, defects);
  QFETCH(QStringList, touched);
  using Peer = test::TdsPeer;
  test::Env env;
  Peer peer;
  QVERIFY(test::connectTerminal(peer));
  const QString table = defects ? "P_BADQTY" : "P_BIGADONG";
  const QString storedCode = defects ? "B01" : "D01";
  // The run is there and has one stored row.
  peer.setScript([&](const Peer::Event& e) -> std::optional<Peer::Reply> {
    if (e.kind != Peer::Event::Rpc || !e.text.trimmed().startsWith("SELECT")) return std::nullopt;
    Peer::Reply r;
    r.columns = QStringList{"a", "b"};
    r.rows = {e.text.contains("P_SANGSAN_MASTER") ? QVariantList{test::kRun, QString()}
                                                   : QVariantList{storedCode, QStringLiteral("3")}};
    return r;
  });
  peer.clear();
  const QList<Row> rows{{storedCode, "4", ""}, {defects ? "B02" : "D02", "2", ""}};
  QVERIFY((defects ? defects::save(runKeys(), rows, kToday, kClock, nullptr)
                   : downtime::save(runKeys(), rows, kToday, kClock))
              .ok());
  QStringList sent, seen;
  for (const Peer::Event& e : test::oneTransaction(peer.events(), QStringLiteral("commit"))) {
    static const QRegularExpression tableName(QStringLiteral("\\bP_[A-Z_]+\\b"));
    const QString text = e.text.simplified();
    sent << text;
    seen << text.section(' ', 0, 0) + ' ' + tableName.match(text).captured(0);
  }
  QCOMPARE(seen, touched);
  // Both reads hold their rows until the commit.
  QVERIFY2(sent[0].contains("FROM P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)"), qPrintable(sent[0]));
  QVERIFY2(sent[1].contains("FROM " + table + " WITH (UPDLOCK, HOLDLOCK)"), qPrintable(sent[1]));
}

QTEST_GUILESS_MAIN(TstEntryGrids)
#include "tst_entrygrids.moc"
