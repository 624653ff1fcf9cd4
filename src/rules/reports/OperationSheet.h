#pragma once
// The spreadsheet move ticket: the sheet "공정이동표" filled from the run open on the production
// entry screen, written as an .xlsx workbook.
#include <QDate>
#include <QString>

#include "data/XlsxSheet.h"

namespace mes::reports {

inline const QString kOperationSheetName = QStringLiteral("공정이동표");

// What the production entry screen shows of its run (its label names).
struct OperationSheetInput {
  QString lblWC_name;        // process and equipment
  QString lblproduct_name;
  QString lblCar_code;       // the model code; the screen leaves it empty
  QString lblOk_Cnt;         // good quantity
  QString lblEmployee_name;
  QString lblLotno;          // set when the run is ended
  QString lblProduct_code;
};

// The sheet: A1 the title with the process, B2 to B8 the run's values beside their captions.
xlsx::Sheet operationSheet(const OperationSheetInput& run, const QDate& today);

}  // namespace mes::reports
