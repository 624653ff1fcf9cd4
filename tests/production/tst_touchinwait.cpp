// A worker presses a button or a row of the main list or the production screen; before he
// lifts his finger, the production screen's one-second tick starts to read the run while another
// panel holds the database's write lock, and the panel waits. He lifts his finger during that
// wait. What he pressed must act once the wait is over, on a free connection, as it would have
// without the wait: the list read anew, the row chosen and then started, the remark stored, the
// run stopped after its question - none of it inside the wait, where the connection is busy
// with the tick's read and would refuse it. A keypad or a box that such a touch opens takes the
// touches held by the waits of the ticks that come while it is up; and a lift that comes just as
// a wait ends still acts only once the call has given the connection back.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "DayReportFixture.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "data/AppContext.h"
#include "data/ModDB.h"
#include "rules/production/ProductionTexts.h"
#include "rules/workorders/WorkOrderList.h"
#include "screens/Screens.h"
#include "screens/production/frm_S_dayReport.h"
#include "screens/workorders/frm_S_jakupjisi_list.h"
#include "toolkit/DialogPrompter.h"
#include "toolkit/Keypads.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"

using namespace mes;

namespace {

// Another panel on the same database file, on a thread of its own: it takes the write lock,
// writes what it is given and holds the lock until it is told to let go. A read of this panel
// waits for it meanwhile (rollback journal: a reader waits for a writer's exclusive lock).
class OtherPanel {
 public:
  OtherPanel(const QString& file, const QStringList& writes) : thread_([this, file, writes] { run(file, writes); }) {
    while (!held_ && !failed_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~OtherPanel() {
    letGo();
    thread_.join();
  }
  bool holds() const { return held_ && !failed_; }
  void letGo() { letGo_ = true; }
  bool done() const { return done_; }

 private:
  void run(const QString& file, const QStringList& writes) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-panel"));
      db.setDatabaseName(file);
      QSqlQuery q(db);
      if (!db.open() || !q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        failed_ = true;
      } else {
        for (const QString& w : writes)
          if (!q.exec(w)) qWarning() << "other panel:" << q.lastError().text();
        held_ = true;
        for (int i = 0; i < 3000 && !letGo_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        q.exec(QStringLiteral("COMMIT"));
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-panel"));
    done_ = true;
  }
  std::atomic<bool> held_{false}, failed_{false}, letGo_{false}, done_{false};
  std::thread thread_;
};

// The terminal at the demo's address, the door-trim run started on 조립 라인 1호 and its
// production screen loaded, its timers running as the screen runs them.
struct Terminal {
  test::Env env;
  frm_S_dayReport* day = nullptr;

  bool open() {
    env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
    if (!env.openDb("QSQLITE", true, test::kStartedDoorTrimRun)) return false;
    day = test::handOverDoorTrimRun();
    return day && QTest::qWaitForWindowExposed(day);
  }
  // The main list, shown as the production screen's "작업지시목록" shows it; the production
  // screen is hidden and goes on ticking.
  frm_S_jakupjisi_list* list() {
    test::touch(day->btnJakupJisi);
    auto* l = Navigator::screen<frm_S_jakupjisi_list>(workorders::kListScreen);
    return l && QTest::qWaitForWindowExposed(l) ? l : nullptr;
  }
  ~Terminal() {
    for (const QString& key : {dayreport::kFormName, workorders::kListScreen})
      if (Navigator::isLoaded(key)) delete Navigator::screen(key);
  }
  QString file() const { return env.path("MES_TEST.sqlite"); }
  // A column of the run as stored.
  QVariant stored(const QString& column) {
    return env.scalar(QStringLiteral("SELECT %1 FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?").arg(column),
                      {test::kDoorTrimRun});
  }
};

// A press that is lifted later: through the window, as the panel's touches come.
struct Press {
  QWindow* window;
  QPoint at;
  void press() const { QTest::mousePress(window, Qt::LeftButton, {}, at); }
  void lift() const { QTest::mouseRelease(window, Qt::LeftButton, {}, at); }
};
Press pressOn(QWidget* w) {
  QWidget* top = w->window();
  return {top->windowHandle(), w->mapTo(top, w->rect().center())};
}
Press pressOnRow(frm_S_jakupjisi_list* l, int row) {
  const QModelIndex i = l->ss->model()->index(row - 1, l->ss->GetColFromID(workorders::col::kProductName) - 1);
  return {l->windowHandle(), l->ss->viewport()->mapTo(l, l->ss->visualRect(i).center())};
}

// What the press and the wait came to.
struct Across {
  bool lifted = false;        // the finger was lifted
  bool liftedInWait = false;  // ... while the panel waited on the tick's read
  bool waitEnded = false;
};

// Presses p with the other panel holding the lock; once the production screen's tick waits on
// it, lifts the finger, and a moment later lets the other panel go. Returns when the wait is over
// and the loop has run what came after it.
Across pressAcrossAWait(OtherPanel& other, const Press& p) {
  Across a;
  // Pressed at once: no tick can have started its read before the press.
  p.press();
  QTimer lifter;
  QObject::connect(&lifter, &QTimer::timeout, [&] {
    if (a.lifted || !databaseBusy()) return;
    p.lift();
    a.lifted = true;
    a.liftedInWait = databaseBusy();
    QTimer::singleShot(300, [&other] { other.letGo(); });
  });
  lifter.start(5);
  a.waitEnded = QTest::qWaitFor([&] { return a.lifted && other.done() && !databaseBusy(); }, 10000);
  lifter.stop();
  QTest::qWait(100);
  return a;
}

const char* const kBusy = "The connection is busy with an earlier call.";

// The worker's hands, step by step, each step taken once what it waits for has come. They are
// watched on the window thread's own timer and each act runs from the event queue, so that they
// go on inside whatever loop turns next: a keypad's or a box's that an act opened, or a wait's.
class Hands {
 public:
  void then(std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(ready), std::move(act)});
  }
  // What the acts leave for later (a finger let go of after a while) goes with the hands.
  QObject* context() { return &context_; }
  // Takes the steps to the last; false, naming the step, when one did not come in time. A
  // window left up then is closed, so that the test ends.
  bool take(QString* stuck, int ms = 20000) {
    QElapsedTimer since;
    since.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (since.elapsed() > ms) {
        if (stuck->isEmpty()) *stuck = QStringLiteral("step %1 of %2 did not come").arg(next_ + 1).arg(steps_.size());
        if (auto* up = qobject_cast<QDialog*>(QApplication::activeModalWidget())) up->reject();
        return;
      }
      if (pending_ || next_ >= steps_.size() || !steps_[next_].ready()) return;
      pending_ = true;
      QMetaObject::invokeMethod(&context_, [this] {
        pending_ = false;
        // The moment may have passed meanwhile (a tick began to wait): looked for again.
        if (!steps_[next_].ready()) return;
        const auto act = steps_[next_++].act;
        act();
        ++acted_;
      }, Qt::QueuedConnection);
    });
    watch.start(5);
    return QTest::qWaitFor([&] { return acted_ == steps_.size() || !stuck->isEmpty(); }, ms + 5000) &&
           stuck->isEmpty();
  }

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<Step> steps_;
  size_t next_ = 0, acted_ = 0;
  bool pending_ = false;
  QObject context_;
};

