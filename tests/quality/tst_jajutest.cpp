// The article inspection screen driven as a worker drives it: opened with its labels, readings
// keyed on the inspection keypad and judged as they come, saved, reloaded and deleted; the
// product picture through a faked share; and the yes/no question's answer that reaches it.
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "TestSupport.h"
#include "data/Modini.h"
#include "rules/quality/PictureShare.h"
#include "screens/Screens.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "screens/quality/frm_S_jajutest.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/Twips.h"
#include "toolkit/frmImgShow.h"

using namespace mes;
using namespace mes::jaju;

namespace {

const QString kSeq = "20261212003001";  // FG-1001's order line, worked by 1004 최유진

// Records each need of the share and answers as told.
struct FakeConnector : picture::ShareConnector {
  int calls = 0;
  bool reachable = true;
  void connectShare(std::function<void(bool)> done) override {
    ++calls;
    done(reachable);
  }
};

FakeConnector* installFake() {
  auto fake = std::make_unique<FakeConnector>();
  FakeConnector* f = fake.get();
  picture::setConnector(std::move(fake));
  return f;
}

// The demo database, with the plant's picture share standing in the demo's picture folder.
bool openDemo(test::Env& env) {
  return env.openDb("QSQLITE", true) &&
         profile::writeString(confPath(), picture::kSection, "UNC_ROOT", R"(\\picserver\pictures)") &&
         profile::writeString(confPath(), picture::kSection, "LOCAL_ROOT", QStringLiteral(MES_DB_DIR "/demo-pictures"));
}

frm_S_jajutest* openScreen(const QString& juya = "주간", const QString& quantity = "50") {
  ArticleInspectionHandOver in;
  in.lbl_seq = kSeq;
  in.lblProduct_code = "FG-1001";
  in.lbltest_num = "QS-2603-001";
  in.lbljuya = juya;
  in.lblipha_su = quantity;
  in.lblpumbun = "82305-SD100";
  in.lblproduct_name = "도어 트림 ASSY (LH)";
  return qobject_cast<frm_S_jajutest*>(Navigator::open(kFormName, in));
}

int column(frm_S_jajutest* s, const QString& id) { return s->ss->GetColFromID(id); }

QString cell(frm_S_jajutest* s, const QString& id, int row) { return s->ss->sheet()->text(column(s, id), row); }

unsigned fore(frm_S_jajutest* s, const QString& id, int row) {
  return s->ss->sheet()->prop(spread::Prop::ForeColor, column(s, id), row).toUInt();
}

void clickCell(frm_S_jajutest* s, const QString& id, int row) {
  const QModelIndex i = s->ss->model()->index(row - 1, column(s, id) - 1);
  s->ss->scrollTo(i);
  // A hidden column cannot be touched; its click is what the grid would report.
  if (s->ss->isColumnHidden(i.column()))
    emit s->ss->Click(i.column() + 1, row);
  else
    QTest::mouseClick(s->ss->viewport(), Qt::LeftButton, {}, s->ss->visualRect(i).center());
}

// Typed into the cell, as the worker's edit arrives.
void type(frm_S_jajutest* s, const QString& id, int row, const QString& text) {
  QVERIFY(s->ss->model()->setData(s->ss->model()->index(row - 1, column(s, id) - 1), text));
}

void keyRow(test::Env& env, frm_S_jajutest* s, int row, const QStringList& readings) {
  for (int i = 0; i < readings.size(); ++i) {
    env.prompts.answer(readings[i]);
    clickCell(s, col::reading(i + 1), row);
  }
}

void unloadAll() {
  if (Navigator::isLoaded(kFormName)) Navigator::screen<frm_S_jajutest>(kFormName)->btnExit_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString stored(test::Env& env, const QString& what) {
  return env.scalar("SELECT " + what + " FROM Q_CHOJUNGJONGTEST_RESULT WHERE seq = ?", {kSeq}).toString();
}

}  // namespace

class TstJajuTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerScreens(); }
  void init() { fake = installFake(); }
  void cleanup() {
    unloadAll();
    picture::setConnector(nullptr);
  }
  void openListsTheItems();
  void readingsJudgedAsKeyed();
  void keypadClosedOrLockedColumn();
  void hiddenColumnsAndInputComplete();
  void saveReloadAndSaveAgainKeepsThePass();
  void storedVerdictComesBackAsSaved_data();
  void storedVerdictComesBackAsSaved();
  void badQuantityRefused();
  void scannedReadingCutToItsCell();
  void deleteAsksFirst();
  void yesNoAnswerReachesTheScreen();
  void pictureFromTheShare();
  void pictureFailuresShowOneBox_data();
  void pictureFailuresShowOneBox();
  void failedPictureLookupNamesTheScreen();
  void inspectorChoiceGoesToTheProcessInspection();
  void staysWholeOnEveryPanel_data();
  void staysWholeOnEveryPanel();

 private:
  FakeConnector* fake = nullptr;
};

