#include "screens/quality/frm_S_jaju_employee.h"

#include <QPushButton>

#include "screens/production/ProductionDialogs.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Prompts.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

namespace mes::inspectorpicker {

namespace {
Receiver& receiverOf(Target target) {
  static Receiver rework;
  static Receiver processInspection;
  return target == Target::Rework ? rework : processInspection;
}
}  // namespace

SqlStatement employeeListQuery() {
  return SqlStatement(QStringLiteral("\nSELECT B_EMP.idx, B_EMP.employee_no, B_EMP.employee_name"
                                     "\nFROM B_EMPLOYEE B_EMP"
                                     "\nORDER BY B_EMP.employee_name"));
}

Target targetOf(const QString& lblRework) {
  return lblRework == kRework ? Target::Rework : Target::ProcessInspection;
}

void setReceiver(Target target, Receiver receiver) { receiverOf(target) = std::move(receiver); }

void deliver(const QString& lblRework, const InspectorChoice& choice) {
  if (const Receiver& receive = receiverOf(targetOf(lblRework))) receive(choice);
}

std::optional<InspectorChoice> ask() {
  PromptRequest r;
  r.kind = kKind;
  r.args.insert(kArgRework, QString());
  return InspectorChoice::fromAnswer(prompter().ask(r));
}

}  // namespace mes::inspectorpicker

// ---------------------------------------------------------------------------------------------
// The window

namespace {
using namespace mes;
namespace col = mes::workerpicker::col;
}  // namespace

frm_S_jaju_employee::frm_S_jaju_employee(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(inspectorpicker::kKind);
  setWindowTitle(inspectorpicker::kKind);
  resize(twips(6330), twips(9060));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, winColor(0x00E39613));
  setPalette(pal);

  ss = new spread::SpreadView(this);
  ss->setObjectName(QStringLiteral("ss"));
  ss->setGeometry(twipsRect(240, 240, 5880, 6840));
  const QFont font(QStringLiteral("NanumGothic"), 16, QFont::Bold);
  auto button = [&](const QString& caption, const char* name, int left) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(font);
    b->setGeometry(twipsRect(left, 7320, 2220, 1500));
    return b;
  };
  cmdSave = button(QStringLiteral("등록"), "cmdSave", 1560);
  Command14 = button(QStringLiteral("닫기"), "Command14", 3840);
  connect(cmdSave, &QPushButton::clicked, this, &frm_S_jaju_employee::cmdSave_Click);
  connect(Command14, &QPushButton::clicked, this, &frm_S_jaju_employee::Command14_Click);

  // The load.
  CS1 = new clsSpread(this);
  CS1->Spr(ss);
  lsEmpSpreadInit();
  lsEmpQuery();
}

void frm_S_jaju_employee::lsEmpSpreadInit() {
  CS1->SetColumns(workerpicker::employeeColumns(18), {.rowHeight = 40, .fontSize = 16});
}

void frm_S_jaju_employee::lsEmpQuery() {
  gBindResult = CS1->SetbindRS(inspectorpicker::employeeListQuery(), inspectorpicker::kKind);
}

void frm_S_jaju_employee::cmdSave_Click() {
  const int r = ss->ActiveRow();
  // With an empty list or no row touched there is nobody to write.
  if (r < 1 || r > ss->MaxRows()) return;
  const inspectorpicker::InspectorChoice choice{CS1->TextWithColID(col::kNo, r),
                                                CS1->TextWithColID(col::kName, r)};
  inspectorpicker::deliver(lblRework, choice);
  lblRework.clear();
  answer_ = choice.toAnswer();
  accept();
}