// A touch on what target gives, held across one of the production screen's ticks whose read
// waits on another panel's lock: pressed once target is there, lifted once the read waits, and
// the other panel let go a moment later. The other panel takes the lock as the press comes.
void acrossATick(Hands& hands, std::optional<OtherPanel>& other, const QString& file,
                 std::function<QWidget*()> target) {
  auto press = std::make_shared<Press>();
  hands.then([target] { return target() && !databaseBusy(); }, [&other, file, press, target] {
    other.emplace(file, QStringList{});
    // At once: no tick has started its read since the other panel took the lock.
    *press = pressOn(target());
    press->press();
  });
  hands.then([] { return databaseBusy(); }, [&hands, &other, press] {
    press->lift();
    QTimer::singleShot(300, hands.context(), [&other] { other->letGo(); });
  });
  hands.then([&other] { return other->done() && !databaseBusy(); }, [] {});
}

// The modal window up now, when it is of that kind.
template <class W>
W* upNow() {
  return qobject_cast<W*>(QApplication::activeModalWidget());
}

// A key of the keypad up now.
QWidget* keypadKey(const char* name) {
  frmKey2* pad = upNow<frmKey2>();
  return pad ? pad->findChild<QPushButton*>(name) : nullptr;
}

}  // namespace

class TstTouchInWait : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    registerScreens();
    registerToolkitDialogs();
  }
  void listReadAfterTheWait();
  void rowChosenAndStarted();
  void remarkStored();
  void runStoppedAfterItsQuestion();
  void keysOfAKeypadAHeldTouchOpened_data();
  void keysOfAKeypadAHeldTouchOpened();
  void boxAHeldTouchOpenedClosedByTheNextHeldTouch();
  void liftAsAWaitEnds();
};

