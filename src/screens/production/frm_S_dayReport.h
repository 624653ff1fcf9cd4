#pragma once
// The production entry screen "생산실적입력": the worker feeds one started production run here
// (quantities, crew, times, worker, remarks and readings, the run's lot and a lot for every
// material) and ends, stops or cancels it. One program-wide instance, created on first use and
// kept while hidden; its two timers keep running while it is hidden and under modal windows.
//
// The work-order list hands it a run as a RunHandOver (open()) at its start and view. The
// hidden labels are plain texts of the same names; everything the worker sees is a widget.
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "rules/production/DayReportData.h"
#include "rules/production/EntryGrids.h"
#include "rules/production/RunCloseOut.h"
#include "rules/production/RunHandOver.h"
#include "toolkit/Navigator.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class clsSpread;

namespace mes {
class TouchButton;
namespace spread {
class SpreadView;
}
namespace material {
class Grid;
}
}  // namespace mes

class frm_S_dayReport : public QWidget, public mes::Receives<mes::dayreport::RunHandOver> {
  Q_OBJECT
 public:
  // Built by the navigator (and loaded), as the one screen of dayreport::kFormName.
  explicit frm_S_dayReport(QWidget* parent = nullptr);
  // The one screen, created (and loaded) on first use.
  static frm_S_dayReport* instance();
  // True while the screen exists, without creating it.
  static bool isLoaded();
  // Unloads the screen (after the end or the stop of its run): the next use creates it afresh.
  void Unload();
  ~frm_S_dayReport() override;

  // Shows the screen, takes the run handed over, empties the six remark and reading boxes
  // (txtLot_No keeps its text) and loads the run (lsQuery).
  void open(const mes::dayreport::RunHandOver& run) override;

  // ---- Public members of the screen's contract, in the order the screen declares them.
  clsSpread* CS1 = nullptr;      // wrapper of the material grid ss
  QString lvEquipment_code;      // the run's equipment (hand-over): lsQuery's filter and the title

  // ---- Hidden labels: keys and state between procedures.
  QString lblseq;                // the order's seq (hand-over; lsQuery)
  QString lbl_jakupjisi_num;     // the order's seq as well (lsQuery): Timer2, end, stop, cancel
  QString lblOp_seq_sub;         // the run (hand-over; lsQuery); empty = no run loaded
  QString lblProcess_code;       // the list row's process (hand-over): the worker picker
  QString lblWC_code;            // the order's process (lsQuery)
  QString lblequipment_code;     // the order's equipment (lsQuery)
  QString lblProduct_code;       // the order's product (lsQuery)
  QString lblProduct_type_code;  // the product's type code (lsQuery)
  QString lblProduct_Gubun;      // the product's kind, "완제품" = finished product (lsQuery)
  QString lblEnd_Yn;             // the list row's status text at the hand-over, never refreshed
  QString lblGongJung;           // "1" when the product needs process inspection (hand-over)
  QString lblemployee_no;        // the worker's number (lsQuery; the worker picker)
  QString lblOk_Cnt2;            // good quantity as loaded by lsQuery
  QString lblBad_Cnt2;           // bad quantity as loaded by lsQuery
  QString lbl_okcnt2;            // the order's summed good quantity (Timer2)
  QString lbl_badcnt2;           // the order's summed bad quantity (Timer2)
  QString lblStopDate;           // the moment of the run's last resume (lsQuery)
  QString lblStopTime;
  QString lblLotno;              // the run lot as posted at the end

