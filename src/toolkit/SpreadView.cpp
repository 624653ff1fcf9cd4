#include "toolkit/SpreadView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScroller>
#include <QScrollerProperties>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "toolkit/KeyboardFollower.h"
#include "toolkit/LengthLimit.h"
#include "toolkit/OnScreenKeyboard.h"
#include "toolkit/Twips.h"

namespace mes::spread {

int columnPixels(int widthUnits) { return int(std::max(widthUnits, 0) * 10 * screenScale() + 0.5); }

namespace {

// How much of the selection's colour is laid over a selected cell's own.
constexpr int kSelectionAlpha = 110;
// The least contrast of a selected cell's text against its background (the common rule for
// text read at a glance).
constexpr double kLeastContrast = 4.5;

double luminance(const QColor& c) {
  auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mix(const QColor& from, const QColor& to, double part) {
  return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * part),
                          float(from.greenF() + (to.greenF() - from.greenF()) * part),
                          float(from.blueF() + (to.blueF() - from.blueF()) * part));
}

}  // namespace

SelectedLook selectedLook(const QColor& back, const QColor& text) {
  const QColor tinted = mix(back, winColor(color::Selection), kSelectionAlpha / 255.0);
  // Black or white, whichever reads better on the tint, reaches the least contrast on any
  // colour; the text's own colour is moved towards it only as far as needed, so a red
  // reading stays red.
  const QColor far = contrast(Qt::black, tinted) >= contrast(Qt::white, tinted) ? QColor(Qt::black) : QColor(Qt::white);
  QColor ink = text;
  for (int step = 1; step <= 10 && contrast(ink, tinted) < kLeastContrast; ++step) ink = mix(text, far, step / 10.0);
  return {tinted, ink};
}

// --- header

SpreadHeader::SpreadHeader(SpreadModel* sheet, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), sheet_(sheet) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setMinimumSectionSize(0);
}

QSize SpreadHeader::sizeHint() const {
  // The rows' heights, across the columns' length: the header's own hint, which sizes every
  // caption, is not needed for it.
  int h = 0;
  for (int k = 0; k < sheet_->headerRows(); ++k) h += rowPixels(k);
  return QSize(length(), h);
}

int SpreadHeader::rowPixels(int headerRow) const {
  // The design's height, but never less than one line of the row's captions and the cell's
  // edges: rounding a small scale's row and face apart, or a face that borrows its Korean
  // letters from a taller one, must not cut a caption.
  const QFont font = sheet_->headerFont(headerRow);
  const QFontMetrics fm(font);
  int line = fm.height();
  const QString face = font.key() + QLatin1Char('\n');
  for (int col = 0; col <= count(); ++col) {
    const QString caption = sheet_->value(col, kHeaderRow + headerRow).section(QLatin1Char('\n'), 0, 0);
    if (caption.isEmpty()) continue;
    // A caption's line is measured once in a face: every fill lays the grid out again, and
    // setting a caption's letters costs far more than the rest of the layout.
    auto at = lineHeights_.constFind(face + caption);
    if (at == lineHeights_.constEnd())
      at = lineHeights_.insert(face + caption,
                               fm.boundingRect(QRect(0, 0, 1 << 16, 1 << 16), Qt::TextSingleLine, caption).height());
    line = std::max(line, *at);
  }
  return std::max(int(points(sheet_->headerRowHeight(headerRow)) * down_ + 0.5), line + 2);
}

std::vector<SpreadHeader::Cell> SpreadHeader::cells() const {
  std::vector<Cell> out;
  const int rows = sheet_->headerRows();
  std::vector<int> top(size_t(rows) + 1, 0);
  for (int k = 0; k < rows; ++k) top[size_t(k) + 1] = top[size_t(k)] + rowPixels(k);

  for (int k = 0; k < rows; ++k) {
    for (int logical = 0; logical < count(); ++logical) {
      const int col = logical + 1;
      bool covered = false;
      const SpreadModel::Span* span = sheet_->headerSpanAt(k, col, &covered);
      if (covered && !span) continue;
      const int cols = span ? span->cols : 1;
      const int spanRows = span ? std::min(span->rows, rows - k) : 1;
      // A joined cell reaches across the visible columns it covers.
      int x = -1;
      int w = 0;
      for (int l = logical; l < std::min(count(), logical + cols); ++l) {
        if (isSectionHidden(l)) continue;
        if (x < 0) x = sectionViewportPosition(l);
        w += sectionSize(l);
      }
      if (w <= 0) continue;
      const QRect r(x, top[size_t(k)], w, top[size_t(k + spanRows)] - top[size_t(k)]);
      out.push_back({r, r.adjusted(2, 1, -2, -1), sheet_->value(col, kHeaderRow + k), sheet_->headerFont(k)});
    }
  }
  return out;
}