// 작업 전체조회 pressed on a list filtered to one process: after the wait the whole list is read,
// with the order the other panel wrote under its lock.
void TstTouchInWait::listReadAfterTheWait() {
  Terminal t;
  QVERIFY(t.open());
  frm_S_jakupjisi_list* l = t.list();
  QVERIFY(l);
  test::touch(l->btnEquipment[0]);
  const int filtered = l->ss->MaxRows();
  OtherPanel other(t.file(), {QStringLiteral(
      "INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code, cproduct_code,"
      " product_code, pumbun, palette_code, Plan_Qty, order_qty, end_yn, employee_Su, employee, employee_No,"
      " Bom_Code, Juya_Gubun, jisi_time, sunbun, last_date, last_time, user_id)"
      " SELECT prod_no || '9', seq || '9', process_code, jisi_date, equipment_code, cproduct_code, product_code,"
      " pumbun, palette_code, Plan_Qty, order_qty, '1', employee_Su, employee, employee_No, Bom_Code, Juya_Gubun,"
      " jisi_time, sunbun, last_date, last_time, user_id FROM B_JAKUPJISI_MASTER WHERE seq LIKE '%001001'"
      " AND jisi_date = (SELECT MAX(jisi_date) FROM B_JAKUPJISI_MASTER)")});
  QVERIFY(other.holds());
  const Across a = pressAcrossAWait(other, pressOn(l->btnFind));
  QVERIFY(a.liftedInWait);
  QVERIFY(a.waitEnded);
  QCOMPARE(l->filter(), workorders::ListFilter::none());
  QVERIFY2(l->ss->MaxRows() > filtered, qPrintable(QString::number(l->ss->MaxRows())));
  QStringList seqs;
  for (int r = 1; r <= l->ss->MaxRows(); ++r) seqs << l->ss->sheet()->text(l->ss->GetColFromID(workorders::col::kSeq), r);
  QVERIFY2(seqs.contains(t.env.clock.today().remove('-') + "0010019"), qPrintable(seqs.join(' ')));
  QVERIFY(!t.env.readFile("202612.err").contains(kBusy));
}

