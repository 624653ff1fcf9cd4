/*
 * Implements clsSpread, the screens' wrapper over a grid. Every call reads or writes the
 * SpreadModel that sheet() returns: the bound view's sheet once Spr has set one, otherwise the
 * wrapper's own unbound sheet. Fills replace all rows from one read and then rebuild any row or
 * column merges as view spans. Column 0 of each row holds a row-state mark (new, new with input,
 * edited, deleted); the add, copy, key, cancel and delete helpers set it, and EditChk, InsertChk
 * and the find helpers read it. A lent QTimer drives the blinking of cells that match a value, and
 * an event filter on the view clears an unlocked cell on the Delete key.
 */
#include "toolkit/clsSpread.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "data/BusyPointer.h"
#include "data/Prompts.h"
#include "data/AppContext.h"
#include "toolkit/LengthLimit.h"
#include "toolkit/SpreadExport.h"

using namespace mes;
using namespace mes::spread;

namespace {

// A value handed to the grid as the screens hand it: numbers in the plain C form.
QString variantText(const QVariant& v) {
  // A null variant becomes empty text. Doubles and floats go through plainNumber rather than
  // QVariant's own conversion, and everything else goes through toString.
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return plainNumber(v.toDouble());
  return v.toString();
}

// The blink colour, 0x00BBGGRR.
constexpr unsigned kBlinkRed = 0x000000FF;

// These are the two marks of a row added in the grid and not yet saved. CancelRow removes such
// rows outright, and DeleteChk never marks them deleted.
bool isNewRow(const QString& m) { return m == mark::New || m == mark::NewInput; }

}  // namespace

clsSpread::clsSpread(QObject* parent) : QObject(parent) {}

clsSpread::~clsSpread() {
  // The filter is taken off the view so that a view outliving this wrapper no longer routes its
  // key presses here.
  if (cSPR) cSPR->removeEventFilter(this);
}

SpreadModel* clsSpread::sheet() const {
  // With no view bound, calls work on unbound_. Binding a view later switches to the view's sheet
  // and leaves whatever was written to unbound_ behind.
  return cSPR ? cSPR->sheet() : const_cast<SpreadModel*>(&unbound_);
}

void clsSpread::Spr(SpreadView* mSPR) {
  // The filter moves with the binding, so only the currently bound view has its Delete key handled
  // here; a null view unbinds.
  if (cSPR) cSPR->removeEventFilter(this);
  cSPR = mSPR;
  if (cSPR) cSPR->installEventFilter(this);
}

// --- filling

int clsSpread::SetbindRS(const SqlStatement& argSql, const QString& argCaption) {
  pointer::busy();
  // The whole result is fetched before the grid changes, so a failure keeps the old rows and
  // the new ones appear in one step however many there are.
  const ReadResult r = readRows(argSql, ReadPolicy::gridFill(), argCaption);
  pointer::normal();
  // The result is the new row count, so a successful fill with no records also returns 0, the same
  // as a failed read.
  if (r.status == ReadResult::Status::NoConnection) return -99;
  if (!r.ok()) return 0;
  sheet()->replaceRows(r.rows.rows());
  // Merges are rebuilt after the rows change, because their spans are derived from the cell texts.
  applyMerges();
  if (cSPR) cSPR->clearActiveCell();
  return sheet()->maxRows();
}

void clsSpread::fillSpread(const SqlStatement& argSql) {
  // Unlike SetbindRS, the rows are emptied before the read, so a failed read leaves an empty grid.
  // It passes no caption, shows no busy pointer and returns nothing.
  sheet()->setMaxRows(0);
  const ReadResult r = readRows(argSql, ReadPolicy::gridRefill(), QString());
  if (r.ok()) sheet()->replaceRows(r.rows.rows());
  applyMerges();
}

// --- cell access

void clsSpread::SetColor(int Col, int Col2, int Row, int Row2, unsigned argColor) {
  sheet()->setProp(Prop::BackColor, Block{Col, Col2, Row, Row2}, argColor);
}

QString clsSpread::GetValue(int Col, int Row) const { return sheet()->value(Col, Row); }

QString clsSpread::ValueWithColID(const QString& ColID, int Row) const {
  // An empty number or currency cell reads as "0" rather than empty; an ID that names no column
  // never gets that "0".
  const int col = sheet()->colFromId(ColID);
  const int type = sheet()->cellType(col, Row);
  if ((type == TypeNumber || type == TypeCurrency) && sheet()->text(col, Row).isEmpty())
    return col == kNoColumn ? QString() : QStringLiteral("0");
  return sheet()->value(col, Row);
}

void clsSpread::ValueWithColID(const QString& ColID, int Row, const QVariant& argValue) {
  SetValue(sheet()->colFromId(ColID), Row, argValue);
}

