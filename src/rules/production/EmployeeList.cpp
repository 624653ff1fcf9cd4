/*
 * Builds the employee lists the pickers show and carries a chosen employee as a picker answer.
 * employeeColumns lays out the list, the two employeeListQuery functions select idx, number and
 * name in that column order, and EmployeeChoice turns a choice into answer text and back.
 * storeWorker writes the chosen worker's number into the run.
 */
#include "rules/production/EmployeeList.h"

#include "data/Prompts.h"
#include "data/SqlDialect.h"

namespace mes::employees {

// idx stays in the list at width 0 and hidden, so each row still carries its key.
QList<spread::Column> employeeColumns(int width) {
  return {{.header = col::kIdx, .id = col::kIdx, .width = 0, .hidden = true},
          {.header = col::kNo, .id = col::kNo, .width = width},
          {.header = col::kName, .id = col::kName, .width = width}};
}

QString EmployeeChoice::toAnswer() const { return PickerAnswer::join({employeeNo, employeeName}); }

// Gives nullopt when PickerAnswer::fields cannot read two fields from the answer; otherwise the
// number comes first, as toAnswer joins it.
std::optional<EmployeeChoice> EmployeeChoice::fromAnswer(const QString& answer) {
  const auto v = PickerAnswer::fields(answer, 2);
  if (!v) return std::nullopt;
  return EmployeeChoice{v->at(0), v->at(1)};
}

}  // namespace mes::employees

namespace mes::workerpicker {

// Each filter appends its condition and binds its pattern in the same step, so placeholders and
// values stay paired; with both filters empty, every current employee is listed.
SqlStatement employeeListQuery(const QString& nameFilter, const QString& numberFilter) {
  // RTRIM: SQL Server's equality ignores trailing blanks, SQLite's does not.
  SqlStatement st(
      QStringLiteral("\nSELECT B_EMP.idx, B_EMP.employee_no, B_EMP.employee_name"
                     "\nFROM B_EMPLOYEE B_EMP"
                     "\nWHERE RTRIM(B_EMP.out_date) = ''"));
  if (!nameFilter.isEmpty()) {
    st.text += QStringLiteral("\n  AND B_EMP.employee_name LIKE ? ESCAPE '\\'");
    st.bind(containsPattern(nameFilter));
  }
  if (!numberFilter.isEmpty()) {
    st.text += QStringLiteral("\n  AND B_EMP.employee_no LIKE ? ESCAPE '\\'");
    st.bind(containsPattern(numberFilter));
  }
  st.text += QStringLiteral("\nORDER BY B_EMP.employee_name");
  return st;
}

// A failure is reported under kCaption, the picker's location.
bool storeWorker(const QString& run, const QString& employeeNo) {
  return gfExecSQL(SqlStatement(QStringLiteral("\nUPDATE P_SANGSAN_MASTER\nSET employee_no "
                                               "= ?\nWHERE op_seq_sub = ?"),
                                {employeeNo, run}, 1),
                   kCaption);
}

}  // namespace mes::workerpicker

namespace mes::inspectorpicker {

SqlStatement employeeListQuery() {
  return SqlStatement(
      QStringLiteral("\nSELECT B_EMP.idx, B_EMP.employee_no, B_EMP.employee_name"
                     "\nFROM B_EMPLOYEE B_EMP"
                     "\nORDER BY B_EMP.employee_name"));
}

}  // namespace mes::inspectorpicker
