// The main screen and the registration driven as a worker drives them on the demo database of
// the terminal at 10.10.1.21: touch a process, an equipment and a row, press the bottom-bar
// buttons, answer the dialogs, then look at the database and the screen.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>
#include <QWindow>
#include <QTest>

#include "TestSupport.h"
#include "TouchFixture.h"
#include "screens/Screens.h"
#include "screens/production/frm_S_dayReport.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "rules/workorders/WorkOrderActions.h"
#include "rules/workorders/WorkOrderList.h"
#include "rules/workorders/WorkOrderRegistration.h"
#include "rules/workorders/WorkOrderTexts.h"
#include "screens/workorders/frm_S_Jakup.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"

using namespace mes;
using namespace mes::workorders;

namespace {

constexpr unsigned kOrange = TouchButton::kChosen;

// Watches the hand-over: what the production screen held when it was shown, and what it had
// loaded when the main screen hid itself.
class HandOverWatch : public QObject {
 public:
  HandOverWatch(frm_S_jakupjisi_list* list, frm_S_dayReport* day) : list_(list), day_(day) {
    list->installEventFilter(this);
    day->installEventFilter(this);
  }
  QStringList steps;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == day_ && e->type() == QEvent::Show)
      steps << QStringLiteral("show: list %1, seq '%2'").arg(list_->isVisible() ? "shown" : "hidden", day_->lblseq);
    if (o == list_ && e->type() == QEvent::Hide)
      steps << QStringLiteral("hide: loaded '%1' on '%2'").arg(day_->lblOp_seq_sub, day_->lblequipment_code);
    return false;
  }

 private:
  frm_S_jakupjisi_list* list_;
  frm_S_dayReport* day_;
};
constexpr unsigned kNormal = TouchButton::kNormal;

// A terminal at the demo's address, on the demo database.
struct Terminal {
  test::Env env;
  std::unique_ptr<frm_S_jakupjisi_list> w;

  bool open(const QStringList& extraSql = {}) {
    env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
    if (!env.openDb("QSQLITE", true, extraSql)) return false;
    w = std::make_unique<frm_S_jakupjisi_list>();
    w->show();
    return QTest::qWaitForWindowExposed(w.get());
  }
  ~Terminal() {
    if (frm_S_Jakup::isLoaded()) delete frm_S_Jakup::instance();
    if (frm_S_dayReport::isLoaded()) delete frm_S_dayReport::instance();
    w.reset();
  }

  QString cell(const QString& id, int row) const {
    return w->ss->sheet()->text(w->ss->GetColFromID(id), row);
  }
  QStringList column(const QString& id) const {
    QStringList out;
    for (int r = 1; r <= w->ss->MaxRows(); ++r) out << cell(id, r);
    return out;
  }
  int rowOf(const QString& seq) const { return int(column(col::kSeq).indexOf(seq)) + 1; }
  // A touch on the row's product name, the way a worker chooses a row.
  void touchRow(int row) const {
    const QModelIndex i = w->ss->model()->index(row - 1, w->ss->GetColFromID(col::kProductName) - 1);
    QTest::mouseClick(w->ss->viewport(), Qt::LeftButton, {}, w->ss->visualRect(i).center());
  }
  // A touch on the shown process (equipment) button of that caption.
  void pressProcess(const QString& caption) const { press(w->btnEquipment, caption); }
  void pressEquipment(const QString& caption) const { press(w->btnEquipment2, caption); }
  static void press(const QList<TouchButton*>& buttons, const QString& caption) {
    TouchButton* b = test::shownButton(buttons, caption);
    QVERIFY2(b, qPrintable(QStringLiteral("no button %1 is shown").arg(caption)));
    b->click();
  }
  // The captions of the shown buttons lit as chosen, in their order.
  static QStringList chosen(const QList<TouchButton*>& buttons) {
    QStringList out;
    for (TouchButton* b : buttons)
      if (b->isVisible() && b->BackColor() == kOrange) out << b->text();
    return out;
  }
  QStringList shown(const QList<TouchButton*>& buttons) const {
    QStringList out;
    for (TouchButton* b : buttons)
      if (b->isVisible()) out << b->text();
    return out;
  }
  QString lastNotice() const {
    for (auto it = env.prompts.asked.crbegin(); it != env.prompts.asked.crend(); ++it)
      if (it->kind == dialog::Notice) return it->text;
    return QString();
  }
  QString status(const QString& seq) {
    return env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {seq}).toString();
  }
  // Runs started today (the demo's own open runs began the day before).
  int runs() {
    // Runs started today and still open: the demo's morning run has ended.
    return env.scalar("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Sdate = ? AND COALESCE(Edate, '') = ''",
                      {env.clock.today()})
        .toInt();
  }
};

}  // namespace