QPixmap clsSpread::PicWithColID(const QString& ColID, int Row) const {
  return sheet()->prop(Prop::Picture, sheet()->colFromId(ColID), Row).value<QPixmap>();
}

void clsSpread::PicWithColID(const QString& ColID, int Row, const QPixmap& argValue) {
  // A picture cell is stretched to fit and set on a white background, whatever colour the cell had
  // before.
  const Block cell = Block::cell(sheet()->colFromId(ColID), Row);
  sheet()->setProp(Prop::PictStretch, cell, true);
  sheet()->setProp(Prop::Picture, cell, argValue);
  sheet()->setProp(Prop::BackColor, cell, color::White);
}

QString clsSpread::GetText(int Col, int Row) const { return sheet()->text(Col, Row); }

QString clsSpread::GetCellNote(int Col, int Row) const { return sheet()->prop(Prop::Note, Col, Row).toString(); }

void clsSpread::SetValue(int Col, int Row, const QVariant& argValue) {
  sheet()->setValue(Col, Row, variantText(argValue));
}

void clsSpread::SetText(int Col, int Row, const QString& argValue) { sheet()->setText(Col, Row, argValue); }

void clsSpread::SetCellNote(int Col, int Row, const QVariant& argValue) {
  sheet()->setProp(Prop::Note, Col, Row, variantText(argValue));
}

QString clsSpread::TextWithColID(const QString& ColID, int Row) const {
  return sheet()->text(sheet()->colFromId(ColID), Row);
}

void clsSpread::TextWithColID(const QString& ColID, int Row, const QVariant& argValue) {
  sheet()->setText(sheet()->colFromId(ColID), Row, variantText(argValue));
}

void clsSpread::EntryWithColID(const QString& ColID, int Row, const QString& argValue) {
  // Only edit cells are cut, by leftWhole, to their MaxLength; any other cell type takes the text
  // whole.
  const int col = sheet()->colFromId(ColID);
  const bool edit = sheet()->cellType(col, Row) == TypeEdit;
  sheet()->setText(col, Row, edit ? leftWhole(argValue, sheet()->prop(Prop::MaxLength, col, Row).toInt()) : argValue);
}

void clsSpread::SetBolckText(int Col, int Col2, int Row, int Row2, const QString& argValue) {
  sheet()->setBlockText(Block{Col, Col2, Row, Row2}, argValue);
}

void clsSpread::SetCellText(const QString& argID, int argRow, const QString& argValue) {
  // An unknown ID changes nothing. So does any type other than edit, button and number, such as a
  // check box or date cell.
  const int col = sheet()->colFromId(argID);
  if (col == kNoColumn) return;
  switch (sheet()->cellType(col, argRow)) {
    case TypeEdit: sheet()->setText(col, argRow, argValue); break;
    case TypeButton: sheet()->setProp(Prop::ButtonText, col, argRow, argValue); break;
    case TypeNumber:
      // Empty text is the number 0; a text that is no number leaves the cell as it was.
      if (argValue.isEmpty())
        sheet()->setValue(col, argRow, QStringLiteral("0"));
      else if (const std::optional<double> d = parseNumber(argValue))
        sheet()->setValue(col, argRow, plainNumber(*d));
      else
        qCWarning(lcSpread) << "SetCellText: not a number, cell kept:" << argID << argRow << argValue;
      break;
    default: break;
  }
}

QString clsSpread::GetCellText(const QString& argID, int argRow) const {
  const int col = sheet()->colFromId(argID);
  // Date, edit and combo cells give their shown text; check box and number cells give their value.
  // Buttons and any other type read as empty.
  switch (sheet()->cellType(col, argRow)) {
    case TypeDate:
    case TypeEdit:
    case TypeCombo: return sheet()->text(col, argRow);
    case TypeCheckBox:
    case TypeNumber: return sheet()->value(col, argRow);
    default: return QString();
  }
}

void clsSpread::SetCellType(int Col, int Row, int argCellType) {
  sheet()->setProp(Prop::CellType, Col, Row, argCellType);
}

int clsSpread::GetCellType(int Col, int Row) const { return sheet()->cellType(Col, Row); }

QString clsSpread::GetColID(int Col) const { return sheet()->colId(Col); }

void clsSpread::SetCboAddList(int Col, int Row, const QString& argList, int argWidth) {
  // A list of blanks only, or no width, leaves what the cell had.
  if (!argList.trimmed().isEmpty()) sheet()->setProp(Prop::ComboList, Col, Row, argList);
  if (argWidth > 0) sheet()->setProp(Prop::ComboWidth, Col, Row, argWidth);
}

// Only the list is emptied; a width set through SetCboAddList stays.
void clsSpread::SetCboClsList(int Col, int Row) { sheet()->setProp(Prop::ComboList, Col, Row, QString()); }

void clsSpread::SetHAlign(int Col, int Row, int argAlign) { sheet()->setProp(Prop::HAlign, Col, Row, argAlign); }

