// The start and end time pickers: the key rules of the entry and what a save accepts.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "toolkit/DialogPrompter.h"
#include "TestSupport.h"
#include "screens/production/ProductionDialogs.h"
#include "rules/production/TimeEntry.h"
#include "screens/production/TimePickers.h"

using namespace mes;

// Each slot is a Qt Test case; a slot ending in _data fills the rows, and its namesake runs once
// per row.
class TstTimePickers : public QObject {
  Q_OBJECT
 private slots:
  void keySequences_data();
  void keySequences();
  void wrongEntryKeepsWindowOpen_data();
  void wrongEntryKeepsWindowOpen();
  void closeGivesNoTime();
  void registered();
};

void TstTimePickers::keySequences_data() {
  QTest::addColumn<QString>("keys");  // digits, and B for backspace
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("valid");
  // Valid needs all four digits, an hour up to 23 and a minute up to 59; "24:00", "30:15" and
  // "12:60" fail on range, while "12" and "12:3" fail on length.
  QTest::newRow("23:59") << "2359" << "23:59" << true;
  QTest::newRow("00:00") << "0000" << "00:00" << true;
  QTest::newRow("hour 24") << "2400" << "24:00" << false;
  QTest::newRow("hour 30") << "3015" << "30:15" << false;
  QTest::newRow("minute 60") << "1260" << "12:60" << false;
  QTest::newRow("hour only") << "12" << "12" << false;
  QTest::newRow("one digit") << "0" << "0" << false;
  QTest::newRow("one minute digit") << "123" << "12:3" << false;
  QTest::newRow("30:1") << "301" << "30:1" << false;
  QTest::newRow("a fifth digit is ignored") << "123456" << "12:34" << true;
  QTest::newRow("backspace then a digit") << "123B5" << "12:5" << false;
  // After "12:3", the first B takes the 3 and the second takes only the colon, so 4 and 5 land as
  // minutes; had it taken the 2, the text would be "14:5".
  QTest::newRow("back over the colon") << "123BB45" << "12:45" << true;
  // Backspaces beyond an empty entry leave it empty and do not fail.
  QTest::newRow("backspace on empty") << "1BBB" << "" << false;
  QTest::newRow("nothing typed") << "" << "" << false;
}

void TstTimePickers::keySequences() {
  QFETCH(QString, keys);
  QFETCH(QString, entry);
  QFETCH(bool, valid);
  TimeEntry e;
  for (QChar k : keys) {
    // Keys are replayed in order: B calls backspace, and any other character is fed as its digit
    // value.
    if (k == u'B')
      e.backspace();
    else
      e.press(k.digitValue());
  }
  QCOMPARE(e.text(), entry);
  QCOMPARE(e.isValid(), valid);
}

void TstTimePickers::wrongEntryKeepsWindowOpen_data() {
  QTest::addColumn<bool>("start");
  QTest::addColumn<QString>("message");
  QTest::newRow("start") << true << "시작시간이 잘못 입력되었습니다.";
  QTest::newRow("end") << false << "종료시간이 잘못 입력되었습니다.";
}

void TstTimePickers::wrongEntryKeepsWindowOpen() {
  QFETCH(bool, start);
  QFETCH(QString, message);
  test::Env env;
  std::unique_ptr<TimePicker> w;
  if (start)
    w = std::make_unique<frm_S_starttime>();
  else
    w = std::make_unique<frm_S_endtime>();
  w->show();
  // cmdNum is indexed by digit, so this taps 2, 4, 1, 0 and shows "24:10", whose hour is out of
  // range.
  for (int d : {2, 4, 1, 0}) QTest::mouseClick(w->cmdNum[d], Qt::LeftButton);
  QCOMPARE(w->display->text(), QString("24:10"));
  QTest::mouseClick(w->cmdSave, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, message);
  QCOMPARE(env.prompts.asked[0].title, QString("입력오류"));
  QVERIFY(w->isVisible());
  // A refused save clears the entry, so the later taps start from nothing: "1" alone, then
  // "07:05".
  QCOMPARE(w->display->text(), QString());
  QCOMPARE(w->answer(), QString());
  // An incomplete entry is refused the same way.
  QTest::mouseClick(w->cmdNum[1], Qt::LeftButton);
  // One digit is incomplete, so it gets a second refusal like the out-of-range hour, and the
  // window stays up.
  QTest::mouseClick(w->cmdSave, Qt::LeftButton);
  QCOMPARE(env.prompts.asked.size(), 2);
  QVERIFY(w->isVisible());
  for (int d : {0, 7, 0, 5}) QTest::mouseClick(w->cmdNum[d], Qt::LeftButton);
  QCOMPARE(w->display->text(), QString("07:05"));
  QTest::mouseClick(w->cmdSave, Qt::LeftButton);
  // A valid save asks nothing, so the count stays at two and the dialog closes as accepted.
  QCOMPARE(env.prompts.asked.size(), 2);
  QVERIFY(!w->isVisible());
  QCOMPARE(w->result(), int(QDialog::Accepted));
  QCOMPARE(w->answer(), QString("07:05"));
}

void TstTimePickers::closeGivesNoTime() {
  test::Env env;
  frm_S_starttime w;
  w.show();
  for (int d : {1, 2, 3, 0}) w.pressDigit(d);
  // Command14 closes the window without taking "12:30", even though it is valid, so the answer
  // stays empty and no prompt appears.
  QTest::mouseClick(w.Command14, Qt::LeftButton);
  QVERIFY(!w.isVisible());
  QCOMPARE(w.answer(), QString());
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstTimePickers::registered() {
  registerProductionDialogs();
  // Each of the four kinds must be known to DialogPrompter after registration; a failure reports
  // the missing kind's name.
  for (const char* kind : {"frm_S_starttime", "frm_S_endtime", "frm_S_lot_select", "frm_S_employee"})
    QVERIFY2(DialogPrompter::hasDialog(kind), kind);
}

QTEST_MAIN(TstTimePickers)
#include "tst_timepickers.moc"