class TstFrmJakupjisiList : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerScreens(); }
  void loadShowsTheTerminalsButtonsAndList();
  void processEquipmentAndRowChoice();
  void registrationOpenerRefusesWithoutChoice();
  void workerRegistersAnOrder();
  void registrationFailedSaveKeepsTheWindow();
  void workerStartsAnOrder();
  void workerResumesAStoppedOrder();
  void openingTheRunningRun();
  void emptyStatusHandsOverWithoutWriting();
  void startRefusalsOnTheScreen();
  void failedNewRunShowsTheCriticalBox();
  void cancel();
  void openRefusals();
  void exitAsks();
  void oneTouchOneAttempt();
  void fingerScrollsTheListAndTapsChooseRows();
};

void TstFrmJakupjisiList::loadShowsTheTerminalsButtonsAndList() {
  Terminal t;
  QVERIFY(t.open());
  // 도장 comes through 도장 부스 1호's second address; 조립 라인 3호 belongs to another PC.
  QCOMPARE(t.shown(t.w->btnEquipment), (QStringList{"사출", "도장", "조립"}));
  QVERIFY(t.shown(t.w->btnEquipment2).isEmpty());
  // Yesterday's stopped run and yesterday's run waiting for inspection, then today's orders.
  QCOMPARE(t.column(col::kSeq),
           (QStringList{"20261211003001", "20261211004001", "20261212001001", "20261212002001",
                        "20261212003001", "20261212004001", "20261212006001"}));
  QCOMPARE(t.column(col::kStatus),
           (QStringList{"작업중단", "검사대기", "미완료", "미완료", "미완료", "미완료", "완료"}));
  QCOMPARE(t.w->ss->ActiveRow(), 0);
  QCOMPARE(t.w->lblWC_name->text(), QString("작업 전체조회"));
  QCOMPARE(t.w->btnFind->BackColor(), kOrange);
  QCOMPARE(t.w->btnJakupJisi->BackColor(), kOrange);
  QCOMPARE(t.w->btnSmall->BackColor(), 0x0080FFFFu);
  QCOMPARE(t.w->btnExit->BackColor(), 0x0080FFFFu);
  QVERIFY(!t.w->btnBigadongList->isVisible() && !t.w->btnJakupList->isVisible());
  QCOMPARE(t.w->lblDate->text(), QString("2026-12-12"));
  QCOMPARE(t.w->lblTime->text(), QString("09:30:05"));
  t.env.clock.advanceSecs(61);
  QCOMPARE(t.w->Timer1->interval(), 1000);
  QTRY_COMPARE_WITH_TIMEOUT(t.w->lblTime->text(), QString("09:31:06"), 3000);
  QVERIFY(t.env.prompts.asked.isEmpty());

  // Rows take their status colour on every fill.
  QVERIFY(t.env.exec("UPDATE B_JAKUPJISI_MASTER SET end_yn = '3' WHERE seq = '20261212002001'"));
  t.w->btnFind->click();
  const int r = t.rowOf("20261212002001");
  QCOMPARE(t.w->ss->sheet()->data(t.w->ss->model()->index(r - 1, 0), Qt::BackgroundRole).value<QBrush>().color(),
           QColor(255, 247, 166));

  // A reload that finds fewer processes hides the buttons beyond the last one.
  QVERIFY(t.env.exec("DELETE FROM B_EQUIPMENT_TIME WHERE process_code = 'P30'"));
  t.w->btnFind->click();
  QCOMPARE(t.shown(t.w->btnEquipment), (QStringList{"사출", "도장"}));
}