void clsSpread::SetVAlign(int Col, int Row, int argAlign) { sheet()->setProp(Prop::VAlign, Col, Row, argAlign); }

void clsSpread::SetAlign(int Col, int Col2, int Row, int Row2, int argValign, int argHalign) {
  const Block b{Col, Col2, Row, Row2};
  sheet()->setProp(Prop::HAlign, b, argHalign);
  sheet()->setProp(Prop::VAlign, b, argValign);
}

void clsSpread::SetFormula(int Col, int Row, const QString& argFormula) {
  // Kept with the cell only: the terminal's grids compute nothing themselves.
  sheet()->setProp(Prop::Formula, Col, Row, argFormula);
}

void clsSpread::SetLock(int Col, int Row, int Col2, int Row2, bool argLock) {
  SpreadModel* s = sheet();
  // The arguments run Col, Row, Col2, Row2, but the Block is built as Col, Col2, Row, Row2.
  // Locking always paints the block white.
  const Block b{Col, Col2, Row, Row2};
  s->setProp(Prop::Lock, b, argLock);
  if (argLock) {
    s->setProp(Prop::BackColor, b, color::White);
    return;
  }
  // Unlocked key cells stay white, other unlocked cells turn pale yellow; the whole sheet goes
  // by the sheet's own tag, so it turns yellow, key columns included.
  auto unlockedColour = [s](int col) {
    // The tag is read for the whole column (row kAll), not for the individual cell.
    return s->prop(Prop::CellTag, col, kAll).toString() == kTagKey ? color::White : color::Editable;
  };
  if (Col == kAll && Row == kAll && Col2 == kAll && Row2 == kAll) {
    s->setProp(Prop::BackColor, b, unlockedColour(kAll));
  } else {
    // Columns may be given in either order. SetLock(5, 1, 3, 1, false) colours columns 3 to 5 of
    // row 1, each by its own tag; kAll on either side means every column.
    const bool allCols = Col == kAll || Col2 == kAll;
    const int first = allCols ? 1 : std::min(Col, Col2);
    const int last = allCols ? s->maxCols() : std::max(Col, Col2);
    for (int c = first; c <= last; ++c) s->setProp(Prop::BackColor, Block{c, c, Row, Row2}, unlockedColour(c));
  }
  // Only unlocking resets the text colour to black; locking leaves it unchanged.
  s->setProp(Prop::ForeColor, b, color::Black);
}

void clsSpread::SetAllLock(bool argLock) { SetLock(kAll, kAll, kAll, kAll, argLock); }

void clsSpread::SetForeColor(int Col, int Row, unsigned argColor) {
  sheet()->setProp(Prop::ForeColor, Col, Row, argColor);
}

void clsSpread::SetForeColor2(int Col, int Row, int Col2, int Row2, unsigned argColor) {
  sheet()->setProp(Prop::ForeColor, Block{Col, Col2, Row, Row2}, argColor);
}

QString clsSpread::GetColor(int Col, int Row) const {
  // The result is the BGR colour number as decimal text: orange reads "33023".
  return QString::number(sheet()->prop(Prop::BackColor, Col, Row).toUInt());
}

QString clsSpread::GetForeColor(int Col, int Row) const {
  return QString::number(sheet()->prop(Prop::ForeColor, Col, Row).toUInt());
}

// --- set-up and layout

void clsSpread::SetInit(int argMaxRow, int argMaxCol, int argRowHeight, int argOperationMode, double argFontSize,
                        bool argFontBold, bool argHeadInit, bool argUserColAction, const QString& argColHeaderRows,
                        bool argColUserResize) {
  // Everything the sheet held is cleared first. The header-row count is parsed from text: "2"
  // gives 2, while "" or any non-number gives 1.
  SpreadModel* s = sheet();
  s->clear();
  bool ok = false;
  const int headerRows = argColHeaderRows.trimmed().toInt(&ok);
  s->setHeaderRows(ok ? headerRows : 1);
  if (cSPR) {
    cSPR->setOperationMode(argOperationMode);
    cSPR->setEditModeReplace(true);
    cSPR->setUserResize(argColUserResize);
    cSPR->setUserColAction(argUserColAction);
  }
  s->setProp(Prop::BackColor, Block{}, color::White);
  s->setMaxRows(argMaxRow);
  s->setMaxCols(argMaxCol);
  s->setColWidth(0, 5);
  s->setRowHeight(kAll, argRowHeight);
  s->setSheetFont(argFontSize, argFontBold);
  // The first header row is 12-point bold and as tall as the data rows, whatever their font.
  if (argHeadInit) SetHeadInit(0, 12, true, argRowHeight);
  if (cSPR) cSPR->clearActiveCell();
}

