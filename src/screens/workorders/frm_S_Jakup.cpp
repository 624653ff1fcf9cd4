/*
 * Lists the products for a process and its equipment and registers a work order for the grid row
 * the worker picks. The window registers itself with the navigator under kRegistrationScreen, and
 * instance() and isLoaded() find it there. The constructor binds the grid to CS1, sets its columns
 * and runs a first query. open() copies the hand-over's codes and names into the boxes and queries
 * again. Saving reads the active row, first settles any earlier order whose outcome was left open
 * in unsettled_, then registers the new order and closes.
 */
#include "screens/workorders/frm_S_Jakup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "rules/workorders/WorkOrderRegistration.h"
#include "data/ModBas.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;
using namespace mes::workorders;

namespace {

constexpr unsigned kTooltipBack = rgbColor(255, 255, 225);
constexpr unsigned kCaptionBox = rgbColor(192, 192, 255);

QLineEdit* textBox(QWidget* parent, const QRect& geometry) {
  auto* t = new QLineEdit(parent);
  t->setGeometry(geometry);
  t->setFont(designFont(kGulim, 14.25, true));
  return t;
}

// A caption on its light blue box.
void caption(QWidget* parent, const QString& text, const QRect& box, const QRect& label) {
  auto* b = new QLabel(parent);
  b->setGeometry(box);
  b->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(winColor(kCaptionBox).name()));
  auto* l = new QLabel(text, parent);
  l->setGeometry(label);
  l->setAlignment(Qt::AlignCenter);
  l->setFont(designFont(kGulim, 14.25, true));
  l->setStyleSheet(QStringLiteral("QLabel { color: black; background-color: %1; }").arg(winColor(kCaptionBox).name()));
}

// The design's picture buttons; the pictures are not supplied, so their words stand in.
QPushButton* pictureButton(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(geometry);
  b->setFont(designFont(kGulim, 18, true));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frm_S_Jakup::frm_S_Jakup(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool) {
  Navigator::adopt(kRegistrationScreen, this);
  setObjectName(kRegistrationScreen);
  // Both the close button and a successful save close the window, and closing destroys it.
  setAttribute(Qt::WA_DeleteOnClose);
  setGeometry(windowRect(0, 0, 18195, 15000));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral("frm_S_Jakup { background-color: %1; }").arg(winColor(kTooltipBack).name()));

  caption(this, QStringLiteral("공 정 명"), twipsRect(240, 120, 1860, 900), twipsRect(360, 360, 1605, 375));
  caption(this, QStringLiteral("설 비 명"), twipsRect(240, 1080, 1860, 900), twipsRect(360, 1320, 1605, 375));
  caption(this, QStringLiteral("품 번"), twipsRect(6480, 120, 1860, 900), twipsRect(6600, 360, 1605, 375));
  caption(this, QStringLiteral("기 종"), twipsRect(6480, 1080, 1860, 900), twipsRect(6600, 1320, 1605, 375));
  txtprocess_name = textBox(this, twipsRect(2280, 120, 3855, 930));
  txtequipment_name = textBox(this, twipsRect(2280, 1080, 3855, 930));
  txtprocess_name->setReadOnly(true);
  txtequipment_name->setReadOnly(true);
  txtPumbun = textBox(this, twipsRect(8520, 120, 3855, 930));
  txtCar_Name = textBox(this, twipsRect(8520, 1080, 3855, 930));
  // The codes stay in hidden boxes that only open() fills. The query and the save both read them,
  // while the worker sees only the names.
  txtprocess_code = textBox(this, twipsRect(15000, 120, 1095, 285));
  txtequipment_code = textBox(this, twipsRect(15000, 480, 855, 285));
  txtprocess_code->hide();
  txtequipment_code->hide();
  cmd_query = new TouchButton(QStringLiteral("조회"), this);
  cmd_query->setGeometry(twipsRect(12720, 960, 1575, 1095));
  cmd_query->setFont(designFont(kGulim, 14.25, true));
  ss = new spread::SpreadView(this);
  ss->setGeometry(twipsRect(240, 2160, 17805, 11040));
  // The worker picks a product by its model, part number and name: all three stay in sight.
  ss->setFitColumns(true);
  cmdSave = pictureButton(this, QStringLiteral("등록"), twipsRect(2280, 13320, 2220, 1500));
  Command14 = pictureButton(this, QStringLiteral("닫기"), twipsRect(6240, 13320, 2220, 1500));

  connect(cmd_query, &QPushButton::clicked, this, &frm_S_Jakup::lsQuery);
  connect(cmdSave, &QPushButton::clicked, this, &frm_S_Jakup::cmdSave_Click);
  connect(Command14, &QPushButton::clicked, this, &QWidget::close);

  // The load; the hand-over brings the process and equipment and fills the products again.
  CS1.Spr(ss);
  // The columns are set once, before the first query binds rows into them.
  lsInitProductGrid();
  // At construction the code, part number and model boxes are still empty, so this query runs
  // without the codes that open() hands over later.
  lsQuery();
}

