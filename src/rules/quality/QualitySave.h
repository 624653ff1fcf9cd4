#pragma once
// What the three quality saves share: the one outcome that the process inspection, the article
// inspection and the rework save end with, what the worker is told of it, and the numbered save
// whose day's number is drawn inside its own transaction.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "data/ModDB.h"

namespace mes::quality {

// How a quality save ended.
enum class SaveOutcome {
  Saved,
  NoRows,               // an empty grid: nothing was done
  BadQuantity,          // the inspected quantity is no number: nothing was run
  BadExceedsInspected,  // the bad quantities add up to more than the inspected: nothing was run
  // Failed and rolled back without a box: a statement missed its one row (another terminal
  // saved first, or a posting found its product not once in the master), or the failure could
  // only be logged while a box was open. Nothing was written; the caller tells the worker.
  Untold,
  Failed,  // failed and rolled back; a box (the data access's, or the save's own) has said why
};

// The outcome of a save's transaction.
SaveOutcome outcomeOf(const TxResult& result);

// What the worker is shown once the save has ended: the save, the refusal's reason, or the
// failure nothing has told yet. Empty text where there is nothing to add (an empty grid, or a
// failure whose box has been shown).
QString outcomeNotice(SaveOutcome outcome);

// Draws the day's next document number inside the saving transaction; nullopt fails the save.
using NumberDraw = std::function<std::optional<QString>(SqlTx& tx, const QDate& day)>;
// The statements of a save numbered `number`, saved at `now`.
using NumberedRows = std::function<SqlList(const QString& number, const QDateTime& now)>;

// One numbered save at the clock's now, in one write transaction that reports under location.
// The save's own row is locked first, by its first write (the order's release, the defect's
// closure), as every save locks; a first write that misses its one row ends the save untold.
// Then the number is drawn under the transaction's write lock, so that a second terminal waits
// for this save to end before it reads the day's highest number, and the statements are built
// under it. Shows nothing of its own.
SaveOutcome saveNumbered(const QString& location, const SqlStatement& first, const NumberDraw& draw,
                         const NumberedRows& rows);

}  // namespace mes::quality
