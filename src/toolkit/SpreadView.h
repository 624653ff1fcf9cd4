#pragma once
// The grid control of the screens (each screen calls its own `ss`): a table view over a
// SpreadModel with a column header of several rows and joined header cells, tall touch rows,
// the row-state marks in its row header, and the events the screens handle, reported with the
// grid's 1-based column and row. Screens lay it out, fill it and address its cells through
// clsSpread; they read its row count, active cell and column lookup here directly.
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <memory>
#include <vector>

#include "toolkit/SpreadModel.h"

namespace mes::spread {

// The column header: as many rows as the sheet has header rows, with joined cells.
class SpreadHeader : public QHeaderView {
  Q_OBJECT
 public:
  SpreadHeader(SpreadModel* sheet, QWidget* parent);
  QSize sizeHint() const override;

  // A header cell as it is drawn: its box in the viewport (joined cells span their visible
  // columns and rows), the room its caption has inside the box, the caption and its font.
  struct Cell {
    QRect box;
    QRect textRoom;
    QString text;
    QFont font;
  };
  std::vector<Cell> cells() const;
  // How a caption is set in its room: centred, a line feed or a space giving a second line.
  static constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;
  // A header row's height in pixels.
  int rowPixels(int headerRow) const;
  // Rows grow by this factor with a full screen's height (see stretch()).
  void setDown(double down) { down_ = down; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SpreadModel* sheet_;
  double down_ = 1.0;
  mutable QHash<QString, int> lineHeights_;  // a caption's line height, by face and caption
};

// The row header: the style's look, or the colours a row's header was given (a blinking
// column 0), which a style sheet would otherwise paint over.
class SpreadRowHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit SpreadRowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override;
};

// How a selected cell is drawn: its own colour (a status, an editable cell) under the
// selection's tint, and its text in its own colour made dark or light enough to read on that,
// at a contrast of at least 4.5:1.
struct SelectedLook {
  QColor back;
  QColor text;
};
SelectedLook selectedLook(const QColor& back, const QColor& text);

// Paints cells by their type (buttons, check boxes, pictures, numbers) and opens the editor
// a cell's type asks for.
class SpreadDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  bool replaceOnEdit = true;

 signals:
  void buttonClicked(const QModelIndex& index);
  // Enter closed the editor: the grid moves to the cell below.
  void enterPressed();

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  bool eventFilter(QObject* object, QEvent* event) override;
};

class SpreadView : public QTableView {
  Q_OBJECT
 public:
  explicit SpreadView(QWidget* parent = nullptr);

  SpreadModel* sheet() const { return sheet_; }

  // What the screens read (and a few set) of their grid directly.
  int MaxRows() const { return sheet_->maxRows(); }
  void setMaxRows(int n) { sheet_->setMaxRows(n); }
  int MaxCols() const { return sheet_->maxCols(); }
  // 0 while no cell is active: after a set-up or a fill, until the worker touches a row.
  int ActiveRow() const;
  int ActiveCol() const;
  int GetColFromID(const QString& id) const { return sheet_->colFromId(id); }
  // The first and the last row of the selected block; -1 when nothing is selected.
  int SelBlockRow() const;
  int SelBlockRow2() const;

  // Makes a cell the active cell; a cell that does not exist leaves none active.
  void SetActiveCell(int col, int row);
  void clearActiveCell();
  // Opens the active cell's editor (edit mode).
  void editActiveCell();
  bool isEditing() const { return state() == EditingState; }

  // Interaction settings: operation mode 0 edits cell by cell, 1 is read-only, 2 selects whole
  // rows (row mode), 3 to 5 select rows without editing.
  void setOperationMode(int mode);
  int operationMode() const { return operationMode_; }
  void setEditModeReplace(bool on);
  void setUserResize(bool on);
  void setUserColAction(bool on) { userColAction_ = on; }
  bool userColAction() const { return userColAction_; }

  // A full screen's grid grows with the screen (see toolkit/Panel.h): its columns by across,
  // its rows and header by down, its letters by fonts, now and at every later set-up and fill.
  void stretch(double across, double down, double fonts = 1.0);
  // A dialog's grid shows every column: when the columns' widths need more room than the grid
  // has, all of them are narrowed in proportion (the worker chooses a row by what it shows, so
  // none may lie out of sight). A column the worker drags wider may still make the grid scroll.
  void setFitColumns(bool on);

 signals:
  void Click(int col, int row);
  void DblClick(int col, int row);
  void ButtonClicked(int col, int row);
  // The worker changed a cell; changes by program never raise it.
  void Change(int col, int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A finger's drag on the rows goes to the kinetic scroller; a touch that does not drag reaches
  // the grid as a touch, once it has ended.
  bool viewportEvent(QEvent* event) override;

 private:
  // A cell the worker types into on the on-screen keyboard: an unlocked text cell that opens
  // no keypad.
  bool typedOnKeyboard(const QModelIndex& index) const;
  void applyLayout();
  void applyWidths();
  // A sheet width in pixels, stretched as this grid is.
  int widthPixels(int widthUnits) const;
  void moveDown();

  SpreadModel* sheet_;
  SpreadHeader* header_;
  SpreadDelegate* delegate_;
  int operationMode_ = 0;
  bool userColAction_ = true;
  bool rowsShaped_ = false;  // some row had its own height or was hidden
  double across_ = 1.0;
  double down_ = 1.0;
  bool fitColumns_ = false;
  int scrollBar_ = 0;  // the scroll bars' width in pixels
  std::vector<int> appliedWidths_;  // the pixel width last given to each column from the sheet
  // The touch being held back until it is known to be no drag.
  std::unique_ptr<QMouseEvent> heldTouch_;
  bool scrolledByTouch_ = false;  // this touch dragged, or stopped the rows' running
};

// Pixels of a column width: a unit is about one character of the lists' 12-point bold face
// (10 pixels at the design's scale), so the main list's visible columns fill the panel.
int columnPixels(int widthUnits);

}  // namespace mes::spread