frm_S_Jakup::~frm_S_Jakup() = default;

frm_S_Jakup* frm_S_Jakup::instance() { return Navigator::screen<frm_S_Jakup>(kRegistrationScreen); }

bool frm_S_Jakup::isLoaded() { return Navigator::isLoaded(kRegistrationScreen); }

void frm_S_Jakup::open(const RegistrationHandOver& choice) {
  show();
  txtprocess_code->setText(choice.txtprocess_code);
  txtprocess_name->setText(choice.txtprocess_name);
  txtequipment_code->setText(choice.txtequipment_code);
  txtequipment_name->setText(choice.txtequipment_name);
  // The query runs again after the codes are set, so the grid follows the process and equipment
  // handed over.
  lsQuery();
}

void frm_S_Jakup::lsInitProductGrid() { CS1.SetColumns(productColumns(), {.rowHeight = 55, .fontSize = 18}); }

void frm_S_Jakup::lsQuery() {
  // The four boxes are passed as they stand. The bind's outcome goes into the shared gBindResult
  // and is not checked here.
  gBindResult = CS1.SetbindRS(productQuery(txtprocess_code->text(), txtequipment_code->text(),
                                           txtPumbun->text(), txtCar_Name->text()),
                              objectName());
}

void frm_S_Jakup::cmdSave_Click() {
  const int r = ss->ActiveRow();
  NewOrder order;
  order.processCode = txtprocess_code->text();
  order.equipmentCode = txtequipment_code->text();
  order.productCode = CS1.TextWithColID(pcol::kProductCode, r);
  order.pumbun = CS1.TextWithColID(pcol::kPumbun, r);
  // toInt gives 0 for a blank or non-numeric cell, so "", "abc" and "-3" all register 1, and "12"
  // registers 12.
  const int typed = CS1.ValueWithColID(pcol::kOrderQty, r).toInt();
  order.quantity = typed > 0 ? typed : 1;
  // An empty product code stops the save before anything is looked up or registered.
  if (order.productCode.isEmpty()) {
    notice(text::kChooseProduct);
    return;
  }
  if (unsettled_) {
    // When the store cannot say whether the earlier order was saved, the save stops here. The
    // order stays in unsettled_ and nothing new is registered, so a retry checks it again.
    const std::optional<bool> stored = isStored(*unsettled_);
    if (!stored) {
      notice(text::kSaveFailed);
      return;
    }
    // The worker was told it failed: he is told now that it is stored, and under which number.
    if (*stored) notice(text::earlierSaved(unsettled_->prodNo, unsettled_->pumbun));
    // The earlier order is forgotten only once its outcome is known, whichever way it went.
    unsettled_.reset();
  }
  // registerOrder is given unsettled_ itself. On failure the window stays open, and the next save
  // checks that order first.
  if (!registerOrder(order, &unsettled_)) {
    notice(text::kSaveFailed);
    return;
  }
  notice(text::kSaved);
  close();
}