  // ---- Visible fields.
  QLabel* lblDate = nullptr;           // "yyyy-MM-dd"
  QLabel* lblTime = nullptr;           // "HH:mm:ss"
  QLabel* lblWC_name = nullptr;        // the title: "process (equipment)"
  QLabel* lblJakupdate = nullptr;      // order day
  QLabel* lbl_juya = nullptr;          // "주간" / "야간"
  QLabel* lblEmployee_name = nullptr;  // worker: click opens the worker picker
  QLabel* lblJakupsu = nullptr;        // crew size: click opens the keypad, saved at once
  QLabel* lblStDate = nullptr;         // start day
  QLabel* lblStTime = nullptr;         // start clock: click opens the start-time picker
  QLabel* lblEdTime = nullptr;         // end clock: click opens the end-time picker
  QLabel* lblJakup_Num = nullptr;      // work number
  QLabel* lblJisi_Cnt = nullptr;       // remaining order quantity
  QLabel* lblMin = nullptr;            // elapsed minutes, "45분"
  QLabel* lblJakup_Cnt = nullptr;      // production quantity = good + bad
  QLabel* lblpumbun = nullptr;
  QLabel* lblproduct_name = nullptr;
  QLabel* lblcar_name = nullptr;
  QLabel* lblstandard = nullptr;
  QLabel* lblOk_Cnt = nullptr;         // good quantity: click opens the keypad
  QLabel* lblBad_Cnt = nullptr;        // bad quantity: click opens the defect entry
  QLineEdit* txtLot_No = nullptr;      // the run's lot, typed
  QPlainTextEdit* TxtSangsan_Bigo = nullptr;
  QPlainTextEdit* TxtEquipment_History = nullptr;
  QPlainTextEdit* TxtEquipment_bigo = nullptr;
  QPlainTextEdit* txtTemperature = nullptr;
  QPlainTextEdit* txtHumidity = nullptr;
  QPlainTextEdit* txtDewPoint = nullptr;
  mes::spread::SpreadView* ss = nullptr;  // the material grid

  // ---- Buttons.
  mes::TouchButton* btnJakupJisi = nullptr;     // "작업지시목록"
  mes::TouchButton* btnDayReport = nullptr;     // "생산작업현황" (this screen)
  mes::TouchButton* btnBadList = nullptr;       // "불량내역" (hidden)
  mes::TouchButton* btnBigadongList = nullptr;  // "비가동내역" (hidden)
  mes::TouchButton* btnJakupList = nullptr;     // "실적내역" (hidden)
  mes::TouchButton* btnSmall = nullptr;         // "최소화"
  mes::TouchButton* btnExit = nullptr;          // "종료"
  mes::TouchButton* btnCancel = nullptr;        // "작업취소"
  mes::TouchButton* btnProcess_test = nullptr;  // "검사 등록"
  mes::TouchButton* btnBigadong = nullptr;      // "비가동 등록" (hidden)
  mes::TouchButton* btnStop = nullptr;          // "작업중단"
  mes::TouchButton* btnEnd = nullptr;           // "작업종료"
  QPushButton* CmdChange = nullptr;             // "작업전환" (hidden)
  QPushButton* CmdSangsan_Bigo_OK = nullptr;
  QPushButton* CmdSangsan_Bigo_D = nullptr;
  QPushButton* CmdEquipment_History_Ok = nullptr;
  QPushButton* CmdEquipment_History_D = nullptr;
  QPushButton* CmdEquipment_bigo_OK = nullptr;
  QPushButton* CmdEquipment_bigo_D = nullptr;
  QPushButton* CmdTemperature_OK = nullptr;
  QPushButton* CmdTemperature_D = nullptr;
  QPushButton* CmdHumidity_OK = nullptr;
  QPushButton* CmdHumidity_D = nullptr;
  QPushButton* CmdDewPoint_OK = nullptr;
  QPushButton* CmdDewPoint_D = nullptr;

  // Timer1 (1 s: the run's stored minutes, quantities) and Timer2 (5 s: the order's totals).
  // Whether Timer2 runs is the quantity mode: while it runs, the good quantity follows the
  // production quantity; once a good quantity is keyed it stops and the production quantity
  // follows. The clock and the elapsed minutes have a timer of their own, which never reads the
  // database nor opens a box: a timer does not fire again while its own tick waits in a box, and
  // while any tick's box is up the other ticks skip their turn, so neither Timer1 nor Timer2
  // could keep them running under it.
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer3 = nullptr;  // laid out by the design, never enabled
  QTimer* clockTimer = nullptr;

  // ---- Public procedures.
  // Loads the run lblOp_seq_sub on lvEquipment_code, switches Timer2, rebuilds the material
  // grid and sets the title. Without such a run the screen is cleared and Timer2 stops.
  void lsQuery();
  // The lot picker wrote a lot into the grid's active row: splits the row when the lot's stock
  // does not cover its input quantity.
  void lsChk_Lot();
  // Fills every material row's input quantity from the good and bad quantities.
  void lsTuip_Sum();
  // Rebuilds the material rows from the bill of materials: every lot goes back to "0".
  void lsBottomQuery();

