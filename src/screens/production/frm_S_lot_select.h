#pragma once
// The lot picker: the lots of one material that hold stock up to today, for one row of the
// production entry screen's material grid.
#include <QString>
#include <optional>

#include "data/ModDB.h"
#include "rules/production/LotList.h"
#include "toolkit/GridDialog.h"
#include "toolkit/TouchButton.h"

namespace mes::lotpicker {

// The prompt kind and the arguments the production entry screen asks the picker with.
inline const QString kKind = QStringLiteral("frm_S_lot_select");
inline const QString kArgMaterial = QStringLiteral("material");
inline const QString kArgLot = QStringLiteral("lot");
inline const QString kArgRun = QStringLiteral("run");

}  // namespace mes::lotpicker

// Its answer is a LotChoice.
class frm_S_lot_select : public mes::GridDialog {
  Q_OBJECT
 public:
  // Takes what the production screen hands over before the window loads: the row's material,
  // its current lot ("0") and the run. The load lists the lots at once.
  frm_S_lot_select(const QString& material, const QString& lot, const QString& run,
                   QWidget* parent = nullptr);

  // Lists the lots again ("전체조회"), with what other terminals posted meanwhile.
  void lsLotQuery();

  // Hidden labels: the material, the row's lot and the run as handed over.
  QString lblProduct_code;
  QString lbl_lot_no;
  QString lblOp_seq_sub;

  mes::TouchButton* btn_Query = nullptr;  // "전체조회"

 protected:
  // Chooses the touched lot and closes; with no lot touched the window stays open.
  bool save() override;
};
