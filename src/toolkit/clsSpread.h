#pragma once
// The grid wrapper every list and entry screen drives its grid through, so that all grids
// look and behave alike on the touch panel: tall rows, large fonts, blue headers, pale yellow
// where the worker may type, pale green where a picker opens, white for everything locked.
//
// A screen binds its grid (`Spr`), lays it out from its column table (`SetColumns`), fills
// it from a query (`SetbindRS`) and reads and writes cells by column id and row. Columns and
// rows count from 1; column 0 is the row header with the row-state marks; -1 means every
// column or every row. Nothing here throws: a row, column or id that does not exist gives
// empty text on reading and is ignored on writing.
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "toolkit/SpreadView.h"
#include "data/DbRead.h"

class QWidget;

// The settings of one column; field names and defaults as the screens have always passed them
// (designated initialisers keep them readable: {.id = "완료여부", .width = 12, .lock = true}).
struct SprColType {
  QString argColID = QString();
  int argColWidth = 10;
  QString argCellTag = mes::spread::kTagInput;
  int argCellType = mes::spread::TypeEdit;
  int argMaxLength = 60;  // an edit cell's length; a number cell's largest value in nines
  int argDecPlaces = 2;
  bool argShowSep = true;
  int argHalign = mes::spread::AlignLeft;
  int argValign = mes::spread::AlignMiddle;
  bool argColHidden = false;
  bool argLock = false;
  bool argPopup = false;
  bool argKeypad = false;  // the screen keys the column on a keypad: no on-screen keyboard
  bool argMultiLine = false;
  QString argSpreadHeader = QStringLiteral("-1000");  // the header row of the caption
};

// The settings of one row (SetRowType).
struct SprRowType {
  int argRowHeight = 12;
  int argCellType = mes::spread::TypeEdit;
  int argMaxLength = 60;
  int argDecPlaces = 2;
  bool argShowSep = true;
  int argHalign = mes::spread::AlignLeft;
  int argValign = mes::spread::AlignMiddle;
  bool argRowHidden = false;
};

class clsSpread : public QObject {
  Q_OBJECT
 public:
  explicit clsSpread(QObject* parent = nullptr);
  ~clsSpread() override;  // the terminator: lets go of the grid

  // Binds the wrapper to a screen's grid (replacing any earlier one).
  void Spr(mes::spread::SpreadView* mSPR);
  mes::spread::SpreadView* Spr() const { return cSPR; }

  // Replaces every row by the query's records, field c - 1 into column c whatever its alias.
  // Returns the row count; -99 when there is no connection and none can be made (the grid
  // keeps its rows); 0 after a failure, reported through gsErrorProc at argCaption (the grid
  // keeps its rows). The whole result is fetched before the grid changes.
  int SetbindRS(const mes::SqlStatement& argSql, const QString& argCaption = QString());

  void SetColor(int Col, int Col2, int Row, int Row2, unsigned argColor);
  QString GetValue(int Col, int Row) const;
  // Value by column id; "0" for an empty number or currency cell.
  QString ValueWithColID(const QString& ColID, int Row) const;
  void ValueWithColID(const QString& ColID, int Row, const QVariant& argValue);
  QPixmap PicWithColID(const QString& ColID, int Row) const;
  void PicWithColID(const QString& ColID, int Row, const QPixmap& argValue);
  QString GetText(int Col, int Row) const;
  QString GetCellNote(int Col, int Row) const;
  void SetValue(int Col, int Row, const QVariant& argValue);
  void SetText(int Col, int Row, const QString& argValue);
  void SetCellNote(int Col, int Row, const QVariant& argValue);

  // Row-state marks and row checks.
  int OneAddRow(int argRow = -1);
  void InsertRow();
  void CancelRow();
  void CopyRow(int argRow = 0, int argBlankCol = 0);
  void KeyUpdateChk(int argKeyAscii, int argRow, QObject* argForm = nullptr);
  void DeleteChk();
  bool EditChk() const;
  int CheckPKField(int Row) const;

  void SetCellType(int Col, int Row, int argCellType);
  int GetCellType(int Col, int Row) const;
  QString GetColID(int Col) const;
  void SetCboAddList(int Col, int Row, const QString& argList = QString(), int argWidth = 0);
  void SetHAlign(int Col, int Row, int argAlign = mes::spread::AlignLeft);
  void SetVAlign(int Col, int Row, int argAlign = mes::spread::AlignMiddle);
  void SetAlign(int Col, int Col2, int Row, int Row2, int argValign = mes::spread::AlignMiddle,
                int argHalign = mes::spread::AlignCentre);
  // The query's values cell by cell; it empties the grid first and keeps it empty on a failure.
  void fillSpread(const mes::SqlStatement& argSql);
  void SetFormula(int Col, int Row, const QString& argFormula);
  void SetLock(int Col, int Row, int Col2, int Row2, bool argLock = true);
  void SetAllLock(bool argLock = true);
  void SetForeColor(int Col, int Row, unsigned argColor);
  void SetForeColor2(int Col, int Row, int Col2, int Row2, unsigned argColor = mes::spread::color::Black);

