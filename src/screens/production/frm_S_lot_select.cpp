/*
 * Builds the lot picker on the toolkit's grid dialog, with a four-column grid of one material's
 * lots, a 전체조회 button that lists them again, and save and close buttons. lsLotQuery runs once in
 * the constructor and again on each press of the button, always for the material handed over and
 * the clock's current day. save() turns the touched row's lot and stock into a LotChoice answer.
 * The row's lot and the run handed over are kept in the hidden labels, but nothing in this file
 * reads them.
 */
#include "screens/production/frm_S_lot_select.h"

#include <QPushButton>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

namespace mes::lotpicker {

namespace {

namespace col {
// Each id is also its column's header. save() finds its cells by these ids, not by position.
const QString kProduct = QStringLiteral("품번코드");
const QString kPumbun = QStringLiteral("품번");
const QString kLot = QStringLiteral("LOT NO");
const QString kStock = QStringLiteral("수량");
}  // namespace col

// The list's columns, in lotListQuery's field order.
const QList<spread::Column>& lotColumns() {
  using namespace spread;
  // This list is a function-local static, built on the first call and returned by reference to
  // every picker window after that.
  static const QList<Column> columns = {
      {.header = col::kProduct, .id = col::kProduct, .width = 15, .hidden = true},
      {.header = col::kPumbun, .id = col::kPumbun, .width = 20},
      {.header = col::kLot, .id = col::kLot, .width = 30},
      {.header = col::kStock, .id = col::kStock, .width = 15, .type = TypeNumber, .align = AlignCentre},
  };
  return columns;
}

}  // namespace

}  // namespace mes::lotpicker

// ---------------------------------------------------------------------------------------------
// The window

namespace {
using namespace mes;
using namespace mes::lotpicker;
}  // namespace

frm_S_lot_select::frm_S_lot_select(const QString& material, const QString& lot, const QString& run,
                                   QWidget* parent)
    : GridDialog({.name = lotpicker::kKind,
                  .size = {11550, 10215},
                  .grid = {120, 120, 11310, 8400},
                  .columns = lotColumns(),
                  .look = {.rowHeight = 40, .fontSize = 16, .operationMode = 2},
                  .save = {5880, 8700, 2700, 1320},
                  .close = {8730, 8700, 2700, 1320},
                  .centred = true},
                 parent),
      lblProduct_code(material),
      lbl_lot_no(lot),
      lblOp_seq_sub(run) {
  btn_Query = new TouchButton(QStringLiteral("전체조회"), this);
  btn_Query->setFont(buttonFont());
  btn_Query->setGeometry(twipsRect(120, 8700, 3600, 1320));
  connect(btn_Query, &QPushButton::clicked, this, &frm_S_lot_select::lsLotQuery);
  lsLotQuery();
}

void frm_S_lot_select::lsLotQuery() {
  fill(lotpicker::lotListQuery(lblProduct_code, mes::clock().today()));
}

bool frm_S_lot_select::save() {
  const int r = chosenRow();
  // Row 0 means nothing is touched; returning false keeps the window open.
  if (r == 0) return false;
  const QString lot = CS1->TextWithColID(col::kLot, r);
  // A row with an empty lot also keeps the window open.
  if (lot.isEmpty()) return false;
  // A stock cell that does not parse as a number counts as 0.0 rather than blocking the choice.
  // For example, an empty stock cell gives LotChoice{lot, 0}.
  const double stock = qty::parseNumber(CS1->ValueWithColID(col::kStock, r)).value_or(0.0);
  setAnswer(lotpicker::LotChoice{lot, stock}.toAnswer());
  return true;
}