void TstJajuTest::openListsTheItems() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  QVERIFY(s->isVisible());
  QCOMPARE(s->windowTitle(), QString("자주검사등록"));
  QCOMPARE(s->ss->MaxRows(), 3);
  QCOMPARE(cell(s, col::kItemName, 1), QString("전장 길이"));
  QCOMPARE(cell(s, col::kMin, 2), QString("119.7"));
  // Nothing stored: the order's worker, no number, nothing complete, no verdict chosen.
  QCOMPARE(s->lbl_employee->text(), QString("최유진"));
  QCOMPARE(s->lblemployee_no, QString());
  QVERIFY(!s->optCheck->isChecked());
  QVERIFY(!s->optPass->isChecked() && !s->optNotpass->isChecked());
  QCOMPARE(s->dtptest_date->date(), QDate(2026, 12, 12));
  QVERIFY(!s->dtptest_date->isEnabled());
  QVERIFY(!s->btn_deletejaju->isVisible());
  // Two header rows: the readings headed 초물, 중물, 종물 over both, SPEC over four columns.
  const spread::SpreadModel* sheet = s->ss->sheet();
  QCOMPARE(sheet->headerRows(), 2);
  QCOMPARE(sheet->text(column(s, col::reading(1)), spread::kHeaderRow), QString("초물"));
  QCOMPARE(sheet->text(column(s, col::kMin), spread::kHeaderRow + 1), QString("MIN"));
  QCOMPARE(sheet->text(column(s, col::kStandard), spread::kHeaderRow), QString("SPEC"));
  // The demo standard's picture, from the share connected when it was first needed.
  QTRY_VERIFY(!s->pictureLoading());
  QCOMPARE(fake->calls, 1);
  QCOMPARE(s->imgProduct->pixmap().size(), QSize(320, 240));
  QVERIFY(env.prompts.asked.isEmpty());
  // A standard without a picture shows none, and needs no share.
  QVERIFY(env.exec("UPDATE Q_CHOJUNGJONGTEST_STD SET path = ''"));
  s->lsQuery();
  QVERIFY(!s->pictureLoading());
  QVERIFY(s->imgProduct->pixmap().isNull());
  QCOMPARE(fake->calls, 1);
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstJajuTest::readingsJudgedAsKeyed() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  // 811.5 .. 812.5: 811.0 fails and turns red, the roll-up fails the whole.
  keyRow(env, s, 1, {"811.0"});
  QCOMPARE(env.prompts.asked.last().kind, dialog::KeypadJaju);
  QCOMPARE(cell(s, col::kVerdict, 1), text::kFail);
  QCOMPARE(fore(s, col::kVerdict, 1), 0x000000FFu);
  QCOMPARE(fore(s, col::reading(1), 1), 0x000000FFu);
  QVERIFY(s->optNotpass->isChecked());
  QCOMPARE(s->ss->sheet()->text(0, 1), spread::mark::Edited);
  // A passing middle reading does not clear the failure of the first.
  keyRow(env, s, 1, {"811.0", "812.0"});
  QCOMPARE(cell(s, col::kVerdict, 1), text::kFail);
  // Corrected, the row and the whole pass again, in black.
  keyRow(env, s, 1, {"812.1"});
  QCOMPARE(cell(s, col::kVerdict, 1), text::kPass);
  QCOMPARE(fore(s, col::reading(1), 1), 0u);
  QCOMPARE(fore(s, col::kVerdict, 1), 0u);
  QVERIFY(s->optPass->isChecked());
  // Other rows' verdicts take part in the roll-up; "NG" in any case fails.
  keyRow(env, s, 3, {"ng"});
  QVERIFY(s->optNotpass->isChecked());
  keyRow(env, s, 3, {"OK"});
  QVERIFY(s->optPass->isChecked());
}

