/*
 * Holds a grid's contents and settings and serves them to Qt views as a flat table model. Cell
 * values live in rows_, each row a vector of cells sized to cols_; header texts live in headers_;
 * properties such as colours, type and alignment live in layers: one for the sheet, one per column
 * and optional ones per row and per cell. setProp writes a property to the layers its block
 * covers, stamped with a rising counter, and prop answers a read with the highest-stamped entry
 * among the sheet, column, row and cell layers, so the latest setting wins whatever its scope.
 * store keeps values in one stored form, text formats them for display, and setData runs view
 * edits through an optional entry check and signals userEdited on a real change.
 */
#include "toolkit/SpreadModel.h"

#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "toolkit/Twips.h"

Q_LOGGING_CATEGORY(lcSpread, "mes.spread")

namespace mes::spread {

namespace {

bool isNumberType(int type) { return type == TypeNumber || type == TypeCurrency; }

// A check box holds "1" or "0"; a database gives 1/0, -1 or a bit, and NULL leaves it empty.
QString checkBoxValue(const QString& input) {
  const QString t = input.trimmed();
  if (t.isEmpty()) return QString();
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
  const std::optional<double> d = parseNumber(t);
  return d && *d != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

// Dates and times from the database as the screens compare them (days as "yyyy-MM-dd").
QString fieldText(const QVariant& v) {
  // Any other type is taken as QVariant::toString gives it.
  switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
  }
}

// Bool counts as a number, so true stores as the number 1.
bool isNumericVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return true;
    default: return false;
  }
}

// The stored form of a value in a cell of that type; ok is false when a number cell is given
// something that is no number.
QString cellContent(int type, const QVariant& v, bool* ok) {
  *ok = true;
  // A null value empties the cell whatever its type, without an error.
  if (v.isNull()) return QString();
  if (isNumberType(type)) {
    // Numeric values skip text parsing; text is parsed, and a blank text empties the cell without
    // an error.
    if (isNumericVariant(v)) return plainNumber(v.toDouble());
    const QString t = v.toString();
    if (t.trimmed().isEmpty()) return QString();
    const std::optional<double> d = parseNumber(t);
    if (!d) {
      *ok = false;
      return QString();
    }
    return plainNumber(*d);
  }
  // A check-box cell reads the value as text first, so a date or bit from the database goes
  // through the same rule.
  if (type == TypeCheckBox) return checkBoxValue(fieldText(v));
  return fieldText(v);
}

// The value prop gives when no layer holds an entry for p.
QVariant defaultOf(Prop p) {
  switch (p) {
    case Prop::BackColor: return color::White;
    case Prop::ForeColor: return color::Black;
    case Prop::Lock: return false;
    case Prop::CellType: return int(TypeEdit);
    case Prop::HAlign: return int(AlignLeft);
    case Prop::VAlign: return int(AlignMiddle);
    case Prop::MaxLength: return 60;
    case Prop::DecPlaces: return 2;
    case Prop::MultiLine:
    case Prop::ShowSep:
    case Prop::Time24:
    case Prop::PictStretch:
    case Prop::DataFillEvent:
    case Prop::Keypad: return false;
    case Prop::ComboWidth: return 0;
    case Prop::MaxValue: return 1e60;
    case Prop::Picture: return QVariant();
    case Prop::CellTag:
    case Prop::ButtonText:
    case Prop::ComboList:
    case Prop::Note:
    case Prop::Formula: return QString();
  }
  return QVariant();
}

// The cells a block covers, clipped to what exists; first > last when it covers none.
struct Range {
  int first;
  int last;
  bool all;
};
// Examples for count 3: clip(5, 2, 3) swaps to {2, 3}; clip(4, 6, 3) gives {4, 3}, which covers
// nothing; kAll on either side gives {1, 3, true}, and with count 0 it gives {1, 0, true}.
Range clip(int a, int b, int count) {
  if (a == kAll || b == kAll) return {1, count, true};
  if (a > b) std::swap(a, b);
  return {std::max(a, 1), std::min(b, count), false};
}

}  // namespace