void SpreadHeader::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QColor back = winColor(color::HeaderBack);
  const QColor dark = winColor(color::HeaderDark);
  const QColor ink = winColor(color::HeaderText);
  p.fillRect(viewport()->rect(), back);
  for (const Cell& c : cells()) {
    const QRect& r = c.box;
    if (!r.intersects(event->rect())) continue;
    p.fillRect(r, back);
    p.setPen(dark);
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setPen(ink);
    p.setFont(c.font);
    // A caption with a line feed shows on two lines.
    p.drawText(c.textRoom, kTextFlags, c.text);
  }
}

void SpreadRowHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
  // The style sheet's drawing leaves the painter clipped to nothing: it gets a state of its own.
  painter->save();
  QHeaderView::paintSection(painter, rect, section);
  painter->restore();
  const QVariant back = model() ? model()->headerData(section, orientation(), Qt::BackgroundRole) : QVariant();
  if (!back.isValid()) return;
  const QVariant fore = model()->headerData(section, orientation(), Qt::ForegroundRole);
  painter->save();
  // Inside the style's right and bottom edge, which stay as they are.
  painter->fillRect(rect.adjusted(0, 0, -1, -1), back.value<QBrush>());
  painter->setPen(fore.isValid() ? fore.value<QBrush>().color() : winColor(color::HeaderText));
  painter->setFont(model()->headerData(section, orientation(), Qt::FontRole).value<QFont>());
  painter->drawText(rect, Qt::AlignCenter, model()->headerData(section, orientation()).toString());
  painter->restore();
}

// --- delegate

void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  // The cell's own colour is the screen's message (a status, an editable cell): selection is
  // laid over it rather than painted instead of it, and under the text, which keeps its colour
  // as far as it reads on the tint. Worked out for selected cells only: most cells are not.
  const QColor back = index.data(Qt::BackgroundRole).value<QBrush>().color();
  const std::optional<SelectedLook> look =
      selected ? std::optional(selectedLook(back, index.data(Qt::ForegroundRole).value<QBrush>().color()))
               : std::nullopt;
  painter->fillRect(option.rect, look ? look->back : back);
  const int type = index.data(SpreadModel::CellTypeRole).toInt();
  const QWidget* w = option.widget;
  QStyle* style = w ? w->style() : nullptr;
  if (type == TypeButton && style) {
    QStyleOptionButton b;
    b.rect = option.rect.adjusted(2, 2, -2, -2);
    b.text = index.data(SpreadModel::ButtonTextRole).toString();
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    b.fontMetrics = QFontMetrics(index.data(Qt::FontRole).value<QFont>());
    painter->save();
    painter->setFont(index.data(Qt::FontRole).value<QFont>());
    style->drawControl(QStyle::CE_PushButton, &b, painter, w);
    painter->restore();
  } else if (type == TypePicture) {
    const QPixmap pic = index.data(SpreadModel::PictureRole).value<QPixmap>();
    if (!pic.isNull()) painter->drawPixmap(option.rect, pic);
    if (selected) {
      QColor sel = winColor(color::Selection);
      sel.setAlpha(kSelectionAlpha);
      painter->fillRect(option.rect, sel);
    }
  } else {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    o.backgroundBrush = Qt::NoBrush;
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (look) o.palette.setColor(QPalette::Text, look->text);
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
  }
  if (option.state & QStyle::State_HasFocus) {
    painter->save();
    painter->setPen(QPen(winColor(color::HeaderText), 2));
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
  }
}

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int type = index.data(SpreadModel::CellTypeRole).toInt();
  QWidget* editor = nullptr;
  if (type == TypeCombo) {
    auto* combo = new QComboBox(parent);
    combo->addItems(index.data(SpreadModel::ComboListRole).toString().split(QLatin1Char('\t')));
    editor = combo;
  } else {
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    if (type == TypeEdit) setMaxLength(line, std::max(1, index.data(SpreadModel::MaxLengthRole).toInt()));
    line->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    // A keypad cell is keyed on the program's keypad; the on-screen keyboard would cover it. On a
    // typed cell the keyboard's text handles would hide the cell's own text.
    if (index.data(SpreadModel::KeypadRole).toBool())
      noOnScreenKeyboard(line);
    else
      line->setInputMethodHints(line->inputMethodHints() | Qt::ImhNoTextHandles);
    editor = line;
  }
  editor->setFont(index.data(Qt::FontRole).value<QFont>());
  editor->installEventFilter(const_cast<SpreadDelegate*>(this));
  return editor;
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setCurrentText(text);
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    // Typing replaces what the cell held, as on the plant's grids.
    if (replaceOnEdit) line->selectAll();
  }
}