  // Automatic lot assignment on the material grid (no command calls these; see AutoLot.h).
  // Row argindex takes the first lot of its material, first in, first out; the other two
  // arguments are not used.
  void lsAutoLot(int& argindex, int& argIndex2, QString& argEquipment_code);
  // Row argindex takes the lot at lsAutoLotIndex of its material's list.
  void lsAutoLotCopy(int& argindex, int& argIndex2, QString& argEquipment_code);
  // Deletes the run's rows of the temporary lot table; "저장 실패" when that fails.
  void lsDeleteTempDB();

  // The ticks, also run directly by the commands (and by tests).
  void Timer1_Timer();
  void Timer2_Timer();

  // ---- Commands (what a click does).
  void lblOk_Cnt_Click();
  void lblBad_Cnt_Click();
  void lblJakupsu_Click();
  void lblStTime_Click();
  void lblEdTime_Click();
  void lblEmployee_name_Click();
  void btnJakupJisi_Click();
  void btnSmall_Click();
  void btnExit_Click();
  void btnProcess_test_Click();
  void btnBigadong_Click();
  void CmdChange_Click();
  // The close-out of the run: end (unloads the screen), stop (unloads it), cancel (hides it).
  void btnEnd_Click();
  void btnStop_Click();
  void btnCancel_Click();
  // A click on a cell of the material grid (columns and rows from 1).
  void ss_Click(int col, int row);

  // The material grid as the rules see it.
  mes::material::Grid& materialGrid();
  // What the close-out reads of the screen at a click.
  mes::closeout::RunOnScreen runOnScreen() const;

 private:
  void buildLayout();
  void lsSpreadInit();
  void fill(const mes::dayreport::RunRecord& r);
  void clearRun();
  void setProductionFromParts();
  void pickTime(const QString& kind, QLabel* target);
  // The open run as the defect and downtime entries are opened with it.
  mes::entry::RunKeys entryKeys() const;
  void saveField(int field);
  void clearField(int field);
  void chooseLot(int row);
  bool confirmed(const mes::closeout::Verdict& v);
  void backToList();
  // A close-out command: check, confirm, save and tell; on success back to the list. The save
  // takes the screen as it stands once the worker has answered, its minutes from the clock at
  // that moment.
  using CloseOutCheck = mes::closeout::Verdict (*)(const mes::closeout::RunOnScreen&);
  using CloseOutSave = mes::closeout::Outcome (*)(const mes::closeout::RunOnScreen&);
  bool closeOut(CloseOutCheck check, CloseOutSave save);
  // The end and the stop: a run closed out leaves the screen, its totals no longer read.
  void closeOutAndUnload(CloseOutCheck check, CloseOutSave save);
  // The order's totals read now and every tick again.
  void resumeTotals();
  // The elapsed minutes at this moment of the clock, from the run's moments on the screen and the
  // minutes it stored at its last stop; nullopt while no run is on the screen or a moment cannot
  // be read.
  std::optional<qint64> minutesNow() const;
  // lblMin as the clock stands; left as it is while minutesNow() has no number.
  void showMinutes();
  // The material rows built again for the quantities as they stand.
  void rebuildMaterials();
  // Opens the defect or downtime entry on the open run; its answer.
  QString askEntry(const QString& kind);
  QPlainTextEdit* fieldBox(int field) const;

  // Corrects the input quantity of the material's last row (changes nothing on this grid,
  // which has no temporary or dropped quantities).
  void lsTuip_Redistribute(QString& material);
  // True when some material's inputs do not match the production quantity.
  bool lsChk_TuipSum();
  // The position in the material's lot list that lsAutoLotCopy takes next.
  int lsAutoLotIndex = 0;

  mes::dayreport::TickReader ticks_{mes::dayreport::kCaption};
  std::unique_ptr<mes::material::Grid> grid_;
  // The minutes the run stored at its last stop: read with the run, then again by every tick of
  // Timer1 whose read works (a failed read keeps them).
  qint64 storedMinutes_ = 0;
  bool inTimer1_ = false;
  bool inTimer2_ = false;
};
