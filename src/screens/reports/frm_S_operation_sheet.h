#pragma once
// "공정이동표 발행": the spreadsheet move ticket of the run open on the production entry screen,
// written as an .xlsx workbook and opened in the desktop's spreadsheet program for printing.
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "rules/reports/OperationSheet.h"

class QLabel;
class QPushButton;

class frm_S_operation_sheet : public QDialog {
  Q_OBJECT
 public:
  // Opens a written workbook; false when nothing could open it.
  using Opener = std::function<bool(const QString& path)>;

  // run: what the production entry screen shows; nullopt when that screen holds no run.
  explicit frm_S_operation_sheet(std::optional<mes::reports::OperationSheetInput> run,
                                 QWidget* parent = nullptr);

  // Where the workbooks go (the system's temporary folder unless told) and what opens them
  // (the desktop's program for .xlsx unless told).
  void setOutputFolder(const QString& folder) { folder_ = folder; }
  void setOpener(Opener opener) { opener_ = std::move(opener); }
  // The workbook of the last ticket issued, empty before the first.
  QString lastFile() const { return lastFile_; }

  // "발행": writes the ticket afresh and opens it. False when refused or failed (told).
  bool cmdmakestatement_Click();

  QPushButton* cmdmakestatement = nullptr;
  QPushButton* cmdUnload = nullptr;
  QLabel* lbl_juya = nullptr;
  QLabel* lblCar_name = nullptr;

 private:
  std::optional<mes::reports::OperationSheetInput> run_;
  QString folder_;
  Opener opener_;
  QString lastFile_;
};
