#pragma once
// What the defect entry and the downtime entry share: a modal grid of codes with a quantity
// each, keyed on the numeric keypad when its cell is touched or typed into it from a keyboard
// (either way a quantity that is no count its column holds is refused, and the cell keeps its
// value), emptied by the Delete key, and read back as rows for the save. A save that fails keeps
// the window open with everything keyed.
#include <QList>
#include <QString>

#include "rules/production/EntryGrids.h"
#include "toolkit/GridDialog.h"

class EntryGridDialog : public mes::GridDialog {
  Q_OBJECT
 public:
  // The rows as the save reads them.
  QList<mes::entry::Row> rows() const;

 protected:
  // The columns a row is read from; remark may be empty (the row has no remark).
  struct RowColumns {
    QString code;
    QString quantity;
    QString remark;
  };
  EntryGridDialog(const Design& design, const RowColumns& columns, QWidget* parent)
      : GridDialog(design, parent), columns_(columns) {}
  // The window's design on the shared layout: a grid over two buttons, "등록" and close, on
  // the entries' blue, the columns laid out as both entries lay theirs.
  static Design entryDesign(const QString& name, int widthTwips, const QList<mes::spread::Column>& columns);
  // A quantity, keyed or typed, as its column stores it; an emptied cell stays empty (it counts
  // as 0).
  std::optional<QString> checkEntry(const QString& colId, const QString& entry) const override;
  QString refusal(const QString& colId) const override;
  // After a save that failed without a word from the database (the run is gone).
  static void tellSaveFailed(const mes::TxResult& r);

 private:
  RowColumns columns_;
};