void TstFrmJakupjisiList::processEquipmentAndRowChoice() {
  Terminal t;
  QVERIFY(t.open());
  t.pressProcess("조립");
  QCOMPARE(t.w->lblWC_name->text(), QString("조립"));
  QCOMPARE(t.w->filter(), ListFilter::process("P30"));
  QCOMPARE(t.w->btnFind->BackColor(), kNormal);
  QCOMPARE(t.chosen(t.w->btnEquipment), QStringList{"조립"});
  QCOMPARE(t.shown(t.w->btnEquipment2), (QStringList{"조립 라인 1호", "조립 라인 2호"}));
  QCOMPARE(t.column(col::kSeq), (QStringList{"20261212003001", "20261212004001"}));

  t.pressEquipment("조립 라인 2호");
  QCOMPARE(t.w->filter(), ListFilter::equipment("E302", "P30"));
  QCOMPARE(t.w->lblWC_name->text(), QString("조립 (조립 라인 2호)"));
  QCOMPARE(t.column(col::kSeq), (QStringList{"20261212004001"}));
  QCOMPARE(t.w->lvJakup_procode, QString("P30"));
  QCOMPARE(t.w->lvJakup_equipname, QString("조립 라인 2호"));

  // A row of another process: its process and equipment light up, the list and the last
  // pressed codes stay.
  t.w->btnFind->click();
  QCOMPARE(t.w->btnFind->BackColor(), kOrange);
  QVERIFY(t.shown(t.w->btnEquipment2).isEmpty());
  t.touchRow(t.rowOf("20261212001001"));
  QCOMPARE(t.chosen(t.w->btnEquipment), QStringList{"사출"});
  QCOMPARE(t.shown(t.w->btnEquipment2), (QStringList{"사출기 1호 (350톤)"}));
  QCOMPARE(t.chosen(t.w->btnEquipment2), QStringList{"사출기 1호 (350톤)"});
  QCOMPARE(t.w->lblWC_name->text(), QString("사출 (사출기 1호 (350톤))"));
  QCOMPARE(t.w->btnFind->BackColor(), kNormal);
  QCOMPARE(t.w->filter(), ListFilter::none());
  QCOMPARE(t.w->ss->MaxRows(), 7);

  // Then an equipment touch: the list follows the row's process, the registration would
  // still receive the last pressed process with this equipment.
  t.pressEquipment("사출기 1호 (350톤)");
  QCOMPARE(t.w->filter(), ListFilter::equipment("E101", "P10"));
  QCOMPARE(t.w->lvJakup_procode, QString("P30"));
  QCOMPARE(t.w->lvJakup_equipcode, QString("E101"));
}

void TstFrmJakupjisiList::registrationOpenerRefusesWithoutChoice() {
  Terminal t;
  QVERIFY(t.open());
  t.w->btnJakup->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("공정을 먼저 선택하십시오."));
  t.pressProcess("사출");
  t.w->btnJakup->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("설비를 선택해주십시오."));
  QVERIFY(!frm_S_Jakup::isLoaded());

  // A row touch right after a refresh colours the buttons, but no button was pressed since
  // the screen was loaded: the registration opens empty and has nothing to register.
  Terminal fresh;
  QVERIFY(fresh.open());
  fresh.touchRow(fresh.rowOf("20261212002001"));
  fresh.w->btnJakup->click();
  QVERIFY(frm_S_Jakup::isLoaded());
  frm_S_Jakup* f = frm_S_Jakup::instance();
  QCOMPARE(f->txtprocess_code->text(), QString());
  QCOMPARE(f->ss->MaxRows(), 0);
  f->cmdSave->click();
  QCOMPARE(fresh.lastNotice(), text::kChooseProduct);
  QCOMPARE(fresh.env.scalar("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER").toInt(), 9);
}