void clsSpread::SetDataFillEvent(int Col, bool argRaiseEvent) {
  sheet()->setProp(Prop::DataFillEvent, Block{Col, Col, kAll, kAll}, argRaiseEvent);
}

void clsSpread::SetHeadInit(int argHeader, double argFontSize, bool argFontBold, int argRowHeight) {
  sheet()->setHeaderStyle(argHeader, argFontSize, argFontBold, argRowHeight);
}

void clsSpread::SetHeadInitRow(int argHeader, double argFontSize, bool argFontBold, int argColWidth) {
  // The grids have one row-header column.
  if (argHeader != 0) return;
  sheet()->setRowHeaderStyle(argFontSize, argFontBold);
  sheet()->setColWidth(0, argColWidth);
}

void clsSpread::SetColType(int argCol, const QString& argHeadName, const SprColType& colType) {
  SpreadModel* s = sheet();
  // Only columns 1 to maxCols exist, so SetInit must have set the column count first; any other
  // number is logged and ignored.
  if (argCol < 1 || argCol > s->maxCols()) {
    qCWarning(lcSpread) << "SetColType: no column" << argCol;
    return;
  }
  bool ok = false;
  const int header = colType.argSpreadHeader.trimmed().toInt(&ok);
  // The header text goes to the row parsed from argSpreadHeader, or to kHeaderRow when that text
  // is not a number.
  s->setText(argCol, ok ? header : kHeaderRow, argHeadName);
  s->setColId(argCol, colType.argColID);
  s->setColHidden(argCol, colType.argColHidden);
  s->setColWidth(argCol, colType.argColWidth);
  // Settings of the whole column hold for the rows a later fill brings.
  const Block column{argCol, argCol, kAll, kAll};
  s->setProp(Prop::CellTag, column, colType.argCellTag);
  s->setProp(Prop::CellType, column, colType.argCellType);
  switch (colType.argCellType) {
    case TypeNumber:
      // The largest value is all nines, with as many digits as MaxLength, the length held to
      // 1..300. So 5 gives 99999, 0 gives 9, and 400 gives 10^300 - 1.
      s->setProp(Prop::MaxValue, column, std::pow(10.0, std::clamp(colType.argMaxLength, 1, 300)) - 1);
      s->setProp(Prop::DecPlaces, column, colType.argDecPlaces);
      s->setProp(Prop::ShowSep, column, colType.argShowSep);
      break;
    case TypeEdit:
      s->setProp(Prop::MaxLength, column, colType.argMaxLength);
      s->setProp(Prop::MultiLine, column, colType.argMultiLine);
      break;
    case TypeTime: s->setProp(Prop::Time24, column, true); break;
    default: break;
  }
  s->setProp(Prop::HAlign, column, colType.argHalign);
  s->setProp(Prop::VAlign, column, colType.argValign);
  // A locked column is not repainted and keeps the background it had (white after SetInit). The
  // popup colour is set after the editable one, so a popup column always shows it.
  if (!colType.argLock) s->setProp(Prop::BackColor, column, color::Editable);
  if (colType.argPopup) s->setProp(Prop::BackColor, column, color::Popup);
  s->setProp(Prop::Lock, column, colType.argLock);
  s->setProp(Prop::Keypad, column, colType.argKeypad || colType.argPopup);
}

void clsSpread::SetColumns(const QList<Column>& columns, const Look& look, const QList<HeaderSpan>& spans) {
  // The grid starts with no rows, one column per entry, headers styled and column resizing on.
  SetInit(0, int(columns.size()), look.rowHeight, look.operationMode, look.fontSize, look.bold, true,
          look.userColAction, QString::number(look.headerRows), true);
  int n = 0;
  // Columns are numbered from 1 in list order. A column's headerRow 1 maps to kHeaderRow, 2 to the
  // row after it, and so on.
  for (const Column& c : columns)
    SetColType(++n, c.header,
               {.argColID = c.id,
                .argColWidth = c.width,
                .argCellTag = c.tag,
                .argCellType = c.type,
                .argMaxLength = c.maxLength,
                .argDecPlaces = c.decimals,
                .argHalign = c.align,
                .argColHidden = c.hidden,
                .argLock = c.locked,
                .argPopup = c.popup,
                .argKeypad = c.keypad,
                .argMultiLine = c.multiLine,
                .argSpreadHeader = QString::number(kHeaderRow + c.headerRow - 1)});
  // SPCellSpan's argRow parameter is the number of columns spanned, so s.columns goes there and
  // s.rows goes last.
  for (const HeaderSpan& s : spans)
    SPCellSpan(QString::number(s.column), s.columns, s.text, QString::number(kHeaderRow),
               QString::number(s.rows));
}

void clsSpread::SetFocus(int argCol, int argRow) {
  if (cSPR) cSPR->SetActiveCell(argCol, argRow);
}

void clsSpread::SetRowHidden(int argRow, bool argVisible) { sheet()->setRowHidden(argRow, argRow, argVisible); }

