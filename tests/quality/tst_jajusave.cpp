// The article inspection on the demo database, on both drivers: the rows its query lists, the
// save (insert first, update afterwards, items added later, the standard a header is stored
// under, numbers per day, all or nothing) and the delete.
#include <QTest>

#include "TestSupport.h"
#include "data/ModDB.h"
#include "rules/quality/JajuTestRules.h"

using namespace mes;
using namespace mes::jaju;

namespace {

// FG-1001's order line of the demo day, worked by 1004 최유진; its standard in use.
const QString kSeq = "20261212003001";
const QString kProduct = "FG-1001";
const QString kStandard = "QS-2603-001";

// items holds column 0 of each listed row, the detail item number. rows holds every cell of each
// row as text.
struct Listed {
  QStringList items;  // 세부출하검사번호 per row
  QList<QStringList> rows;
};

// Note the order: inspectionQuery takes product, seq and shift, while this helper takes shift
// first so that most tests can pass nothing. Every QVariant becomes a string, so a NULL and an
// empty value compare alike.
Listed listed(const QString& shift = "1", const QString& seq = kSeq, const QString& product = kProduct) {
  Listed l;
  Recordset rs;
  gfOpenRS(inspectionQuery(product, seq, shift), rs, kCaption);
  for (const QVariantList& r : rs.rows()) {
    QStringList cells;
    for (const QVariant& v : r) cells << v.toString();
    l.rows << cells;
    l.items << cells.value(0);
  }
  return l;
}

// Builds a row with nine reading slots, of which only the first three can be given. The verdict
// defaults to a pass and the remark to empty.
Row row(const QString& item, const QString& x1, const QString& x2 = "", const QString& x3 = "",
        const QString& verdict = text::kPass, const QString& remark = "") {
  Row r;
  r.itemNo = item;
  r.readings = {x1, x2, x3, "", "", "", "", "", ""};
  r.verdict = verdict;
  r.remark = remark;
  return r;
}

// The baseline inspection is day shift "1", inspector 1004, quantity 50, passed and not complete,
// with one reading for each of the three items of QS-2603-001. The number is left unset, so the
// save has to find or assign it.
Inspection sample() {
  Inspection in;
  in.seq = kSeq;
  in.productCode = kProduct;
  in.standardNo = kStandard;
  in.shift = "1";
  in.inspectorNo = "1004";
  in.quantity = "50";
  in.pass = true;
  in.complete = false;
  in.date = QDate(2026, 12, 12);
  in.rows = {row("QS-2603-001-01", "812.0"), row("QS-2603-001-02", "120.1"), row("QS-2603-001-03", "OK")};
  return in;
}

int count(test::Env& env, const QString& sql, const QVariantList& binds = {}) {
  return env.scalar(sql, binds).toInt();
}

// Joins the single header row into one '|'-separated string, so one comparison covers every
// column. With SQL ||, any NULL column turns the whole result into NULL.
QString header(test::Env& env) {
  return env
      .scalar("SELECT process_num || '|' || process_test_num || '|' || process_test_check || '|' || "
              "process_test_result || '|' || process_test_su || '|' || process_pass_su || '|' || "
              "process_bad_su || '|' || process_juya || '|' || process_tester_id || '|' || "
              "process_test_date || '|' || last_time FROM Q_CHOJUNGJONGTEST_RESULT")
      .toString();
}

// The time column goes through COALESCE so that a NULL shows as "<null>", told apart from an empty
// string, instead of blanking the whole joined string.
QString detail(test::Env& env, const QString& item) {
  return env
      .scalar("SELECT process_num || '|' || x1 || '|' || x2 || '|' || process_test_result_sub || '|' || "
              "contents_sub || '|' || process_juya || '|' || last_time || '|' || COALESCE(time, '<null>') "
              "FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE process_test_num_sub = ?",
              {item})
      .toString();
}

}  // namespace

