#include "rules/production/EmployeeList.h"

#include "data/Prompts.h"

namespace mes::employees {

QList<spread::Column> employeeColumns(int width) {
  return {{.header = col::kIdx, .id = col::kIdx, .width = 0, .hidden = true},
          {.header = col::kNo, .id = col::kNo, .width = width},
          {.header = col::kName, .id = col::kName, .width = width}};
}

QString EmployeeChoice::toAnswer() const { return PickerAnswer::join({employeeNo, employeeName}); }

std::optional<EmployeeChoice> EmployeeChoice::fromAnswer(const QString& answer) {
  const auto v = PickerAnswer::fields(answer, 2);
  if (!v) return std::nullopt;
  return EmployeeChoice{v->at(0), v->at(1)};
}

}  // namespace mes::employees
