#pragma once
// The lot picker: the lots of one material that hold stock up to today, for one row of the
// production entry screen's material grid.
#include <QDialog>
#include <QString>
#include <optional>

#include "data/ModDB.h"

class QPushButton;
class clsSpread;
namespace mes {
class TouchButton;
namespace spread {
class SpreadView;
}
}  // namespace mes

namespace mes::lotpicker {

// The prompt kind and the arguments the production entry screen asks the picker with.
inline const QString kKind = QStringLiteral("frm_S_lot_select");
inline const QString kArgMaterial = QStringLiteral("material");
inline const QString kArgLot = QStringLiteral("lot");
inline const QString kArgRun = QStringLiteral("run");

// The picker's answer: the chosen lot and its stock as listed.
struct LotChoice {
  QString lot;
  double stock = 0;
  QString toAnswer() const;
  static std::optional<LotChoice> fromAnswer(const QString& answer);
};

// The lots (other than "0") of the material, when it is in use, whose receipts less issues up
// to that day are above zero, ordered by lot number as text: product code, part number, lot,
// stock, in the picker's column order.
SqlStatement lotListQuery(const QString& material, const QString& today);

}  // namespace mes::lotpicker

class frm_S_lot_select : public QDialog {
  Q_OBJECT
 public:
  // Takes what the production screen hands over before the window loads: the row's material,
  // its current lot ("0") and the run. The load lists the lots at once.
  frm_S_lot_select(const QString& material, const QString& lot, const QString& run,
                   QWidget* parent = nullptr);

  // Lists the lots again ("전체조회"), with what other terminals posted meanwhile.
  void lsLotQuery();
  // Chooses the touched lot and closes; with no lot touched the window stays open.
  void cmdSave_Click();
  void Command14_Click() { reject(); }
  // The chosen lot as a LotChoice answer; empty when the window was closed without one.
  QString answer() const { return answer_; }

  // Hidden labels: the material, the row's lot and the run as handed over.
  QString lblProduct_code;
  QString lbl_lot_no;
  QString lblOp_seq_sub;

  mes::spread::SpreadView* ss = nullptr;
  mes::TouchButton* btn_Query = nullptr;  // "전체조회"
  QPushButton* cmdSave = nullptr;
  QPushButton* Command14 = nullptr;

 private:
  void lsLotSpreadInit();
  clsSpread* CS1 = nullptr;
  QString answer_;
};
