#pragma once
// The worker picker: current employees, filtered by name and number, and the chosen one stored
// in the open run at once.
#include <QString>
#include <optional>

#include "startup/ModDB.h"

namespace mes::workerpicker {

inline const QString kKind = QStringLiteral("frm_S_employee");
inline const QString kArgRun = QStringLiteral("run");
inline const QString kArgProcess = QStringLiteral("process");
// The location its save gives the error log: the window's caption in the plant's terminal.
inline const QString kCaption = QStringLiteral("Form1");

struct WorkerChoice {
  QString employeeNo;
  QString employeeName;
  QString toAnswer() const;
  static std::optional<WorkerChoice> fromAnswer(const QString& answer);
};

// Employees who have not left (out_date empty), each filter matching anywhere in its column
// (empty: no filter), ordered by name: idx, number, name.
SqlStatement employeeListQuery(const QString& nameFilter, const QString& numberFilter);

// Stores the worker in the run, in a transaction of its own; false (reported) when it fails or
// finds no such run.
bool storeWorker(const QString& run, const QString& employeeNo);

}  // namespace mes::workerpicker