void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    model->setData(index, combo->currentText(), Qt::EditRole);
  else if (auto* line = qobject_cast<QLineEdit*>(editor))
    model->setData(index, line->text(), Qt::EditRole);
}

bool SpreadDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (index.data(SpreadModel::CellTypeRole).toInt() == TypeButton) {
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint())) emit buttonClicked(index);
      return true;
    }
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool SpreadDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* line = qobject_cast<QLineEdit*>(object);
  if (line && event->type() == QEvent::FocusIn && line->testAttribute(Qt::WA_InputMethodEnabled)) {
    // A text box brings up the on-screen keyboard when the touch on it ends; a grid opens its
    // editor on that touch, so the editor never sees it end. Asked once the focus has settled,
    // the keyboard knows it types into the editor.
    QMetaObject::invokeMethod(
        line, [] { QGuiApplication::inputMethod()->show(); }, Qt::QueuedConnection);
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      emit enterPressed();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// --- view

SpreadView::SpreadView(QWidget* parent)
    : QTableView(parent),
      sheet_(new SpreadModel(this)),
      header_(new SpreadHeader(sheet_, this)),
      delegate_(new SpreadDelegate(this)) {
  setHorizontalHeader(header_);
  setVerticalHeader(new SpreadRowHeader(this));
  setModel(sheet_);
  setItemDelegate(delegate_);
  setWordWrap(true);
  setCornerButtonEnabled(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setOperationMode(0);

  const QString back = winColor(color::HeaderBack).name();
  const QString dark = winColor(color::HeaderDark).name();
  scrollBar_ = int(40 * screenScale() + 0.5);
  const int bar = scrollBar_;
  setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; background-color: white; }"
                               "QScrollBar:vertical { width: %2px; } QScrollBar:horizontal { height: %2px; }"
                               "QHeaderView::section:vertical { background-color: %3; color: %4;"
                               " border: 0px; border-right: 1px solid %5; border-bottom: 1px solid %5; }"
                               "QTableCornerButton::section { background-color: %3; border: 1px solid %5; }")
                    .arg(winColor(color::Outline).name())
                    .arg(bar)
                    .arg(back, winColor(color::HeaderText).name(), dark));

  // A finger's drag scrolls the rows (and the columns) and keeps them going as a touch screen's
  // lists do (see viewportEvent). Rows scroll by the pixel, and stop at the ends rather than
  // spring back over the header.
  setVerticalScrollMode(ScrollPerPixel);
  setHorizontalScrollMode(ScrollPerPixel);
  QScroller* scroller = QScroller::scroller(viewport());
  QScrollerProperties kinetic = scroller->scrollerProperties();
  kinetic.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
  kinetic.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QScrollerProperties::OvershootAlwaysOff);
  scroller->setScrollerProperties(kinetic);

  connect(sheet_, &SpreadModel::layoutSettingsChanged, this, &SpreadView::applyLayout);
  // A reset (a fill, a set-up) brings rows whose heights and hidden states are the sheet's.
  connect(sheet_, &QAbstractItemModel::modelReset, this, &SpreadView::applyLayout);
  connect(sheet_, &SpreadModel::userEdited, this, &SpreadView::Change);
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { emit Click(i.column() + 1, i.row() + 1); });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) { emit DblClick(i.column() + 1, i.row() + 1); });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int r) { emit Click(0, r + 1); });
  connect(header_, &QHeaderView::sectionClicked, this, [this](int c) { emit Click(c + 1, 0); });
  connect(delegate_, &SpreadDelegate::buttonClicked, this,
          [this](const QModelIndex& i) { emit ButtonClicked(i.column() + 1, i.row() + 1); });
  connect(delegate_, &SpreadDelegate::enterPressed, this, &SpreadView::moveDown);
  applyLayout();
}