void TstFrmJakupjisiList::workerRegistersAnOrder() {
  Terminal t;
  QVERIFY(t.open());
  t.pressProcess("조립");
  t.pressEquipment("조립 라인 2호");
  t.w->btnJakup->click();
  frm_S_Jakup* f = frm_S_Jakup::instance();
  QVERIFY(f->isVisible());
  QCOMPARE(f->txtprocess_name->text(), QString("조립"));
  QCOMPARE(f->txtequipment_name->text(), QString("조립 라인 2호"));
  QCOMPARE(f->windowHandle()->transientParent(), t.w->windowHandle());
  auto products = [f] {
    QStringList out;
    for (int r = 1; r <= f->ss->MaxRows(); ++r)
      out << f->ss->sheet()->text(f->ss->GetColFromID(pcol::kPumbun), r);
    return out;
  };
  QCOMPARE(products(), (QStringList{"82306-SD100", "84610-SV200"}));
  QTest::keyClicks(f->txtCar_Name, "SUV");
  f->cmd_query->click();
  QCOMPARE(products(), (QStringList{"84610-SV200"}));

  QTest::mouseClick(f->ss->viewport(), Qt::LeftButton, {},
                    f->ss->visualRect(f->ss->model()->index(0, f->ss->GetColFromID(pcol::kPumbun) - 1)).center());
  f->cmdSave->click();
  QCOMPARE(t.lastNotice(), workorders::text::kSaved);
  QVERIFY(!f->isVisible());
  QCOMPARE(t.env.scalar("SELECT product_code || '/' || equipment_code || '/' || end_yn FROM B_JAKUPJISI_MASTER"
                        " WHERE seq = '20261212007001'").toString(),
           QString("FG-2001/E302/1"));
  // The list waits for its next refresh.
  QCOMPARE(t.w->ss->MaxRows(), 1);
  t.w->btnFind->click();
  QCOMPARE(t.rowOf("20261212007001"), 8);

  // And on to its first run.
  t.touchRow(8);
  t.w->btnStart->click();
  QCOMPARE(t.status("20261212007001"), QString("2"));
  frm_S_dayReport* d = frm_S_dayReport::instance();
  QVERIFY(d->isVisible() && !t.w->isVisible());
  QCOMPARE(d->lblOp_seq_sub, QString("20261212002001"));
  QCOMPARE(d->lblseq, QString("20261212007001"));
}

void TstFrmJakupjisiList::registrationFailedSaveKeepsTheWindow() {
  Terminal t;
  QVERIFY(t.open({"CREATE TRIGGER refuse BEFORE INSERT ON B_JAKUPJISI_MASTER"
                  " BEGIN SELECT RAISE(ABORT, 'order refused'); END"}));
  t.pressProcess("사출");
  t.pressEquipment("사출기 2호 (450톤)");
  t.w->btnJakup->click();
  frm_S_Jakup* f = frm_S_Jakup::instance();
  QTest::keyClicks(f->txtPumbun, "SD1");
  f->cmd_query->click();
  QCOMPARE(f->ss->MaxRows(), 2);
  QTest::mouseClick(f->ss->viewport(), Qt::LeftButton, {},
                    f->ss->visualRect(f->ss->model()->index(1, 3)).center());
  f->cmdSave->click();
  QCOMPARE(t.lastNotice(), workorders::text::kSaveFailed);
  QVERIFY(t.env.prompts.asked.at(t.env.prompts.asked.size() - 2).text.contains("order refused"));
  QVERIFY(f->isVisible());
  QCOMPARE(f->txtPumbun->text(), QString("SD1"));
  QCOMPARE(f->ss->ActiveRow(), 2);
  QCOMPARE(t.env.scalar("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER").toInt(), 9);
  f->Command14->click();
  QVERIFY(!f->isVisible());
}

