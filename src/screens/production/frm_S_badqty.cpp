/*
 * Defect entry on the shared grid window: the constructor lists the run's codes, and save writes
 * every row through defects::save, which also hands back the total it saved as the window's
 * answer.
 */
#include "screens/production/frm_S_badqty.h"

#include "data/AppContext.h"
#include "data/Clock.h"

using namespace mes;
using namespace mes::entry;

frm_S_badqty::frm_S_badqty(const RunKeys& keys, QWidget* parent)
    : EntryGridDialog(entryDesign(defects::kWindow, 13335, defects::columns()),
                      {defects::col::kCode, defects::col::kQty, defects::col::kRemark}, parent),
      run(keys) {
  fill(defects::query(run));
}

bool frm_S_badqty::save() {
  qint64 total = 0;
  const TxResult r = defects::save(run, rows(), mes::clock().today(), mes::clock().hhmmss(), &total);
  if (!r.ok()) {
    tellSaveFailed(r);
    return false;
  }
  setAnswer(QString::number(total));
  return true;
}
