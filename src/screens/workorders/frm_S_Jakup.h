#pragma once
// Work-order registration: the main screen hands over a process and an equipment, the worker
// narrows the products allowed there by part number and model name, picks one and registers
// an order for it, dated today, quantity 1. The window closes after a save and is built afresh
// at the next opening.
#include <QWidget>
#include <optional>

#include "rules/workorders/WorkOrderHandOver.h"
#include "rules/workorders/WorkOrderRegistration.h"
#include "toolkit/Navigator.h"
#include "toolkit/clsSpread.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mes {
class TouchButton;
}

class frm_S_Jakup : public QWidget, public mes::Receives<mes::workorders::RegistrationHandOver> {
  Q_OBJECT
 public:
  explicit frm_S_Jakup(QWidget* parent = nullptr);
  ~frm_S_Jakup() override;
  // The open registration window, created and loaded when none is open.
  static frm_S_Jakup* instance();
  static bool isLoaded();

  // Shows the window with the process and equipment handed over and their products.
  void open(const mes::workorders::RegistrationHandOver& choice) override;

  // Reloads the products of the process and equipment, narrowed by the two filters.
  void lsQuery();

  QLineEdit* txtprocess_name = nullptr;
  QLineEdit* txtequipment_name = nullptr;
  QLineEdit* txtPumbun = nullptr;
  QLineEdit* txtCar_Name = nullptr;
  QLineEdit* txtprocess_code = nullptr;    // hidden
  QLineEdit* txtequipment_code = nullptr;  // hidden
  mes::TouchButton* cmd_query = nullptr;   // "조회"
  mes::spread::SpreadView* ss = nullptr;
  QPushButton* cmdSave = nullptr;          // "등록"
  QPushButton* Command14 = nullptr;        // "닫기"

 private:
  void lsInitProductGrid();
  void cmdSave_Click();

  clsSpread CS1;
  // A registration of this window told failed whose COMMIT answer was lost and could not be read
  // for yet: read before the next one numbers anything. Nothing outlives the window.
  std::optional<mes::workorders::Unsettled> unsettled_;
};