class TstJajuSave : public QObject {
  Q_OBJECT
 private slots:
  // driverRows supplies the driver column, so each test with a _data function runs once for each
  // database driver.
  void queryRows_data() { test::driverRows(); }
  void queryRows();
  void queryShowsWhatIsStored_data() { test::driverRows(); }
  void queryShowsWhatIsStored();
  void queryUsesIndexes();
  void storedVerdictOfTheHeader_data() { test::driverRows(); }
  void storedVerdictOfTheHeader();
  void firstSaveInsertsThenUpdates_data() { test::driverRows(); }
  void firstSaveInsertsThenUpdates();
  void twoTerminalsLeaveOneHeader_data() { test::driverRows(); }
  void twoTerminalsLeaveOneHeader();
  void itemAddedLaterIsStored_data() { test::driverRows(); }
  void itemAddedLaterIsStored();
  void headerUnderAnotherStandardIsRefused_data() { test::driverRows(); }
  void headerUnderAnotherStandardIsRefused();
  void textStoredVerbatim_data() { test::driverRows(); }
  void textStoredVerbatim();
  void numbersPerDay_data() { test::driverRows(); }
  void numbersPerDay();
  void refusedBeforeAnything();
  void failureAnywhereKeepsTheStoredInspection_data() { test::driverRows(); }
  void failureAnywhereKeepsTheStoredInspection();
  void deleteRemovesOnlyThatInspection_data() { test::driverRows(); }
  void deleteRemovesOnlyThatInspection();
};

void TstJajuSave::queryRows() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  // Only the standard in use; its items in display order.
  Listed l = listed();
  QCOMPARE(l.items, (QStringList{"QS-2603-001-01", "QS-2603-001-02", "QS-2603-001-03"}));
  // Nothing stored: empty readings and verdict, the order's worker as inspector without a number,
  // input not complete.
  const QStringList first = l.rows.first();
  // Twenty-five columns come back. Columns 1 to 9 describe the item: group, code, name, spec text,
  // min, max, unit, tool and count. Columns 10 to 21 hold the stored readings, verdict and remark.
  // Columns 22 to 24 hold the inspector number, the complete flag and the worker name.
  QCOMPARE(first.size(), 25);
  QCOMPARE(first.mid(1, 9), (QStringList{"치수검사", "D001", "전장 길이", "812.0 ± 0.5", "811.5", "812.5",
                                         "mm", "버니어캘리퍼스", "3"}));
  QCOMPARE(first.mid(10, 12), QStringList(12, QString()));
  // With nothing stored, the inspector number is empty, the complete flag is "0", and the name
  // falls back to the order line's worker.
  QCOMPARE(first.mid(22), (QStringList{"", "0", "최유진"}));

  // A second standard in use: both contribute, in one order.
  QVERIFY(env.exec("INSERT INTO Q_CHOJUNGJONGTEST_STD VALUES ('QS-2604-001', 'FG-1001', '1', '')"));
  // The expected order puts QS-2604-001-01 (sortby 2) between two items of QS-2603-001. So the
  // rows are ordered across both standards together and are not grouped by standard.
  QVERIFY(env.exec("INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, process_test_num_sub, "
                   "testlist_code, spec_min, spec_max, sortby) VALUES "
                   "('QS-2604-001', 'QS-2604-001-01', 'A001', '', '', 2), "
                   "('QS-2604-001', 'QS-2604-001-02', 'F001', '1', '9', 10)"));
  QCOMPARE(listed().items, (QStringList{"QS-2603-001-01", "QS-2603-001-02", "QS-2604-001-01",
                                        "QS-2603-001-03", "QS-2604-001-02"}));
  // An order line that does not carry the product, or a product without a vehicle model: none.
  QCOMPARE(listed("1", "20261212001001").items, QStringList());
  QVERIFY(env.exec("UPDATE B_PRODUCT_MASTER SET car_code = 'NONE' WHERE product_code = 'FG-1001'"));
  QCOMPARE(listed().items, QStringList());
}

void TstJajuSave::queryShowsWhatIsStored() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  Inspection in = sample();
  in.inspectorNo = "1002";
  in.complete = true;
  in.rows[1] = row("QS-2603-001-02", "121", "", "", text::kFail, "재측정");
  // Stored with inspector 1002, complete set, and a failed second item with a remark.
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  // Saved yesterday, still listed today: the day takes no part.
  QVERIFY(env.exec("UPDATE Q_CHOJUNGJONGTEST_RESULT SET process_test_date = '2026-12-11'"));
  QVERIFY(env.exec("UPDATE Q_CHOJUNGJONGTEST_RESULT_SUB SET process_test_date = '2026-12-11'"));
  const Listed day = listed("1");
  QCOMPARE(day.rows[1].mid(10, 1), QStringList{"121"});
  // Columns 20 to 24 read back the stored verdict, remark, inspector number and complete flag "1",
  // plus the name of inspector 1002 in place of the order's worker.
  QCOMPARE(day.rows[1].mid(20, 5), (QStringList{text::kFail, "재측정", "1002", "1", "이서연"}));
  QCOMPARE(day.rows[0].value(10), QString("812.0"));
  // The night shift of the same line is another inspection: nothing stored there.
  const Listed night = listed("0");
  QCOMPARE(night.rows.size(), 3);
  QCOMPARE(night.rows[1].mid(20, 5), (QStringList{"", "", "", "0", "최유진"}));
}

