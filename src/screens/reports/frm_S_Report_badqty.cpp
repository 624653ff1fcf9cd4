/*
 * Builds the defect list: it sets the columns, loads the list once at construction, marks its own
 * navigation button and then takes its place on the panel.
 */
#include "screens/reports/frm_S_Report_badqty.h"

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/ModBas.h"
#include "rules/reports/ReportLists.h"
#include "toolkit/TouchButton.h"

using namespace mes;

frm_S_Report_badqty::frm_S_Report_badqty(QWidget* parent)
    : ReportFrame(reports::kBadqtyScreen, QStringLiteral("불량내역 전체조회"), parent) {
  CS1.SetColumns(reports::defectColumns(), reports::defectLook());
  // The list's load reads the process buttons first.
  lsListQuery();
  markOwnButton(btnBadList);
  fitPanel();
}

void frm_S_Report_badqty::lsListQuery() {
  lsProcessButtons();
  lvListDate = mes::clock().now().date();
  // The day is today's date by the clock, stored in lvListDate before the query reads it.
  gBindResult = CS1.SetbindRS(reports::defectListQuery(lvListDate, address(), lvProcessFilter), objectName());
}
