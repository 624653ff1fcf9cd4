#pragma once
// The defect entry: the run's bad parts by defect code of its process, saved together with the
// run's bad quantity. Its answer is the total it saved, as plain digits; empty text when it was
// closed without a save.
#include "screens/production/EntryGridDialog.h"

class frm_S_badqty : public EntryGridDialog {
  Q_OBJECT
 public:
  // The open run as the production entry screen holds it; the load lists its codes at once.
  explicit frm_S_badqty(const mes::entry::RunKeys& run, QWidget* parent = nullptr);

  // The run's keys, as handed over.
  mes::entry::RunKeys run;

 protected:
  bool save() override;
};
