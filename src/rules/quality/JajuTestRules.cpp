/*
 * Lays out the first, middle and last article inspection grid, loads its rows and stored result,
 * judges readings against each item's limits, and saves or deletes the inspection. The grid query
 * joins the product's registered standard items to any stored header and detail rows for that
 * order and shift, so an item not yet saved shows empty readings. judgeReading decides each cell,
 * judgeRow decides a row over its shown readings, and overallPass decides the inspection from the
 * row verdicts. saveInspection reads the stored header under an update lock inside one
 * transaction. It then inserts a new header or updates the stored one, and inserts or updates each
 * detail row by its item number.
 */
#include "rules/quality/JajuTestRules.h"

#include <QSet>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/ModBas.h"
#include "data/Quantity.h"

namespace mes::jaju {

// Readings are named x1, x2 and so on, which are the names the grid, the query's aliases and the
// detail table's columns all share.
QString col::reading(int n) { return QStringLiteral("x%1").arg(n); }

const QList<spread::Column>& gridColumns() {
  using namespace spread;
  // Widths are the design's, trimmed where needed so that the visible columns fit the screen's
  // grid without a horizontal scroll bar.
  static const QList<Column> columns = [] {
    // Every column is headed by its own id on the second header row, leaving the first row to the
    // spans.
    auto text = [](const QString& id, int width, Align align, bool hidden, bool locked) {
      return Column{.header = id, .id = id, .width = width, .align = align, .hidden = hidden,
                    .locked = locked, .headerRow = 2};
    };
    // These ten fixed columns sit at positions 0 to 9 of the list; the spans in gridSpans depend
    // on these positions, so reordering the list moves the spans off their columns.
    QList<Column> c = {
        text(col::kItemNo, 20, AlignLeft, true, true),
        text(col::kTypeName, 12, AlignLeft, false, true),
        text(col::kItemCode, 10, AlignCentre, true, true),
        text(col::kItemName, 15, AlignLeft, false, true),
        text(col::kStandard, 18, AlignLeft, false, true),
        text(col::kMin, 8, AlignCentre, false, true),
        text(col::kMax, 8, AlignCentre, false, true),
        text(col::kUnit, 6, AlignCentre, false, true),
        text(col::kGauge, 6, AlignCentre, true, true),
        text(col::kSamples, 7, AlignCentre, false, true),
    };
    c[4].multiLine = true;  // 기준 wraps
    // The readings: the first, middle and last article shown, six more stored but hidden.
    const QString rounds[] = {QStringLiteral("1회"), QStringLiteral("2회"), QStringLiteral("3회")};
    for (int n = 1; n <= kReadings; ++n) {
      // Readings up to kJudged are shown at width 12 and the later ones hidden at width 7, all
      // unlocked; the headers cycle every three, so x5 is headed like x2.
      Column x = text(col::reading(n), n <= kJudged ? 12 : 7, AlignCentre, n > kJudged, false);
      x.header = rounds[(n - 1) % 3];
      x.keypad = true;
      c.append(x);
    }
    // The check column is hidden, yet it is keyed with the keypad like the readings.
    c.append(text(col::kCheck, 15, AlignCentre, true, false));
    c.back().keypad = true;
    c.append(text(col::kVerdict, 8, AlignCentre, false, true));
    c.append(text(col::kRemark, 13, AlignCentre, true, false));
    c.append(text(col::kInspectorNo, 13, AlignCentre, true, false));
    c.append(text(col::kComplete, 13, AlignCentre, true, false));
    c.append(text(col::kInspector, 13, AlignCentre, true, false));
    return c;
  }();
  return columns;
}

// Span numbers run one above the list positions in gridColumns: span 9 is the gauge at position 8,
// span 11 is x1 at position 10, and span 20 is the check column at position 19.
const QList<spread::HeaderSpan>& gridSpans() {
  // Column numbers of the table above.
  static const QList<spread::HeaderSpan> spans = {
      {.column = 0, .columns = 1, .rows = 2, .text = QString()},
      {.column = 2, .columns = 3, .rows = 1, .text = QStringLiteral("검사항목")},
      {.column = 5, .columns = 4, .rows = 1, .text = QStringLiteral("SPEC")},
      {.column = 11, .columns = 1, .rows = 2, .text = QStringLiteral("초물")},
      {.column = 12, .columns = 1, .rows = 2, .text = QStringLiteral("중물")},
      {.column = 13, .columns = 1, .rows = 2, .text = QStringLiteral("종물")},
      {.column = 20, .columns = 1, .rows = 2, .text = col::kCheck},
      {.column = 9, .columns = 1, .rows = 2, .text = col::kGauge},
      {.column = 10, .columns = 1, .rows = 2, .text = col::kSamples},
      {.column = 21, .columns = 1, .rows = 2, .text = col::kVerdict},
      {.column = 22, .columns = 1, .rows = 2, .text = col::kRemark},
  };
  return spans;
}

// Only that exact text gives "1"; anything else, including the text with spaces around it, gives
// "0".
QString shiftDigit(const QString& lbljuya) {
  return lbljuya == QStringLiteral("주간") ? QStringLiteral("1") : QStringLiteral("0");
}

// Placeholders bind in order: shift and seq for the header join, seq for the order join, seq for
// the detail join, then the product for WHERE. Only standards with reg_yn '1' list items. The
// inner join on the work order returns no rows when seq is not an order for this product. Without
// a stored header, the inspector falls back to the order's worker.
SqlStatement inspectionQuery(const QString& productCode, const QString& seq, const QString& shift) {
  QString readings;
  // Each reading line ends in a comma, which the fixed select list after it continues.
  for (int n = 1; n <= kReadings; ++n)
    readings += QStringLiteral("\n    COALESCE(Q_SRS.x%1, '') AS [x%1],").arg(n);
  // The details are those of the stored header (its number); product and shift are the
  // header's too, named again so that the detail key's index finds them.
  return SqlStatement(
      QStringLiteral("\nSELECT"
                     "\n    Q_SSS.process_test_num_sub AS [세부출하검사번호],"
                     "\n    B_TLT.testlist_type_name AS [유형명],"
                     "\n    B_TL.testlist_code AS [검사항목코드],"
                     "\n    B_TL.testlist_name AS [항목명],"
                     "\n    Q_SSS.spec_std AS [기준],"
                     "\n    Q_SSS.spec_min AS [MIN],"
                     "\n    Q_SSS.spec_max AS [MAX],"
                     "\n    Q_SSS.spec_unit AS [단위],"
                     "\n    Q_SSS.process_test_gu AS [검사구],"
                     "\n    Q_SSS.process_siryo_su AS [시료수],") +
          readings +
          QStringLiteral(
              "\n    COALESCE(Q_SRS.process_check, '') AS [검사확인],"
              "\n    COALESCE(Q_SRS.process_test_result_sub, '') AS [판정],"
              "\n    COALESCE(Q_SRS.contents_sub, '') AS [비고],"
              "\n    COALESCE(Q_SR.process_tester_id, '') AS [검사자사번],"
              "\n    CAST(COALESCE(Q_SR.process_test_check, '0') AS VARCHAR(30)) AS [등록완료유무],"
              "\n    COALESCE(B_EM.employee_name, B_EM2.employee_name) AS [검사자]"
              "\nFROM B_PRODUCT_MASTER B_PM"
              "\nJOIN B_CAR B_C ON B_PM.car_code = B_C.car_code"
              "\nJOIN Q_CHOJUNGJONGTEST_STD Q_SS ON B_PM.product_code = Q_SS.product_code"
              "\nJOIN Q_CHOJUNGJONGTEST_STD_SUB Q_SSS ON Q_SS.process_test_num = Q_SSS.process_test_num"
              "\nLEFT JOIN Q_CHOJUNGJONGTEST_RESULT Q_SR ON B_PM.product_code = Q_SR.product_code"
              "\n    AND Q_SR.process_juya = ? AND Q_SR.seq = ?"
              "\nJOIN B_JAKUPJISI_MASTER B_JM ON B_JM.product_code = B_PM.product_code AND B_JM.seq = ?"
              "\nLEFT JOIN Q_CHOJUNGJONGTEST_RESULT_SUB Q_SRS"
              "\n    ON Q_SRS.product_code = Q_SR.product_code AND Q_SRS.process_juya = Q_SR.process_juya"
              "\n    AND Q_SSS.process_test_num_sub = Q_SRS.process_test_num_sub"
              "\n    AND Q_SR.process_num = Q_SRS.process_num AND Q_SRS.seq = ?"
              "\nJOIN B_TESTLIST B_TL ON Q_SSS.testlist_code = B_TL.testlist_code"
              "\nJOIN B_TESTLIST_TYPE B_TLT ON B_TL.testlist_type_code = B_TLT.testlist_type_code"
              "\nLEFT JOIN B_EMPLOYEE B_EM ON B_EM.employee_no = Q_SR.process_tester_id"
              "\nLEFT JOIN B_EMPLOYEE B_EM2 ON B_EM2.employee_no = B_JM.employee_no"
              "\nWHERE Q_SS.product_code = ? AND Q_SS.reg_yn = '1'"
              "\nORDER BY Q_SSS.sortby, Q_SSS.process_test_num, Q_SSS.process_test_num_sub"),
      {shift, seq, seq, seq, productCode});
}

SqlStatement picturePathQuery(const QString& standardNo) {
  // COALESCE gives an empty path, rather than null, for a standard that has no picture.
  return SqlStatement(QStringLiteral("\nSELECT COALESCE(path, '')"
                                     "\nFROM Q_CHOJUNGJONGTEST_STD"
                                     "\nWHERE process_test_num = ?"),
                      {standardNo});
}

// A blank result gives nullopt, meaning no verdict to show; otherwise only exactly "1" after
// trimming is a pass, and "0" or any other text is a fail.
std::optional<bool> storedPass(const QString& productCode, const QString& seq, const QString& shift) {
  // The header's own key; the standard it is stored under takes no part, as in the grid's query.
  const QVariant result = gfGetValue(
      SqlStatement(QStringLiteral("\nSELECT COALESCE(process_test_result, '')"
                                  "\nFROM Q_CHOJUNGJONGTEST_RESULT"
                                  "\nWHERE product_code = ? AND process_juya = ? AND seq = ?"),
                   {productCode, shift, seq}),
      kCaption);
  const QString r = result.toString().trimmed();
  if (r.isEmpty()) return std::nullopt;
  return r == QStringLiteral("1");
}

// ---------------------------------------------------------------------------------------------
// Judgement

std::optional<double> numberOf(const QString& text) { return qty::parseNumber(text); }

// A reading that parses as a number is measured against whichever limits parse. A reading that is
// not a number passes only when it is empty or, upper-cased, equals the ok or good word. Examples
// with min 10 and max 20: 15 passes, and 25 fails and turns red. With only max 20, a reading of 25
// fails but is not coloured. With neither limit, 15 fails.
ReadingVerdict judgeReading(const QString& min, const QString& max, const QString& reading) {
  if (const auto v = numberOf(reading)) {
    const auto lo = numberOf(min);
    const auto hi = numberOf(max);
    // With both limits a reading outside them turns red; against one limit only the verdict
    // shows the failure.
    if (lo && hi) return (*lo <= *v && *v <= *hi) ? ReadingVerdict{} : ReadingVerdict{false, true};
    if (hi) return {*v <= *hi, false};
    if (lo) return {*v >= *lo, false};
    return {false, false};  // a number with nothing to measure it against
  }
  const QString word = reading.toUpper();
  // An empty reading passes here; inputComplete is where a missing reading is caught.
  if (word == text::kOk || word == text::kGood || word.isEmpty()) return {};
  return {false, true};  // "NG" and every other text
}

// Only the first kJudged readings take part, so the hidden ones never change a row's verdict. Any
// failing reading clears the row's pass, while red is kept per reading for colouring each cell.
RowVerdict judgeRow(const QString& min, const QString& max, const std::array<QString, kJudged>& readings) {
  RowVerdict row;
  for (int i = 0; i < kJudged; ++i) {
    const ReadingVerdict r = judgeReading(min, max, readings[size_t(i)]);
    row.red[size_t(i)] = r.red;
    if (!r.pass) row.pass = false;
  }
  return row;
}

// Every shown reading of every row must be keyed; an empty list of rows counts as complete.
bool inputComplete(const QList<std::array<QString, kJudged>>& rows) {
  for (const auto& r : rows)
    for (const QString& x : r)
      if (x.isEmpty()) return false;
  return true;
}

// Only a verdict equal to the fail word fails the inspection; empty or other verdicts do not.
bool overallPass(const QStringList& rowVerdicts) { return !rowVerdicts.contains(text::kFail); }

// ---------------------------------------------------------------------------------------------
// Save and delete

namespace {

const QString kHeaderTable = QStringLiteral("Q_CHOJUNGJONGTEST_RESULT");
const QString kNumberColumn = QStringLiteral("process_num");

// Gives "x1, x2, …" in the same order detailInsert binds the readings.
QString readingColumns() {
  QStringList x;
  for (int n = 1; n <= kReadings; ++n) x << QStringLiteral("x%1").arg(n);
  return x.join(QStringLiteral(", "));
}

// Example: placeholders(3) gives "?, ?, ?".
QString placeholders(int n) {
  QStringList q;
  for (int i = 0; i < n; ++i) q << QStringLiteral("?");
  return q.join(QStringLiteral(", "));
}

// prod_no, lot_no and bigo are bound empty and process_test_select is always "0". The quantity
// goes to the pass count or the bad count by the verdict, with zero in the other. The trailing 1
// asks for exactly one affected row.
SqlStatement headerInsert(const Inspection& in, const QString& number, const QVariant& q,
                          const QVariant& passed, const QVariant& failed, const QString& today,
                          const QString& now) {
  return SqlStatement(
      QStringLiteral("\nINSERT INTO Q_CHOJUNGJONGTEST_RESULT"
                     "\n    (prod_no, seq, product_code, process_test_num, process_test_check,"
                     "\n     process_test_result, process_test_select, process_test_su, process_tester_id,"
                     "\n     lot_no, process_test_date, process_pass_su, process_bad_su, process_num,"
                     "\n     process_juya, bigo, last_date, last_time, user_id)"
                     "\nVALUES (%1)")
          .arg(placeholders(19)),
      {QString(), in.seq, in.productCode, in.standardNo, QString(in.complete ? "1" : "0"),
       QString(in.pass ? "1" : "0"), QStringLiteral("0"), q, in.inspectorNo, QString(),
       in.date.toString(QStringLiteral("yyyy-MM-dd")), passed, failed, number, in.shift, QString(),
       today, now, gUserID},
      1);
}

// Keyed by product, shift, standard and seq, and also expecting one row; it clears lot_no and bigo
// and rewrites the verdict, the counts and the inspector.
SqlStatement headerUpdate(const Inspection& in, const QVariant& q, const QVariant& passed,
                          const QVariant& failed, const QString& today, const QString& now) {
  return SqlStatement(
      QStringLiteral("\nUPDATE Q_CHOJUNGJONGTEST_RESULT"
                     "\nSET process_test_check = ?, process_test_result = ?, process_test_select = ?,"
                     "\n    process_test_su = ?, process_tester_id = ?, lot_no = ?, bigo = ?,"
                     "\n    process_pass_su = ?, process_bad_su = ?, last_date = ?, last_time = ?, user_id = ?"
                     "\nWHERE product_code = ? AND process_juya = ? AND process_test_num = ? AND seq = ?"),
      {QString(in.complete ? "1" : "0"), QString(in.pass ? "1" : "0"), QStringLiteral("0"), q,
       in.inspectorNo, QString(), QString(), passed, failed, today, now, gUserID, in.productCode,
       in.shift, in.standardNo, in.seq},
      1);
}

// The placeholder count is taken from the bound list itself, so it keeps up with the number of
// readings the row carries.
SqlStatement detailInsert(const Inspection& in, const Row& r, const QString& number,
                          const QString& today, const QString& now) {
  QVariantList b{in.seq, in.standardNo, r.itemNo, in.date.toString(QStringLiteral("yyyy-MM-dd")),
                 in.productCode, number};
  for (const QString& x : r.readings) b << x;
  b << r.check << r.verdict << in.shift << r.remark << today << now << gUserID;
  return SqlStatement(
      QStringLiteral("\nINSERT INTO Q_CHOJUNGJONGTEST_RESULT_SUB"
                     "\n    (seq, process_test_num, process_test_num_sub, process_test_date, product_code,"
                     "\n     process_num, %1,"
                     "\n     process_check, process_test_result_sub, process_juya, contents_sub,"
                     "\n     last_date, last_time, user_id)"
                     "\nVALUES (%2)")
          .arg(readingColumns(), placeholders(int(b.size()))),
      b, 1);
}

// Unlike the inserts, this update passes no expected row count, and it binds [time] as an empty
// string.
SqlStatement detailUpdate(const Inspection& in, const Row& r, const QString& today, const QString& now) {
  QStringList sets;
  QVariantList b;
  for (int n = 1; n <= kReadings; ++n) {
    sets << QStringLiteral("x%1 = ?").arg(n);
    b << r.readings[size_t(n - 1)];
  }
  // Bound in SET order first, then the four WHERE keys.
  b << r.check << r.verdict << r.remark << today << now << QString() << gUserID << in.productCode
    << in.shift << r.itemNo << in.seq;
  // "time" is a keyword in places; quoted, it is the column on both engines.
  return SqlStatement(
      QStringLiteral("\nUPDATE Q_CHOJUNGJONGTEST_RESULT_SUB"
                     "\nSET %1,"
                     "\n    process_check = ?, process_test_result_sub = ?, contents_sub = ?,"
                     "\n    last_date = ?, last_time = ?, [time] = ?, user_id = ?"
                     "\nWHERE product_code = ? AND process_juya = ? AND process_test_num_sub = ? AND seq = ?")
          .arg(sets.join(QStringLiteral(", "))),
      b);
}

}  // namespace

// Refuses before any database work when there are no rows or the quantity is not a number. The
// whole quantity counts as passed when the inspection passes and as failed otherwise. Example: a
// quantity of 50 on a fail binds passed 0 and failed 50.
SaveOutcome saveInspection(const Inspection& in) {
  if (in.rows.isEmpty()) return SaveOutcome::NoRows;
  const auto quantity = qty::parseNumber(in.quantity);
  if (!quantity) return SaveOutcome::BadQuantity;
  const QVariant q = qty::quantityValue(*quantity);
  const QVariant zero = qty::quantityValue(0);
  const QVariant passed = in.pass ? q : zero;
  const QVariant failed = in.pass ? zero : q;

  // One clock reading stamps the header and every detail, so they share the same date and time.
  const QDateTime clockNow = clock().now();
  const QString today = clockNow.toString(QStringLiteral("yyyy-MM-dd"));
  const QString now = clockNow.toString(QStringLiteral("HHmmss"));

  const TxResult saved = execTx(kCaption, [&](SqlTx& tx) -> std::optional<SqlList> {
    // Read under the write lock: a second terminal saving the same inspection waits here, then
    // finds this one's header and updates it.
    const auto header = tx.open(SqlStatement(
        QStringLiteral("\nSELECT process_test_num, process_num FROM Q_CHOJUNGJONGTEST_RESULT%1"
                       "\nWHERE product_code = ? AND process_juya = ? AND seq = ?")
            .arg(tx.dialect().updateLock()),
        {in.productCode, in.shift, in.seq}));
    if (!header) return std::nullopt;

    SqlList list;
    QString number;
    QSet<QString> stored;
    // With no stored header, the screen's number is kept if it has one; otherwise a number is
    // drawn for the inspection's date inside this transaction.
    if (header->eof()) {
      number = in.number;
      if (number.isEmpty()) {
        const auto drawn = gfNextDocNo(tx, kHeaderTable, kNumberColumn,
                                       in.date.toString(QStringLiteral("yyyyMMdd")));
        if (!drawn) return std::nullopt;
        number = *drawn;
      }
      list << headerInsert(in, number, q, passed, failed, today, now);
    } else {
      const QString storedStandard = header->text(0);
      // A stored header under another standard, compared ignoring case and spaces, stops the save
      // with a message naming that standard, so two standards' items never share one number.
      if (storedStandard.trimmed().compare(in.standardNo.trimmed(), Qt::CaseInsensitive) != 0) {
        tx.fail(text::kOtherStandard.arg(storedStandard));
        return std::nullopt;
      }
      // Items the standard gained later join the stored inspection, under its number.
      number = header->text(1);
      list << headerUpdate(in, q, passed, failed, today, now);
      const auto details = tx.open(SqlStatement(
          QStringLiteral("\nSELECT process_test_num_sub FROM Q_CHOJUNGJONGTEST_RESULT_SUB%1"
                         "\nWHERE product_code = ? AND process_juya = ? AND seq = ?")
              .arg(tx.dialect().updateLock()),
          {in.productCode, in.shift, in.seq}));
      if (!details) return std::nullopt;
      // Stored item numbers are upper-cased, and the rows below are matched upper-cased too, so a
      // difference in case cannot insert a second detail for the same item.
      for (const QVariantList& d : details->rows()) stored.insert(d.value(0).toString().toUpper());
    }
    // Each row is updated when its item is already stored and inserted otherwise; under a new
    // header nothing is stored, so every row is inserted.
    for (const Row& r : in.rows) {
      if (stored.contains(r.itemNo.toUpper()))
        list << detailUpdate(in, r, today, now);
      else
        list << detailInsert(in, r, number, today, now);
    }
    return list;
  });
  return quality::outcomeOf(saved);
}

// Unlike the save's lookups, both deletes also require the standard number, so rows stored under
// another standard stay. Header and details go to gfExecSQLList as one list, and its result is
// returned.
bool deleteInspection(const QString& standardNo, const QString& productCode, const QString& shift,
                      const QString& seq) {
  const QVariantList key{standardNo, productCode, shift, seq};
  const SqlList list{
      SqlStatement(QStringLiteral("\nDELETE FROM Q_CHOJUNGJONGTEST_RESULT"
                                  "\nWHERE process_test_num = ? AND product_code = ? AND process_juya = ? AND seq = ?"),
                   key),
      SqlStatement(QStringLiteral("\nDELETE FROM Q_CHOJUNGJONGTEST_RESULT_SUB"
                                  "\nWHERE process_test_num = ? AND product_code = ? AND process_juya = ? AND seq = ?"),
                   key),
  };
  return gfExecSQLList(list, kCaption);
}

}  // namespace mes::jaju