int SpreadView::ActiveRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}

int SpreadView::ActiveCol() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}

int SpreadView::SelBlockRow() const {
  int top = -1;
  for (const QItemSelectionRange& r : selectionModel()->selection())
    if (top < 0 || r.top() + 1 < top) top = r.top() + 1;
  return top;
}

int SpreadView::SelBlockRow2() const {
  int bottom = -1;
  for (const QItemSelectionRange& r : selectionModel()->selection()) bottom = std::max(bottom, r.bottom() + 1);
  return bottom;
}

void SpreadView::SetActiveCell(int col, int row) {
  const QModelIndex i = sheet_->index(row - 1, col - 1);
  if (!i.isValid()) {
    clearActiveCell();
    return;
  }
  setCurrentIndex(i);
  scrollTo(i);
}

void SpreadView::clearActiveCell() { selectionModel()->clear(); }

void SpreadView::editActiveCell() {
  const QModelIndex i = currentIndex();
  if (i.isValid() && (sheet_->flags(i) & Qt::ItemIsEditable)) edit(i);
}

void SpreadView::setOperationMode(int mode) {
  operationMode_ = mode;
  const EditTriggers editing = DoubleClicked | SelectedClicked | AnyKeyPressed | EditKeyPressed;
  switch (mode) {
    case 1:
      setSelectionBehavior(SelectItems);
      setSelectionMode(SingleSelection);
      setEditTriggers(NoEditTriggers);
      break;
    case 2:
      setSelectionBehavior(SelectRows);
      setSelectionMode(SingleSelection);
      setEditTriggers(editing);
      break;
    case 3:
    case 4:
    case 5:
      setSelectionBehavior(SelectRows);
      setSelectionMode(mode == 3 ? SingleSelection : mode == 4 ? MultiSelection : ExtendedSelection);
      setEditTriggers(NoEditTriggers);
      break;
    default:
      setSelectionBehavior(SelectItems);
      setSelectionMode(ContiguousSelection);
      setEditTriggers(editing);
  }
}

void SpreadView::setEditModeReplace(bool on) { delegate_->replaceOnEdit = on; }

void SpreadView::setUserResize(bool on) {
  header_->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

bool SpreadView::typedOnKeyboard(const QModelIndex& index) const {
  return index.isValid() && (sheet_->flags(index) & Qt::ItemIsEditable) &&
         index.data(SpreadModel::CellTypeRole).toInt() == TypeEdit &&
         !index.data(SpreadModel::KeypadRole).toBool();
}

void SpreadView::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex touched = indexAt(event->position().toPoint());
  QTableView::mouseReleaseEvent(event);
  // On a touch-only panel one touch opens a typed cell, as it does a text box: the grid's own
  // way (touch it again once chosen, or twice quickly) is a hardware keyboard's.
  if (keyboard::running() && event->button() == Qt::LeftButton && state() != EditingState &&
      touched == currentIndex() && typedOnKeyboard(touched) && editTriggers() != NoEditTriggers)
    edit(touched);
}

bool SpreadView::viewportEvent(QEvent* event) {
  // The scroller is fed by hand rather than by Qt's gesture, which hands a held touch to
  // whatever widget lies under it on the screen when it ends (none, where that is off the
  // screen or under the keyboard's window) instead of to the grid touched.
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return QTableView::viewportEvent(event);
  auto* me = static_cast<QMouseEvent*>(event);
  QScroller* scroller = QScroller::scroller(viewport());
  const qint64 at = qint64(me->timestamp());
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (me->button() != Qt::LeftButton) break;
      if (heldTouch_ && type == QEvent::MouseButtonPress) {
        // A new touch while one is held back: the held one's lift never reached the grid (a box
        // opened over it took it). It ends here, having chosen nothing, rather than be given
        // with this touch's lift.
        scroller->handleInput(QScroller::InputRelease, heldTouch_->position(), at);
        heldTouch_.reset();
      }
      if (heldTouch_) break;
      // A touch on rows still running stops them, and only that.
      scrolledByTouch_ = scroller->state() != QScroller::Inactive;
      scroller->handleInput(QScroller::InputPress, me->position(), at);
      heldTouch_.reset(me->clone());
      return true;
    case QEvent::MouseMove:
      if (!heldTouch_) break;
      scroller->handleInput(QScroller::InputMove, me->position(), at);
      if (scroller->state() == QScroller::Dragging) scrolledByTouch_ = true;
      return true;
    default: {  // the release
      if (!heldTouch_ || me->button() != Qt::LeftButton) break;
      scroller->handleInput(QScroller::InputRelease, me->position(), at);
      const std::unique_ptr<QMouseEvent> touch = std::move(heldTouch_);
      if (scrolledByTouch_ || scroller->state() == QScroller::Dragging) return true;
      // No drag: the grid gets the touch it held back, and its end.
      QTableView::viewportEvent(touch.get());
      return QTableView::viewportEvent(event);
    }
  }
  return QTableView::viewportEvent(event);
}