void TstJajuTest::keypadClosedOrLockedColumn() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  keyRow(env, s, 1, {"812.0"});
  const int asked = int(env.prompts.asked.size());
  env.prompts.answer("");  // the keypad closed
  clickCell(s, col::reading(1), 1);
  QCOMPARE(cell(s, col::reading(1), 1), QString("812.0"));
  QCOMPARE(env.prompts.asked.size(), asked + 1);
  // Locked columns open no keypad.
  for (const QString& id : {col::kItemName, col::kMax, col::kVerdict}) clickCell(s, id, 1);
  QCOMPARE(env.prompts.asked.size(), asked + 1);
}

void TstJajuTest::hiddenColumnsAndInputComplete() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  // A change in a hidden reading re-judges the row; one in 검사확인 or 비고 judges nothing.
  type(s, col::reading(1), 2, "200");  // the edit itself judges: a fail
  QCOMPARE(cell(s, col::kVerdict, 2), text::kFail);
  s->ss->sheet()->setText(column(s, col::reading(1)), 2, "120");  // set without an edit
  type(s, col::reading(4), 2, "x");
  QCOMPARE(cell(s, col::kVerdict, 2), text::kPass);
  type(s, col::kCheck, 3, "OK");
  type(s, col::kRemark, 3, "비고");
  QCOMPARE(cell(s, col::kVerdict, 3), QString());
  QCOMPARE(s->ss->sheet()->text(0, 3), QString());

  // The last empty visible reading of the grid selects 입력완료; emptying one keeps it.
  keyRow(env, s, 1, {"812", "812", "812"});
  keyRow(env, s, 2, {"120", "120", "120"});
  keyRow(env, s, 3, {"OK", "OK"});
  QVERIFY(!s->optCheck->isChecked());
  keyRow(env, s, 3, {"OK", "OK", "양호"});
  QVERIFY(s->optCheck->isChecked());
  type(s, col::reading(2), 3, "");
  QVERIFY(s->optCheck->isChecked());
}