// The C locale always groups with ',' and uses '.' for decimals; decimals are held to 0..15.
// Example: (1234.5, 2, true) gives "1,234.50".
QString formatNumber(double value, int decimals, bool separator) {
  QLocale c(QLocale::C);
  c.setNumberOptions(separator ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
  return c.toString(value, 'f', std::clamp(decimals, 0, 15));
}


// --- layers

const SpreadModel::Layer::Entry* SpreadModel::Layer::find(Prop p) const {
  // A layer holds at most one entry per property, since set overwrites an existing entry instead
  // of adding another.
  for (const Entry& e : entries)
    if (e.prop == p) return &e;
  return nullptr;
}

void SpreadModel::Layer::set(Prop p, quint64 stamp, const QVariant& value) {
  for (Entry& e : entries)
    if (e.prop == p) {
      e.stamp = stamp;
      e.value = value;
      return;
    }
  entries.append(Entry{p, stamp, value});
}

// --- model

SpreadModel::SpreadModel(QObject* parent) : QAbstractTableModel(parent) { headers_.resize(1); }

SpreadModel::~SpreadModel() = default;

int SpreadModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : maxRows(); }

int SpreadModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : maxCols(); }

SpreadModel::RowData SpreadModel::makeRow() const {
  RowData r;
  r.cells.resize(cols_.size());
  return r;
}

// The colours of column 0 are the row header's, kept on each row instead of in the layers.
bool SpreadModel::isMarkColour(Prop p, int col) { return col == 0 && (p == Prop::BackColor || p == Prop::ForeColor); }

QVariant SpreadModel::prop(Prop p, int col, int row) const {
  if (isMarkColour(p, col)) {
    // A row without a colour of its own, or a row outside the grid, gets the header defaults.
    const RowData* r = validRow(row) ? &rows_[row - 1] : nullptr;
    const std::optional<unsigned> own = !r ? std::nullopt : p == Prop::BackColor ? r->markBack : r->markFore;
    return own.value_or(p == Prop::BackColor ? color::HeaderBack : color::HeaderText);
  }
  // The sheet entry is the starting point; a narrower layer wins only with a strictly higher
  // stamp. Example: the sheet set white at stamp 3, column 2 set grey at stamp 5, then the sheet
  // set white again at stamp 8: column 2's cells read white, since 8 > 5.
  const Layer::Entry* best = sheet_.find(p);
  auto consider = [&](const Layer* layer) {
    if (!layer) return;
    const Layer::Entry* e = layer->find(p);
    if (e && (!best || e->stamp > best->stamp)) best = e;
  };
  if (validCol(col)) consider(&cols_[col - 1].layer);
  if (validRow(row)) {
    const RowData& r = rows_[row - 1];
    consider(r.layer.get());
    if (validCol(col)) consider(r.cells[col - 1].layer.get());
  }
  return best ? best->value : defaultOf(p);
}

// The sheet and column layers always exist; row and cell layers are created on first use. col and
// row must be valid or kAll, as nothing is checked here.
SpreadModel::Layer& SpreadModel::layerFor(int col, int row) {
  if (col == kAll && row == kAll) return sheet_;
  if (row == kAll) return cols_[col - 1].layer;
  std::unique_ptr<Layer>& slot = col == kAll ? rows_[row - 1].layer : rows_[row - 1].cells[col - 1].layer;
  if (!slot) slot = std::make_unique<Layer>();
  return *slot;
}

void SpreadModel::setProp(Prop p, const Block& block, const QVariant& value) {
  const Range rows = clip(block.row, block.row2, maxRows());
  // A block on column 0 alone with a colour sets row-header colours; a block that covers no rows
  // does nothing, without a warning.
  if (block.col == 0 && block.col2 == 0 && isMarkColour(p, 0)) {
    if (rows.first > rows.last) return;
    for (int r = rows.first; r <= rows.last; ++r)
      (p == Prop::BackColor ? rows_[r - 1].markBack : rows_[r - 1].markFore) = value.toUInt();
    emit headerDataChanged(Qt::Vertical, rows.first - 1, rows.last - 1);
    return;
  }
  const Range cols = clip(block.col, block.col2, maxCols());
  // A side given as kAll never counts as empty here; a block that misses the grid on a given side
  // is logged and dropped.
  if ((!cols.all && cols.first > cols.last) || (!rows.all && rows.first > rows.last)) {
    qCWarning(lcSpread) << "setting outside the grid ignored:" << int(p) << block.col << block.col2
                        << block.row << block.row2;
    return;
  }
  // One stamp for the whole call, so all its entries rank together and any later call outranks
  // them.
  const quint64 stamp = ++stamp_;
  // The narrowest layer that covers the block takes the entry: the sheet, whole columns, whole
  // rows, or each cell.
  if (cols.all && rows.all) {
    sheet_.set(p, stamp, value);
  } else if (rows.all) {
    for (int c = cols.first; c <= cols.last; ++c) layerFor(c, kAll).set(p, stamp, value);
  } else if (cols.all) {
    for (int r = rows.first; r <= rows.last; ++r) layerFor(kAll, r).set(p, stamp, value);
  } else {
    for (int r = rows.first; r <= rows.last; ++r)
      for (int c = cols.first; c <= cols.last; ++c) layerFor(c, r).set(p, stamp, value);
  }
  // Views hear of the change only when there are rows and the clipped range covers at least one
  // cell.
  if (maxRows() > 0 && cols.first <= cols.last && rows.first <= rows.last)
    emit dataChanged(index(rows.first - 1, cols.first - 1), index(rows.last - 1, cols.last - 1));
}

