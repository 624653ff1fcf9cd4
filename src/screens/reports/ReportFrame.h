#pragma once
// The frame the three report lists share: a navigation bar with the clock and the exit button,
// the title band, the list grid, the refresh button "… 전체조회" and up to seven process buttons
// that narrow the list to one process.
//
// A report screen is built on its first opening and stays loaded for the program's life:
// nothing hides it, a navigation button only brings another screen in front of it. Every
// opening (a list button of the main screen, of the production screen or of another report
// screen) hands it ListOpen, and it shows itself and runs btnFind_Click, so it starts
// unfiltered with fresh rows. The orange mark of a process button stays on its position when a
// reload changes the buttons, as the workers have always seen it.
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include "rules/reports/ReportHandOver.h"
#include "toolkit/Navigator.h"
#include "toolkit/clsSpread.h"

class QFrame;
class QLabel;
class QTimer;

namespace mes {
class TouchButton;
}

class ReportFrame : public QWidget, public mes::Receives<mes::reports::ListOpen> {
  Q_OBJECT
 public:
  // formName: the screen's key and name; findCaption: the refresh button's caption.
  ReportFrame(const QString& formName, const QString& findCaption, QWidget* parent = nullptr);
  ~ReportFrame() override;

  // The refresh: no filter, the list and the buttons reloaded, the refresh button marked and
  // its caption in the title.
  virtual void btnFind_Click();
  // Shows the screen in front and refreshes it.
  void open(const mes::reports::ListOpen&) override;
  // A touch on process button i: the list of that process alone.
  void processClicked(int i);

  // Controls, named as on the design.
  QFrame* Frame1 = nullptr;  // navigation bar
  QFrame* Frame2 = nullptr;  // title
  QFrame* Frame3 = nullptr;  // bottom bar
  QFrame* Frame4 = nullptr;  // process bar
  mes::TouchButton* btnJakupJisi = nullptr;
  mes::TouchButton* btnDayReport = nullptr;
  mes::TouchButton* btnBadList = nullptr;
  mes::TouchButton* btnBigadongList = nullptr;
  mes::TouchButton* btnJakupList = nullptr;
  mes::TouchButton* btnExit = nullptr;
  QLabel* lblDate = nullptr;
  QLabel* lblTime = nullptr;
  QLabel* lblWC_name = nullptr;
  mes::spread::SpreadView* ss = nullptr;
  mes::TouchButton* btnFind = nullptr;
  QList<mes::TouchButton*> btnEquipment;  // the process buttons, 0 to 6
  QTimer* Timer1 = nullptr;               // the clock

  // The button's process code.
  static QString tagOf(const mes::TouchButton* button);
  const QString& processFilter() const { return lvProcessFilter; }
  QDate listDate() const { return lvListDate; }

 protected:
  // The screen's own list: the process buttons first, then the rows of the screen's day.
  virtual void lsListQuery() = 0;
  // The day whose work orders the process buttons offer.
  virtual QDate buttonDay() const;
  // Runs after the list of a refresh or a process button is in (the production list's counts).
  virtual void listReloaded() {}

  void lsProcessButtons();
  void lsClearFilter() { lvProcessFilter.clear(); }
  void markOwnButton(mes::TouchButton* own);
  // The last step of a report screen's constructor: the screen takes its place on the panel
  // (see fitToPanel in toolkit/Panel.h).
  void fitPanel();
  // This PC's address, read at each load.
  static QString address();

  clsSpread CS1;
  QString lvProcessFilter;  // the chosen process's code; empty for all
  QDate lvListDate;         // today at each list load: the defect and downtime lists' day; the
                            // production list shows its picker's day and reads this nowhere

 private:
  void buildNavigationBar();
  void btnExit_Click();
};