void TstJajuTest::saveReloadAndSaveAgainKeepsThePass() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  keyRow(env, s, 1, {"812", "812.4", "811.9"});
  keyRow(env, s, 2, {"120", "120", "120"});
  keyRow(env, s, 3, {"OK", "OK", "O'K--"});  // typed into a reading: stored as it stands
  QVERIFY(s->optNotpass->isChecked());
  keyRow(env, s, 3, {"OK", "OK", "OK"});
  QVERIFY(s->optPass->isChecked());
  env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(11, 0, 0)));
  s->btn_Savejaju->click();
  QCOMPARE(env.prompts.asked.last().kind, dialog::Notice);
  QCOMPARE(env.prompts.asked.last().text, text::kSaved);
  // Reloaded: a fresh, hidden screen in place of this one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(Navigator::isLoaded(kFormName));
  auto* fresh = Navigator::screen<frm_S_jajutest>(kFormName);
  QVERIFY(!fresh->isVisible());
  QCOMPARE(fresh->ss->MaxRows(), 0);
  QCOMPARE(stored(env, "process_test_result || process_test_check || '|' || process_num"),
           QString("11|20261212001"));

  // Opened again: what is stored, and saved without a change keeps the pass.
  s = openScreen();
  QCOMPARE(cell(s, col::reading(2), 1), QString("812.4"));
  QVERIFY(s->optPass->isChecked());
  QVERIFY(s->optCheck->isChecked());
  s->btn_Savejaju->click();
  QCOMPARE(stored(env, "process_test_result || '|' || process_pass_su || '|' || process_bad_su"),
           QString("1|50|0"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT").toInt(), 1);
}

void TstJajuTest::storedVerdictComesBackAsSaved_data() {
  QTest::addColumn<bool>("keyed");      // every reading keyed, all passing
  QTest::addColumn<QString>("chosen");  // the option the worker then touches, if any
  QTest::addColumn<QString>("header");  // result|passed|failed as saved
  QTest::newRow("pass chosen without readings") << false << "pass" << "1|50|0";
  QTest::newRow("fail chosen over passing readings") << true << "fail" << "0|0|50";
  QTest::newRow("nothing chosen, nothing keyed") << false << "" << "0|0|50";
}

// The overall verdict is the worker's to choose by hand: opened again, the screen shows what
// was saved, whatever the stored rows' verdicts would roll up to, and a save without a change
// stores it again.
void TstJajuTest::storedVerdictComesBackAsSaved() {
  QFETCH(bool, keyed);
  QFETCH(QString, chosen);
  QFETCH(QString, header);
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  if (keyed) {
    keyRow(env, s, 1, {"812", "812", "812"});
    keyRow(env, s, 2, {"120", "120", "120"});
    keyRow(env, s, 3, {"OK", "OK", "OK"});
    QVERIFY(s->optPass->isChecked());
  }
  if (chosen == "pass") s->optPass->click();
  if (chosen == "fail") s->optNotpass->click();
  s->btn_Savejaju->click();
  QCOMPARE(env.prompts.asked.last().text, text::kSaved);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QString what = "process_test_result || '|' || process_pass_su || '|' || process_bad_su";
  QCOMPARE(stored(env, what), header);

  s = openScreen();
  const bool pass = header.startsWith('1');
  QCOMPARE(s->optPass->isChecked(), pass);
  QCOMPARE(s->optNotpass->isChecked(), !pass);
  s->btn_Savejaju->click();
  QCOMPARE(env.prompts.asked.last().text, text::kSaved);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(stored(env, what), header);

  // The first change after the load rolls the rows up again.
  s = openScreen();
  keyRow(env, s, 1, {"811"});
  QVERIFY(s->optNotpass->isChecked());
  keyRow(env, s, 1, {"812"});
  QVERIFY(s->optPass->isChecked());
}

void TstJajuTest::badQuantityRefused() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen("주간", "오십");
  keyRow(env, s, 1, {"812"});
  s->btn_Savejaju->click();
  QCOMPARE(env.prompts.asked.last().text, text::kQuantityNotNumber);
  QVERIFY(s->isVisible());
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT").toInt(), 0);
}

// The inspection keypad's display takes what a scanner types, of any length; the reading cell
// keeps its 60 characters of it, as the cell's own editor would, and that is what is saved. A
// character of two code units at the bound is left out whole, not saved as half a character.
void TstJajuTest::scannedReadingCutToItsCell() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  const QString scan = QString(40, QChar(u'측')) + QString(40, QLatin1Char('8'));
  const QString emojiAtTheBound = QString(59, QLatin1Char('8')) + QStringLiteral("\U0001F600") + QStringLiteral("9");
  keyRow(env, s, 1, {scan});
  keyRow(env, s, 2, {emojiAtTheBound});
  QCOMPARE(cell(s, col::reading(1), 1), scan.left(60));
  QCOMPARE(cell(s, col::reading(1), 2), emojiAtTheBound.left(59));
  s->btn_Savejaju->click();
  QCOMPARE(env.prompts.asked.last().text, text::kSaved);
  QCOMPARE(env.scalar("SELECT group_concat(x1, '|') FROM (SELECT x1 FROM Q_CHOJUNGJONGTEST_RESULT_SUB "
                      "WHERE seq = ? AND x1 <> '' ORDER BY rowid)",
                      {kSeq})
               .toString(),
           scan.left(60) + "|" + emojiAtTheBound.left(59));
}

