#pragma once
// The rework search: the open rework defects of one rework type, once per part the rework
// yields, narrowed by process, part number and model. The rework screen shows it without
// waiting and sets the type; "등록" hands the touched row to that screen (chosen) and closes.
#include "rules/quality/ReworkHandOver.h"
#include "toolkit/GridDialog.h"

class QLineEdit;
class QPushButton;

class frm_S_Search_Rework : public mes::GridDialog {
  Q_OBJECT
 public:
  explicit frm_S_Search_Rework(QWidget* parent = nullptr);
  // Searches the type of lblRework_Code with the three filters.
  void lsQuery();
  // The rework type to search: the rework screen sets it, then calls lsQuery.
  QString lblRework_Code;

  QLineEdit* txtprocess_name = nullptr;  // "공 정 명"
  QLineEdit* txtPumbun = nullptr;        // "품 번"
  QLineEdit* txtCar_Name = nullptr;      // "기 종"
  QPushButton* cmd_query = nullptr;      // "조회"

 signals:
  void chosen(const mes::rework::ReworkDefect& defect);

 protected:
  // With no row touched nothing happens and the search stays open.
  bool save() override;
};
