#include "screens/Screens.h"

#include "rules/production/RunHandOver.h"
#include "rules/quality/InspectionHandOver.h"
#include "rules/startup/LogIn.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/production/frm_S_dayReport.h"
#include "screens/quality/frm_S_Gongjung_Test.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "screens/startup/FrmLogIn.h"
#include "screens/workorders/frm_S_Jakup.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"
#include "toolkit/Navigator.h"

namespace mes {

void registerScreens() {
  Navigator::add(workorders::kListScreen, [] { return new frm_S_jakupjisi_list(); });
  Navigator::add(workorders::kRegistrationScreen, [] { return new frm_S_Jakup(); });
  Navigator::add(dayreport::kFormName, [] { return new frm_S_dayReport(); });
  Navigator::add(inspection::kFormName, [] { return new frm_S_Gongjung_Test(); });
  // Nothing on the road opens these two; they are here for a caller that wants them.
  Navigator::add(login::kLogInScreen, [] { return new FrmLogIn(); });
  Navigator::add(login::kSiteScreen, [] { return new frm_S_Login(); });

  // An inspector picked for anything but the rework goes to the process inspection screen,
  // which is built, and left hidden, when it is not loaded.
  inspectorpicker::setReceiver(inspectorpicker::Target::ProcessInspection,
                               [](const inspectorpicker::InspectorChoice& choice) {
                                 Navigator::screen<frm_S_Gongjung_Test>(inspection::kFormName)
                                     ->setInspector(choice.employeeName, choice.employeeNo);
                               });
}

}  // namespace mes