void TstJajuTest::deleteAsksFirst() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  keyRow(env, s, 1, {"812"});
  s->btn_Savejaju->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s = openScreen();

  // "no": nothing deleted, and the worker is told.
  env.prompts.answer(kAnswerCancel);
  s->btn_deletejaju_Click();
  QCOMPARE(env.prompts.asked.at(env.prompts.asked.size() - 2).kind, dialog::YesNo);
  QCOMPARE(env.prompts.asked.at(env.prompts.asked.size() - 2).text, frm_MSG_004::kDesignText);
  QCOMPARE(env.prompts.asked.last().text, text::kDeleteCancelled);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB").toInt(), 3);

  // "yes": header and details go, and the screen closes.
  env.prompts.answer(kAnswerExit);
  s->btn_deletejaju_Click();
  QCOMPARE(env.prompts.asked.last().text, text::kDeleted);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT").toInt(), 0);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM Q_CHOJUNGJONGTEST_RESULT_SUB").toInt(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!Navigator::isLoaded(kFormName));

  // Without a standard number nothing is asked.
  s = openScreen();
  s->lbltest_num->clear();
  const auto asked = env.prompts.asked.size();
  s->btn_deletejaju_Click();
  QCOMPARE(env.prompts.asked.size(), asked);
}

void TstJajuTest::yesNoAnswerReachesTheScreen() {
  test::Env env;
  QVERIFY(!Navigator::isLoaded(kFormName));
  // Another screen's question (the end of a run): the answer lands here, building the screen
  // hidden, with nothing read and nothing connected.
  env.prompts.answer(kAnswerExit);
  askYesNo(QStringLiteral("작업완료 시 삭제 불가능합니다. 진행하시겠습니까?"));
  QVERIFY(Navigator::isLoaded(kFormName));
  auto* s = Navigator::screen<frm_S_jajutest>(kFormName);
  QVERIFY(!s->isVisible());
  QCOMPARE(s->lbldelete_type, text::kDeleteConfirmed);
  env.prompts.answer(kAnswerCancel);
  askYesNo(QStringLiteral("진행중인 작업을 중단합니다."));
  QCOMPARE(s->lbldelete_type, QString());
  QCOMPARE(fake->calls, 0);
  QVERIFY(env.prompts.asked.size() == 2);
}

namespace {
// The demo standard's picture in a share folder of the test's own, and the share's settings.
void pictureSetup(test::Env& env, const QString& dbPath) {
  QDir(env.home()).mkpath("share/FG");
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  QVERIFY(picture.save(env.path("share/FG/FG-1001.png")));
  QVERIFY(profile::writeString(confPath(), picture::kSection, "UNC_ROOT", R"(\\picserver\pictures)"));
  QVERIFY(profile::writeString(confPath(), picture::kSection, "LOCAL_ROOT", env.path("share")));
  QVERIFY(env.exec("UPDATE Q_CHOJUNGJONGTEST_STD SET path = '" + dbPath + "' WHERE process_test_num = 'QS-2603-001'"));
}
}  // namespace

void TstJajuTest::pictureFromTheShare() {
  test::Env env;
  QVERIFY(openDemo(env));
  pictureSetup(env, R"(\\PICSERVER\pictures\FG\FG-1001.png)");
  frm_S_jajutest* s = openScreen();
  QTRY_VERIFY(!s->pictureLoading());
  QCOMPARE(fake->calls, 1);
  QCOMPARE(s->imgProduct->pixmap().size(), QSize(40, 30));
  QVERIFY(env.prompts.asked.isEmpty());
  // A touch shows it enlarged.
  QTest::mouseClick(s->imgProduct, Qt::LeftButton);
  QVERIFY(frmImgShow::instance() && frmImgShow::instance()->isVisible());
  QCOMPARE(frmImgShow::instance()->img()->pixmap().size(), QSize(40, 30));
  frmImgShow::instance()->close();
}