// --- content

template <typename F>
bool SpreadModel::forEachCell(const Block& block, F&& f) {
  // f is called first in the loop so every cell is visited even after one has taken the value; the
  // result is true when at least one did.
  const Range cols = clip(block.col, block.col2, maxCols());
  const Range rows = clip(block.row, block.row2, maxRows());
  if (cols.first > cols.last || rows.first > rows.last) {
    // A miss is logged only when neither side was kAll.
    if (!cols.all && !rows.all)
      qCWarning(lcSpread) << "cell outside the grid ignored:" << block.col << block.col2 << block.row
                          << block.row2;
    return false;
  }
  bool any = false;
  for (int r = rows.first; r <= rows.last; ++r)
    for (int c = cols.first; c <= cols.last; ++c) any = f(c, r) || any;
  // Sent for the whole range even when f stored nothing.
  emit dataChanged(index(rows.first - 1, cols.first - 1), index(rows.last - 1, cols.last - 1));
  return any;
}

// Header texts are kept by column, column 0 included. Taking a cell creates an empty text for that
// column when it has none.
QString* SpreadModel::headerCell(int col, int row) {
  const int hr = row - kHeaderRow;
  if (hr < 0 || hr >= headerRows() || col < 0 || col > maxCols()) return nullptr;
  return &headers_[hr].text[col];
}

QString SpreadModel::value(int col, int row) const {
  // A header row gives an empty text for a column it has no text for.
  if (isHeaderRow(row)) {
    const int hr = row - kHeaderRow;
    return hr < headerRows() ? headers_[hr].text.value(col) : QString();
  }
  // In a data row, column 0 and kHeaderRow both read the row's mark.
  if ((col == 0 || col == kHeaderRow) && validRow(row)) return rows_[row - 1].mark;
  if (!validCol(col) || !validRow(row)) return QString();
  return rows_[row - 1].cells[col - 1].value;
}

// Number cells are reformatted with the cell's DecPlaces and ShowSep: a stored "1234.5" shows
// "1,234.50" with separators and, at the defaults (2, false), "1234.50". A stored value that does
// not parse shows empty.
QString SpreadModel::text(int col, int row) const {
  const QString v = value(col, row);
  if (v.isEmpty() || !validCol(col) || !validRow(row)) return v;
  const int type = cellType(col, row);
  if (!isNumberType(type)) return v;
  const std::optional<double> d = parseNumber(v);
  return d ? formatNumber(*d, prop(Prop::DecPlaces, col, row).toInt(), prop(Prop::ShowSep, col, row).toBool())
           : QString();
}

// col and row must be inside the grid. The old value stays when the text is no number or its size
// is above MaxValue: with MaxValue 100, "-150" is refused.
bool SpreadModel::store(int col, int row, const QString& content) {
  const int type = cellType(col, row);
  bool ok = false;
  const QString v = cellContent(type, content, &ok);
  if (!ok) {
    qCWarning(lcSpread) << "not a number, cell kept:" << col << row << content;
    return false;
  }
  if (isNumberType(type) && !v.isEmpty() &&
      std::fabs(v.toDouble()) > prop(Prop::MaxValue, col, row).toDouble()) {
    qCWarning(lcSpread) << "number above the column's largest value, cell kept:" << col << row << content;
    return false;
  }
  rows_[row - 1].cells[col - 1].value = v;
  return true;
}

