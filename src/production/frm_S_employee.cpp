/*
 * Builds the worker picker's employee query, turns a chosen worker into the picker's answer string
 * and back, and writes the chosen number into a run's master row.
 */
#include "frm_S_employee.h"

#include "ProductionDialogs.h"

namespace mes::workerpicker {

namespace {
// A typed filter matches literally on both engines: SQL Server also takes [ ] as wildcards.
QString containsPattern(const QString& typed) {
  QString p;
  for (const QChar c : typed) {
    // The escape character itself and each wildcard get a backslash, as the query's ESCAPE clause
    // reads them; typed 50% becomes %50\%%.
    if (c == u'\\' || c == u'%' || c == u'_' || c == u'[') p += QLatin1Char('\\');
    p += c;
  }
  return QLatin1Char('%') + p + QLatin1Char('%');
}
}  // namespace

QString WorkerChoice::toAnswer() const { return PickerAnswer::join({employeeNo, employeeName}); }

std::optional<WorkerChoice> WorkerChoice::fromAnswer(const QString& answer) {
  const QStringList v = PickerAnswer::split(answer);
  // Exactly two values are needed and the number must not be empty; the name may be empty.
  if (v.size() != 2 || v[0].isEmpty()) return std::nullopt;
  return WorkerChoice{v[0], v[1]};
}

SqlStatement employeeListQuery(const QString& nameFilter, const QString& numberFilter) {
  // RTRIM: SQL Server's equality ignores trailing blanks, SQLite's does not.
  SqlStatement st(QStringLiteral("\nSELECT B_EMP.idx, B_EMP.employee_no, B_EMP.employee_name"
                                 "\nFROM B_EMPLOYEE B_EMP"
                                 "\nWHERE RTRIM(B_EMP.out_date) = ''"));
  // Each filter appends its condition and binds its pattern in the same step, so the placeholders
  // and the bound values stay in the same order.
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

bool storeWorker(const QString& run, const QString& employeeNo) {
  // The run's code is matched against op_seq_sub, and the employee number is bound first to follow
  // the placeholders.
  return gfExecSQL(
      SqlStatement(QStringLiteral("\nUPDATE P_SANGSAN_MASTER\nSET employee_no = ?\nWHERE op_seq_sub = ?"),
                   {employeeNo, run}, 1),
      kCaption);
}

}  // namespace mes::workerpicker
