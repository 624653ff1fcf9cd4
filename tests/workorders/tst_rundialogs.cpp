// The run dialogs of the work-order screens: the countdowns' ticks on their own timer and their
// cancel, and the continue-input dialog's confirm (a further run of an order in any status,
// numbered as a start is, against the order as the dialog showed it), its refusals that keep it
// open, and its cancel.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "TestSupport.h"
#include "rules/workorders/WorkOrderTexts.h"
#include "screens/workorders/RunDialogs.h"
#include "toolkit/Twips.h"

using namespace mes;

namespace {

const QString kSeq = QStringLiteral("20261211004001");

// An order of yesterday with its first run, numbered 001 of that date.
QStringList orderWithOneRun(const QString& status, const QString& equipment = QStringLiteral("E1")) {
  return {
      "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress) VALUES ('E1', '사출기', '10.0.0.1')",
      QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code,"
                     " product_code, order_qty, end_yn, employee_Su, employee_No)"
                     " VALUES ('20261211004', '%1', 'P10', '2026-12-11', '%2', 'PA', 250, '%3', 4, '1007')")
          .arg(kSeq, equipment, status),
      QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub, JISI_DATE) VALUES"
                     " ('%1', '20261211001', '20261211001001', '2026-12-11')")
          .arg(kSeq),
  };
}

int runs(test::Env& env) { return env.scalar("SELECT COUNT(*) FROM P_SANGSAN_MASTER").toInt(); }
QString orderStatus(test::Env& env) { return env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER").toString(); }

std::unique_ptr<frm_MSG_003> shown003(const QString& seq) {
  auto d = std::make_unique<frm_MSG_003>();
  d->lblseq->setText(seq);
  d->show();
  return d;
}

}  // namespace

class TstRunDialogs : public QObject {
  Q_OBJECT
 private slots:
  void countdown_data();
  void countdown();
  void countdownLooks();
  void continueInputStartsAFurtherRun_data();
  void continueInputStartsAFurtherRun();
  void continueInputRefusedStaysOpen_data();
  void continueInputRefusedStaysOpen();
  void twoDialogsOnOneOrderAddOneRun_data();
  void twoDialogsOnOneOrderAddOneRun();
  void continueInputCancel();
};

void TstRunDialogs::countdown_data() {
  QTest::addColumn<bool>("end");      // frm_MSG_End, else frm_MSG_Start
  QTest::addColumn<int>("ticks");     // before the cancel
  QTest::addColumn<QString>("cancel");  // "", "button" or "Escape"
  QTest::addColumn<QString>("seconds");  // Lb_Sec afterwards
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("startPop");
  QTest::newRow("start runs out") << false << 5 << "" << "0" << true << true;
  QTest::newRow("end runs out") << true << 5 << "" << "0" << true << true;
  QTest::newRow("one second left") << false << 4 << "" << "1" << false << false;
  QTest::newRow("loaded") << true << 0 << "" << "5" << false << false;
  QTest::newRow("cancel after two ticks") << false << 2 << "button" << "3" << true << false;
  QTest::newRow("cancel at once") << true << 0 << "button" << "5" << true << false;
  QTest::newRow("Escape is cancel") << true << 3 << "Escape" << "2" << true << false;
}

void TstRunDialogs::countdown() {
  QFETCH(bool, end);
  QFETCH(int, ticks);
  QFETCH(QString, cancel);
  QFETCH(QString, seconds);
  QFETCH(bool, closed);
  QFETCH(bool, startPop);
  std::unique_ptr<CountdownDialog> d;
  if (end)
    d = std::make_unique<frm_MSG_End>();
  else
    d = std::make_unique<frm_MSG_Start>();
  QSignalSpy decided(d.get(), &CountdownDialog::decided);
  // The count runs from the load, a tick a second. Here its timer fires at a test's pace: a
  // QTimer keeps real time, and the dialog takes no other.
  QVERIFY(d->Timer2->isActive());
  QCOMPARE(d->Timer2->interval(), 1000);
  constexpr int kPace = 20;
  d->Timer2->setInterval(kPace);
  d->show();
  if (ticks > 0) QVERIFY(test::fired({d->Timer2}, ticks));
  if (cancel == "button") QTest::mouseClick(d->Command14, Qt::LeftButton);
  if (cancel == "Escape") QTest::keyClick(d.get(), Qt::Key_Escape);
  // Once decided, the count stands: the time going by changes nothing.
  if (closed) QTest::qWait(5 * kPace);
  QCOMPARE(d->Lb_Sec->text(), seconds);
  QCOMPARE(!d->isVisible(), closed);
  QCOMPARE(d->lvStartPop(), startPop);
  QCOMPARE(d->Timer2->isActive(), !closed);
  QCOMPARE(decided.size(), closed ? 1 : 0);
  if (closed) QCOMPARE(decided.at(0).at(0).toBool(), startPop);
}

