/*
 * Builds a dialog that asks whether to issue the move ticket and offers an issue button and a
 * close button. When the worker issues, cmdmakestatement_Click writes a workbook from
 * operationSheet for the run and today's date into folder_, then opens it with opener_ or, when
 * none is set, with the desktop's handler for the file. A missing run or a failed write stops the
 * issue with an error message. A file that opens nowhere still counts as issued, and the worker is
 * told its path.
 */
#include "screens/reports/frm_S_operation_sheet.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include "data/AppContext.h"
#include "data/BusyPointer.h"
#include "data/Clock.h"
#include "data/Prompts.h"
#include "rules/reports/ReportTexts.h"
#include "toolkit/Twips.h"

using namespace mes;
using namespace mes::reports;

frm_S_operation_sheet::frm_S_operation_sheet(std::optional<OperationSheetInput> run,
                                             QWidget* parent)
    : QDialog(parent), run_(std::move(run)), folder_(QDir::tempPath()) {
  setWindowTitle(QStringLiteral("공정이동표 발행"));
  setFixedSize(twips(7620), twips(5700));
  paintBackground(this, rgbColor(19, 150, 227));

  lbl_juya = new QLabel(QStringLiteral("공정이동표 발행을 하시 겠습니까? "), this);
  lbl_juya->setGeometry(twipsRect(0, 900, 7620, 700));
  lblCar_name = new QLabel(this);
  lblCar_name->setGeometry(twipsRect(0, 1900, 7620, 700));
  for (QLabel* l : {lbl_juya, lblCar_name}) {
    l->setFont(designFont(kGulim, 20.25, false));
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
  }

  cmdmakestatement = new QPushButton(QStringLiteral("발행"), this);
  cmdmakestatement->setGeometry(twipsRect(1395, 3210, 2190, 1500));
  cmdmakestatement->setFont(designFont(kGulim, 39.75, true));
  cmdUnload = new QPushButton(this);
  cmdUnload->setGeometry(twipsRect(3960, 3210, 2220, 1500));
  cmdUnload->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  cmdUnload->setIconSize(QSize(twips(900), twips(900)));
  cmdUnload->setAccessibleName(QStringLiteral("닫기"));

  connect(cmdmakestatement, &QPushButton::clicked, this, [this] { cmdmakestatement_Click(); });
  // Closing rejects the dialog and issues nothing.
  connect(cmdUnload, &QPushButton::clicked, this, &QDialog::reject);

  // In the middle of the panel.
  move(panelRect().center() - rect().center());
}

bool frm_S_operation_sheet::cmdmakestatement_Click() {
  // With no run, nothing is written and lastFile_ stays as it was.
  if (!run_) {
    prompter().messageBox(text::kNoRunScreen, text::kErrorTitle, PromptIcon::Critical);
    return false;
  }
  pointer::busy();
  // The clock is read once, so the same instant names the file down to the millisecond and gives
  // the sheet its date.
  const QDateTime now = mes::clock().now();
  // A fresh workbook for every ticket, so no earlier ticket's values can stay in it.
  const QString path = QDir(folder_).filePath(
      QStringLiteral("공정이동표_%1.xlsx").arg(now.toString(QStringLiteral("yyyyMMdd_HHmmsszzz"))));
  QString why;
  const bool written = xlsx::writeSheet(path, operationSheet(*run_, now.date()), &why);
  // The pointer is restored before any message, whether the write succeeded or failed.
  pointer::normal();
  if (!written) {
    prompter().messageBox(text::kSheetNotMade + why,
                          text::kErrorTitle, PromptIcon::Critical);
    return false;
  }
  // Recorded as soon as the workbook exists, even if opening it fails below.
  lastFile_ = path;
  const bool opened = opener_ ? opener_(path)
                              : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  if (!opened) {
    // The ticket exists; the worker can print it from where it lies.
    prompter().messageBox(text::kSheetNotOpened + path, kProgramTitle,
                          PromptIcon::Information);
  }
  // The ticket counts as issued once it is written, whether or not it opened.
  return true;
}