void SpreadView::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
    moveDown();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void SpreadView::focusInEvent(QFocusEvent* event) {
  const bool none = !currentIndex().isValid();
  QTableView::focusInEvent(event);
  // Qt makes the first cell current when a grid takes the focus without one; on these screens
  // only the worker's touch chooses a row (a touch sets its own cell right after this).
  if (none) selectionModel()->clearCurrentIndex();
}

void SpreadView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  if (fitColumns_) applyWidths();
}

void SpreadView::stretch(double across, double down, double fonts) {
  across_ = across;
  down_ = down;
  header_->setDown(down);
  sheet_->setFontScale(fonts);  // lays the grid out anew
}

void SpreadView::setFitColumns(bool on) {
  fitColumns_ = on;
  applyWidths();
}

int SpreadView::widthPixels(int widthUnits) const {
  return int(std::max(widthUnits, 0) * 10 * screenScale() * across_ + 0.5);
}

void SpreadView::applyWidths() {
  // Columns come and go only with a set-up; then every width is the sheet's again.
  if (appliedWidths_.size() != size_t(sheet_->maxCols())) appliedWidths_.assign(size_t(sheet_->maxCols()), -1);
  double fit = 1.0;
  if (fitColumns_) {
    // The room beside the row header, with the vertical scroll bar counted in whether or not
    // the rows need it yet, so that a fill does not change the widths.
    const int room = width() - 2 * frameWidth() - widthPixels(sheet_->colWidth(0)) - scrollBar_;
    int need = 0;
    for (int c = 1; c <= sheet_->maxCols(); ++c)
      if (!sheet_->colHidden(c)) need += widthPixels(sheet_->colWidth(c));
    if (need > room && room > 0) fit = double(room) / need;
  }
  for (int c = 1; c <= sheet_->maxCols(); ++c) {
    // Only a width the sheet changed is given to the column: one the worker dragged wider stays
    // through every fill, as the grid keeps its columns' widths. A fitted width rounds down, so
    // that the fitted columns never add up to more than the room.
    const int design = widthPixels(sheet_->colWidth(c));
    const int px = fit < 1.0 ? int(design * fit) : design;
    if (appliedWidths_[size_t(c - 1)] != px) {
      header_->resizeSection(c - 1, px);
      appliedWidths_[size_t(c - 1)] = px;
    }
    setColumnHidden(c - 1, sheet_->colHidden(c));
  }
}

void SpreadView::moveDown() {
  const QModelIndex i = currentIndex();
  if (i.isValid() && i.row() + 1 < sheet_->rowCount()) setCurrentIndex(i.sibling(i.row() + 1, i.column()));
}

void SpreadView::applyLayout() {
  setFont(sheet_->sheetFont());
  applyWidths();
  QHeaderView* rows = verticalHeader();
  auto rowPixels = [this](int row) { return int(points(sheet_->rowHeight(row)) * down_ + 0.5); };
  rows->setDefaultSectionSize(rowPixels(kAll));
  // Rows of their own height or hidden are rare; a plain fill of thousands skips this loop.
  const bool shaped = sheet_->anyRowHeight() || sheet_->anyRowHidden();
  if (shaped || rowsShaped_) {
    for (int r = 1; r <= sheet_->maxRows(); ++r) {
      rows->resizeSection(r - 1, rowPixels(r));
      setRowHidden(r - 1, sheet_->rowHidden(r));
    }
  }
  rowsShaped_ = shaped;
  rows->setFixedWidth(widthPixels(sheet_->colWidth(0)));
  header_->setFixedHeight(header_->sizeHint().height());
  updateGeometries();
  header_->viewport()->update();
}

}  // namespace mes::spread
