#include "screens/Screens.h"

#include "toolkit/HeldInput.h"

#include "rules/production/RunHandOver.h"
#include "rules/quality/ArticleInspectionHandOver.h"
#include "rules/quality/InspectionHandOver.h"
#include "rules/quality/ReworkHandOver.h"
#include "rules/reports/ReportHandOver.h"
#include "rules/startup/LogIn.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/production/frm_S_dayReport.h"
#include "screens/quality/frm_S_Gongjung_Test.h"
#include "screens/quality/frm_S_Rework.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "screens/quality/frm_S_jajutest.h"
#include "screens/reports/frm_S_Report_Sangsan.h"
#include "screens/reports/frm_S_Report_badqty.h"
#include "screens/reports/frm_S_Report_bigadong.h"
#include "screens/startup/FrmLogIn.h"
#include "screens/workorders/frm_S_Jakup.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/Navigator.h"

namespace mes {

void registerScreens() {
  // Whatever shows the screens keeps the worker's input out of the waits on the database.
  installInputGate();
  Navigator::add(workorders::kListScreen, [] { return new frm_S_jakupjisi_list(); });
  Navigator::add(workorders::kRegistrationScreen, [] { return new frm_S_Jakup(); });
  Navigator::add(dayreport::kFormName, [] { return new frm_S_dayReport(); });
  Navigator::add(inspection::kFormName, [] { return new frm_S_Gongjung_Test(); });
  Navigator::add(rework::kFormName, [] { return new frm_S_Rework(); });
  // Nothing on the road opens these two; they are here for a caller that wants them.
  Navigator::add(login::kLogInScreen, [] { return new FrmLogIn(); });
  Navigator::add(login::kSiteScreen, [] { return new frm_S_Login(); });
  Navigator::add(jaju::kFormName, [] { return new frm_S_jajutest(); });
  Navigator::add(reports::kBadqtyScreen, [] { return new frm_S_Report_badqty(); });
  Navigator::add(reports::kBigadongScreen, [] { return new frm_S_Report_bigadong(); });
  Navigator::add(reports::kSangsanScreen, [] { return new frm_S_Report_Sangsan(); });

  // Every answer of the yes/no question, whoever asked it, lands in the article inspection's
  // lbldelete_type; the screen is built, and left hidden, when it is not loaded.
  frm_MSG_004::onAnswered = [](const QString& deleteType) {
    Navigator::screen<frm_S_jajutest>(jaju::kFormName)->lbldelete_type = deleteType;
  };

  // An inspector picked for anything but the rework goes to the process inspection screen,
  // which is built, and left hidden, when it is not loaded.
  inspectorpicker::setReceiver(inspectorpicker::Target::ProcessInspection,
                               [](const inspectorpicker::InspectorChoice& choice) {
                                 Navigator::screen<frm_S_Gongjung_Test>(inspection::kFormName)
                                     ->setInspector(choice.employeeName, choice.employeeNo);
                               });
  // A worker picked for the rework goes to the rework screen while it is loaded; the picker
  // closes with that screen, so a choice never finds another one.
  inspectorpicker::setReceiver(inspectorpicker::Target::Rework,
                               [](const inspectorpicker::InspectorChoice& choice) {
                                 if (frm_S_Rework* s = frm_S_Rework::loaded())
                                   s->setWorker(choice.employeeName, choice.employeeNo);
                               });
}

}  // namespace mes
