#pragma once
// The worker picker: current employees, filtered by name and number, and the chosen one stored
// in the open run at once.
#include <QString>

#include "data/ModDB.h"
#include "rules/production/EmployeeList.h"
#include "toolkit/GridDialog.h"
#include "toolkit/TouchButton.h"

class QLineEdit;

namespace mes::workerpicker {

inline const QString kKind = QStringLiteral("frm_S_employee");
inline const QString kArgRun = QStringLiteral("run");
inline const QString kArgProcess = QStringLiteral("process");

// The choice, its answer text, and the list's columns: the employee list's.
using WorkerChoice = employees::EmployeeChoice;
namespace col = employees::col;
using employees::employeeColumns;

}  // namespace mes::workerpicker

// Its answer is a WorkerChoice.
class frm_S_employee : public mes::GridDialog {
  Q_OBJECT
 public:
  // The run the choice is stored in, and the process of the list row (kept, read by nothing).
  frm_S_employee(const QString& run, const QString& process, QWidget* parent = nullptr);

  // Lists the current employees by the two filters ("조회").
  void lsEmpQuery();

  QString lblProcess_code;
  QString lblOp_seq_sub;
  QString lblProduct_code;  // stays empty
  short lvCount = 1;        // read by nothing

  QLineEdit* txtemployee_name = nullptr;
  QLineEdit* txtemployee_no = nullptr;
  mes::TouchButton* cmd_query = nullptr;  // "조회"

 protected:
  // Stores the touched employee in the run at once ("저장 실패" when that fails) and closes
  // with the choice either way; with nobody touched the window stays open.
  bool save() override;
};
