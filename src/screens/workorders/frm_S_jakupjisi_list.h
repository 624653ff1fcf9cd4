#pragma once
// The work-order main screen, the terminal's home: the processes this terminal serves as touch
// buttons, the equipment of the chosen process, the work-order list of its equipment, and the
// actions on the chosen row (register, cancel, start or resume, open the running run).
//
// The choice lives in the buttons' colours, as the workers have always seen it: a process or an
// equipment counts as chosen while its button is not in the normal colour, hidden buttons
// included. Registration takes the codes of the last pressed buttons; a start takes the row's.
#include <QList>
#include <QString>
#include <QWidget>

#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "rules/workorders/WorkOrderList.h"
#include "toolkit/Navigator.h"
#include "toolkit/clsSpread.h"

class QFrame;
class QLabel;
class QTimer;

namespace mes {
class TouchButton;
}

class frm_S_jakupjisi_list : public QWidget, public mes::Receives<mes::workorders::ListReload> {
  Q_OBJECT
 public:
  static constexpr int kProcessButtons = 35;
  static constexpr int kEquipmentButtons = 14;

  explicit frm_S_jakupjisi_list(QWidget* parent = nullptr);
  ~frm_S_jakupjisi_list() override;
  // The one program-wide screen, created (and loaded) on first use.
  static frm_S_jakupjisi_list* instance();

  // Clears the filter and the process and equipment choice and reloads the work-order list.
  void btnFind_Click();
  // Another screen is done: shows the screen and reloads it as btnFind_Click does.
  void open(const mes::workorders::ListReload&) override;

  // The last pressed process and equipment buttons' codes and captions: what a registration
  // receives (a row click does not change them).
  QString lvJakup_procode;
  QString lvJakup_proname;
  QString lvJakup_equipcode;
  QString lvJakup_equipname;

  // Controls, named as on the design.
  QFrame* Frame1 = nullptr;  // top bar
  QFrame* Frame2 = nullptr;  // title
  QFrame* Frame5 = nullptr;  // process buttons
  QFrame* Frame4 = nullptr;  // equipment buttons
  QFrame* Frame3 = nullptr;  // bottom bar
  mes::TouchButton* btnJakupJisi = nullptr;
  mes::TouchButton* btnDayReport = nullptr;
  mes::TouchButton* btnBadList = nullptr;
  mes::TouchButton* btnBigadongList = nullptr;
  mes::TouchButton* btnJakupList = nullptr;
  mes::TouchButton* btnSmall = nullptr;
  mes::TouchButton* btnExit = nullptr;
  QLabel* lblDate = nullptr;
  QLabel* lblTime = nullptr;
  QLabel* Shape1 = nullptr;
  QLabel* lblWC_name = nullptr;
  QList<mes::TouchButton*> btnEquipment;   // the processes, 0 to 34 (the name is the design's)
  QList<mes::TouchButton*> btnEquipment2;  // the equipment, 0 to 13
  mes::spread::SpreadView* ss = nullptr;
  mes::TouchButton* btnFind = nullptr;
  mes::TouchButton* btnJakup = nullptr;
  mes::TouchButton* btnCancel = nullptr;
  mes::TouchButton* btnStart = nullptr;
  QTimer* Timer1 = nullptr;  // the clock

  // A button's code (process or equipment); buttons keep theirs when a reload hides them.
  static QString tagOf(const mes::TouchButton* button);
  // The list filter the buttons have set.
  const mes::workorders::ListFilter& filter() const { return lvFilterSQL; }

 private:
  void buildTopBar();
  void buildTitle();
  void buildButtonArrays();
  void buildBottomBar();

  void lsInitListGrid();
  void lsQueryList();
  void lsQueryListAll();
  void fillList(mes::workorders::CrewFrom crew);
  void lsLoadProcessButtons();
  void fillEquipmentButtons(const QList<mes::workorders::TerminalButton>& equipment);

  void btnEquipment_Click(int index);
  void btnEquipment2_Click(int index);
  void ss_Click();
  void btnJakup_Click();
  void btnStart_Click();
  void btnCancel_Click();
  void btnDayReport_Click();
  void btnExit_Click();

  // The chosen row as the list shows it; empty texts when there is none.
  mes::workorders::OrderRow activeRow() const;
  bool anyChosen(const QList<mes::TouchButton*>& buttons) const;
  // Shows the production entry screen with the row's run and hides this screen.
  void handOver(const mes::workorders::OrderRow& row, const QString& runKey);

  clsSpread CS1;
  mes::workorders::ListFilter lvFilterSQL;
};