// A row of 조립 라인 2호 pressed: after the wait it is the chosen row, and 작업시작 starts it.
void TstTouchInWait::rowChosenAndStarted() {
  Terminal t;
  QVERIFY(t.open());
  frm_S_jakupjisi_list* l = t.list();
  QVERIFY(l);
  test::touch(test::shownButton(l->btnEquipment, QStringLiteral("조립")));
  test::touch(test::shownButton(l->btnEquipment2, QStringLiteral("조립 라인 2호")));
  const QString order = t.env.clock.today().remove('-') + "004001";
  int row = 0;
  for (int r = 1; r <= l->ss->MaxRows(); ++r)
    if (l->ss->sheet()->text(l->ss->GetColFromID(workorders::col::kSeq), r) == order) row = r;
  QVERIFY(row > 0);
  OtherPanel other(t.file(), {});
  const Across a = pressAcrossAWait(other, pressOnRow(l, row));
  QVERIFY(a.liftedInWait);
  QVERIFY(a.waitEnded);
  QCOMPARE(l->ss->ActiveRow(), row);
  test::touch(l->btnStart);
  QCOMPARE(t.env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {order}).toString(), QString("2"));
  QCOMPARE(t.env.scalar("SELECT COUNT(*) FROM P_SANGSAN_MASTER WHERE Seq = ?", {order}).toInt(), 1);
  QVERIFY(!t.env.readFile("202612.err").contains(kBusy));
}

// 비고(생산) 저장 pressed with a remark typed: after the wait the remark is stored.
void TstTouchInWait::remarkStored() {
  Terminal t;
  QVERIFY(t.open());
  t.day->TxtSangsan_Bigo->setPlainText(QStringLiteral("금형 점검 후 재가동"));
  OtherPanel other(t.file(), {});
  const Across a = pressAcrossAWait(other, pressOn(t.day->CmdSangsan_Bigo_OK));
  QVERIFY(a.liftedInWait);
  QVERIFY(a.waitEnded);
  QTRY_COMPARE(t.stored("Sangsan_Bigo").toString(), QStringLiteral("금형 점검 후 재가동"));
  QCOMPARE(t.env.prompts.asked.size(), 1);
  QCOMPARE(t.env.prompts.asked[0].text, production::text::kStored);
  QVERIFY(!t.env.readFile("202612.err").contains(kBusy));
}

// 작업중단 pressed: its question comes after the wait, never inside it; answered, the run stops.
void TstTouchInWait::runStoppedAfterItsQuestion() {
  Terminal t;
  QVERIFY(t.open());
  QList<bool> askedInAWait;
  t.env.prompts.onAsk = [&](const PromptRequest&) { askedInAWait << databaseBusy(); };
  t.env.prompts.answer("Exit");
  OtherPanel other(t.file(), {});
  const Across a = pressAcrossAWait(other, pressOn(t.day->btnStop));
  QVERIFY(a.liftedInWait);
  QVERIFY(a.waitEnded);
  QTRY_COMPARE(t.env.scalar("SELECT end_yn FROM B_JAKUPJISI_MASTER WHERE seq = ?", {test::kDoorTrimOrder}).toString(),
               QString("5"));
  QVERIFY(t.env.prompts.asked.size() >= 1);
  QCOMPARE(t.env.prompts.asked[0].text, QStringLiteral("진행중인 작업을 중단합니다."));
  QCOMPARE(askedInAWait.value(0, true), false);
  QVERIFY(!t.env.readFile("202612.err").contains(kBusy));
}

void TstTouchInWait::keysOfAKeypadAHeldTouchOpened_data() {
  QTest::addColumn<QString>("field");
  QTest::newRow("양품수량") << "lblOk_Cnt";
  QTest::newRow("작업 인원") << "lblJakupsu";
}

// 양품수량 (or 작업 인원) touched across a tick's wait: its keypad opens once the wait is over.
// On the keypad, 7 is pressed before the next tick's read and lifted while it waits, 8 after it,
// then 등록: 78 is keyed, and the crew size stored.
void TstTouchInWait::keysOfAKeypadAHeldTouchOpened() {
  QFETCH(QString, field);
  Terminal t;
  QVERIFY(t.open());
  DialogPrompter real;
  app().prompter = &real;
  auto* label = t.day->findChild<QLabel*>(field);
  QVERIFY(label);
  std::optional<OtherPanel> other;
  Hands hands;
  acrossATick(hands, other, t.file(), [&] { return label; });
  acrossATick(hands, other, t.file(), [] { return keypadKey("cmd7"); });
  hands.then([] { return keypadKey("cmd8"); }, [] { test::touch(keypadKey("cmd8")); });
  hands.then([] { return keypadKey("Command13"); }, [] { test::touch(keypadKey("Command13")); });
  QString stuck;
  QVERIFY2(hands.take(&stuck), qPrintable(stuck));
  QTRY_VERIFY(!upNow<frmKey2>());
  QCOMPARE(label->text(), QStringLiteral("78"));
  if (field == "lblJakupsu")
    QTRY_COMPARE(t.stored("employee_su").toInt(), 78);
  else
    QTRY_COMPARE(t.day->lblJakup_Cnt->text(), QStringLiteral("78"));
  QVERIFY(!t.env.readFile("202612.err").contains(kBusy));
}

