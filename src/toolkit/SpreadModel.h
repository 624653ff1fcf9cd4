#pragma once
// The sheet behind every grid of the terminal, numbered the way the screens address their grids:
// data columns 1..MaxCols and rows 1..MaxRows, column 0 the row header (where the row-state
// marks live), header rows -1000 (first) and -999 (second), and -1 for "every column" or
// "every row". A setting made on a whole column, row or the sheet holds for every cell it
// covers, rows added later included; where settings of several levels meet a cell, the one
// written last wins (so a sheet-wide unlock beats the columns' earlier locks, and a refill,
// which brings new rows, drops every colour the screen gave the old ones).
//
// Out-of-range rows, columns and unknown column ids never throw and never reach other cells:
// reads give empty text, writes are ignored (and logged under "mes.spread").
#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/GridColumns.h"
#include "data/Quantity.h"

Q_DECLARE_LOGGING_CATEGORY(lcSpread)

namespace mes::spread {

constexpr int kAll = -1;           // every column, or every row
constexpr int kHeaderRow = -1000;  // the first column-header row; -999 the second
constexpr int kNoColumn = -2;      // the column of an id that no column carries: no member reaches it

// BGR colour numbers (0x00BBGGRR) of the grids.
namespace color {
constexpr unsigned White = 0x00FFFFFF;       // sheet, locked cells, a "PK" cell of a new row
constexpr unsigned Editable = 0x00C0FFFF;    // pale yellow: the worker may type here
constexpr unsigned Popup = 0x00AFFED5;       // pale green: the screen opens a picker here
constexpr unsigned Shaded = 0x00E0E0E0;      // ShadedRow
constexpr unsigned HeaderBack = 0x00FDDED9;  // very light blue
constexpr unsigned HeaderDark = 0x00FF8080;  // header edges
constexpr unsigned HeaderText = 0x00C53F27;  // strong blue
constexpr unsigned Outline = 0x00FFC0C0;     // cell borders
constexpr unsigned Selection = 0x00F7DCAA;   // light sky blue
constexpr unsigned Black = 0x00000000;
}  // namespace color

// Row-state marks in the row header, compared as whole texts.
namespace mark {
inline const QString New = QStringLiteral("☞");       // new row, nothing entered yet
inline const QString NewInput = QStringLiteral("▶");  // new row with input, or a copied row
inline const QString Edited = QStringLiteral("√");    // existing row, edited
inline const QString Deleted = QStringLiteral("X");   // existing row marked for deletion
}  // namespace mark

// The per-cell settings that can be made on a cell, a row, a column or the sheet.
enum class Prop : int {
  BackColor,
  ForeColor,
  Lock,
  CellType,
  CellTag,
  HAlign,
  VAlign,
  MaxLength,
  MultiLine,
  DecPlaces,
  ShowSep,
  MaxValue,
  Time24,
  ButtonText,
  ComboList,
  ComboWidth,
  Picture,
  PictStretch,
  Note,
  Formula,
  DataFillEvent,
  Keypad,  // touching the cell opens one of the program's keypads (or a picker): no typing there
};

// A block of cells in the grid's numbering; -1 in a column or a row means all of them.
struct Block {
  int col = kAll;
  int col2 = kAll;
  int row = kAll;
  int row2 = kAll;
  static Block cell(int col, int row) { return {col, col, row, row}; }
};

// The number shown by a number cell, and the plain value it stands for.
QString formatNumber(double value, int decimals, bool separator);
// Plain number text and its reading are the quantity module's.
using qty::parseNumber;
using qty::plainNumber;

class SpreadModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Role {
    CellTypeRole = Qt::UserRole + 1,
    ValueRole,
    LockRole,
    ComboListRole,
    ButtonTextRole,
    MaxLengthRole,
    PictureRole,
    KeypadRole,
  };

  explicit SpreadModel(QObject* parent = nullptr);
  ~SpreadModel() override;

  // --- QAbstractTableModel (0-based indexes: model row r is grid row r + 1)
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The worker's own edits (editors, check boxes); they alone raise userEdited.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // --- size
  int maxRows() const { return int(rows_.size()); }
  int maxCols() const { return int(cols_.size()); }
  void setMaxRows(int n);
  void setMaxCols(int n);
  // Every row and column goes, with its content and settings, and the sheet's settings too.
  void clear();

  // --- settings by cell, row, column or sheet. Column 0, the row header, takes its own back
  // and text colours row by row (a block of column 0 alone); nothing else reaches it.
  QVariant prop(Prop p, int col, int row) const;
  void setProp(Prop p, const Block& block, const QVariant& value);
  void setProp(Prop p, int col, int row, const QVariant& value) { setProp(p, Block::cell(col, row), value); }
  int cellType(int col, int row) const { return prop(Prop::CellType, col, row).toInt(); }
  bool isLocked(int col, int row) const { return prop(Prop::Lock, col, row).toBool(); }

  // --- content. Text is what the cell shows, Value the plain value behind it (they differ
  // for number cells). Column 0 is the row's mark; rows -1000.. are the column headers.
  QString text(int col, int row) const;
  QString value(int col, int row) const;
  // Both write every cell of a -1 column or row; false when nothing was written (a text that
  // is no number on a number cell, a cell that does not exist).
  bool setText(int col, int row, const QString& text);
  bool setValue(int col, int row, const QString& value);
  bool setBlockText(const Block& block, const QString& text);

