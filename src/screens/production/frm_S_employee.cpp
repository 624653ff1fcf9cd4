/*
 * Builds the worker picker window on the toolkit's grid dialog, with two filter boxes and a query
 * button above the employee grid and save and close buttons below it. The constructor lists
 * employees at once through lsEmpQuery, and every press of 조회 fills the grid again using the
 * current text of both filters. save() reads the touched row's number and name through the grid
 * wrapper CS1, stores the number in the run given at construction, and hands the choice back as
 * the dialog's answer.
 */
#include "screens/production/frm_S_employee.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"
#include "rules/production/ProductionTexts.h"

namespace mes::workerpicker {

}  // namespace mes::workerpicker

// ---------------------------------------------------------------------------------------------
// The window

namespace {
using namespace mes;
using namespace mes::workerpicker;
}  // namespace

namespace {
// Geometries are in twips. The grid starts at 1800, so the two filter rows at 120 and 960 fit
// above it: each row is 720 high, and the lower one ends at 1680.
GridDialog::Design pickerDesign() {
  return {.name = workerpicker::kKind,
          .title = workerpicker::kCaption,
          .size = {8805, 11460},
          .grid = {120, 1800, 8565, 8040},
          .columns = employeeColumns(25),
          .look = {.rowHeight = 45, .fontSize = 18},
          .save = {1800, 9960, 3000, 1320},
          .close = {5685, 9960, 3000, 1320},
          .background = kInfoBackground};
}
}  // namespace

frm_S_employee::frm_S_employee(const QString& run, const QString& process, QWidget* parent)
    : GridDialog(pickerDesign(), parent), lblProcess_code(process), lblOp_seq_sub(run) {
  const QFont font = buttonFont();
  // Both lambdas capture font by reference and are called only inside the constructor, so the
  // reference stays valid for every call.
  auto caption = [&](const QString& text, int top) {
    auto* l = new QLabel(text, this);
    l->setFont(font);
    l->setGeometry(twipsRect(120, top, 1800, 720));
  };
  auto filter = [&](const char* name, int top) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setFont(font);
    e->setGeometry(twipsRect(1980, top, 3900, 720));
    return e;
  };
  caption(QStringLiteral("작 업 자"), 120);
  txtemployee_name = filter("txtemployee_name", 120);
  caption(QStringLiteral("사     번"), 960);
  txtemployee_no = filter("txtemployee_no", 960);
  cmd_query = new TouchButton(QStringLiteral("조회"), this);
  cmd_query->setFont(font);
  cmd_query->setGeometry(twipsRect(6000, 120, 2685, 1560));
  connect(cmd_query, &QPushButton::clicked, this, &frm_S_employee::lsEmpQuery);
  // The first list is queried before anything can be typed, so both filters are empty on this
  // call.
  lsEmpQuery();
}

void frm_S_employee::lsEmpQuery() {
  fill(workerpicker::employeeListQuery(txtemployee_name->text(), txtemployee_no->text()));
}

bool frm_S_employee::save() {
  const int r = chosenRow();
  // Row 0 means no row is touched; returning false keeps the window open.
  if (r == 0) return false;
  const workerpicker::WorkerChoice choice{CS1->TextWithColID(col::kNo, r), CS1->TextWithColID(col::kName, r)};
  // A row without a number writes nothing to the run and keeps the window open.
  if (choice.employeeNo.isEmpty()) return false;
  // A failed store only shows a notice; the answer is still set and true returned, so the window
  // closes with the choice either way.
  if (!workerpicker::storeWorker(lblOp_seq_sub, choice.employeeNo))
    notice(production::text::kSaveFailed);
  setAnswer(choice.toAnswer());
  return true;
}