void TstRunDialogs::countdownLooks() {
  frm_MSG_Start start;
  frm_MSG_End end;
  QCOMPARE(start.Lb_msg->text(), workorders::text::kCountdownStart);
  QCOMPARE(end.Lb_msg->text(), workorders::text::kCountdownEnd);
  QVERIFY(start.Lb_msg->text().startsWith(QStringLiteral("선택한 작업이   초 후에")));
  QCOMPARE(start.size(), QSize(twips(10950), twips(2220)));
  // The message stays inside the window, and the seconds stand in its first line's gap, wide
  // and high enough for their digit, at every scale.
  for (const double scale : {1.0, 0.536}) {
    setScreenScale(scale);
    frm_MSG_End d;
    const QFontMetrics fm(d.Lb_msg->font());
    QVERIFY(d.rect().contains(d.Lb_msg->geometry()));
    QVERIFY(d.Lb_msg->geometry().contains(d.Lb_Sec->geometry()));
    QCOMPARE(d.Lb_Sec->x() - d.Lb_msg->x(), fm.horizontalAdvance(QStringLiteral("선택한 작업이")));
    QVERIFY(d.Lb_Sec->width() >= fm.horizontalAdvance(QStringLiteral("5")));
    QVERIFY(d.Lb_Sec->height() >= fm.height());
  }
  setScreenScale(1.0);
  // A quarter of the main screen's width and height; the main screen covers the panel.
  setPanel(QRect(0, 0, 1600, 1000));
  frm_MSG_End placed;
  setScreenScale(1.0);
  QCOMPARE(placed.pos(), QPoint(400, 250));
  QVERIFY(placed.windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(placed.windowFlags() & Qt::Tool);
}

void TstRunDialogs::continueInputStartsAFurtherRun_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("equipment");
  for (const char* d : test::kDrivers) {
    // Whatever the order's status: a finished order goes back to running.
    QTest::addRow("%s done", d) << d << "4" << "E1";
    QTest::addRow("%s waiting for inspection", d) << d << "3" << "E1";
    QTest::addRow("%s stopped", d) << d << "5" << "E1";
    QTest::addRow("%s registered", d) << d << "1" << "E1";
    // An exempt machine may run the order's runs side by side.
    QTest::addRow("%s running on an exempt machine", d) << d << "2" << "R005";
  }
}

void TstRunDialogs::continueInputStartsAFurtherRun() {
  QFETCH(QString, driver);
  QFETCH(QString, status);
  QFETCH(QString, equipment);
  test::Env env;
  QVERIFY(env.openDb(driver, false, orderWithOneRun(status, equipment)));
  frm_MSG_003::AA = QStringLiteral("before");
  auto d = shown003(kSeq);
  QCOMPARE(d->Lb_msg->text(), QStringLiteral("계속 입력을 하시겠습니까?"));
  QVERIFY(!d->lblseq->isVisible());
  QTest::mouseClick(d->Command14, Qt::LeftButton);
  QVERIFY(!d->isVisible());
  QCOMPARE(frm_MSG_003::AA, QStringLiteral("before"));
  QVERIFY(env.prompts.asked.isEmpty());
  QCOMPARE(runs(env), 2);
  QCOMPARE(orderStatus(env), QString("2"));
  // The next counter of the order's date, with the order's own values; the first run stays.
  mes::test::Query q;
  QVERIFY(q.exec("SELECT Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code,"
                 " JisiQty, Qty, Bad_Qty, Sdate, Stime, Edate, JISI_DATE, jakup_Date, employee_Su,"
                 " employee_No FROM P_SANGSAN_MASTER ORDER BY idx DESC"));
  QVERIFY(q.next());
  const QVariantList expected = {"20261211004", kSeq, "20261211002", "20261211002001", "P10", equipment, "PA",
                                 250, 0, 0, "2026-12-12", "09:30", "", "2026-12-11", "2026-12-11", 4,
                                 "1007"};
  for (int i = 0; i < expected.size(); ++i)
    QVERIFY2(q.value(i).toString() == expected[i].toString(), qPrintable(QString::number(i) + " " + q.value(i).toString()));
  QVERIFY(q.next());
  QCOMPARE(q.value(3).toString(), QString("20261211001001"));
}

