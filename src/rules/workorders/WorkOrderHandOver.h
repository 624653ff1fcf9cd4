#pragma once
// What the work-order screens are handed: the registration its process and equipment, the list
// the word to show itself afresh. The fields keep the names of the receiving screen's boxes.
#include <QString>

namespace mes::workorders {

inline const QString kListScreen = QStringLiteral("frm_S_jakupjisi_list");
inline const QString kRegistrationScreen = QStringLiteral("frm_S_Jakup");

// The last pressed process and equipment buttons of the list, codes and captions.
struct RegistrationHandOver {
  QString txtprocess_code;
  QString txtprocess_name;
  QString txtequipment_code;
  QString txtequipment_name;
};

// Another screen is done (a run closed out, an inspection saved): the list shows itself with
// its filter and choice cleared and every order of the terminal loaded again.
struct ListReload {};

}  // namespace mes::workorders
