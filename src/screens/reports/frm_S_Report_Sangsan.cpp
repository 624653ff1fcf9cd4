#include "screens/reports/frm_S_Report_Sangsan.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/ModBas.h"
#include "rules/reports/BoxLabel.h"
#include "rules/reports/ReportLists.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;
using namespace mes::reports;

frm_S_Report_Sangsan::frm_S_Report_Sangsan(QWidget* parent)
    : ReportFrame(kSangsanScreen, QStringLiteral("실적내역 전체조회"), parent),
      ticketOutput(std::make_unique<PrinterTicketOutput>(this)) {
  setStyleSheet(QStringLiteral("ReportFrame { background-color: %1; }").arg(winColor(rgbColor(255, 255, 128)).name()));
  lblWC_name->setGeometry(twipsRect(480, 240, 18375, 735));
  dtpSt_date = new QDateEdit(Frame2);
  dtpSt_date->setGeometry(twipsRect(240, 240, 3135, 660));
  dtpSt_date->setFont(designFont(kGulim, 14.25, true));
  dtpSt_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtpSt_date->setCalendarPopup(true);
  // The day is touched on the calendar, not typed.
  noOnScreenKeyboard(dtpSt_date);
  // The calendar the picker opens names its months and days in the workers' language, in the
  // picker's own lettering: the program's default, scaled to a small panel, is too small to
  // touch a day in.
  QCalendarWidget* calendar = dtpSt_date->calendarWidget();
  dtpSt_date->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
  calendar->setLocale(dtpSt_date->locale());
  calendar->setFont(dtpSt_date->font());
  // Every day as tall as the picker's own box, so that a finger hits the day it means.
  calendar->setMinimumSize(twips(7700), twips(9 * 660));
  // The title band colours every frame inside it, and the calendar's day table is one: the days
  // would stand dark on dark.
  calendar->setStyleSheet(QStringLiteral("QFrame { background-color: white; }"));
  // The month arrows are drawn at the platform's small icon size unless told otherwise.
  for (auto* arrow : calendar->findChildren<QToolButton*>())
    if (!arrow->icon().isNull()) arrow->setIconSize(QSize(twips(495), twips(495)));
  dtpSt_date->raise();
  btn_gongjung = touchButton(Frame3, QStringLiteral("공정이동표 출력"), twipsRect(5040, 120, 4215, 855), 14.25);
  connect(btn_gongjung, &QPushButton::clicked, this, &frm_S_Report_Sangsan::btn_gongjung_Click);
  connect(ss, &spread::SpreadView::ButtonClicked, this, &frm_S_Report_Sangsan::labelClicked);
  connect(ss, &spread::SpreadView::DblClick, this, &frm_S_Report_Sangsan::countDoubleClicked);

  // The load: the picker on today, where it stays between openings until the worker turns it.
  dtpSt_date->setDate(mes::clock().now().date());
  CS1.SetColumns(productionColumns(), listLook());
  CS1.SetCellText(col::kSmallLabel, spread::kAll, kLabelButtonCaption);
  CS1.SetCellText(col::kLargeLabel, spread::kAll, kLabelButtonCaption);
  // The list's load reads the process buttons first.
  lsListQuery();
  markOwnButton(btnJakupList);
  fitPanel();
}

frm_S_Report_Sangsan::~frm_S_Report_Sangsan() = default;

QDate frm_S_Report_Sangsan::buttonDay() const { return dtpSt_date->date(); }

void frm_S_Report_Sangsan::lsListQuery() {
  lsProcessButtons();
  lvListDate = mes::clock().now().date();
  gBindResult =
      CS1.SetbindRS(productionListQuery(dtpSt_date->date(), address(), lvProcessFilter), objectName());
}

void frm_S_Report_Sangsan::lsSum() {
  for (int r = 1; r <= ss->MaxRows(); ++r) {
    const QString good = CS1.ValueWithColID(col::kOkQty, r);
    CS1.ValueWithColID(col::kSmallCount, r, printCount(CS1.GetCellText(col::kSmallPackQty, r), good));
    CS1.ValueWithColID(col::kLargeCount, r, printCount(CS1.GetCellText(col::kLargePackQty, r), good));
  }
}

void frm_S_Report_Sangsan::countDoubleClicked(int c, int r) {
  const QString id = CS1.GetColID(c);
  // Empty text when the worker closed the keypad without an entry.
  if (id == col::kSmallCount) CS1.TextWithColID(col::kSmallCount, r, keypad());
  if (id == col::kLargeCount) CS1.TextWithColID(col::kLargeCount, r, keypad());
}

void frm_S_Report_Sangsan::labelClicked(int c, int r) {
  const QString id = CS1.GetColID(c);
  if (id != col::kSmallLabel && id != col::kLargeLabel) return;
  const bool small = id == col::kSmallLabel;
  // The row whose button was touched, whichever row was active before.
  BoxLabelRequest request;
  request.size = small ? PackageSize::Small : PackageSize::Large;
  request.runNo = CS1.TextWithColID(col::kRunNo, r);
  request.productCode = CS1.TextWithColID(col::kProductCode, r);
  request.qtyPerBox = CS1.TextWithColID(small ? col::kSmallPackQty : col::kLargePackQty, r);
  // The value: the cell shows a keyed 2.5 rounded, and the label must not print 3 for it.
  request.count = CS1.GetCellText(small ? col::kSmallCount : col::kLargeCount, r);
  printBoxLabel(request, Comm1);
}

TicketOutcome frm_S_Report_Sangsan::btn_gongjung_Click() {
  // With no row chosen every cell reads as empty text, and the ticket is refused as for a run
  // that has not ended.
  const int r = ss->ActiveRow();
  MoveTicketRow row;
  row.runNo = CS1.TextWithColID(col::kRunNo, r);
  row.processName = CS1.TextWithColID(col::kProcessName, r);
  row.carName = CS1.TextWithColID(col::kCarName, r);
  row.okQty = CS1.ValueWithColID(col::kOkQty, r);
  row.endDate = CS1.TextWithColID(col::kEndDate, r);
  row.productCode = CS1.TextWithColID(col::kProductCode, r);
  row.pumbun = CS1.TextWithColID(col::kPumbun, r);
  row.productName = CS1.TextWithColID(col::kProductName, r);
  row.employeeName = CS1.TextWithColID(col::kEmployeeName, r);
  return printMoveTicket(row, *ticketOutput);
}