void TstRunDialogs::continueInputRefusedStaysOpen_data() {
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("seq");
  QTest::addColumn<QString>("extra");      // more SQL for the fixture
  QTest::addColumn<QString>("afterShow");  // another panel's change once the dialog is shown
  QTest::addColumn<bool>("databaseBox");   // the data access told its own reason first
  // No second running run on one machine: the order's own running run counts.
  QTest::newRow("running") << "2" << kSeq << "" << "" << false;
  QTest::newRow("no such order") << "1" << "20261211099001" << "" << "" << false;
  QTest::newRow("equipment busy")
      << "4" << kSeq
      << "INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, equipment_code, end_yn) VALUES ('x', 'x1', 'E1', '2')"
      << "" << false;
  QTest::newRow("status changed since shown")
      << "4" << kSeq << "" << "UPDATE B_JAKUPJISI_MASTER SET end_yn = '3'" << false;
  QTest::newRow("database refuses")
      << "1" << kSeq
      << "CREATE TRIGGER refuse BEFORE INSERT ON P_SANGSAN_MASTER BEGIN SELECT RAISE(ABORT, 'run refused'); END"
      << "" << true;
}

void TstRunDialogs::continueInputRefusedStaysOpen() {
  QFETCH(QString, status);
  QFETCH(QString, seq);
  QFETCH(QString, extra);
  QFETCH(QString, afterShow);
  QFETCH(bool, databaseBox);
  test::Env env;
  QStringList sql = orderWithOneRun(status);
  if (!extra.isEmpty()) sql << extra;
  QVERIFY(env.openDb("QSQLITE", false, sql));
  frm_MSG_003::AA.clear();
  auto d = shown003(seq);
  if (!afterShow.isEmpty()) QVERIFY(env.exec(afterShow));
  const QString statusBefore = env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kSeq}).toString();
  const int ordersBefore = env.scalar("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '2'").toInt();
  QTest::mouseClick(d->Command14, Qt::LeftButton);
  QVERIFY(d->isVisible());
  QCOMPARE(runs(env), 1);
  QCOMPARE(env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {kSeq}).toString(), statusBefore);
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE end_yn = '2'").toInt(), ordersBefore);
  QCOMPARE(env.prompts.asked.size(), databaseBox ? 2 : 1);
  const PromptRequest& box = env.prompts.asked.last();
  QCOMPARE(box.text, QStringLiteral("저장실패"));
  QCOMPARE(box.title, QStringLiteral("오류"));
  QCOMPARE(box.icon, PromptIcon::Critical);
  if (databaseBox) QVERIFY(env.prompts.asked.first().text.contains("run refused"));
  QVERIFY(env.readFile("202612.err").contains("ERR LOCATION : frm_MSG_003"));
  QCOMPARE(frm_MSG_003::AA, QString());
  // Still open: the worker may cancel.
  QTest::mouseClick(d->Command1, Qt::LeftButton);
  QVERIFY(!d->isVisible());
  QCOMPARE(frm_MSG_003::AA, QStringLiteral("Cancel"));
}

void TstRunDialogs::twoDialogsOnOneOrderAddOneRun_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("equipment");
  for (const char* d : test::kDrivers) {
    QTest::addRow("%s done", d) << d << "4" << "E1";
    // The status alone does not change here: the run the first one added does.
    QTest::addRow("%s running on an exempt machine", d) << d << "2" << "R005";
  }
}

// Two panels show the question for one order; both workers confirm.
void TstRunDialogs::twoDialogsOnOneOrderAddOneRun() {
  QFETCH(QString, driver);
  QFETCH(QString, status);
  QFETCH(QString, equipment);
  test::Env env;
  QVERIFY(env.openDb(driver, false, orderWithOneRun(status, equipment)));
  auto first = shown003(kSeq);
  auto second = shown003(kSeq);
  QTest::mouseClick(first->Command14, Qt::LeftButton);
  QVERIFY(!first->isVisible());
  QTest::mouseClick(second->Command14, Qt::LeftButton);
  QVERIFY(second->isVisible());
  QCOMPARE(runs(env), 2);
  QCOMPARE(orderStatus(env), QString("2"));
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, QStringLiteral("저장실패"));
  // Shown afresh, the question is about the order as it stands now.
  auto again = shown003(kSeq);
  QTest::mouseClick(again->Command14, Qt::LeftButton);
  QCOMPARE(runs(env), equipment == "R005" ? 3 : 2);
}

void TstRunDialogs::continueInputCancel() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, orderWithOneRun("1")));
  for (const bool escape : {false, true}) {
    frm_MSG_003::AA.clear();
    auto d = shown003(kSeq);
    if (escape)
      QTest::keyClick(d.get(), Qt::Key_Escape);
    else
      QTest::mouseClick(d->Command1, Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(frm_MSG_003::AA, QStringLiteral("Cancel"));
  }
  QCOMPARE(runs(env), 1);
  QCOMPARE(orderStatus(env), QString("1"));
  QVERIFY(env.prompts.asked.isEmpty());
}

QTEST_MAIN(TstRunDialogs)
#include "tst_rundialogs.moc"
