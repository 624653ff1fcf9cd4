#pragma once
// The downtime entry: the run's downtime minutes by cause. It writes nothing back: its answer
// is always empty text.
#include "screens/production/EntryGridDialog.h"

class frm_S_bigadong2 : public EntryGridDialog {
  Q_OBJECT
 public:
  // The open run as the production entry screen holds it; the load lists every cause at once.
  explicit frm_S_bigadong2(const mes::entry::RunKeys& run, QWidget* parent = nullptr);

  // Hidden labels: the run's keys and its crew size as the production screen showed them when
  // the window opened.
  QString lblProduct_code;
  QString lblOp_seq_sub;
  QString lblProcess_code;
  QString lblequipment_code;
  QString lblEmployee_su;

 protected:
  bool save() override;
};
