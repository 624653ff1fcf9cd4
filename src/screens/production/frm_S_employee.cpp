#include "screens/production/frm_S_employee.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "screens/production/ProductionDialogs.h"
#include "rules/production/StockPosting.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"
#include "rules/production/ProductionTexts.h"

namespace mes::workerpicker {

QString WorkerChoice::toAnswer() const { return PickerAnswer::join({employeeNo, employeeName}); }

std::optional<WorkerChoice> WorkerChoice::fromAnswer(const QString& answer) {
  const QStringList v = PickerAnswer::split(answer);
  if (v.size() != 2 || v[0].isEmpty()) return std::nullopt;
  return WorkerChoice{v[0], v[1]};
}

QList<spread::Column> employeeColumns(int width) {
  return {{.header = col::kIdx, .id = col::kIdx, .width = 0, .hidden = true},
          {.header = col::kNo, .id = col::kNo, .width = width},
          {.header = col::kName, .id = col::kName, .width = width}};
}

SqlStatement employeeListQuery(const QString& nameFilter, const QString& numberFilter) {
  // RTRIM: SQL Server's equality ignores trailing blanks, SQLite's does not.
  SqlStatement st(QStringLiteral("\nSELECT B_EMP.idx, B_EMP.employee_no, B_EMP.employee_name"
                                 "\nFROM B_EMPLOYEE B_EMP"
                                 "\nWHERE RTRIM(B_EMP.out_date) = ''"));
  if (!nameFilter.isEmpty()) {
    st.text += QStringLiteral("\n  AND B_EMP.employee_name LIKE ? ESCAPE '\\'");
    st.bind(containsPattern(nameFilter));
  }
  if (!numberFilter.isEmpty()) {
    st.text += QStringLiteral("\n  AND B_EMP.employee_no LIKE ? ESCAPE '\\'");
    st.bind(containsPattern(numberFilter));
  }
  st.text += QStringLiteral("\nORDER BY B_EMP.employee_name");
  return st;
}

bool storeWorker(const QString& run, const QString& employeeNo) {
  return gfExecSQL(
      SqlStatement(QStringLiteral("\nUPDATE P_SANGSAN_MASTER\nSET employee_no = ?\nWHERE op_seq_sub = ?"),
                           {employeeNo, run}, 1),
      kCaption);
}

}  // namespace mes::workerpicker

// ---------------------------------------------------------------------------------------------
// The window

namespace {
using namespace mes;
using namespace mes::workerpicker;
}  // namespace

frm_S_employee::frm_S_employee(const QString& run, const QString& process, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), lblProcess_code(process), lblOp_seq_sub(run) {
  setObjectName(workerpicker::kKind);
  setWindowTitle(workerpicker::kCaption);
  setModal(true);
  resize(twips(8805), twips(11460));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);

  const QFont font = designFont(kGulim, 16, true);
  auto caption = [&](const QString& text, int top) {
    auto* l = new QLabel(text, this);
    l->setFont(font);
    l->setGeometry(twipsRect(120, top, 1800, 720));
  };
  caption(QStringLiteral("작 업 자"), 120);
  txtemployee_name = new QLineEdit(this);
  txtemployee_name->setObjectName(QStringLiteral("txtemployee_name"));
  txtemployee_name->setFont(font);
  txtemployee_name->setGeometry(twipsRect(1980, 120, 3900, 720));
  caption(QStringLiteral("사     번"), 960);
  txtemployee_no = new QLineEdit(this);
  txtemployee_no->setObjectName(QStringLiteral("txtemployee_no"));
  txtemployee_no->setFont(font);
  txtemployee_no->setGeometry(twipsRect(1980, 960, 3900, 720));
  cmd_query = new TouchButton(QStringLiteral("조회"), this);
  cmd_query->setFont(font);
  cmd_query->setGeometry(twipsRect(6000, 120, 2685, 1560));

  ss = new spread::SpreadView(this);
  ss->setObjectName(QStringLiteral("ss"));
  ss->setGeometry(twipsRect(120, 1800, 8565, 8040));
  cmdSave = new QPushButton(QStringLiteral("저장"), this);
  cmdSave->setObjectName(QStringLiteral("cmdSave"));
  cmdSave->setFont(font);
  cmdSave->setGeometry(twipsRect(1800, 9960, 3000, 1320));
  Command14 = new QPushButton(QStringLiteral("닫기"), this);
  Command14->setObjectName(QStringLiteral("Command14"));
  Command14->setFont(font);
  Command14->setGeometry(twipsRect(5685, 9960, 3000, 1320));
  connect(cmd_query, &QPushButton::clicked, this, &frm_S_employee::lsEmpQuery);
  connect(cmdSave, &QPushButton::clicked, this, &frm_S_employee::cmdSave_Click);
  connect(Command14, &QPushButton::clicked, this, &frm_S_employee::Command14_Click);

  // The load.
  CS1 = new clsSpread(this);
  CS1->Spr(ss);
  lsEmpSpreadInit();
  lsEmpQuery();
}

void frm_S_employee::lsEmpSpreadInit() {
  CS1->SetColumns(employeeColumns(25), {.rowHeight = 45, .fontSize = 18});
}

void frm_S_employee::lsEmpQuery() {
  gBindResult = CS1->SetbindRS(
      workerpicker::employeeListQuery(txtemployee_name->text(), txtemployee_no->text()),
      workerpicker::kKind);
}

void frm_S_employee::cmdSave_Click() {
  const int r = ss->ActiveRow();
  if (r < 1 || r > ss->MaxRows()) return;
  const workerpicker::WorkerChoice choice{CS1->TextWithColID(col::kNo, r), CS1->TextWithColID(col::kName, r)};
  if (choice.employeeNo.isEmpty()) return;
  if (!workerpicker::storeWorker(lblOp_seq_sub, choice.employeeNo))
    notice(production::text::kSaveFailed);
  answer_ = choice.toAnswer();
  accept();
}
