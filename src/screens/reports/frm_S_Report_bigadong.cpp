/*
 * Builds the downtime list: it sets the columns, loads the list once at construction, marks its
 * own navigation button and then takes its place on the panel.
 */
#include "screens/reports/frm_S_Report_bigadong.h"

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/ModBas.h"
#include "rules/reports/ReportLists.h"
#include "toolkit/TouchButton.h"

using namespace mes;

frm_S_Report_bigadong::frm_S_Report_bigadong(QWidget* parent)
    : ReportFrame(reports::kBigadongScreen, QStringLiteral("비가동내역 전체조회"), parent) {
  CS1.SetColumns(reports::downtimeColumns(), reports::listLook());
  // The list's load reads the process buttons first.
  lsListQuery();
  markOwnButton(btnBigadongList);
  fitPanel();
}

void frm_S_Report_bigadong::lsListQuery() {
  lsProcessButtons();
  lvListDate = mes::clock().now().date();
  // Today's date, stored in lvListDate just above, chooses the rows. The process buttons also
  // narrow the list.
  gBindResult = CS1.SetbindRS(reports::downtimeListQuery(lvListDate, address(), lvProcessFilter), objectName());
}