void TstJajuSave::queryUsesIndexes() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  // The SQLite plan must hold no SCAN step starting with either result table's name (the prefix
  // also covers the _SUB table) or Q_SR, and no failed step. It must also name the detail key
  // index.
  const QStringList plan = env.plan(inspectionQuery(kProduct, kSeq, "1"));
  for (const QString& step : plan) {
    QVERIFY2(!step.startsWith("SCAN Q_CHOJUNGJONGTEST_RESULT") && !step.startsWith("SCAN Q_SR") &&
                 !step.contains("failed"),
             qPrintable(plan.join('\n')));
  }
  QVERIFY2(plan.join('\n').contains("IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key"), qPrintable(plan.join('\n')));
}

// The overall verdict the screen shows on opening is the stored header's, for its own product,
// shift and work order line only.
void TstJajuSave::storedVerdictOfTheHeader() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  // No header stored yet gives nullopt, which is told apart from a stored fail.
  QCOMPARE(storedPass(kProduct, kSeq, "1"), std::nullopt);
  Inspection in = sample();
  in.rows.clear();
  // A row with no readings and an empty verdict still saves, and the header's pass comes from
  // in.pass and not from the rows.
  in.rows << row("QS-2603-001-01", "", "", "", "");  // chosen by hand, nothing keyed
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QCOMPARE(storedPass(kProduct, kSeq, "1"), std::optional<bool>(true));
  QCOMPARE(storedPass(kProduct, kSeq, "0"), std::nullopt);
  QCOMPARE(storedPass("FG-1002", kSeq, "1"), std::nullopt);
  in.pass = false;
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QCOMPARE(storedPass(kProduct, kSeq, "1"), std::optional<bool>(false));
  // A header whose result column is NULL reads as unknown, not as a fail.
  QVERIFY(env.exec("UPDATE Q_CHOJUNGJONGTEST_RESULT SET process_test_result = NULL"));
  QCOMPARE(storedPass(kProduct, kSeq, "1"), std::nullopt);
}

void TstJajuSave::firstSaveInsertsThenUpdates() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  // The fixed clock makes last_time "101530", the time as hours, minutes and seconds.
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 15, 30)));
  QCOMPARE(saveInspection(sample()), SaveOutcome::Saved);
  QVERIFY(env.prompts.asked.isEmpty());
  // The number is the day, 20261212, plus a three-digit count, 001. check is 0 (not complete),
  // result 1 (pass), quantity 50, pass count 50, bad count 0, shift 1, inspector 1004, then the
  // date and the time.
  QCOMPARE(header(env), QString("20261212001|QS-2603-001|0|1|50|50|0|1|1004|2026-12-12|101530"));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB"), 3);
  // On insert the detail's time column is NULL, shown as "<null>". x2 and the remark are empty.
  QCOMPARE(detail(env, "QS-2603-001-02"), QString("20261212001|120.1||합격||1|101530|<null>"));

  // The second save, a day later, with a fail: updates only, keeps the number and the day.
  env.clock.set(QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)));
  Inspection again = sample();
  again.pass = false;
  again.complete = true;
  again.quantity = "2.5";
  again.date = QDate(2026, 12, 13);
  again.rows[1] = row("QS-2603-001-02", "119.0", "120.0", "", text::kFail);
  QCOMPARE(saveInspection(again), SaveOutcome::Saved);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"), 1);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB"), 3);
  // The number and the date stay from the first save, even though again.date is the 13th. With a
  // fail, the whole quantity of 2.5 moves to the bad count and the pass count becomes 0. Only
  // last_time takes the new clock, 080509.
  QCOMPARE(header(env), QString("20261212001|QS-2603-001|1|0|2.5|0|2.5|1|1004|2026-12-12|080509"));
  // After the update the time column holds an empty string and no longer NULL, so the joined
  // string ends in "|".
  QCOMPARE(detail(env, "QS-2603-001-02"), QString("20261212001|119.0|120.0|불합격||1|080509|"));

  // The night shift of the same line is an inspection of its own, numbered on.
  Inspection night = sample();
  night.shift = "0";
  // A new header on the same day takes the next count: 001 is taken, so the night shift gets
  // 20261212002.
  QCOMPARE(saveInspection(night), SaveOutcome::Saved);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"), 2);
  QCOMPARE(env.scalar("SELECT process_num FROM Q_CHOJUNGJONGTEST_RESULT WHERE process_juya = '0'").toString(),
           QString("20261212002"));
}