bool SpreadModel::setValue(int col, int row, const QString& content) { return setText(col, row, content); }

// Header texts are taken as given, with no type check, and every column's header is signalled as
// changed.
bool SpreadModel::setText(int col, int row, const QString& content) {
  if (isHeaderRow(row)) {
    QString* cell = headerCell(col, row);
    if (!cell) return false;
    *cell = content;
    if (maxCols() > 0) emit headerDataChanged(Qt::Horizontal, 0, maxCols() - 1);
    emit layoutSettingsChanged();
    return true;
  }
  if (col == 0 || col == kHeaderRow) {
    if (!validRow(row)) return false;
    rows_[row - 1].mark = content;
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    return true;
  }
  // Data cells go through forEachCell so a cell outside the grid is logged and ignored.
  return forEachCell(Block::cell(col, row), [&](int c, int r) { return store(c, r, content); });
}

bool SpreadModel::setBlockText(const Block& block, const QString& content) {
  return forEachCell(block, [&](int c, int r) { return store(c, r, content); });
}

// --- Qt's view of the sheet

QVariant SpreadModel::data(const QModelIndex& index, int role) const {
  // Model indexes are 0-based; the sheet is 1-based.
  if (!index.isValid()) return QVariant();
  const int col = index.column() + 1;
  const int row = index.row() + 1;
  switch (role) {
    case Qt::DisplayRole: {
      const int type = cellType(col, row);
      // Check boxes, buttons and pictures show no text.
      if (type == TypeCheckBox || type == TypeButton || type == TypePicture) return QVariant();
      return text(col, row);
    }
    // Number cells give the editor the stored form, not the formatted text with separators.
    case Qt::EditRole: return isNumberType(cellType(col, row)) ? value(col, row) : text(col, row);
    case ValueRole: return value(col, row);
    case Qt::BackgroundRole: return QBrush(winColor(prop(Prop::BackColor, col, row).toUInt()));
    case Qt::ForegroundRole: return QBrush(winColor(prop(Prop::ForeColor, col, row).toUInt()));
    case Qt::FontRole: return sheetFont();
    case Qt::TextAlignmentRole: {
      Qt::Alignment a;
      switch (prop(Prop::HAlign, col, row).toInt()) {
        case AlignRight: a = Qt::AlignRight; break;
        case AlignCentre: a = Qt::AlignHCenter; break;
        default: a = Qt::AlignLeft;
      }
      switch (prop(Prop::VAlign, col, row).toInt()) {
        case AlignTop: a |= Qt::AlignTop; break;
        case AlignBottom: a |= Qt::AlignBottom; break;
        default: a |= Qt::AlignVCenter;
      }
      return int(a);
    }
    case Qt::ToolTipRole: {
      const QString note = prop(Prop::Note, col, row).toString();
      return note.isEmpty() ? QVariant() : note;
    }
    case Qt::CheckStateRole:
      if (cellType(col, row) != TypeCheckBox) return QVariant();
      return value(col, row) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case CellTypeRole: return cellType(col, row);
    case LockRole: return isLocked(col, row);
    case ComboListRole: return prop(Prop::ComboList, col, row);
    case ButtonTextRole: return prop(Prop::ButtonText, col, row);
    case MaxLengthRole: return prop(Prop::MaxLength, col, row);
    case PictureRole: return prop(Prop::Picture, col, row);
    case KeypadRole: return prop(Prop::Keypad, col, row);
    default: return QVariant();
  }
}

bool SpreadModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only cells flagged as editable or checkable take a value; locked cells and static types are
  // refused here.
  if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const int col = index.column() + 1;
  const int row = index.row() + 1;
  QString content;
  if (role == Qt::CheckStateRole && cellType(col, row) == TypeCheckBox)
    content = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
  else if (role == Qt::EditRole)
    content = value.toString();
  else
    return false;
  // The entry check can rewrite or refuse typed text (nullopt refuses); check-box toggles are not
  // checked.
  if (entryCheck_ && role == Qt::EditRole) {
    const std::optional<QString> taken = entryCheck_(col, row, content);
    if (!taken) return false;
    content = *taken;
  }
  // Compared after storing, so retyping the same stored value sends dataChanged but no userEdited.
  const QString before = this->value(col, row);
  if (!store(col, row, content)) return false;
  emit dataChanged(index, index);
  if (this->value(col, row) != before) emit userEdited(col, row);
  return true;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int col = index.column() + 1;
  const int row = index.row() + 1;
  // A locked cell stays selectable but takes no edits or checks, whatever its type.
  if (isLocked(col, row)) return f;
  switch (cellType(col, row)) {
    case TypeCheckBox: return f | Qt::ItemIsUserCheckable;
    case TypeButton:
    case TypePicture:
    case TypeStaticText: return f;
    default: return f | Qt::ItemIsEditable;
  }
}

