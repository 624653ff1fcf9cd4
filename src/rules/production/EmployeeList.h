#pragma once
// The employee master as the pickers list it: the columns of an employee list, the choice a picker
// answers with, the two pickers' lists and the worker's store into the open run.
#include <QList>
#include <QString>
#include <optional>

#include "data/GridColumns.h"
#include "data/ModDB.h"

namespace mes::employees {

// An employee list's column ids.
namespace col {
inline const QString kIdx = QStringLiteral("idx");
inline const QString kNo = QStringLiteral("사번");
inline const QString kName = QStringLiteral("작업자명");
}  // namespace col

// An employee list's columns, headed by their ids: idx out of sight, then number and name, each
// that wide; a list's query selects idx, number, name.
QList<spread::Column> employeeColumns(int width);

// An employee chosen in a picker, and its answer text.
struct EmployeeChoice {
  QString employeeNo;
  QString employeeName;
  QString toAnswer() const;
  static std::optional<EmployeeChoice> fromAnswer(const QString& answer);
};

}  // namespace mes::employees

namespace mes::workerpicker {

// The location the worker's save gives the error log: the picker's caption in the plant's terminal.
inline const QString kCaption = QStringLiteral("Form1");

// Employees who have not left (out_date empty), each filter matching anywhere in its column (empty:
// no filter), ordered by name: idx, number, name.
SqlStatement employeeListQuery(const QString& nameFilter, const QString& numberFilter);

// Stores the worker in the run, in a transaction of its own; false (reported) when it fails or
// finds no such run.
bool storeWorker(const QString& run, const QString& employeeNo);

}  // namespace mes::workerpicker

namespace mes::inspectorpicker {

// Every employee, former ones too, ordered by name: idx, number, name.
SqlStatement employeeListQuery();

}  // namespace mes::inspectorpicker