void TstJajuTest::pictureFailuresShowOneBox_data() {
  QTest::addColumn<QString>("dbPath");
  QTest::addColumn<bool>("reachable");
  QTest::newRow("share unreachable") << R"(\\picserver\pictures\FG\FG-1001.png)" << false;
  QTest::newRow("missing file") << R"(\\picserver\pictures\FG\none.png)" << true;
  QTest::newRow("leaves the share") << R"(\\picserver\pictures\..\MES_TEST.sqlite)" << true;
  QTest::newRow("not a picture") << R"(\\picserver\pictures\FG\bad.png)" << true;
}

void TstJajuTest::pictureFailuresShowOneBox() {
  QFETCH(QString, dbPath);
  QFETCH(bool, reachable);
  test::Env env;
  QVERIFY(openDemo(env));
  pictureSetup(env, dbPath);
  env.writeFile("share/FG/bad.png", "not a picture");
  fake->reachable = reachable;
  frm_S_jajutest* s = openScreen();
  QTRY_VERIFY(!s->pictureLoading());
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked.first().title, text::kPictureErrorTitle);
  QCOMPARE(env.prompts.asked.first().text, text::kPictureError);
  QCOMPARE(env.prompts.asked.first().icon, PromptIcon::Critical);
  // The rest of the load ran.
  QCOMPARE(s->ss->MaxRows(), 3);
  QCOMPARE(s->lbl_employee->text(), QString("최유진"));
  // Once per load: a second load shows it once more.
  s->lsQuery();
  QTRY_VERIFY(!s->pictureLoading());
  QCOMPARE(env.prompts.asked.size(), 2);
}

// The picture's path cannot be read: the box of the failure, no picture and no share, and the
// error log names the screen, as its other calls do.
void TstJajuTest::failedPictureLookupNamesTheScreen() {
  test::Env env;
  QVERIFY(openDemo(env));
  QVERIFY(env.exec("ALTER TABLE Q_CHOJUNGJONGTEST_STD RENAME COLUMN path TO path_gone"));
  frm_S_jajutest* s = openScreen();
  QCOMPARE(s->ss->MaxRows(), 3);
  QVERIFY(!s->pictureLoading());
  QCOMPARE(fake->calls, 0);
  QCOMPARE(env.prompts.asked.size(), 1);
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  QVERIFY2(log.contains("ERR LOCATION : " + kCaption + " / "), qPrintable(log));
}

void TstJajuTest::inspectorChoiceGoesToTheProcessInspection() {
  test::Env env;
  QVERIFY(openDemo(env));
  frm_S_jajutest* s = openScreen();
  env.prompts.answer(inspectorpicker::InspectorChoice{"1002", "이서연"}.toAnswer());
  QTest::mouseClick(s->lbl_employee, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.last().kind, inspectorpicker::kKind);
  QCOMPARE(env.prompts.asked.last().args.value(inspectorpicker::kArgRework).toString(), QString());
  // This screen keeps the inspector its load set.
  QCOMPARE(s->lbl_employee->text(), QString("최유진"));
  QCOMPARE(s->lblemployee_no, QString());
}

void TstJajuTest::staysWholeOnEveryPanel_data() {
  QTest::addColumn<QSize>("panel");
  QTest::newRow("1024x768") << QSize(1024, 768);
  QTest::newRow("1280x1024") << QSize(1280, 1024);
  QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TstJajuTest::staysWholeOnEveryPanel() {
  QFETCH(QSize, panel);
  test::Env env;
  QVERIFY(openDemo(env));
  const double before = screenScale();
  setScreenScale(fitScale(28635, 15600, panel));
  frm_S_jajutest* s = openScreen();
  QVERIFY(QRect(QPoint(0, 0), panel).contains(s->geometry()));
  for (QWidget* w : s->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->parentWidget() == nullptr || w->parentWidget()->inherits("QAbstractScrollArea"))
      continue;
    QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
  }
  // The visible grid columns fit the grid without a horizontal scroll bar.
  QVERIFY(!s->ss->horizontalScrollBar()->isVisible());
  unloadAll();
  setScreenScale(before);
}

QTEST_MAIN(TstJajuTest)
#include "tst_jajutest.moc"