void TstFrmJakupjisiList::workerStartsAnOrder() {
  Terminal t;
  QVERIFY(t.open());
  frm_S_dayReport* d = frm_S_dayReport::instance();
  QVERIFY(!d->isVisible());
  HandOverWatch watch(t.w.get(), d);
  d->TxtSangsan_Bigo->setPlainText("a remark of an earlier run");
  t.pressProcess("조립");
  t.pressEquipment("조립 라인 1호");
  t.touchRow(t.rowOf("20261212003001"));
  t.w->btnStart->click();
  QVERIFY(t.env.prompts.asked.isEmpty());
  QCOMPARE(t.status("20261212003001"), QString("2"));
  QCOMPARE(t.env.scalar("SELECT Op_Seq_sub || '/' || Equipment_Code || '/' || employee_Su || '/' || JisiQty"
                        " FROM P_SANGSAN_MASTER WHERE Seq = '20261212003001'").toString(),
           QString("20261212002001/E301/2/50"));

  // Shown first, with nothing written yet; loaded before the main screen hides.
  QCOMPARE(watch.steps, (QStringList{"show: list shown, seq ''", "hide: loaded '20261212002001' on 'E301'"}));
  QVERIFY(d->isVisible());
  QVERIFY(!t.w->isVisible());
  QCOMPARE(d->lblseq, QString("20261212003001"));
  QCOMPARE(d->lblEnd_Yn, QString("미완료"));
  QCOMPARE(d->lblGongJung, QString("1"));
  QCOMPARE(d->lblProcess_code, QString("P30"));
  QCOMPARE(d->lvEquipment_code, QString("E301"));
  QCOMPARE(d->TxtSangsan_Bigo->toPlainText(), QString());
  QCOMPARE(d->lblWC_name->text(), QString("조립 (조립 라인 1호)"));

  // Back to the list from the production screen: as the worker left it.
  d->btnJakupJisi->click();
  QVERIFY(t.w->isVisible());
  QCOMPARE(t.w->filter(), ListFilter::equipment("E301", "P30"));
}

void TstFrmJakupjisiList::workerResumesAStoppedOrder() {
  Terminal t;
  QVERIFY(t.open({"UPDATE B_JAKUPJISI_MASTER SET end_yn = '5' WHERE seq = '20261212002001'",
                  "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code,"
                  " Product_Code, Qty, Bad_Qty, Sdate, Stime, Min, employee_Su) VALUES ('20261212002',"
                  " '20261212002001', '20261212004', '20261212004001', 'P20', 'E201', 'SF-2002', 7, 1,"
                  " '2026-12-12', '08:00', 45, 1)"}));
  t.env.clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 15, 0)));
  // A stopped order without its run is refused: running with no run, nothing could end it.
  QVERIFY(t.env.exec("UPDATE B_JAKUPJISI_MASTER SET end_yn = '5' WHERE seq = '20261212001001'"));
  t.pressProcess("사출");
  t.touchRow(t.rowOf("20261212001001"));
  t.w->btnStart->click();
  QCOMPARE(t.lastNotice(), workorders::text::kSaveFailed);
  QCOMPARE(t.status("20261212001001"), QString("5"));
  QVERIFY(t.w->isVisible() && !frm_S_dayReport::isLoaded());
  t.env.prompts.asked.clear();

  t.pressProcess("도장");
  t.touchRow(t.rowOf("20261212002001"));
  QCOMPARE(t.cell(col::kStatus, t.rowOf("20261212002001")), QString("작업중단"));
  t.w->btnStart->click();
  QVERIFY(t.env.prompts.asked.isEmpty());
  QCOMPARE(t.status("20261212002001"), QString("2"));
  QCOMPARE(t.env.scalar("SELECT StopDate || ' ' || StopTime || ' ' || Min || ' ' || Qty FROM P_SANGSAN_MASTER"
                        " WHERE Op_Seq_sub = '20261212004001'")
               .toString(),
           QString("2026-12-12 10:15 45 7"));
  frm_S_dayReport* d = frm_S_dayReport::instance();
  QCOMPARE(d->lblEnd_Yn, QString("작업중단"));
  QCOMPARE(d->lblOp_seq_sub, QString("20261212004001"));
  QVERIFY(!t.w->isVisible());
}