void clsSpread::SetRowHidden2(int Row, int Row2, bool argVisible) { sheet()->setRowHidden(Row, Row2, argVisible); }

void clsSpread::SetColHidden(int argCol, bool argVisible) { sheet()->setColHidden(argCol, argVisible); }

void clsSpread::SetInsertRow(int argRow, int argCol) {
  // This sets a single cell, given row first: it turns the editable colour and is unlocked.
  const Block b{argCol, argCol, argRow, argRow};
  sheet()->setProp(Prop::BackColor, b, color::Editable);
  sheet()->setProp(Prop::Lock, b, false);
}

void clsSpread::SetRowType(int argRow, const QString& argHeadName, const SprRowType& rowType) {
  SpreadModel* s = sheet();
  s->setText(kHeaderRow, argRow, argHeadName);
  s->setRowHidden(argRow, argRow, rowType.argRowHidden);
  s->setRowHeight(argRow, rowType.argRowHeight);
  // Row settings cover every column of the row. The number and edit extras mirror SetColType's,
  // except that no MaxValue is set.
  const Block row{kAll, kAll, argRow, argRow};
  s->setProp(Prop::CellType, row, rowType.argCellType);
  if (rowType.argCellType == TypeNumber) {
    s->setProp(Prop::DecPlaces, row, rowType.argDecPlaces);
    s->setProp(Prop::ShowSep, row, rowType.argShowSep);
  } else if (rowType.argCellType == TypeEdit) {
    s->setProp(Prop::MaxLength, row, rowType.argMaxLength);
  }
  s->setProp(Prop::HAlign, row, rowType.argHalign);
  s->setProp(Prop::VAlign, row, rowType.argValign);
}

// --- row-state marks and row checks

int clsSpread::OneAddRow(int argRow) {
  SpreadModel* s = sheet();
  int target = 0;
  // Example with 3 rows: OneAddRow(2) inserts at row 2, marked New; OneAddRow(10) inserts at row
  // 4, marked New; OneAddRow(0) appends row 4, and this branch sets no mark. The result is always
  // the new row count, not the position inserted.
  if (argRow >= 1) {
    target = std::min(argRow, s->maxRows() + 1);
    s->insertBlankRows(target, 1);
    s->setText(0, target, mark::New);
  } else {
    s->insertBlankRows(s->maxRows() + 1, 1);
    target = s->maxRows();
  }
  for (int c = 1; c <= s->maxCols(); ++c) {
    // Only key- and input-tagged cells are opened: key cells turn white and input cells the
    // editable colour, both with black text and unlocked.
    const QString tag = s->prop(Prop::CellTag, c, target).toString();
    if (tag != kTagKey && tag != kTagInput) continue;
    const Block cell = Block::cell(c, target);
    s->setProp(Prop::BackColor, cell, tag == kTagKey ? color::White : color::Editable);
    s->setProp(Prop::ForeColor, cell, color::Black);
    s->setProp(Prop::Lock, cell, false);
  }
  return s->maxRows();
}

void clsSpread::InsertRow() {
  SpreadModel* s = sheet();
  // The blank row goes below the active row, or at row 1 with no view. If the sheet refuses the
  // insert, nothing is marked.
  const int at = (cSPR ? cSPR->ActiveRow() : 0) + 1;
  if (!s->insertBlankRows(at, 1)) return;
  s->setText(0, at, mark::New);
  if (cSPR) cSPR->SetActiveCell(1, at);
}

void clsSpread::CancelRow() {
  if (!cSPR) return;
  const int first = cSPR->SelBlockRow();
  const int last = cSPR->SelBlockRow2();
  // A last row of -1 means no selection, and nothing changes.
  if (last == -1) return;
  // Bottom-up, so that a deletion never renumbers a row still to be visited.
  for (int r = last; r >= first; --r) {
    // New rows disappear. Any other row only loses its mark, so an edit or deletion mark is
    // withdrawn while the cell values stay as they are.
    if (isNewRow(sheet()->value(0, r)))
      sheet()->deleteRows(r, 1);
    else
      sheet()->setText(0, r, QString());
  }
}

void clsSpread::CopyRow(int argRow, int argBlankCol) {
  SpreadModel* s = sheet();
  if (argRow < 1 || argRow > s->maxRows()) return;
  // The copy goes directly below the row it copies (the callers pass the active row).
  const int copy = argRow + 1;
  s->insertBlankRows(copy, 1);
  // NewInput marks a new row that already has input, so EditChk counts the copy and CancelRow
  // removes it.
  s->setText(0, copy, mark::NewInput);
  // What the worker sees is copied; a number goes over as its value, so a quantity shown
  // without decimals keeps them.
  for (int c = 1; c <= s->maxCols(); ++c) s->setValue(c, copy, s->value(c, argRow));
  // argBlankCol names one column to empty in the copy; 0 or less keeps every value.
  if (argBlankCol >= 1) s->setText(argBlankCol, copy, QString());
  if (cSPR) {
    cSPR->SetActiveCell(1, copy);
    cSPR->setEditModeReplace(true);
    // The cursor lands on column 1 of the copy in replace mode, ready for typing.
    cSPR->editActiveCell();
  }
}