// Row headers show the mark, else the 1-based row number; column headers show header row 0 in its
// font.
QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (section < 0 || section >= maxRows()) return QVariant();
    switch (role) {
      case Qt::DisplayRole: {
        // A row without a mark shows its number, as the plant's grids always have.
        const QString& m = rows_[section].mark;
        return m.isEmpty() ? QString::number(section + 1) : m;
      }
      case Qt::FontRole: return rowHeaderFont();
      case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
      // Only colours of its own: without them the header keeps its style's look.
      case Qt::BackgroundRole:
        return rows_[section].markBack ? QVariant(QBrush(winColor(*rows_[section].markBack))) : QVariant();
      case Qt::ForegroundRole:
        return rows_[section].markFore ? QVariant(QBrush(winColor(*rows_[section].markFore))) : QVariant();
      default: return QVariant();
    }
  }
  if (role == Qt::DisplayRole) return value(section + 1, kHeaderRow);
  if (role == Qt::FontRole) return headerFont(0);
  return QVariant();
}

// --- size and rows

void SpreadModel::setMaxRows(int n) {
  // Grows by blank rows at the end or cuts rows from the end; a negative count changes nothing.
  if (n < 0) return;
  if (n > maxRows())
    insertBlankRows(maxRows() + 1, n - maxRows());
  else if (n < maxRows())
    deleteRows(n + 1, maxRows() - n);
}

// Growing adds default columns; shrinking drops the cut columns' layers, cell values and header
// texts (keys above n).
void SpreadModel::setMaxCols(int n) {
  if (n < 0 || n == maxCols()) return;
  if (n > maxCols()) {
    beginInsertColumns(QModelIndex(), maxCols(), n - 1);
    cols_.resize(size_t(n));
    for (RowData& r : rows_) r.cells.resize(size_t(n));
    endInsertColumns();
  } else {
    beginRemoveColumns(QModelIndex(), n, maxCols() - 1);
    cols_.resize(size_t(n));
    for (RowData& r : rows_) r.cells.resize(size_t(n));
    for (HeaderRowData& h : headers_)
      for (auto it = h.text.begin(); it != h.text.end();) it = it.key() > n ? h.text.erase(it) : std::next(it);
    endRemoveColumns();
  }
  emit layoutSettingsChanged();
}

// Back to an empty grid with one header row, an empty sheet layer and the default sizes and fonts.
void SpreadModel::clear() {
  beginResetModel();
  rows_.clear();
  cols_.clear();
  sheet_ = Layer();
  headers_.clear();
  headers_.resize(1);
  spans_.clear();
  rowHeaderWidth_ = 5;
  defaultRowHeight_ = 12;
  fontSize_ = 9;
  fontBold_ = false;
  rowHeaderFontSize_ = 9;
  rowHeaderFontBold_ = true;
  endResetModel();
  emit layoutSettingsChanged();
}

bool SpreadModel::insertBlankRows(int at, int count) {
  // at may be maxRows() + 1 to append. Inserting 3 rows at 2 announces model rows 1..3.
  if (count < 1 || at < 1 || at > maxRows() + 1) {
    qCWarning(lcSpread) << "row insert outside the grid ignored:" << at << count;
    return false;
  }
  beginInsertRows(QModelIndex(), at - 1, at + count - 2);
  std::vector<RowData> blank;
  blank.reserve(size_t(count));
  for (int i = 0; i < count; ++i) blank.push_back(makeRow());
  rows_.insert(rows_.begin() + (at - 1), std::make_move_iterator(blank.begin()),
               std::make_move_iterator(blank.end()));
  endInsertRows();
  return true;
}