void TstFrmJakupjisiList::openingTheRunningRun() {
  Terminal t;
  QVERIFY(t.open({"UPDATE B_JAKUPJISI_MASTER SET end_yn = '3' WHERE seq = '20261212003001'",
                  "UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE seq = '20261212004001'",
                  "INSERT INTO P_SANGSAN_MASTER (Seq, Op_Seq, Op_Seq_sub, Equipment_Code, Sangsan_Bigo)"
                  " VALUES ('20261212003001', '20261212002', '20261212002001', 'E301', '검사 전 메모'),"
                  " ('20261212004001', '20261212003', '20261212003001', 'E302', '')"}));
  frm_S_dayReport* d = frm_S_dayReport::instance();
  HandOverWatch watch(t.w.get(), d);
  // "생산작업현황" needs no process or equipment choice and writes nothing.
  t.touchRow(t.rowOf("20261212003001"));
  t.w->btnDayReport->click();
  QVERIFY(t.env.prompts.asked.isEmpty());
  QCOMPARE(watch.steps, (QStringList{"show: list shown, seq ''", "hide: loaded '20261212002001' on 'E301'"}));
  QCOMPARE(d->lblEnd_Yn, QString("검사대기"));
  QCOMPARE(d->TxtSangsan_Bigo->toPlainText(), QString("검사 전 메모"));
  QCOMPARE(t.status("20261212003001"), QString("3"));

  // A row whose run another terminal has cancelled meanwhile: no run is shown, not the one
  // the production screen held before.
  d->btnJakupJisi->click();
  QVERIFY(t.env.exec("DELETE FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = '20261212003001'"));
  d->TxtEquipment_bigo->setPlainText("typed before");
  t.touchRow(t.rowOf("20261212004001"));
  t.w->btnDayReport->click();
  QCOMPARE(d->lblOp_seq_sub, QString());
  QCOMPARE(d->lblseq, QString());  // its load found no run
  QCOMPARE(d->TxtEquipment_bigo->toPlainText(), QString());
  QCOMPARE(d->lblEnd_Yn, QString("진행중"));
  QVERIFY(d->isVisible() && !t.w->isVisible());
}

void TstFrmJakupjisiList::emptyStatusHandsOverWithoutWriting() {
  Terminal t;
  QVERIFY(t.open({"UPDATE B_JAKUPJISI_MASTER SET end_yn = '9' WHERE seq = '20261212001001'"}));
  t.pressProcess("사출");
  t.touchRow(t.rowOf("20261212001001"));
  t.w->btnStart->click();
  QVERIFY(t.env.prompts.asked.isEmpty());
  QCOMPARE(t.runs(), 0);
  QCOMPARE(t.status("20261212001001"), QString("9"));
  frm_S_dayReport* d = frm_S_dayReport::instance();
  QCOMPARE(d->lblOp_seq_sub, QString());
  QCOMPARE(d->lblEnd_Yn, QString());
  QVERIFY(d->isVisible() && !t.w->isVisible());
}

void TstFrmJakupjisiList::startRefusalsOnTheScreen() {
  Terminal t;
  QVERIFY(t.open());
  t.w->btnStart->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("공정을 먼저 선택하십시오."));
  // A process chosen but no row touched since the fill: as on an empty list.
  t.pressProcess("사출");
  t.w->btnStart->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("작업지시가 없습니다."));
  // Another order of 사출기 1호, from last month, runs already.
  QVERIFY(t.env.exec("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code,"
                     " product_code, order_qty, end_yn) VALUES ('20261101001', '20261101001001', 'P10',"
                     " '2026-11-01', 'E101', 'SF-1001', 10, '2')"));
  t.pressProcess("사출");
  t.touchRow(t.rowOf("20261101001001"));
  t.w->btnStart->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("이미 진행중인 작업입니다."));
  // The row touch chose the row's equipment as well.
  t.touchRow(t.rowOf("20261212001001"));
  QCOMPARE(t.chosen(t.w->btnEquipment2), QStringList{"사출기 1호 (350톤)"});
  t.w->btnStart->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("이미 가동중인 설비입니다."));
  QCOMPARE(t.env.prompts.asked.size(), 4);
  QCOMPARE(t.runs(), 0);
  QCOMPARE(t.status("20261212001001"), QString("1"));
}

void TstFrmJakupjisiList::failedNewRunShowsTheCriticalBox() {
  Terminal t;
  QVERIFY(t.open({"CREATE TRIGGER refuse BEFORE INSERT ON P_SANGSAN_MASTER"
                  " BEGIN SELECT RAISE(ABORT, 'run refused'); END"}));
  t.pressProcess("사출");
  t.pressEquipment("사출기 1호 (350톤)");
  t.touchRow(1);
  t.w->btnStart->click();
  QCOMPARE(t.env.prompts.asked.size(), 2);  // the database's reason, then the start's own box
  const PromptRequest& box = t.env.prompts.asked.last();
  QCOMPARE(box.kind, kMessageBox);
  QCOMPARE(box.text, workorders::text::kNewRunFailed);
  QCOMPARE(box.title, QString("오류"));
  QCOMPARE(box.icon, PromptIcon::Critical);
  QCOMPARE(t.status("20261212001001"), QString("1"));
  QCOMPARE(t.runs(), 0);
  QVERIFY(t.w->isVisible());
}