  void SetInit(int argMaxRow, int argMaxCol, int argRowHeight = 12, int argOperationMode = 0,
               double argFontSize = 9, bool argFontBold = false, bool argHeadInit = true,
               bool argUserColAction = true, const QString& argColHeaderRows = QStringLiteral("1"),
               bool argColUserResize = true);
  void SetDataFillEvent(int Col, bool argRaiseEvent);
  void SetCboClsList(int Col, int Row);
  void SetHeadInit(int argHeader = 0, double argFontSize = 9, bool argFontBold = true, int argRowHeight = 25);
  void SetHeadInitRow(int argHeader = 0, double argFontSize = 9, bool argFontBold = true, int argColWidth = 10);
  void SetColType(int argCol, const QString& argHeadName, const SprColType& colType = {});
  // Lays the grid out anew from its column table: no rows, the table's columns in its order,
  // the look's rows and face, then the joined header cells in their order.
  void SetColumns(const QList<mes::spread::Column>& columns, const mes::spread::Look& look = {},
                  const QList<mes::spread::HeaderSpan>& spans = {});
  void SetFocus(int argCol, int argRow);
  void SetRowHidden(int argRow, bool argVisible = true);
  void SetRowHidden2(int Row, int Row2, bool argVisible = true);
  void SetColHidden(int argCol, bool argVisible = true);
  void SetInsertRow(int argRow, int argCol = -1);
  void SetRowType(int argRow, const QString& argHeadName, const SprRowType& rowType = {});

  QString TextWithColID(const QString& ColID, int Row) const;
  void TextWithColID(const QString& ColID, int Row, const QVariant& argValue);
  // A worker's entry that reaches a cell other than through its editor (a keypad's answer, and
  // what a scanner typed into the keypad): an edit cell keeps at most its length, in whole
  // characters, as its editor cuts what is typed, so that the entry fits the column it is saved in.
  void EntryWithColID(const QString& ColID, int Row, const QString& argValue);

  void SetBolckText(int Col, int Col2, int Row, int Row2, const QString& argValue);
  // Writes by the cell's type: an edit cell's text, a button's caption, a number cell's value
  // (0 for empty text; a text that is no number leaves the cell as it was).
  void SetCellText(const QString& argID, int argRow, const QString& argValue);
  // Reads by the cell's type: the text of date, edit and combo cells, the value of number and
  // check-box cells, empty text for every other type.
  QString GetCellText(const QString& argID, int argRow) const;

  void UnchkDelRow(const QString& argValue, int argColNo);
  void gsSprPopup(const QString& argID, int argRow, bool argPopup);
  // Joins header cells: argColID is the first column's number as text (a "0" is the corner),
  // argRow the number of columns, argROW2 the number of header rows.
  void SPCellSpan(const QString& argColID, int argRow, const QString& argStr,
                  const QString& argSpreadHeader = QStringLiteral("-1000"), const QString& argROW2 = QStringLiteral("1"));
  bool DuplicateChk(const QString& argColID, int argRow);
  bool DuplicateChk2(const QString& argColID, const QString& argColID2, int argRow);
  void DeleteRow(int argRow);
  bool InsertChk() const;
  int FindInsertRow() const;
  int FindRow(const QString& argStr) const;
  int FindRcount(const QString& argStr) const;
  QString GetColor(int Col, int Row) const;
  QString GetForeColor(int Col, int Row) const;
  void ShadedRow(int argRowCount);

  // Blinking cells: every tick of a timer the screen lends, the cells of one column whose value
  // equals the blink value turn red with white text, then white with black text, and so on
  // (the first tick paints red). Other cells are never touched. The column starts as 0, the
  // row header, with an empty value: until SetTwinkle, every row without a mark blinks there.
  void setUseTimer(QTimer* argTimer);
  // Starts (interval 1000 ms) or stops the lent timer; without one, nothing happens.
  void EnableTimer(bool argEnable);
  void SetTwinkle(int Col, const QString& argGB);
  void SetColPos(int Col);
  void blinkTick();

  // Merge modes: how equal neighbouring cells of a row or a column are shown as one.
  enum MergeMode : int { MergeNone = 0, MergeAlways = 1, MergeRestricted = 2 };
  void SetRowMerge(int Row, int argMerge);
  void SetColMerge(int Col, int argMerge);
  int RowMerge(int Row) const { return rowMerge_.value(Row, MergeNone); }
  int ColMerge(int Col) const { return colMerge_.value(Col, MergeNone); }

  // The grid with its header rows as a workbook in the export folder, laid out for printing,
  // then opened in the spreadsheet program (Convert) or shown in the print preview (Print).
  // The caption is argForm's window title. The grid itself is never changed.
  void Excel_Convert(QWidget* argForm, const QString& argCenterHeader = QString(),
                     const QString& argLeftHeader = QString(), const QString& argRightHeader = QString());
  // argOrientation 1 portrait, 2 landscape.
  void Excel_Print(QWidget* argForm, const QString& argCenterHeader = QString(),
                   const QString& argLeftHeader = QString(), const QString& argRightHeader = QString(),
                   int argOrientation = 2);

 protected:
  // The Delete key on the bound grid empties an unlocked active cell that is not being edited.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  mes::spread::SpreadModel* sheet() const;
  // Joins equal neighbours where a row or column merges (after every fill and merge change).
  void applyMerges();
  void reportDuplicate(int row);
  QPointer<mes::spread::SpreadView> cSPR;
  // Stands in while no grid is bound, so that a call before Spr cannot fail.
  mes::spread::SpreadModel unbound_;

  QPointer<QTimer> tTimer;
  int lTwinkleCol = 0;
  QString sTwinkleValue;
  bool bTwinkleOn = false;
  QHash<int, int> rowMerge_;
  QHash<int, int> colMerge_;
};