bool SpreadModel::deleteRows(int at, int count) {
  if (!validRow(at) || count < 1) {
    qCWarning(lcSpread) << "row delete outside the grid ignored:" << at << count;
    return false;
  }
  // Cut to the end of the grid: with 10 rows, deleting 5 from row 8 deletes 3.
  count = std::min(count, maxRows() - at + 1);
  const bool hadHidden = anyRowHidden();
  beginRemoveRows(QModelIndex(), at - 1, at + count - 2);
  rows_.erase(rows_.begin() + (at - 1), rows_.begin() + (at - 1 + count));
  endRemoveRows();
  // The layout is announced only when a hidden row existed before the delete.
  if (hadHidden) emit layoutSettingsChanged();
  return true;
}

void SpreadModel::replaceRows(const QList<QVariantList>& records) {
  // Each column's type is read once at kAll, not per cell.
  std::vector<int> types(cols_.size());
  for (int c = 1; c <= maxCols(); ++c) types[size_t(c - 1)] = cellType(c, kAll);
  std::vector<RowData> fresh;
  fresh.reserve(size_t(records.size()));
  for (const QVariantList& rec : records) {
    RowData row = makeRow();
    const int n = std::min(int(rec.size()), maxCols());
    // Fields beyond maxCols are dropped and short records leave the rest blank; a field that is no
    // number in a number column stores empty. Rows are rebuilt, so row layers, marks, heights and
    // hidden flags go with the old rows.
    for (int c = 0; c < n; ++c) {
      bool ok = true;
      row.cells[size_t(c)].value = cellContent(types[size_t(c)], rec[c], &ok);
    }
    fresh.push_back(std::move(row));
  }
  beginResetModel();
  rows_.swap(fresh);
  endResetModel();
}

// Looks in rows afterRow+1 through min(lastRow, maxRows), a negative afterRow counting as 0, for a
// stored value equal to needle ignoring case; column 0 searches the row marks. -1 when none
// matches.
int SpreadModel::search(int col, int afterRow, int lastRow, const QString& needle) const {
  if (col != 0 && !validCol(col)) return -1;
  const int last = std::min(lastRow, maxRows());
  for (int r = std::max(afterRow, 0) + 1; r <= last; ++r)
    if (value(col, r).compare(needle, Qt::CaseInsensitive) == 0) return r;
  return -1;
}

// --- columns

QString SpreadModel::colId(int col) const { return validCol(col) ? cols_[col - 1].id : QString(); }

void SpreadModel::setColId(int col, const QString& id) {
  if (validCol(col)) cols_[col - 1].id = id;
}

// The first column with that id wins; an empty id never matches.
int SpreadModel::colFromId(const QString& id) const {
  if (id.isEmpty()) return kNoColumn;
  for (int c = 1; c <= maxCols(); ++c)
    if (cols_[c - 1].id == id) return c;
  qCDebug(lcSpread) << "no column carries the id" << id;
  return kNoColumn;
}

// Column 0 and kHeaderRow give the row-header width; a column outside the grid gives 0.
int SpreadModel::colWidth(int col) const {
  if (col == 0 || col == kHeaderRow) return rowHeaderWidth_;
  return validCol(col) ? cols_[col - 1].width : 0;
}

// kAll sets every existing column; an unknown column changes nothing and sends no signal.
void SpreadModel::setColWidth(int col, int width) {
  if (col == 0 || col == kHeaderRow)
    rowHeaderWidth_ = width;
  else if (col == kAll)
    for (ColData& c : cols_) c.width = width;
  else if (validCol(col))
    cols_[col - 1].width = width;
  else
    return;
  emit layoutSettingsChanged();
}

bool SpreadModel::colHidden(int col) const { return validCol(col) && cols_[col - 1].hidden; }

void SpreadModel::setColHidden(int col, bool hidden) {
  if (col == kAll)
    for (ColData& c : cols_) c.hidden = hidden;
  else if (validCol(col))
    cols_[col - 1].hidden = hidden;
  else
    return;
  emit layoutSettingsChanged();
}

// --- rows

int SpreadModel::rowHeight(int row) const {
  if (isHeaderRow(row)) return headerRowHeight(row - kHeaderRow);
  // A row height of 0 means the sheet default.
  if (validRow(row) && rows_[row - 1].height > 0) return rows_[row - 1].height;
  return defaultRowHeight_;
}