// 비고(생산) 저장 touched across a tick's wait: its notice opens once the wait is over. The
// notice's 확인, touched across the next tick's wait, closes it.
void TstTouchInWait::boxAHeldTouchOpenedClosedByTheNextHeldTouch() {
  Terminal t;
  QVERIFY(t.open());
  DialogPrompter real;
  app().prompter = &real;
  t.day->TxtSangsan_Bigo->setPlainText(QStringLiteral("냉각수 보충"));
  std::optional<OtherPanel> other;
  Hands hands;
  acrossATick(hands, other, t.file(), [&] { return t.day->CmdSangsan_Bigo_OK; });
  acrossATick(hands, other, t.file(), []() -> QWidget* {
    auto* box = upNow<frm_MSG_001>();
    return box ? box->Command14 : nullptr;
  });
  hands.then([] { return !upNow<frm_MSG_001>(); }, [] {});
  QString stuck;
  QVERIFY2(hands.take(&stuck), qPrintable(stuck));
  QCOMPARE(t.stored("Sangsan_Bigo").toString(), QStringLiteral("냉각수 보충"));
  QVERIFY(!t.env.readFile("202612.err").contains(kBusy));
}

// 비고(생산) 저장 pressed before a 200 ms read and lifted on the window thread's own timer
// around the read's end, a few milliseconds before it to a few after: in every round the read
// is done and the remark stored, nothing of the touch having run inside the read's call.
void TstTouchInWait::liftAsAWaitEnds() {
  Terminal t;
  QVERIFY(t.open());
  QVERIFY(t.env.addSleepFunction());
  const Press save = pressOn(t.day->CmdSangsan_Bigo_OK);
  constexpr int kReadMs = 200;
  int round = 0, busyAtLift = 0;
  QStringList lost;
  for (int repeat = 0; repeat < 4; ++repeat) {
    for (int offset = -3; offset <= 6; ++offset) {
      const QString remark = QStringLiteral("%1회 %2ms").arg(++round).arg(offset);
      t.day->TxtSangsan_Bigo->setPlainText(remark);
      save.press();
      QTimer lift;
      lift.setSingleShot(true);
      lift.setTimerType(Qt::PreciseTimer);
      QObject::connect(&lift, &QTimer::timeout, [&] {
        busyAtLift += databaseBusy() ? 1 : 0;
        save.lift();
      });
      lift.start(kReadMs + offset);
      const QVariant read = gfGetValue(SqlStatement(QStringLiteral("SELECT sleep_ms(%1)").arg(kReadMs)), "test");
      QCOMPARE(read.toInt(), 1);
      // The save tells its outcome either way.
      QTRY_COMPARE(t.env.prompts.asked.size(), round);
      if (t.stored("Sangsan_Bigo").toString() != remark || t.env.prompts.asked.last().text != production::text::kStored)
        lost << remark;
    }
  }
  qInfo("%d of %d lifts came while the connection was busy with the read", busyAtLift, round);
  QCOMPARE(lost.join(", "), QString());
  QVERIFY(!t.env.readFile("202612.err").contains(kBusy));
}

QTEST_MAIN(TstTouchInWait)
#include "tst_touchinwait.moc"
