#pragma once
// The rework screen (kFormName) and the values that reach it. The work-order list opens it
// without a value: it starts empty every time. What fills it comes back from its own pickers as
// values: a ReworkType from the type list (kTypeListName), a ReworkDefect from the search
// (kSearchName), the worker from the inspector picker.
#include <QString>

namespace mes::rework {

inline const QString kFormName = QStringLiteral("frm_S_Rework");
inline const QString kSearchName = QStringLiteral("frm_S_Search_Rework");
inline const QString kTypeListName = QStringLiteral("frm_S_Rework_List");

// A rework type chosen in the type list.
struct ReworkType {
  QString code;  // lblRework_Code
  QString name;  // lblRework_Name
};

// A row of the search: an open rework defect with one re-product of its type.
struct ReworkDefect {
  QString runNo;          // 작업번호: the run whose defect it is
  QString productCode;    // 품번코드: the defective part
  QString carName;        // 기종명
  QString pumbun;         // 품번
  QString productName;    // 품명
  QString runLot;         // LOT NO: the defective run's lot
  QString processCode;    // 공정코드
  QString processName;    // 공정명
  QString reworkCode;     // 재작업코드
  QString reworkName;     // 재작업명
  double reworkQty = 0;   // 재작업수량: the defect's quantity
  QString reProductCode;  // 품번코드2: the part the rework yields
  QString reProductKind;  // 구분: "완제품" for a finished product
  QString reCarName;      // 기종명2
  QString rePumbun;       // 품번2
  QString reProductName;  // 품명2
  double usage = 0;       // 소요량: re-products per reworked part
};

}  // namespace mes::rework