void TstJajuSave::twoTerminalsLeaveOneHeader() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  // Both screens were loaded before either saved: the later save finds the earlier one's header
  // inside its transaction and updates it.
  Inspection first = sample();
  Inspection second = sample();
  second.rows[0].readings[0] = "812.3";
  second.inspectorNo = "1006";
  QCOMPARE(saveInspection(first), SaveOutcome::Saved);
  QCOMPARE(saveInspection(second), SaveOutcome::Saved);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"), 1);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB"), 3);
  // Field 0 is the number and field 8 the inspector. The first save's number survives, while the
  // later save's inspector and reading replace the earlier values.
  QCOMPARE(header(env).section('|', 0, 0) + "|" + header(env).section('|', 8, 8), QString("20261212001|1006"));
  QCOMPARE(detail(env, "QS-2603-001-01").section('|', 1, 1), QString("812.3"));
  // And the database itself keeps one header per product, shift and order line.
  QVERIFY(!test::Query().exec("INSERT INTO Q_CHOJUNGJONGTEST_RESULT (product_code, process_juya, seq, process_num) "
                     "VALUES ('FG-1001', '1', '20261212003001', '20261212002')"));
}

void TstJajuSave::itemAddedLaterIsStored() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  QCOMPARE(saveInspection(sample()), SaveOutcome::Saved);
  QVERIFY(env.exec("INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, process_test_num_sub, "
                   "testlist_code, spec_min, spec_max, sortby) VALUES "
                   "('QS-2603-001', 'QS-2603-001-04', 'A001', '', '', 4)"));
  Inspection in = sample();
  // With the number cleared, the save must find the stored header and file the new item under the
  // number 20261212001.
  in.number.clear();  // a screen that never knew the number
  in.rows << row("QS-2603-001-04", "양호");
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB"), 4);
  // Under the stored inspection's number, so the next load shows it.
  QCOMPARE(detail(env, "QS-2603-001-04").section('|', 0, 1), QString("20261212001|양호"));
  // The added item comes last in the list, and its stored reading shows in column 10.
  QCOMPARE(listed().rows.last().value(10), QString("양호"));
}

void TstJajuSave::headerUnderAnotherStandardIsRefused() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  Inspection old = sample();
  old.standardNo = "QS-2601-001";
  QCOMPARE(saveInspection(old), SaveOutcome::Saved);
  const QString before = header(env) + detail(env, "QS-2603-001-01");

  Inspection in = sample();
  in.rows[0] = row("QS-2603-001-01", "999");
  // A stored header under QS-2601-001 blocks a save under QS-2603-001. The save returns Failed
  // after one prompt that names the stored standard, and neither the header nor the detail
  // changes.
  QCOMPARE(saveInspection(in), SaveOutcome::Failed);
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked.first().text.contains(text::kOtherStandard.arg("QS-2601-001")));
  QCOMPARE(header(env) + detail(env, "QS-2603-001-01"), before);
}

void TstJajuSave::textStoredVerbatim() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  // The reading, the remark and the check carry quotes, comment marks and statements. They must be
  // stored character for character, and B_EMPLOYEE must still hold rows afterwards.
  const QString reading = "1'); DELETE FROM B_EMPLOYEE; --";
  Inspection in = sample();
  in.rows[0] = row("QS-2603-001-01", reading, "측정 불가", "", text::kFail, "O'Brien -- 재검 ;");
  in.rows[0].check = "'";
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QCOMPARE(env.scalar("SELECT x1 || '|' || x2 || '|' || contents_sub || '|' || process_check FROM "
                      "Q_CHOJUNGJONGTEST_RESULT_SUB WHERE process_test_num_sub = 'QS-2603-001-01'")
               .toString(),
           reading + "|측정 불가|O'Brien -- 재검 ;|'");
  QVERIFY(count(env, "SELECT COUNT(*) FROM B_EMPLOYEE") > 0);
  // And again through the update.
  in.rows[0].readings[0] = "2'--";
  QCOMPARE(saveInspection(in), SaveOutcome::Saved);
  QCOMPARE(detail(env, "QS-2603-001-01").section('|', 1, 1), QString("2'--"));
}