  // --- columns
  QString colId(int col) const;
  void setColId(int col, const QString& id);
  // kNoColumn for an id that no column carries (and for the empty id).
  int colFromId(const QString& id) const;
  int colWidth(int col) const;  // in the grid's width units; column 0 is the row header
  void setColWidth(int col, int width);
  bool colHidden(int col) const;
  void setColHidden(int col, bool hidden);

  // --- rows
  int rowHeight(int row) const;  // in points; -1 is every row's default
  void setRowHeight(int row, int height);
  bool rowHidden(int row) const;
  void setRowHidden(int row, int row2, bool hidden);
  bool anyRowHidden() const;
  bool anyRowHeight() const;
  // Blank rows at a position (rows there and below move down); at may be MaxRows + 1.
  bool insertBlankRows(int at, int count);
  bool deleteRows(int at, int count);
  // Replaces every row by these values (field c - 1 into column c), in one reset: column
  // settings stay, everything of the old rows goes. Values are converted by the column's type.
  void replaceRows(const QList<QVariantList>& records);
  // What the worker types into a cell passes this check before it is stored (a change by program
  // never does): it gives the content to store, or nullopt to keep the cell as it was. It stays
  // through every set-up and fill.
  using EntryCheck = std::function<std::optional<QString>(int col, int row, const QString& typed)>;
  void setEntryCheck(EntryCheck check) { entryCheck_ = std::move(check); }

  // The column's first row after afterRow, up to lastRow, whose value equals text as a whole,
  // letter case ignored; -1 when none. Column 0 searches the marks.
  int search(int col, int afterRow, int lastRow, const QString& text) const;

  // --- sheet font and header rows
  QFont sheetFont() const;
  void setSheetFont(double pointSize, bool bold);
  int headerRows() const { return int(headers_.size()); }
  void setHeaderRows(int n);
  QFont headerFont(int headerRow) const;  // headerRow 0 is row -1000
  int headerRowHeight(int headerRow) const;
  void setHeaderStyle(int headerRow, double pointSize, bool bold, int height);
  QFont rowHeaderFont() const;
  void setRowHeaderStyle(double pointSize, bool bold);
  // A factor on every face of the sheet, for a grid whose screen scales its letters apart from
  // the others (see fitToPanel).
  void setFontScale(double factor);
  struct Span {
    int col;        // first column (0 = the row-header corner)
    int headerRow;  // first header row (0 = row -1000)
    int cols;
    int rows;
  };
  void addHeaderSpan(const Span& span);
  const std::vector<Span>& headerSpans() const { return spans_; }
  // The span that starts at this header cell, or nullptr; covered is true for a cell that lies
  // inside another cell's span.
  const Span* headerSpanAt(int headerRow, int col, bool* covered) const;

 signals:
  // A cell the worker changed through the grid (never a change by program).
  void userEdited(int col, int row);
  // Widths, heights, hidden rows or columns, fonts or header rows changed.
  void layoutSettingsChanged();

 private:
  // The settings written on one level (cell, row, column or sheet), each with the moment it
  // was written.
  struct Layer {
    struct Entry {
      Prop prop;
      quint64 stamp;
      QVariant value;
    };
    QVarLengthArray<Entry, 2> entries;
    const Entry* find(Prop p) const;
    void set(Prop p, quint64 stamp, const QVariant& value);
  };
  struct Cell {
    QString value;
    std::unique_ptr<Layer> layer;
  };
  struct RowData {
    std::vector<Cell> cells;
    QString mark;
    // The row header's own colours; unset, it has the header's look.
    std::optional<unsigned> markBack;
    std::optional<unsigned> markFore;
    std::unique_ptr<Layer> layer;
    bool hidden = false;
    int height = 0;  // 0: the sheet's row height
  };
  struct ColData {
    QString id;
    Layer layer;
    int width = 10;
    bool hidden = false;
  };
  struct HeaderRowData {
    QHash<int, QString> text;  // by column, 0 the corner
    double fontSize = 9;
    bool bold = true;
    int height = 12;
  };

  static bool isMarkColour(Prop p, int col);
  bool validCol(int col) const { return col >= 1 && col <= maxCols(); }
  bool validRow(int row) const { return row >= 1 && row <= maxRows(); }
  static bool isHeaderRow(int row) { return row >= kHeaderRow && row < kHeaderRow + 100; }
  RowData makeRow() const;
  Layer& layerFor(int col, int row);
  QString* headerCell(int col, int row);
  // Writes one existing cell's content by its type; false when refused.
  bool store(int col, int row, const QString& content);
  // Calls f(col, row) for every existing cell of the block, then tells the views once.
  template <typename F>
  bool forEachCell(const Block& block, F&& f);

  quint64 stamp_ = 0;
  EntryCheck entryCheck_;
  Layer sheet_;
  std::vector<ColData> cols_;
  std::vector<RowData> rows_;
  std::vector<HeaderRowData> headers_;
  std::vector<Span> spans_;
  int rowHeaderWidth_ = 5;
  int defaultRowHeight_ = 12;
  double fontSize_ = 9;
  bool fontBold_ = false;
  double rowHeaderFontSize_ = 9;
  bool rowHeaderFontBold_ = true;
  double fontScale_ = 1.0;
  QFont face(double pointSize, bool bold) const;
};

}  // namespace mes::spread
