#include "screens/quality/frm_S_jajutest.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QThread>
#include <memory>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "data/ModBas.h"
#include "data/Prompts.h"
#include "rules/quality/PictureShare.h"
#include "screens/quality/QualityParts.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"
#include "toolkit/frmImgShow.h"

using namespace mes;
using namespace mes::jaju;

namespace {

constexpr unsigned kRed = 0x000000FF;

// Reads the picture a database path names, off the window thread: a share that has gone away
// can keep a file call waiting for a long time. A null image when it cannot be read.
QImage readPicture(const QString& dbPath, const picture::ShareSettings& share) {
  const auto file = picture::pictureFile(dbPath, share);
  if (!file) return QImage();
  QImageReader reader(*file);
  // Decoding a picture with huge dimensions would take the panel's memory.
  reader.setAllocationLimit(256);
  return reader.read();
}

}  // namespace

frm_S_jajutest::~frm_S_jajutest() = default;

frm_S_jajutest::frm_S_jajutest(QWidget* parent) : QualityFrame(kFormName, kCaption, 19200, 15000, parent) {
  const QFont captionFont = designFont(kGulim, 12, true);
  const QFont valueFont = designFont(kGulim, 14, true);

  // Top bar: the caption and the clock, in the designs' face at 21.75 bold.
  const QFont topFont = designFont(kGulim, 21.75, true);
  auto* title = new QLabel(kCaption, this);
  title->setFont(topFont);
  title->setGeometry(twipsRect(240, 120, 6000, 780));
  clockAtTop(topFont);

  auto* info = new QGroupBox(this);
  info->setGeometry(twipsRect(120, 1020, 14880, 3780));
  using namespace qualityparts;
  const Faces faces{captionFont, valueFont};
  constexpr int kA = 240, kB = 5160, kC = 10080, kW = 2580;
  dtpSt_date = datePicker(info, faces, QStringLiteral("작업일자"), kA, 240, kW);
  lbl_seq = field(info, faces, QStringLiteral("작업번호"), "lbl_seq", kB, 240, kW);
  lbljuya = field(info, faces, QStringLiteral("주/야"), "lbljuya", kC, 240, kW);
  lbltest_num = field(info, faces, QStringLiteral("기준서번호"), "lbltest_num", kA, 1080, kW);
  lbl_jaju_num = field(info, faces, QStringLiteral("초중종검사번호"), "lbl_jaju_num", kB, 1080, kW);
  dtptest_date = datePicker(info, faces, QStringLiteral("검사일"), kC, 1080, kW);
  lblpumbun = field(info, faces, QStringLiteral("품    번"), "lblpumbun", kA, 1920, kW);
  lblproduct_name = field(info, faces, QStringLiteral("품    명"), "lblproduct_name", kB, 1920, 7500);
  lbl_employee = field(info, faces, QStringLiteral("검사자"), "lbl_employee", kA, 2760, kW, kEntryBack);
  onTouch(lbl_employee, [this] { lbl_employee_Click(); });

  // The overall verdict: one group, selectable by hand; the input-complete mark apart from it.
  auto* verdict = new QWidget(info);
  verdict->setGeometry(twipsRect(kB, 2760, 4800, 720));
  optPass = new QRadioButton(QStringLiteral(" 합  격"), verdict);
  optNotpass = new QRadioButton(QStringLiteral(" 불 합 격"), verdict);
  optPass->setObjectName(QStringLiteral("optPass"));
  optNotpass->setObjectName(QStringLiteral("optNotpass"));
  optPass->setGeometry(twipsRect(0, 0, 2280, 720));
  optNotpass->setGeometry(twipsRect(2400, 0, 2400, 720));
  optNotpass->setStyleSheet(QStringLiteral("color: %1;").arg(winColor(kRed).name()));
  overall_ = new QButtonGroup(this);
  overall_->addButton(optPass);
  overall_->addButton(optNotpass);
  auto* completeBox = new QWidget(info);
  completeBox->setGeometry(twipsRect(kC, 2760, 4000, 720));
  optCheck = new QRadioButton(QStringLiteral("입력완료"), completeBox);
  optCheck->setObjectName(QStringLiteral("optCheck"));
  optCheck->setGeometry(twipsRect(0, 0, 4000, 720));
  for (QRadioButton* o : {optPass, optNotpass, optCheck}) o->setFont(designFont(kGulim, 16, true));

  // The product picture, stretched in a frame; a touch shows it enlarged.
  imgProduct = new QLabel(this);
  imgProduct->setObjectName(QStringLiteral("imgProduct"));
  imgProduct->setGeometry(twipsRect(15195, 1140, 3885, 3240));
  imgProduct->setFrameShape(QFrame::Box);
  imgProduct->setScaledContents(true);
  imgProduct->setAlignment(Qt::AlignCenter);
  imgProduct->setFont(designFont(kGulim, 12, true));
  imgProduct->setText(QStringLiteral("No Image Yet"));
  onTouch(imgProduct, [this] { imgProduct_Click(); });

  placeGrid(120, 4920, 18960, 8400);

  const QFont commandFont = designFont(kGulim, 18, true);
  btn_deletejaju = commandButton(this, commandFont, QStringLiteral("초중종검사삭제"), "btn_deletejaju", 5640);
  btn_deletejaju->hide();  // no path shows it
  btnExit = commandButton(this, commandFont, QStringLiteral("취      소"), "btnExit", 10200);
  btn_Savejaju = commandButton(this, commandFont, QStringLiteral("등     록"), "btn_Savejaju", 14760);
  connect(btn_Savejaju, &QPushButton::clicked, this, &frm_S_jajutest::btn_Savejaju_Click);
  connect(btn_deletejaju, &QPushButton::clicked, this, &frm_S_jajutest::btn_deletejaju_Click);
  connect(btnExit, &QPushButton::clicked, this, &frm_S_jajutest::btnExit_Click);

  // The load: dates, the grid's layout and the clock. Nothing is read and nothing connected.
  load({dtpSt_date, dtptest_date}, [this] { lsJajuSpreadInit(); });
}