void clsSpread::KeyUpdateChk(int argKeyAscii, int argRow, QObject* argForm) {
  Q_UNUSED(argForm)
  SpreadModel* s = sheet();
  // A key press: Enter, or any key on an empty grid, marks nothing.
  if (argKeyAscii != 0 && (argKeyAscii == 13 || s->maxRows() == 0)) return;
  if (argRow < 1 || argRow > s->maxRows()) return;
  // The mark moves on: New becomes NewInput, NewInput stays, and anything else (no mark, Edited,
  // or even Deleted) becomes Edited. A key code of 0 skips the key test and always marks.
  const QString m = s->value(0, argRow);
  if (m == mark::New)
    s->setText(0, argRow, mark::NewInput);
  else if (m != mark::NewInput)
    s->setText(0, argRow, mark::Edited);
}

void clsSpread::DeleteChk() {
  if (!cSPR) return;
  const int first = cSPR->SelBlockRow();
  const int last = cSPR->SelBlockRow2();
  if (last == -1) return;
  bool newRows = false;
  // Rows already saved are marked Deleted. New rows are left alone and trigger the notice below
  // once, however many are selected.
  for (int r = first; r <= last; ++r) {
    if (isNewRow(sheet()->value(0, r)))
      newRows = true;
    else
      sheet()->setText(0, r, mark::Deleted);
  }
  if (newRows) {
    prompter().messageBox(QStringLiteral("입력한 데이타는 행취소 버턴을 누르세요."), kProgramTitle, PromptIcon::None);
    cSPR->setFocus();
  }
}

bool clsSpread::EditChk() const {
  // A bare New row (added, nothing typed) does not count as a change; NewInput, Deleted and Edited
  // do.
  for (int r = 1; r <= sheet()->maxRows(); ++r) {
    const QString m = sheet()->value(0, r);
    if (m == mark::NewInput || m == mark::Deleted || m == mark::Edited) return true;
  }
  return false;
}

int clsSpread::CheckPKField(int Row) const {
  const SpreadModel* s = sheet();
  if (Row < 1 || Row > s->maxRows()) return 0;
  // The result is the first key-tagged column with empty text. Columns start at 1, so 0 means
  // every key is filled or the row is out of range.
  for (int c = 1; c <= s->maxCols(); ++c)
    if (s->prop(Prop::CellTag, c, Row).toString() == kTagKey && s->text(c, Row).isEmpty()) return c;
  return 0;
}

void clsSpread::UnchkDelRow(const QString& argValue, int argColNo) {
  SpreadModel* s = sheet();
  // Every row whose value in that column equals argValue is deleted.
  if (argColNo < 1 || argColNo > s->maxCols()) return;
  int r = 1;
  while (r <= s->maxRows()) {
    if (s->value(argColNo, r) == argValue)
      s->deleteRows(r, 1);  // the next row moves up into r: look at r again
    else
      ++r;
  }
}

void clsSpread::gsSprPopup(const QString& argID, int argRow, bool argPopup) {
  const Block cell = Block::cell(sheet()->colFromId(argID), argRow);
  // The cell is locked either way; argPopup only chooses between the popup colour and white.
  sheet()->setProp(Prop::BackColor, cell, argPopup ? color::Popup : color::White);
  sheet()->setProp(Prop::Lock, cell, true);
}

void clsSpread::SPCellSpan(const QString& argColID, int argRow, const QString& argStr,
                           const QString& argSpreadHeader, const QString& argROW2) {
  bool okCol = false;
  bool okRow = false;
  // Column and header row must parse as numbers, or nothing happens. A missing or non-positive row
  // count becomes 1.
  const int col = argColID.trimmed().toInt(&okCol);
  const int row = argSpreadHeader.trimmed().toInt(&okRow);
  const int rows = std::max(1, argROW2.trimmed().toInt());
  if (!okCol || !okRow) return;
  // A negative row is a header row: the sheet keeps the span, with its row counted from
  // kHeaderRow. A data row becomes a view span in the view's zero-based cells, argRow columns
  // wide. For row 0 or with no view, there is no span, but the text is still written.
  if (row < 0) {
    sheet()->addHeaderSpan({col, row - kHeaderRow, argRow, rows});
  } else if (cSPR && col >= 1 && row >= 1) {
    cSPR->setSpan(row - 1, col - 1, rows, argRow);
  }
  sheet()->setText(col, row, argStr);
}

