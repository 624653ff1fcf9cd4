#pragma once
// The production list: every run, in any state, of this terminal's work orders of the day on
// the date picker, with its good and bad quantities. From its rows come the process move ticket
// ("공정이동표 출력") and the box labels (the label buttons of the row), whose print counts the
// list works out from the package quantities (lsSum) or takes from the keypad.
#include <QDate>
#include <memory>

#include "data/LabelPort.h"
#include "screens/reports/MoveTicketPrint.h"
#include "screens/reports/ReportFrame.h"

class QDateEdit;

class frm_S_Report_Sangsan : public ReportFrame {
  Q_OBJECT
 public:
  explicit frm_S_Report_Sangsan(QWidget* parent = nullptr);
  ~frm_S_Report_Sangsan() override;

  // Recomputes every row's print counts from its package quantities and good quantity.
  void lsSum();
  // "공정이동표 출력": the move ticket of the active row's run, and what became of it.
  mes::reports::TicketOutcome btn_gongjung_Click();
  // A touch on a label button of row: the box label of that package size.
  void labelClicked(int col, int row);
  // A double touch on a print count of row: the keypad writes the count.
  void countDoubleClicked(int col, int row);

  QDateEdit* dtpSt_date = nullptr;  // the day of the list; read at the next reload
  mes::TouchButton* btn_gongjung = nullptr;
  // The label printer's serial line.
  mes::LabelPort Comm1;
  // Where the move ticket goes: the printer's preview, or a PDF where there is no printer.
  std::unique_ptr<mes::reports::TicketOutput> ticketOutput;

 protected:
  void lsListQuery() override;
  QDate buttonDay() const override;
  void listReloaded() override { lsSum(); }
};