void frm_S_jajutest::lsJajuSpreadInit() {
  CS1->SetColumns(gridColumns(), {.rowHeight = 40, .fontSize = 15, .bold = false, .headerRows = 2}, gridSpans());
  // The captions under 검사항목 and SPEC, as legible as the row above them.
  CS1->SetHeadInit(1, 12, true, 30);
}

void frm_S_jajutest::open(const ArticleInspectionHandOver& in) {
  lbl_seq->setText(in.lbl_seq);
  lblProduct_code = in.lblProduct_code;
  lbltest_num->setText(in.lbltest_num);
  lbl_jaju_num->setText(in.lbl_jaju_num);
  lbljuya->setText(in.lbljuya);
  lblipha_su = in.lblipha_su;
  lblpumbun->setText(in.lblpumbun);
  lblproduct_name->setText(in.lblproduct_name);
  lsQuery();
  show();
}

void frm_S_jajutest::lsQuery() {
  gBindResult = CS1->SetbindRS(inspectionQuery(lblProduct_code, lbl_seq->text(), shiftDigit(lbljuya->text())),
                               kCaption);
  lsLoadImage(lbltest_num->text());
  const bool rows = ss->MaxRows() >= 1;
  lbl_employee->setText(rows ? CS1->TextWithColID(col::kInspector, 1) : QString());
  lblemployee_no = rows ? CS1->TextWithColID(col::kInspectorNo, 1) : QString();
  optCheck->setAutoExclusive(false);
  optCheck->setChecked(rows && CS1->TextWithColID(col::kComplete, 1) == QStringLiteral("1"));
  optCheck->setAutoExclusive(true);
  // The overall verdict is the one saved, so that a save without a change stores it again: the
  // worker may have chosen it by hand, without readings or against the rows' verdicts, so it is
  // not rolled up from them; the first change does that. Nothing stored: neither is chosen.
  const std::optional<bool> stored =
      rows ? storedPass(lblProduct_code, lbl_seq->text(), shiftDigit(lbljuya->text())) : std::nullopt;
  if (stored)
    setOverall(*stored);
  else
    clearOverall();
}