void TstFrmJakupjisiList::cancel() {
  Terminal t;
  QVERIFY(t.open());
  t.pressProcess("조립");
  t.touchRow(t.rowOf("20261212004001"));
  // The list still shows the order; a second terminal cancelled it meanwhile.
  QVERIFY(t.env.exec("UPDATE B_JAKUPJISI_MASTER SET end_yn = '2' WHERE seq = '20261212004001'"));
  t.w->btnCancel->click();
  QCOMPARE(t.lastNotice(), workorders::text::kCancelFailed);
  QVERIFY(!t.status("20261212004001").isEmpty());
  QCOMPARE(t.w->filter(), ListFilter::process("P30"));

  t.touchRow(t.rowOf("20261212003001"));
  t.w->btnCancel->click();
  QCOMPARE(t.lastNotice(), workorders::text::kCancelDone);
  QVERIFY(t.status("20261212003001").isEmpty());
  // The refresh after the notice: no filter, no choice, the whole list.
  QCOMPARE(t.w->filter(), ListFilter::none());
  QCOMPARE(t.w->btnFind->BackColor(), kOrange);
  QCOMPARE(t.shown(t.w->btnEquipment), (QStringList{"사출", "도장", "조립"}));
  QCOMPARE(t.chosen(t.w->btnEquipment), QStringList());
  QCOMPARE(t.column(col::kSeq), (QStringList{"20261211003001", "20261211004001", "20261212001001",
                                             "20261212002001", "20261212004001", "20261212006001"}));

  // Any status but 미완료, and no row at all, is refused.
  t.touchRow(t.rowOf("20261212004001"));
  t.w->btnCancel->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("이미 진행,완료 된 품번입니다."));
  t.w->btnFind->click();
  t.w->btnCancel->click();
  QCOMPARE(t.lastNotice(), QStringLiteral("이미 진행,완료 된 품번입니다."));
  QCOMPARE(t.env.scalar("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER").toInt(), 8);
}

void TstFrmJakupjisiList::openRefusals() {
  Terminal t;
  QVERIFY(t.open({"UPDATE B_JAKUPJISI_MASTER SET end_yn = '5' WHERE seq = '20261212002001'",
                  "UPDATE B_JAKUPJISI_MASTER SET end_yn = '4' WHERE seq = '20261212003001'"}));
  const QList<QPair<QString, QString>> cases = {{"20261212001001", QStringLiteral("미완료인 품번은 작업시작을 눌러주세요.")},
                                                {"20261212002001", QStringLiteral("작업중단 품번은 작업시작을 눌러주세요.")},
                                                {"20261212003001", QStringLiteral("완료된 품번입니다.")}};
  for (const auto& [seq, refusal] : cases) {
    t.touchRow(t.rowOf(seq));
    t.w->btnDayReport->click();
    QCOMPARE(t.lastNotice(), refusal);
    QVERIFY(t.w->isVisible());
  }
}

