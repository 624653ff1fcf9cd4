#include "screens/production/frm_S_lot_select.h"

#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include "screens/production/ProductionDialogs.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/Clock.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

namespace mes::lotpicker {

namespace {

namespace col {
const QString kProduct = QStringLiteral("품번코드");
const QString kPumbun = QStringLiteral("품번");
const QString kLot = QStringLiteral("LOT NO");
const QString kStock = QStringLiteral("수량");
}  // namespace col

// The list's columns, in lotListQuery's field order.
const QList<spread::Column>& lotColumns() {
  using namespace spread;
  static const QList<Column> columns = {
      {.header = col::kProduct, .id = col::kProduct, .width = 15, .hidden = true},
      {.header = col::kPumbun, .id = col::kPumbun, .width = 20},
      {.header = col::kLot, .id = col::kLot, .width = 30},
      {.header = col::kStock, .id = col::kStock, .width = 15, .type = TypeNumber, .align = AlignCentre},
  };
  return columns;
}

}  // namespace

QString LotChoice::toAnswer() const {
  return PickerAnswer::join({lot, QLocale::c().toString(stock, 'g', 17)});
}

std::optional<LotChoice> LotChoice::fromAnswer(const QString& answer) {
  const QStringList v = PickerAnswer::split(answer);
  if (v.size() != 2 || v[0].isEmpty()) return std::nullopt;
  bool ok = false;
  const double stock = QLocale::c().toDouble(v[1], &ok);
  if (!ok) return std::nullopt;
  return LotChoice{v[0], stock};
}

SqlStatement lotListQuery(const QString& material, const QString& today) {
  // The sums read the material's own ledger rows only, and only from its covering index
  // (product, lot, date, receipt, issue): grouped and ordered as that index runs, so a busy
  // material costs no table lookups and no sort. The product code repeats the bound one; the
  // part number is the master row's, the same on every row.
  // The sums keep the ledger's 6 decimals and its 12 whole digits: a cast to fewer overflows
  // on SQL Server at 100,000,000 and rounds away a usage's fraction.
  static const QString kStock = QStringLiteral(
      "CAST(SUM(COALESCE(S_PS.ipgo_su,0)) AS NUMERIC(18,6))"
      " - CAST(SUM(COALESCE(S_PS.culgo_su,0)) AS NUMERIC(18,6))");
  return SqlStatement(
      QStringLiteral("\nSELECT"
                     "\n     S_PS.product_code AS [품번코드],"
                     "\n     MAX(B_PM.pumbun) AS [품번],"
                     "\n     S_PS.lot_no AS [LOT NO],"
                     "\n     %1 AS [재고]"
                     "\nFROM S_PRODUCT_STORE S_PS"
                     "\nJOIN B_PRODUCT_MASTER B_PM ON B_PM.product_code = S_PS.product_code"
                     "\nWHERE S_PS.product_code = ?"
                     "\nAND S_PS.reg_date <= ?"
                     "\nAND S_PS.lot_no <> '0'"
                     "\nAND B_PM.use_yn = '1'"
                     "\nGROUP BY S_PS.product_code, S_PS.lot_no"
                     "\nHAVING %1 > 0"
                     "\nORDER BY S_PS.product_code, S_PS.lot_no")
          .arg(kStock),
      {material, today});
}

}  // namespace mes::lotpicker

// ---------------------------------------------------------------------------------------------
// The window

namespace {
using namespace mes;
using namespace mes::lotpicker;
}  // namespace

frm_S_lot_select::frm_S_lot_select(const QString& material, const QString& lot, const QString& run,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      lblProduct_code(material),
      lbl_lot_no(lot),
      lblOp_seq_sub(run) {
  setObjectName(lotpicker::kKind);
  setModal(true);
  resize(twips(11550), twips(10215));
  paintBackground(this, kPickerBlue);

  ss = new spread::SpreadView(this);
  ss->setObjectName(QStringLiteral("ss"));
  ss->setGeometry(twipsRect(120, 120, 11310, 8400));
  const QFont buttonFont = designFont(kGulim, 16, true);
  btn_Query = new TouchButton(QStringLiteral("전체조회"), this);
  btn_Query->setFont(buttonFont);
  btn_Query->setGeometry(twipsRect(120, 8700, 3600, 1320));
  cmdSave = new QPushButton(QStringLiteral("저장"), this);
  cmdSave->setObjectName(QStringLiteral("cmdSave"));
  cmdSave->setFont(buttonFont);
  cmdSave->setGeometry(twipsRect(5880, 8700, 2700, 1320));
  Command14 = new QPushButton(QStringLiteral("닫기"), this);
  Command14->setObjectName(QStringLiteral("Command14"));
  Command14->setFont(buttonFont);
  Command14->setGeometry(twipsRect(8730, 8700, 2700, 1320));
  connect(btn_Query, &QPushButton::clicked, this, &frm_S_lot_select::lsLotQuery);
  connect(cmdSave, &QPushButton::clicked, this, &frm_S_lot_select::cmdSave_Click);
  connect(Command14, &QPushButton::clicked, this, &frm_S_lot_select::Command14_Click);

  // The load: centred on the screen, the list laid out and filled.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  CS1 = new clsSpread(this);
  CS1->Spr(ss);
  lsLotSpreadInit();
  lsLotQuery();
}

void frm_S_lot_select::lsLotSpreadInit() {
  CS1->SetColumns(lotColumns(), {.rowHeight = 40, .fontSize = 16, .operationMode = 2});
}

void frm_S_lot_select::lsLotQuery() {
  gBindResult = CS1->SetbindRS(lotpicker::lotListQuery(lblProduct_code, mes::clock().today()),
                               lotpicker::kKind);
}

void frm_S_lot_select::cmdSave_Click() {
  const int r = ss->ActiveRow();
  if (r < 1 || r > ss->MaxRows()) return;
  const QString lot = CS1->TextWithColID(col::kLot, r);
  if (lot.isEmpty()) return;
  const double stock = qty::parseNumber(CS1->ValueWithColID(col::kStock, r)).value_or(0.0);
  answer_ = lotpicker::LotChoice{lot, stock}.toAnswer();
  accept();
}
