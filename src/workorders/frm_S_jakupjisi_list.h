#pragma once
// The work-order main screen: the first full screen after the start-up.
#include <QWidget>

class QLabel;

class frm_S_jakupjisi_list : public QWidget {
  Q_OBJECT
 public:
  explicit frm_S_jakupjisi_list(QWidget* parent = nullptr);
  static frm_S_jakupjisi_list* instance();  // the one program-wide screen, created on first use
  // Clears the filter and the process and equipment choice and reloads the work-order list;
  // other screens call it after their saves.
  void btnFind_Click();

 private:
  QLabel* lblTitle_ = nullptr;
};