// The database file is gone when the worker touches 작업 전체조회, which fills the list and then
// loads the process buttons: one connection attempt, one box and one question for the touch, and
// the failure is in the log before the question is asked (the list's fill leaves the telling to
// the connection's box). The worker's next touch tries again.
void TstFrmJakupjisiList::oneTouchOneAttempt() {
  Terminal t;
  QVERIFY(t.open());
  const QString file = t.env.path("MES_TEST.sqlite");
  QVERIFY(QFile::rename(file, t.env.path("away.sqlite")));
  gAdoCn().reset();
  // The log at each box: the list's failed reopening before its box, the process buttons' read
  // (no second attempt) before the question.
  QList<int> loggedAtEachBox;
  t.env.prompts.onAsk = [&](const PromptRequest&) {
    loggedAtEachBox << int(t.env.readFile("202612.err").count("ERR NO("));
  };
  t.env.prompts.answer({Answer::Ok, Answer::Cancel});
  test::touch(t.w->btnFind);
  QStringList told;
  for (const PromptRequest& r : t.env.prompts.asked) told.append(r.text.section(QLatin1Char('\n'), 0, 0));
  QCOMPARE(told, QStringList({QStringLiteral("데이타베이스를 OPEN 할수 없습니다."),
                              QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.")}));
  QCOMPARE(loggedAtEachBox, QList<int>({1, 2}));
  // The worker's next touch tries again and finds the file back.
  QVERIFY(QFile::rename(t.env.path("away.sqlite"), file));
  t.env.prompts.asked.clear();
  test::touch(t.w->btnFind);
  QVERIFY(t.env.prompts.asked.isEmpty());
  QVERIFY(gAdoCn().isOpen());
  QVERIFY(t.w->ss->MaxRows() > 0);
}

void TstFrmJakupjisiList::exitAsks() {
  Terminal t;
  QVERIFY(t.open());
  t.env.prompts.answer(kAnswerCancel);
  t.w->btnExit->click();
  QCOMPARE(t.env.prompts.asked.last().kind, dialog::Exit);
  QVERIFY(t.env.terminated.isEmpty());
  t.env.prompts.answer(kAnswerExit);
  t.w->btnExit->click();
  QCOMPARE(t.env.terminated, QList<int>{0});
}

QTEST_MAIN(TstFrmJakupjisiList)
void TstFrmJakupjisiList::fingerScrollsTheListAndTapsChooseRows() {
  // Twenty more orders of the day on 사출기 1호: more rows than the list shows at once.
  QStringList more;
  for (int i = 1; i <= 20; ++i)
    more << QString("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code, "
                    "cproduct_code, product_code, pumbun, order_qty, end_yn, employee_Su) VALUES ('X%1', 'X%1-1', "
                    "'P10', '2026-12-12', 'E101', 'SF-1001', 'SF-1001', '82315-SD100', 10, '1', 1)")
                .arg(i, 2, 10, QChar('0'));
  Terminal t;
  QVERIFY(t.open(more));
  spread::SpreadView* list = t.w->ss;
  QCOMPARE(list->MaxRows(), 27);
  QScrollBar* rows = list->verticalScrollBar();
  QVERIFY(rows->maximum() > 0);

  // A finger drags the rows up and lets go: they follow it and run on after it, and no row is
  // chosen on the way.
  const int ranOn = test::flick(list, 0.5);
  QVERIFY2(ranOn > 0, qPrintable(QString::number(ranOn)));
  QCOMPARE(list->ActiveRow(), 0);
  // A touch on the running rows stops them, and chooses nothing.
  test::tap(list, list->viewport()->rect().center());
  QTRY_COMPARE(QScroller::scroller(list->viewport())->state(), QScroller::Inactive);
  QCOMPARE(list->ActiveRow(), 0);
  const int stoppedAt = rows->value();
  QTest::qWait(100);
  QCOMPARE(rows->value(), stoppedAt);

  // A tap on a row chooses it as a touch always has: its process and equipment light up. The row
  // is the first of the twenty from the middle of the rows down, wherever the finger left them.
  int row = list->rowAt(list->viewport()->height() / 2) + 1;
  QVERIFY(row > 1);
  while (row <= list->MaxRows() && !t.cell(col::kSeq, row).startsWith('X')) ++row;
  const QRect cell = list->visualRect(list->model()->index(row - 1, list->GetColFromID(col::kProductName) - 1));
  const QPoint onRow(cell.left() + 10, cell.center().y());
  QVERIFY2(list->viewport()->rect().contains(onRow), qPrintable(QString("row %1 is out of sight").arg(row)));
  test::tap(list, onRow);
  QCOMPARE(list->ActiveRow(), row);
  QCOMPARE(t.chosen(t.w->btnEquipment), QStringList{"사출"});
  QCOMPARE(t.chosen(t.w->btnEquipment2), QStringList{"사출기 1호 (350톤)"});
}

#include "tst_frm_s_jakupjisi_list.moc"
