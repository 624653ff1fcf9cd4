/*
 * Lists the rework types in a grid dialog in front of the rework screen, and turns the touched row
 * into a ReworkType handed out through chosen.
 */
#include "screens/quality/frm_S_Rework_List.h"

#include "rules/quality/ReworkRules.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::rework;

frm_S_Rework_List::frm_S_Rework_List(QWidget* parent)
    : GridDialog({.name = kTypeListName,
                  .size = {11550, 10215},
                  .grid = {240, 240, 11070, 7680},
                  .columns = typeColumns(),
                  .look = {.rowHeight = 40, .fontSize = 16, .operationMode = 2},
                  .saveCaption = QStringLiteral("등록"),
                  .save = {3240, 8340, 2460, 1500},
                  .close = {5940, 8340, 2460, 1500},
                  .centred = true},
                 parent) {
  // In front of the rework screen, which stays usable behind it.
  setModal(false);
  // Closing deletes the dialog, and it is filled as soon as it is built.
  setAttribute(Qt::WA_DeleteOnClose);
  lsQuery();
}

void frm_S_Rework_List::lsQuery() { fill(reworkTypeQuery()); }

bool frm_S_Rework_List::save() {
  const int r = chosenRow();
  // With no row touched, chosenRow gives 0, and nothing is emitted.
  if (r == 0) return false;
  emit chosen({CS1->TextWithColID(col::kReworkCode, r), CS1->TextWithColID(col::kReworkName, r)});
  return true;
}