void TstJajuSave::numbersPerDay() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  // Another day's numbers and a number handed over do not disturb the day's count.
  QVERIFY(env.exec("INSERT INTO Q_CHOJUNGJONGTEST_RESULT (seq, product_code, process_juya, process_num, "
                   "process_test_date) VALUES ('X1', 'FG-1001', '1', '20261211007', '2026-12-11'), "
                   "('X2', 'FG-1001', '1', '20261212041', '2026-12-12')"));
  QCOMPARE(saveInspection(sample()), SaveOutcome::Saved);
  QCOMPARE(env.scalar("SELECT process_num FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = ?", {kSeq}).toString(),
           QString("20261212042"));
  // A number handed over is kept.
  Inspection given = sample();
  given.shift = "0";
  // A number given with the inspection is used as it is, even one from another day, and all three
  // details are stored under it.
  given.number = "20261201005";
  QCOMPARE(saveInspection(given), SaveOutcome::Saved);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE process_num = '20261201005'").toInt(), 3);
  // The last number of the day used: the save fails instead of wrapping, and writes nothing.
  QVERIFY(env.exec("UPDATE Q_CHOJUNGJONGTEST_RESULT SET process_num = '20261212999' WHERE seq = 'X2'"));
  Inspection other = sample();
  other.seq = "20261212004001";
  other.productCode = "FG-1002";
  const int headers = count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT");
  QCOMPARE(saveInspection(other), SaveOutcome::Failed);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"), headers);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE seq = '20261212004001'"), 0);
  QVERIFY(!env.prompts.asked.isEmpty());
}

void TstJajuSave::refusedBeforeAnything() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  // Empty, non-numeric, nan, inf and comma-separated quantities are all refused as BadQuantity. No
  // header is written and no prompt is raised.
  for (const char* q : {"", "abc", "nan", "inf", "1,2.3"}) {
    Inspection in = sample();
    in.quantity = q;
    QCOMPARE(saveInspection(in), SaveOutcome::BadQuantity);
  }
  Inspection empty = sample();
  empty.rows.clear();
  QCOMPARE(saveInspection(empty), SaveOutcome::NoRows);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"), 0);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstJajuSave::failureAnywhereKeepsTheStoredInspection() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  QCOMPARE(saveInspection(sample()), SaveOutcome::Saved);
  const QString before = header(env) + detail(env, "QS-2603-001-01") + detail(env, "QS-2603-001-03");
  // The last detail's update fails: the header and the first details stay as they were.
  QVERIFY(env.exec("CREATE TRIGGER fail_sub BEFORE UPDATE ON Q_CHOJUNGJONGTEST_RESULT_SUB "
                   "WHEN NEW.process_test_num_sub = 'QS-2603-001-03' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  Inspection in = sample();
  in.pass = false;
  in.rows[0].readings[0] = "800";
  QCOMPARE(saveInspection(in), SaveOutcome::Failed);
  QCOMPARE(header(env) + detail(env, "QS-2603-001-01") + detail(env, "QS-2603-001-03"), before);
  // The delete is all or nothing too.
  QVERIFY(env.exec("CREATE TRIGGER fail_del BEFORE DELETE ON Q_CHOJUNGJONGTEST_RESULT_SUB "
                   "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
  QVERIFY(!deleteInspection(kStandard, kProduct, "1", kSeq));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT"), 1);
}

void TstJajuSave::deleteRemovesOnlyThatInspection() {
  QFETCH(QString, driver);
  test::Env env;
  QVERIFY(env.openDb(driver, true));
  QCOMPARE(saveInspection(sample()), SaveOutcome::Saved);
  Inspection night = sample();
  night.shift = "0";
  QCOMPARE(saveInspection(night), SaveOutcome::Saved);
  // deleteInspection takes standard, product, shift and order line. Only the day shift's header
  // and details go; the night shift keeps its header and three details.
  QVERIFY(deleteInspection(kStandard, kProduct, "1", kSeq));
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT WHERE process_juya = '1'"), 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE process_juya = '1'"), 0);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT WHERE process_juya = '0'"), 1);
  QCOMPARE(count(env, "SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB WHERE process_juya = '0'"), 3);
}

QTEST_GUILESS_MAIN(TstJajuSave)
#include "tst_jajusave.moc"