// kAll sets the default and clears every row's own height, so all rows follow it.
void SpreadModel::setRowHeight(int row, int height) {
  if (isHeaderRow(row)) {
    const int hr = row - kHeaderRow;
    if (hr >= headerRows()) return;
    headers_[hr].height = height;
  } else if (row == kAll) {
    defaultRowHeight_ = height;
    for (RowData& r : rows_) r.height = 0;
  } else if (validRow(row)) {
    rows_[row - 1].height = height;
  } else {
    return;
  }
  emit layoutSettingsChanged();
}

bool SpreadModel::rowHidden(int row) const { return validRow(row) && rows_[row - 1].hidden; }

void SpreadModel::setRowHidden(int row, int row2, bool hidden) {
  // Goes through clip, so reversed bounds and kAll both work.
  const Range rows = clip(row, row2, maxRows());
  if (rows.first > rows.last) return;
  for (int r = rows.first; r <= rows.last; ++r) rows_[r - 1].hidden = hidden;
  emit layoutSettingsChanged();
}

bool SpreadModel::anyRowHidden() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const RowData& r) { return r.hidden; });
}

bool SpreadModel::anyRowHeight() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const RowData& r) { return r.height > 0; });
}

// --- fonts and headers

QFont SpreadModel::face(double pointSize, bool bold) const {
  // Every sheet, header and row-header font is scaled by fontScale_.
  return designFont(QStringLiteral("Arial"), pointSize * fontScale_, bold);
}

void SpreadModel::setFontScale(double factor) {
  fontScale_ = factor;
  emit layoutSettingsChanged();
}

QFont SpreadModel::sheetFont() const { return face(fontSize_, fontBold_); }

void SpreadModel::setSheetFont(double pointSize, bool bold) {
  fontSize_ = pointSize;
  fontBold_ = bold;
  emit layoutSettingsChanged();
}

void SpreadModel::setHeaderRows(int n) {
  // Held to 0..99 header rows; rows that stay keep their texts and styles.
  headers_.resize(size_t(std::clamp(n, 0, 99)));
  emit layoutSettingsChanged();
}

QFont SpreadModel::headerFont(int headerRow) const {
  // A header row outside the range gets the sheet font.
  if (headerRow < 0 || headerRow >= headerRows()) return sheetFont();
  return face(headers_[headerRow].fontSize, headers_[headerRow].bold);
}

int SpreadModel::headerRowHeight(int headerRow) const {
  return headerRow >= 0 && headerRow < headerRows() ? headers_[headerRow].height : 0;
}

void SpreadModel::setHeaderStyle(int headerRow, double pointSize, bool bold, int height) {
  if (headerRow < 0 || headerRow >= headerRows()) {
    qCWarning(lcSpread) << "no such header row:" << headerRow;
    return;
  }
  headers_[headerRow].fontSize = pointSize;
  headers_[headerRow].bold = bold;
  headers_[headerRow].height = height;
  emit layoutSettingsChanged();
}

QFont SpreadModel::rowHeaderFont() const {
  return face(rowHeaderFontSize_, rowHeaderFontBold_);
}

void SpreadModel::setRowHeaderStyle(double pointSize, bool bold) {
  rowHeaderFontSize_ = pointSize;
  rowHeaderFontBold_ = bold;
  emit layoutSettingsChanged();
}

// Column 0 is allowed; a new span replaces one anchored at the same header row and column.
void SpreadModel::addHeaderSpan(const Span& span) {
  if (span.headerRow < 0 || span.headerRow >= headerRows() || span.col < 0 || span.col > maxCols() ||
      span.cols < 1 || span.rows < 1) {
    qCWarning(lcSpread) << "header span outside the header ignored:" << span.col << span.headerRow;
    return;
  }
  std::erase_if(spans_, [&](const Span& s) { return s.col == span.col && s.headerRow == span.headerRow; });
  spans_.push_back(span);
  emit layoutSettingsChanged();
}

// The span anchored at the cell, else nullptr. covered is set when another span's area takes in
// the cell: a span at header row 0, column 2, 3 columns wide covers columns 2..4, so asking for
// column 3 gives nullptr with covered true.
const SpreadModel::Span* SpreadModel::headerSpanAt(int headerRow, int col, bool* covered) const {
  *covered = false;
  for (const Span& s : spans_) {
    if (s.headerRow == headerRow && s.col == col) return &s;
    if (headerRow >= s.headerRow && headerRow < s.headerRow + s.rows && col >= s.col && col < s.col + s.cols)
      *covered = true;
  }
  return nullptr;
}

}  // namespace mes::spread