void frm_S_jajutest::lsLoadImage(const QString& standardNo) {
  const quint64 serial = ++pictureSerial_;
  pictureLoading_ = false;
  if (ss->MaxRows() < 1) return;
  // A failing lookup has shown its box and gives no path, as an empty one does.
  const QString path = gfGetValue(picturePathQuery(standardNo), kCaption).toString();
  if (path.trimmed().isEmpty()) {
    imgProduct->setPixmap(QPixmap());
    imgProduct->setText(QString());
    return;
  }
  pictureLoading_ = true;
  QPointer<frm_S_jajutest> self(this);
  picture::connector().connectShare([self, serial, path](bool reachable) {
    if (!self || serial != self->pictureSerial_) return;
    if (!reachable) {
      self->pictureFailed(serial);
      return;
    }
    const picture::ShareSettings share = picture::ShareSettings::fromConf();
    auto image = std::make_shared<QImage>();
    QThread* reader = QThread::create([image, path, share] { *image = readPicture(path, share); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    connect(reader, &QThread::finished, self, [self, serial, image] {
      if (image->isNull())
        self->pictureFailed(serial);
      else
        self->pictureLoaded(serial, *image);
    });
    reader->start();
  });
}

void frm_S_jajutest::pictureLoaded(quint64 serial, const QImage& image) {
  if (serial != pictureSerial_) return;
  pictureLoading_ = false;
  imgProduct->setPixmap(QPixmap::fromImage(image));
}

void frm_S_jajutest::pictureFailed(quint64 serial) {
  if (serial != pictureSerial_) return;
  pictureLoading_ = false;
  // The picture stays as it was.
  prompter().messageBox(text::kPictureError, text::kPictureErrorTitle, PromptIcon::Critical);
}

void frm_S_jajutest::imgProduct_Click() { gsShowImage(imgProduct->pixmap()); }

void frm_S_jajutest::lbl_employee_Click() {
  // The choice goes where the picker sends every choice made without the rework mark: to the
  // process inspection. This screen's inspector stays as lsQuery set it.
  inspectorpicker::ask();
}

void frm_S_jajutest::ss_Click(int col, int row) {
  const int first = ss->GetColFromID(col::reading(1));
  const int last = ss->GetColFromID(col::kCheck);
  if (col < first || col > last || row < 1 || row > ss->MaxRows()) return;
  const QString answer = keypadJaju();
  if (answer.isEmpty()) return;
  CS1->EntryWithColID(CS1->GetColID(col), row, answer);
  ss_Change(col, row);
}

void frm_S_jajutest::ss_Change(int col, int row) {
  if (col < ss->GetColFromID(col::reading(1)) || col > ss->GetColFromID(col::reading(kReadings))) return;
  if (row < 1 || row > ss->MaxRows()) return;
  std::array<QString, kJudged> readings;
  for (int i = 0; i < kJudged; ++i) readings[size_t(i)] = CS1->TextWithColID(col::reading(i + 1), row);
  const RowVerdict v =
      judgeRow(CS1->TextWithColID(col::kMin, row), CS1->TextWithColID(col::kMax, row), readings);
  CS1->TextWithColID(col::kVerdict, row, v.text());
  CS1->SetForeColor(ss->GetColFromID(col::kVerdict), row, v.pass ? spread::color::Black : kRed);
  for (int i = 0; i < kJudged; ++i)
    CS1->SetForeColor(ss->GetColFromID(col::reading(i + 1)), row, v.red[size_t(i)] ? kRed : spread::color::Black);

  // Selected when the last empty reading of the grid is filled; never cleared here.
  QList<std::array<QString, kJudged>> all;
  for (int r = 1; r <= ss->MaxRows(); ++r) {
    std::array<QString, kJudged> x;
    for (int i = 0; i < kJudged; ++i) x[size_t(i)] = CS1->TextWithColID(col::reading(i + 1), r);
    all << x;
  }
  if (inputComplete(all)) optCheck->setChecked(true);
  CS1->KeyUpdateChk(0, row, this);
  lsJudge_Sum();
}

void frm_S_jajutest::lsJudge_Sum() {
  QStringList verdicts;
  for (int r = 1; r <= ss->MaxRows(); ++r) verdicts << CS1->TextWithColID(col::kVerdict, r);
  setOverall(overallPass(verdicts));
}

void frm_S_jajutest::setOverall(bool pass) { (pass ? optPass : optNotpass)->setChecked(true); }

void frm_S_jajutest::clearOverall() {
  // An exclusive group cannot be emptied while it is exclusive.
  overall_->setExclusive(false);
  optPass->setChecked(false);
  optNotpass->setChecked(false);
  overall_->setExclusive(true);
}

Inspection frm_S_jajutest::inspection() const {
  Inspection in;
  in.seq = lbl_seq->text();
  in.productCode = lblProduct_code;
  in.standardNo = lbltest_num->text();
  in.number = lbl_jaju_num->text();
  in.shift = shiftDigit(lbljuya->text());
  in.inspectorNo = lblemployee_no;
  in.quantity = lblipha_su;
  in.pass = optPass->isChecked();
  in.complete = optCheck->isChecked();
  in.date = dtptest_date->date();
  for (int r = 1; r <= ss->MaxRows(); ++r) {
    Row row;
    row.itemNo = CS1->GetCellText(col::kItemNo, r);
    for (int n = 1; n <= kReadings; ++n) row.readings[size_t(n - 1)] = CS1->GetCellText(col::reading(n), r);
    row.check = CS1->GetCellText(col::kCheck, r);
    row.verdict = CS1->GetCellText(col::kVerdict, r);
    row.remark = CS1->GetCellText(col::kRemark, r);
    in.rows << row;
  }
  return in;
}

void frm_S_jajutest::btn_Savejaju_Click() {
  if (tellSaved(saveInspection(inspection()))) lsReloadForm();
}

void frm_S_jajutest::btn_deletejaju_Click() {
  if (lbltest_num->text().isEmpty()) return;
  // The answer comes back into lbldelete_type; an answer that never arrives is a no.
  lbldelete_type.clear();
  askYesNo();
  if (lbldelete_type != text::kDeleteConfirmed) {
    notice(text::kDeleteCancelled);
    return;
  }
  if (!deleteInspection(lbltest_num->text(), lblProduct_code, shiftDigit(lbljuya->text()), lbl_seq->text())) return;
  notice(text::kDeleted);
  btnExit_Click();
}

void frm_S_jajutest::lsReloadForm() {
  // Unloaded and loaded again, hidden, in the state of a fresh load.
  btnExit_Click();
  Navigator::screen(kFormName);
}

void frm_S_jajutest::btnExit_Click() { Unload(); }
