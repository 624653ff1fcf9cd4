/*
 * Downtime entry on the shared grid window: it copies the run's keys into hidden labels, lists
 * every cause, and saves the rows under those labels; rows carry no remark because the remark
 * column id is empty.
 */
#include "screens/production/frm_S_bigadong2.h"

#include "data/AppContext.h"
#include "data/Clock.h"

using namespace mes;
using namespace mes::entry;

frm_S_bigadong2::frm_S_bigadong2(const RunKeys& run, QWidget* parent)
    : EntryGridDialog(entryDesign(downtime::kWindow, 7815, downtime::columns()),
                      {downtime::col::kCode, downtime::col::kMinutes, QString()}, parent),
      lblProduct_code(run.lblProduct_code),
      lblOp_seq_sub(run.lblOp_seq_sub),
      lblProcess_code(run.lblWC_code),
      lblequipment_code(run.lblequipment_code),
      lblEmployee_su(run.lblJakupsu) {
  fill(downtime::query(run));
}

bool frm_S_bigadong2::save() {
  // The keys are rebuilt from the labels, so the save uses whatever the labels hold at that
  // moment.
  const RunKeys run{lblOp_seq_sub, lblProduct_code, lblProcess_code, lblequipment_code, lblEmployee_su};
  const TxResult r = downtime::save(run, rows(), mes::clock().today(), mes::clock().hhmmss());
  tellSaveFailed(r);
  return r.ok();
}
