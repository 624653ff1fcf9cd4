/*
 * Maps a save transaction's result to a SaveOutcome and its notice, and runs a numbered save
 * (first write, number draw, then rows) in one transaction.
 */
#include "rules/quality/QualitySave.h"

#include "data/AppContext.h"
#include "data/Clock.h"
#include "rules/quality/QualityTexts.h"

namespace mes::quality {

SaveOutcome outcomeOf(const TxResult& result) {
  if (result.ok()) return SaveOutcome::Saved;
  // A failure that no box has told becomes Untold, whose notice says the save failed.
  return result.untold() ? SaveOutcome::Untold : SaveOutcome::Failed;
}

QString outcomeNotice(SaveOutcome outcome) {
  switch (outcome) {
    case SaveOutcome::Saved: return shared_text::kSaved;
    case SaveOutcome::BadQuantity: return jaju::text::kQuantityNotNumber;
    case SaveOutcome::BadExceedsInspected: return inspection::text::kBadExceedsInspected;
    case SaveOutcome::Untold: return shared_text::kSaveFailed;
    case SaveOutcome::NoRows:
    case SaveOutcome::Failed: return QString();
  }
  return QString();
}

SaveOutcome saveNumbered(const QString& location, const SqlStatement& first, const NumberDraw& draw,
                         const NumberedRows& rows) {
  // Read once, so the drawn number's day and the rows' time stamps agree even across midnight.
  const QDateTime now = clock().now();
  return outcomeOf(execTx(location, [&](SqlTx& tx) -> std::optional<SqlList> {
    if (!tx.exec(first)) return std::nullopt;
    const auto number = draw(tx, now.date());
    if (!number) return std::nullopt;
    return rows(*number, now);
  }));
}

}  // namespace mes::quality
