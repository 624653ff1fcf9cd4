#pragma once
// The employee master as the pickers list it: the columns of an employee list and the choice a
// picker answers with, shared by the worker picker and the inspector picker.
#include <QList>
#include <QString>
#include <optional>

#include "data/GridColumns.h"

namespace mes::employees {

// An employee list's column ids.
namespace col {
inline const QString kIdx = QStringLiteral("idx");
inline const QString kNo = QStringLiteral("사번");
inline const QString kName = QStringLiteral("작업자명");
}  // namespace col

// An employee list's columns, headed by their ids: idx out of sight, then number and name,
// each that wide; a list's query selects idx, number, name.
QList<spread::Column> employeeColumns(int width);

// An employee chosen in a picker, and its answer text.
struct EmployeeChoice {
  QString employeeNo;
  QString employeeName;
  QString toAnswer() const;
  static std::optional<EmployeeChoice> fromAnswer(const QString& answer);
};

}  // namespace mes::employees