void clsSpread::reportDuplicate(int row) {
  prompter().messageBox(QString::number(row) + QStringLiteral(" 행에 중복된 값이 있습니다."),
                        QStringLiteral("입력오류"), PromptIcon::Critical);
}

bool clsSpread::DuplicateChk(const QString& argColID, int argRow) {
  const SpreadModel* s = sheet();
  const int col = s->colFromId(argColID);
  if (col == kNoColumn || argRow < 1 || argRow > s->maxRows()) return false;
  const QString needle = s->text(col, argRow);
  // search looks at the rows after its start row, so these two searches cover every row except
  // argRow, earlier rows first. The first hit is reported.
  int hit = s->search(col, 0, argRow - 1, needle);
  if (hit == -1) hit = s->search(col, argRow, s->maxRows(), needle);
  if (hit == -1) return false;
  reportDuplicate(hit);
  return true;
}

bool clsSpread::DuplicateChk2(const QString& argColID, const QString& argColID2, int argRow) {
  const SpreadModel* s = sheet();
  const int col = s->colFromId(argColID);
  const int col2 = s->colFromId(argColID2);
  if (col == kNoColumn || col2 == kNoColumn || argRow < 1 || argRow > s->maxRows()) return false;
  const QString first = s->text(col, argRow);
  const QString second = s->text(col2, argRow);
  // Each hit in the first column is checked against the second. argRow itself is skipped, and the
  // first row matching both columns is reported.
  for (int hit = s->search(col, 0, s->maxRows(), first); hit != -1; hit = s->search(col, hit, s->maxRows(), first)) {
    if (hit == argRow || s->text(col2, hit) != second) continue;
    reportDuplicate(hit);
    return true;
  }
  return false;
}

void clsSpread::DeleteRow(int argRow) { sheet()->deleteRows(argRow, 1); }

bool clsSpread::InsertChk() const { return FindInsertRow() != -1; }

int clsSpread::FindInsertRow() const {
  const int r = sheet()->search(0, 0, sheet()->maxRows(), mark::New);
  // A New row anywhere is found before any NewInput row: with NewInput at row 2 and New at row 7,
  // the result is 7.
  return r != -1 ? r : sheet()->search(0, 0, sheet()->maxRows(), mark::NewInput);
}

int clsSpread::FindRow(const QString& argStr) const {
  const int r = sheet()->search(0, 0, sheet()->maxRows(), argStr);
  return r == -1 ? 0 : r;
}

int clsSpread::FindRcount(const QString& argStr) const {
  int n = 0;
  // Each search resumes after the previous hit, counting every row whose mark equals argStr.
  for (int r = sheet()->search(0, 0, sheet()->maxRows(), argStr); r != -1;
       r = sheet()->search(0, r, sheet()->maxRows(), argStr))
    ++n;
  return n;
}

void clsSpread::ShadedRow(int argRowCount) {
  // Every argRowCount-th row is shaded: 3 shades rows 3, 6, 9 and so on. Counts below 1 would
  // never advance the loop, so they are refused.
  if (argRowCount < 1) return;
  for (int r = argRowCount; r <= sheet()->maxRows(); r += argRowCount)
    sheet()->setProp(Prop::BackColor, Block{kAll, kAll, r, r}, color::Shaded);
}

// --- blinking cells

void clsSpread::setUseTimer(QTimer* argTimer) {
  // The timer is lent, not owned: the old one is only disconnected, and a null argument leaves no
  // timer at all.
  if (tTimer) disconnect(tTimer, &QTimer::timeout, this, &clsSpread::blinkTick);
  tTimer = argTimer;
  if (tTimer) connect(tTimer, &QTimer::timeout, this, &clsSpread::blinkTick);
}

void clsSpread::EnableTimer(bool argEnable) {
  if (!tTimer) {
    qCWarning(lcSpread) << "EnableTimer: no timer lent (setUseTimer first)";
    return;
  }
  // The interval is reset to one second on every call, whatever the timer had.
  tTimer->setInterval(1000);
  if (argEnable)
    tTimer->start();
  else
    tTimer->stop();
}

void clsSpread::SetTwinkle(int Col, const QString& argGB) {
  // This sets the column and the value to match; SetColPos changes the column only and keeps the
  // value.
  lTwinkleCol = Col;
  sTwinkleValue = argGB;
}

void clsSpread::SetColPos(int Col) { lTwinkleCol = Col; }

