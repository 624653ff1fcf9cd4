/*
 * Lays out the window that both entries share and supplies GridDialog's hooks: checkEntry vets
 * each edit, rows reads the grid back for the subclass's save, and tellSaveFailed speaks only for
 * a failure not yet reported.
 */
#include "screens/production/EntryGridDialog.h"

#include "rules/production/ProductionTexts.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/clsSpread.h"

using namespace mes;

namespace {
// Both entries are as tall as each other; only their widths differ.
constexpr int kHeight = 9060;
constexpr int kMargin = 120;
constexpr int kButtonWidth = 2700;
constexpr int kButtonHeight = 1320;
constexpr int kButtonGap = 150;
}  // namespace

GridDialog::Design EntryGridDialog::entryDesign(const QString& name, int width,
                                                const QList<spread::Column>& columns) {
  // The buttons start at 9060 − 120 − 1320 = 7620 and the grid ends 150 above them, so it is 7350
  // tall; at the defect entry's 13335 width, close sits at 10515 and save at 7665.
  const int buttonTop = kHeight - kMargin - kButtonHeight;
  const int closeLeft = width - kMargin - kButtonWidth;
  return {.name = name,
          .size = {width, kHeight},
          .grid = {kMargin, kMargin, width - 2 * kMargin, buttonTop - kMargin - kButtonGap},
          .columns = columns,
          .look = {.rowHeight = 40, .fontSize = 16, .userColAction = false},
          .saveCaption = QStringLiteral("등록"),
          .save = {closeLeft - kButtonGap - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight},
          .close = {closeLeft, buttonTop, kButtonWidth, kButtonHeight},
          .background = rgbColor(19, 150, 227),
          .centred = true};
}

std::optional<QString> EntryGridDialog::checkEntry(const QString& colId, const QString& entry) const {
  // Only the quantity column is vetted, so any other column keeps its text exactly as typed.
  if (colId != columns_.quantity) return entry;
  if (entry.trimmed().isEmpty()) return QString();
  const auto quantity = entry::keyedQuantity(entry);
  if (!quantity) return std::nullopt;
  return QString::number(*quantity);
}

QString EntryGridDialog::refusal(const QString&) const { return production::text::kQuantityRefused; }

// Grid rows are read from 1 to MaxRows; without a remark column every row's remark is empty text.
QList<entry::Row> EntryGridDialog::rows() const {
  QList<entry::Row> out;
  for (int r = 1; r <= ss->MaxRows(); ++r)
    out.append({CS1->TextWithColID(columns_.code, r),
                CS1->GetValue(ss->GetColFromID(columns_.quantity), r),
                columns_.remark.isEmpty() ? QString() : CS1->TextWithColID(columns_.remark, r)});
  return out;
}

void EntryGridDialog::tellSaveFailed(const TxResult& r) {
  if (r.untold()) notice(production::text::kSaveFailed);
}
