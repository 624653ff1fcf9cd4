#include "toolkit/GridDialog.h"

#include <QPushButton>
#include <algorithm>
#include <utility>

#include "data/ModBas.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/clsSpread.h"

namespace mes {

GridDialog::GridDialog(const Design& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), design_(design) {
  setObjectName(design_.name);
  setWindowTitle(design_.title.isEmpty() ? design_.name : design_.title);
  setModal(true);
  resize(twips(design_.size.width()), twips(design_.size.height()));
  paintBackground(this, design_.background);

  ss = new spread::SpreadView(this);
  ss->setObjectName(QStringLiteral("ss"));
  const QRect g = design_.grid;
  ss->setGeometry(twipsRect(g.x(), g.y(), g.width(), g.height()));
  // The worker chooses a row by what it shows: every column stays in sight.
  ss->setFitColumns(true);
  auto button = [&](const QString& caption, const char* name, const QRect& r) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(buttonFont());
    b->setGeometry(twipsRect(r.x(), r.y(), r.width(), r.height()));
    return b;
  };
  cmdSave = button(design_.saveCaption, "cmdSave", design_.save);
  Command14 = button(design_.closeCaption, "Command14", design_.close);
  connect(cmdSave, &QPushButton::clicked, this, &GridDialog::cmdSave_Click);
  connect(Command14, &QPushButton::clicked, this, &GridDialog::Command14_Click);
  connect(ss, &spread::SpreadView::Click, this, &GridDialog::cellTouched);

  if (design_.centred) move(panelRect().center() - rect().center());
  CS1 = new clsSpread(this);
  CS1->Spr(ss);
  CS1->SetColumns(design_.columns, design_.look);
  ss->sheet()->setEntryCheck([this](int col, int, const QString& text) { return typed(col, text); });
}

// An editor that loses its focus while the window goes commits its text: not into this window's
// check any more.
GridDialog::~GridDialog() { ss->sheet()->setEntryCheck(nullptr); }

void GridDialog::cmdSave_Click() {
  // A typed entry just refused is told first, and the worker saves what the grid shows once he
  // has seen it.
  if (tellRefusal()) return;
  if (save()) accept();
}

QString GridDialog::ask() {
  exec();
  return answer_;
}

int GridDialog::chosenRow() const {
  const int r = ss->ActiveRow();
  return r >= 1 && r <= ss->MaxRows() ? r : 0;
}

std::optional<QString> GridDialog::checkEntry(const QString&, const QString& entry) const { return entry; }

QString GridDialog::refusal(const QString&) const { return QString(); }

void GridDialog::keyed(const QString& colId, int row, const QString& entry) {
  const std::optional<QString> taken = checkEntry(colId, entry);
  if (!taken) {
    notice(refusal(colId));
    return;
  }
  CS1->ValueWithColID(colId, row, *taken);
}

std::optional<QString> GridDialog::typed(int col, const QString& text) {
  const QString id = CS1->GetColID(col);
  std::optional<QString> taken = checkEntry(id, text);
  if (taken) return taken;
  // A box opened inside the editor's commit would take the editor's focus and so commit it
  // again: the refusal is told once the editor has closed.
  untoldRefusal_ = refusal(id);
  QMetaObject::invokeMethod(this, [this] { tellRefusal(); }, Qt::QueuedConnection);
  return std::nullopt;
}

bool GridDialog::tellRefusal() {
  if (untoldRefusal_.isEmpty()) return false;
  notice(std::exchange(untoldRefusal_, QString()));
  return true;
}

void GridDialog::fill(const SqlStatement& query) {
  gBindResult = CS1->SetbindRS(query, design_.name);
}

QFont GridDialog::buttonFont() const { return designFont(kGulim, design_.fontSize, true); }

void GridDialog::cellTouched(int col, int row) {
  if (col < 1 || row < 1 || row > ss->MaxRows()) return;
  const QString id = CS1->GetColID(col);
  const auto column = std::find_if(design_.columns.cbegin(), design_.columns.cend(),
                                   [&](const spread::Column& c) { return c.id == id; });
  // A picker's column, or a quantity the worker keys on the keypad.
  if (column == design_.columns.cend() || !(column->popup || column->keypad)) return;
  const QString entry = design_.keypad == KeypadKind::Inspection ? keypadJaju() : keypad();
  if (!entry.isEmpty()) keyed(id, row, entry);
}

}  // namespace mes