void clsSpread::blinkTick() {
  // One repaint for the whole tick, not one per cell.
  const bool painting = cSPR && cSPR->updatesEnabled();
  if (painting) cSPR->setUpdatesEnabled(false);
  SpreadModel* s = sheet();
  // Column 0 is the row header, matched by its row-state mark: the blink column until one is
  // set, where every row without a mark blinks.
  const bool paintable = lTwinkleCol >= 0 && lTwinkleCol <= s->maxCols();
  // Colours alternate each tick: a white background with black text, then a red background with
  // white text.
  const unsigned back = bTwinkleOn ? color::White : kBlinkRed;
  const unsigned fore = bTwinkleOn ? color::Black : color::White;
  // Only rows that match on this tick are painted, so a row that stops matching keeps whichever
  // colours it last got.
  for (int r = 1; paintable && r <= s->maxRows(); ++r) {
    if (s->value(lTwinkleCol, r) != sTwinkleValue) continue;
    s->setProp(Prop::BackColor, lTwinkleCol, r, back);
    s->setProp(Prop::ForeColor, lTwinkleCol, r, fore);
  }
  bTwinkleOn = !bTwinkleOn;
  if (painting) cSPR->setUpdatesEnabled(true);
}

// --- merges

void clsSpread::SetRowMerge(int Row, int argMerge) {
  // A new setting for the same row or column replaces the old one, and all merges are rebuilt at
  // once.
  rowMerge_.insert(Row, argMerge);
  applyMerges();
}

void clsSpread::SetColMerge(int Col, int argMerge) {
  colMerge_.insert(Col, argMerge);
  applyMerges();
}

void clsSpread::applyMerges() {
  // With no view, or with no merge set, spans are left as they are. Otherwise every view span is
  // dropped and rebuilt from the merge settings alone.
  if (!cSPR || (rowMerge_.isEmpty() && colMerge_.isEmpty())) return;
  const SpreadModel* s = sheet();
  cSPR->clearSpans();
  auto covered = [this](int col, int row) {
    return cSPR->rowSpan(row - 1, col - 1) > 1 || cSPR->columnSpan(row - 1, col - 1) > 1;
  };
  // A column joins runs of equal, non-empty cells downwards; a restricted one only where the
  // column to its left holds equal cells as well.
  for (auto it = colMerge_.cbegin(); it != colMerge_.cend(); ++it) {
    const int c = it.key();
    if (it.value() == MergeNone || c < 1 || c > s->maxCols()) continue;
    int start = 1;
    // r runs one past the last row so the final run is closed. Column texts A, A, A, B, (empty)
    // give one span over rows 1 to 3; B stays alone, and an empty cell never joins or starts a
    // run. A restricted column 1 has no left neighbour and merges freely.
    for (int r = 2; r <= s->maxRows() + 1; ++r) {
      const bool same = r <= s->maxRows() && !s->text(c, r).isEmpty() && s->text(c, r) == s->text(c, start) &&
                        (it.value() != MergeRestricted || c == 1 || s->text(c - 1, r) == s->text(c - 1, start));
      if (same) continue;
      if (r - start > 1) cSPR->setSpan(start - 1, c - 1, r - start, 1);
      start = r;
    }
  }
  // A row joins runs of equal, non-empty cells to the right, around cells a column joined.
  for (auto it = rowMerge_.cbegin(); it != rowMerge_.cend(); ++it) {
    const int r = it.key();
    if (it.value() == MergeNone || r < 1 || r > s->maxRows()) continue;
    int start = 1;
    for (int c = 2; c <= s->maxCols() + 1; ++c) {
      const bool same = c <= s->maxCols() && !covered(c, r) && !s->text(c, r).isEmpty() &&
                        s->text(c, r) == s->text(start, r) &&
                        (it.value() != MergeRestricted || r == 1 || s->text(c, r - 1) == s->text(start, r - 1));
      if (same) continue;
      // A run whose first cell already lies in a column span gets no span, so row spans never
      // overlap column spans.
      if (c - start > 1 && !covered(start, r)) cSPR->setSpan(r - 1, start - 1, 1, c - start);
      start = c;
    }
  }
}

// --- spreadsheet export and print

void clsSpread::Excel_Convert(QWidget* argForm, const QString& argCenterHeader, const QString& argLeftHeader,
                              const QString& argRightHeader) {
  exportSheet(*sheet(), argForm, {ExportMode::Convert, argCenterHeader, argLeftHeader, argRightHeader, 2});
}

void clsSpread::Excel_Print(QWidget* argForm, const QString& argCenterHeader, const QString& argLeftHeader,
                            const QString& argRightHeader, int argOrientation) {
  exportSheet(*sheet(), argForm,
              {ExportMode::Print, argCenterHeader, argLeftHeader, argRightHeader, argOrientation});
}

// --- the Delete key

bool clsSpread::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cSPR && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    const int col = cSPR->ActiveCol();
    const int row = cSPR->ActiveRow();
    // Delete on an unlocked data cell, with no cell editor open, clears its value and swallows the
    // key. Every other key, and Delete anywhere else, goes on to the view.
    if (row >= 1 && col >= 1 && !cSPR->isEditing() &&
        !sheet()->isLocked(col, row)) {
      sheet()->setValue(col, row, QString());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
