#pragma once
// The first, middle and last article inspection apart from its screen: the grid's columns and
// the query that fills them, the judgement of the readings against the item's limits, the
// roll-up into the overall verdict, and the save and the delete of one inspection (a header per
// product, shift and work order line, a detail row per standard item), each in one transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "data/GridColumns.h"
#include "data/ModDB.h"
#include "rules/quality/QualitySave.h"
#include "rules/quality/QualityTexts.h"

namespace mes::jaju {

// The screen's caption, which every data-access call of the screen passes as its location.
inline const QString kCaption = QStringLiteral("자주검사등록");

// Column ids of the inspection grid, in grid order.
namespace col {
inline const QString kItemNo = QStringLiteral("세부출하검사번호");
inline const QString kTypeName = QStringLiteral("유형명");
inline const QString kItemCode = QStringLiteral("검사항목코드");
inline const QString kItemName = QStringLiteral("항목명");
inline const QString kStandard = QStringLiteral("기준");
inline const QString kMin = QStringLiteral("MIN");
inline const QString kMax = QStringLiteral("MAX");
inline const QString kUnit = QStringLiteral("단위");
inline const QString kGauge = QStringLiteral("검사구");
inline const QString kSamples = QStringLiteral("시료수");
// x1..x9: the readings; x1, x2 and x3 are the first, middle and last article.
QString reading(int n);
inline const QString kCheck = QStringLiteral("검사확인");
inline const QString kVerdict = QStringLiteral("판정");
inline const QString kRemark = QStringLiteral("비고");
inline const QString kInspectorNo = QStringLiteral("검사자사번");
inline const QString kComplete = QStringLiteral("등록완료유무");
inline const QString kInspector = QStringLiteral("검사자");
}  // namespace col

constexpr int kReadings = 9;  // x1..x9 are stored
constexpr int kJudged = 3;    // x1..x3 are shown and judged

// The grid's 25 columns (captions in the second header row) and the joined cells of the first.
const QList<spread::Column>& gridColumns();
const QList<spread::HeaderSpan>& gridSpans();

// The shift digit of the shift label: exactly "주간" is the day shift "1", anything else "0".
QString shiftDigit(const QString& lbljuya);

// One row per item of every standard of the product that is in use, in display order, with
// what is stored for this product, shift and work order line (empty texts where nothing is);
// the inspector is the stored one, else the work order's worker.
SqlStatement inspectionQuery(const QString& productCode, const QString& seq, const QString& shift);
// The picture path of a standard (empty text for none).
SqlStatement picturePathQuery(const QString& standardNo);
// The overall verdict stored for the product, shift and work order line: true for a pass, false
// for a fail; nullopt when nothing is stored (or the read failed, and its box has said why).
std::optional<bool> storedPass(const QString& productCode, const QString& seq, const QString& shift);

// ---- Judgement

// A limit or a reading that reads as a number: trimmed text in the C locale, finite.
std::optional<double> numberOf(const QString& text);

struct ReadingVerdict {
  bool pass = true;
  bool red = false;  // the reading's own text turns red
};
// One reading against the item's limits (texts as the grid shows them).
ReadingVerdict judgeReading(const QString& min, const QString& max, const QString& reading);

struct RowVerdict {
  bool pass = true;
  std::array<bool, kJudged> red{};  // per reading x1..x3
  QString text() const { return pass ? text::kPass : text::kFail; }
};
// A row: it fails when any of its first, middle and last article readings fails.
RowVerdict judgeRow(const QString& min, const QString& max, const std::array<QString, kJudged>& readings);

// True when no judged reading of any row is empty.
bool inputComplete(const QList<std::array<QString, kJudged>>& rows);
// The overall verdict: pass unless some row's verdict is the failing one (empty counts as pass).
bool overallPass(const QStringList& rowVerdicts);

// ---- Save and delete

struct Row {
  QString itemNo;  // 세부출하검사번호
  std::array<QString, kReadings> readings;
  QString check;    // 검사확인
  QString verdict;  // 판정
  QString remark;   // 비고
};

// What the screen holds at the save.
struct Inspection {
  QString seq;            // lbl_seq
  QString productCode;    // lblProduct_code
  QString standardNo;     // lbltest_num
  QString number;         // lbl_jaju_num: empty draws a new one at the first save
  QString shift;          // shiftDigit(lbljuya)
  QString inspectorNo;    // lblemployee_no
  QString quantity;       // lblipha_su as it stands
  bool pass = false;      // optPass
  bool complete = false;  // optCheck
  QDate date;             // dtptest_date
  QList<Row> rows;
};

using quality::SaveOutcome;

// Inserts the inspection the first time and updates it afterwards, in one transaction under the
// write lock: the header of the product, shift and work order line, and a detail row per item
// (an item the standard gained after the first save is inserted). A header stored under another
// standard number is refused, not passed over (Failed, with its box). The number is drawn inside
// the transaction. NoRows for an empty grid and BadQuantity run nothing.
SaveOutcome saveInspection(const Inspection& in);

// Deletes the header and the details of the inspection in one transaction; true when committed
// (the failure has shown its box).
bool deleteInspection(const QString& standardNo, const QString& productCode, const QString& shift,
                      const QString& seq);

}  // namespace mes::jaju
