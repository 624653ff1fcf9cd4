// A database that goes away while the production entry screen runs its two timers: a server
// port that nothing listens on, a server that accepts and never answers, the database file
// removed, a SQL Server (the TDS peer) killed, started again or silenced under an open
// connection. The worker sees one box and one reconnection question for the whole outage,
// whichever timer or command meets it first; no timer tries to connect under a box or during the
// outage; a command in the outage shows its own failure; no wait holds the panel past the
// time-out, and while it waits the panel paints, its clock runs and touches are dropped, then
// come back the moment the wait ends; and everything works again once the database is back.
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DayReportFixture.h"
#include "TdsPeer.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "data/BusyPointer.h"
#include "data/ModBas.h"
#include "rules/production/ProductionTexts.h"
#include "screens/Screens.h"
#include "toolkit/HeldInput.h"
#include "toolkit/ToolkitDialogs.h"

using namespace mes;

namespace {

const QString kConnectBox = QStringLiteral("데이타베이스를 OPEN 할수 없습니다.");
const QString kQuestion = QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?");
const QString kConnected = QStringLiteral("접속되었습니다.");

// A socket on 127.0.0.1 standing for a server that does not answer: closed, its port is one
// nothing listens on (connection refused), held bound so that no other test's server takes it
// meanwhile; silent, it accepts every connection and never sends a byte; dropping, its queue of
// connections is full and never taken from, so the system drops every further connection attempt
// unanswered, as a firewall that drops them does.
class Listener {
 public:
  enum Kind { Closed, Silent, Dropping };
  explicit Listener(Kind kind) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (kind == Closed) return;
    if (kind == Dropping) {
      // A queue of one, taken by a connection of our own.
      ::listen(fd_, 0);
      const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
      ::connect(filler, reinterpret_cast<sockaddr*>(&a), len);
      held_.push_back(filler);
      return;
    }
    ::listen(fd_, 16);
    thread_ = std::thread([this] {
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        held_.push_back(c);
        ++accepted_;
      }
    });
  }
  ~Listener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int c : held_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
  }
  quint16 port() const { return port_; }
  int accepted() const { return accepted_; }

 private:
  int fd_ = -1;
  quint16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> held_;
  std::thread thread_;
};

// The running run on the production screen, its timers stopped: each test starts on the loop
// those it wants, at the pace it wants.
frm_S_dayReport* screenWithRun(test::Env& env) {
  if (!env.openDb("QSQLITE", true, test::kStartedDoorTrimRun)) return nullptr;
  frm_S_dayReport* s = test::handOverDoorTrimRun();
  if (!s) return nullptr;
  s->Timer1->stop();
  s->Timer2->stop();
  return s;
}

// How long a scripted box stays up, its own loop turning (and the screen's timers firing) as a
// modal box's does while the worker reads it.
constexpr int kBoxUp = 150;

// Both timers of the screen on the loop, fast.
void runTimers(frm_S_dayReport* s) {
  test::paceTimers(s);
  s->Timer1->start();
  s->Timer2->start();
}

using test::ticked;

// Watches the window thread while a wait lasts: how long its loop went without turning, and how
// long the screen's clock label went without changing, both in real time.
class LoopWatch {
 public:
  explicit LoopWatch(QLabel* clock) : clock_(clock) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = since_.elapsed();
      longestTurn_ = qMax(longestTurn_, now - lastTurn_);
      lastTurn_ = now;
      if (clock_->text() != shown_) {
        longestClock_ = qMax(longestClock_, now - lastClock_);
        shown_ = clock_->text();
        lastClock_ = now;
      }
    });
    shown_ = clock_->text();
    since_.start();
    timer_.start(20);
  }
  // The longest gaps so far, the open one included.
  qint64 longestTurn() const { return qMax(longestTurn_, since_.elapsed() - lastTurn_); }
  qint64 longestClock() const { return qMax(longestClock_, since_.elapsed() - lastClock_); }

 private:
  QLabel* clock_;
  QTimer timer_;
  QElapsedTimer since_;
  QString shown_;
  qint64 lastTurn_ = 0, longestTurn_ = 0, lastClock_ = 0, longestClock_ = 0;
};

// The terminal pointed at a SQL Server on that local port, its connection closed.
void serverAt(quint16 port) {
  gDBDriver = QStringLiteral("FreeTDS");
  gServerIP = QStringLiteral("127.0.0.1,%1").arg(port);
  gAdoCn().reset();
}

}  // namespace

class TstOutage : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    registerScreens();
    // What keeps touches out while the panel waits, as the terminal's toolkit installs it.
    installInputGate();
  }
  void oneBoxOneQuestionPerOutage_data();
  void oneBoxOneQuestionPerOutage();
  void timersOnTheLoop();
  void everyLossAskedAlike_data();
  void everyLossAskedAlike();
  void clockRunsUnderATimersBox();
  void windowLivesThroughTheAttempt_data();
  void windowLivesThroughTheAttempt();
  void inputComesBackWhenTheAttemptEnds();
  void serverSilentUnderAnOpenConnection_data();
  void serverSilentUnderAnOpenConnection();
};

void TstOutage::oneBoxOneQuestionPerOutage_data() {
  QTest::addColumn<QString>("road");
  QTest::newRow("closed port") << "closed port";
  QTest::newRow("server that never answers") << "silent server";
  QTest::newRow("database file removed") << "file removed";
}

void TstOutage::oneBoxOneQuestionPerOutage() {
  QFETCH(QString, road);
  test::Env env;
  frm_S_dayReport* s = screenWithRun(env);
  QVERIFY(s);
  gDBTimeout = 2;

  // The database goes away. The file's connection is left as it is: the terminal must notice.
  Listener server(road == "silent server" ? Listener::Silent : Listener::Closed);
  const QString file = env.path("MES_TEST.sqlite");
  const QString parked = env.path("parked.sqlite");
  if (road == "file removed") {
    QVERIFY(QFile::rename(file, parked));
  } else {
    serverAt(server.port());
  }

  // Both timers run on the loop and fire again under every box. When the question comes, the
  // failure is in the log already, at the moment it happened.
  const QString log = "202612.err";
  int loggedWhenAsked = -1;
  env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.text == kQuestion) loggedWhenAsked = int(env.readFile(log).count("ERR NO("));
    QTest::qWait(kBoxUp);
  };
  QElapsedTimer held;
  held.start();
  runTimers(s);
  QTRY_COMPARE_WITH_TIMEOUT(env.prompts.asked.size(), 2, 10000);
  qInfo("%s: the question came after %lld ms (login time-out %d s)", qPrintable(road), held.elapsed(),
        gDBTimeout);
  QVERIFY(ticked(s, 5));
  QCOMPARE(env.prompts.asked.size(), 2);
  QVERIFY(env.prompts.asked[0].text.startsWith(kConnectBox));
  QCOMPARE(env.prompts.asked[1].text, kQuestion);
  QCOMPARE(loggedWhenAsked, 1);
  // One attempt reached the silent server: no tick tried again under the boxes or after them.
  if (road == "silent server") QCOMPARE(server.accepted(), 1);
  // The outage is one failure in the log, however many ticks met it.
  QCOMPARE(int(env.readFile(log).count("ERR NO(")), 1);

  // A worker's command in the outage tries once more and shows only its own failure.
  env.prompts.asked.clear();
  env.prompts.answer("3");
  test::touch(s->lblJakupsu);
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].kind, dialog::Keypad);
  QCOMPARE(env.prompts.asked[1].text, production::text::kSaveFailed);
  QVERIFY(ticked(s, 5));
  QCOMPARE(env.prompts.asked.size(), 2);
  if (road == "silent server") QCOMPARE(server.accepted(), 2);
  // The command's own failure joins the outage's in the log; the ticks still add nothing.
  QCOMPARE(int(env.readFile(log).count("ERR NO(")), 2);

  // The database is back: the next command reconnects and saves, the timers read again.
  if (road == "file removed")
    QVERIFY(QFile::rename(parked, file));
  else
    gDBDriver = "QSQLITE";
  env.prompts.onAsk = nullptr;
  env.prompts.asked.clear();
  env.prompts.answer("4");
  test::touch(s->lblJakupsu);  // the worker's next touch, a new action
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.scalar("SELECT employee_Su FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {test::kDoorTrimRun}).toInt(),
           4);
  QVERIFY(env.exec("UPDATE P_SANGSAN_MASTER SET Qty = 12 WHERE Op_Seq_sub = '" + test::kDoorTrimRun + "'"));
  QTRY_COMPARE_WITH_TIMEOUT(s->lbl_okcnt2, QString("12"), 5000);

  // The next outage is a new one: its box and its question come again, once.
  if (road == "file removed") {
    QVERIFY(QFile::rename(file, parked));
  } else {
    gDBDriver = "FreeTDS";
    gAdoCn().reset();
  }
  env.prompts.onAsk = [&](const PromptRequest&) { QTest::qWait(kBoxUp); };
  QTRY_COMPARE_WITH_TIMEOUT(env.prompts.asked.size(), 3, 10000);
  QVERIFY(ticked(s, 5));
  QCOMPARE(env.prompts.asked.size(), 3);
  QVERIFY(env.prompts.asked[1].text.startsWith(kConnectBox));
  QCOMPARE(env.prompts.asked[2].text, kQuestion);
  env.prompts.onAsk = nullptr;
  s->Timer1->stop();
  s->Timer2->stop();
  if (road == "file removed") QVERIFY(QFile::rename(parked, file));
  delete frm_S_dayReport::instance();
}

void TstOutage::timersOnTheLoop() {
  test::Env env;
  frm_S_dayReport* s = screenWithRun(env);
  QVERIFY(s);
  Listener server(Listener::Closed);
  serverAt(server.port());
  // Both timers left running on the loop, fast; every box stays open a while, and the loop
  // delivers their ticks under it.
  s->Timer1->setInterval(20);
  s->Timer2->setInterval(20);
  s->Timer1->start();
  s->Timer2->start();
  int ticks = 0;
  const auto counting = connect(s->Timer2, &QTimer::timeout, this, [&] { ++ticks; });
  env.prompts.onAsk = [&](const PromptRequest&) { QTest::qWait(200); };
  QTRY_COMPARE_WITH_TIMEOUT(env.prompts.asked.size(), 2, 5000);
  // More ticks on the loop after the question, and nothing more to answer.
  const int before = ticks;
  QTRY_VERIFY_WITH_TIMEOUT(ticks > before + 5, 5000);
  disconnect(counting);
  s->Timer1->stop();
  s->Timer2->stop();
  QCOMPARE(env.prompts.asked.size(), 2);
  QVERIFY(env.prompts.asked[0].text.startsWith(kConnectBox));
  QCOMPARE(env.prompts.asked[1].text, kQuestion);
  env.prompts.onAsk = nullptr;
  delete frm_S_dayReport::instance();
}

void TstOutage::everyLossAskedAlike_data() {
  QTest::addColumn<QString>("again");
  QTest::newRow("after the timers read anew") << "after";
  // The ticks under that box skip their turn; the first one after it meets the loss.
  QTest::newRow("under the recovery's last box") << "under";
}

// A SQL Server lost, back on Retry, and lost again: the second loss is asked and shown exactly
// as the first, wherever the timers meet it. 접속되었습니다 is the last word on a loss it
// resolved: no box with the driver's words follows it.
void TstOutage::everyLossAskedAlike() {
  QFETCH(QString, again);
  test::Env env;
  frm_S_dayReport* s = screenWithRun(env);
  QVERIFY(s);
  auto server = std::make_unique<test::TdsPeer>();
  const auto serve = [&] {
    server = std::make_unique<test::TdsPeer>();
    gServerIP = QStringLiteral("127.0.0.1,%1").arg(server->port());
  };
  // The statements the server in place has been sent.
  const auto reads = [&] {
    int n = 0;
    for (const test::TdsPeer::Event& e : server->events()) n += e.kind != test::TdsPeer::Event::Login;
    return n;
  };
  gDBUser = QStringLiteral("mes_terminal");
  gDBPwd = test::throwawaySecret();
  serverAt(server->port());
  // The timers on the loop connect and read.
  runTimers(s);
  QTRY_VERIFY_WITH_TIMEOUT(gAdoCn().isOpen() && reads() > 0, 10000);
  QVERIFY(env.prompts.asked.isEmpty());

  // Every question is answered Retry with the server back; the timers fire under every box.
  bool killUnderBox = again == "under";
  env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.buttons == PromptButtons::RetryCancel) {
      serve();
      env.prompts.answer(Answer::Retry);
    } else if (killUnderBox && r.text == kConnected) {
      // The recovery's last box is still up when the server goes away again.
      killUnderBox = false;
      server.reset();
    }
    QTest::qWait(kBoxUp);
  };
  server.reset();
  if (again == "after") {
    QTRY_COMPARE_WITH_TIMEOUT(env.prompts.asked.size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(reads() > 0, 10000);
    server.reset();
  }
  QTRY_COMPARE_WITH_TIMEOUT(env.prompts.asked.size(), 4, 10000);
  QVERIFY(ticked(s, 5));

  const QList<PromptRequest> asked = env.prompts.asked;
  QCOMPARE(asked.size(), 4);
  for (int first = 0; first < 4; first += 2) {
    QCOMPARE(asked[first].text, kQuestion);
    QCOMPARE(asked[first].buttons, PromptButtons::RetryCancel);
    QCOMPARE(asked[first + 1].text, kConnected);
  }
  // Back for good: the ticks read from the server again, with nothing more to answer.
  QVERIFY(gAdoCn().isOpen());
  server->clear();
  QTRY_VERIFY_WITH_TIMEOUT(reads() > 0, 10000);
  QVERIFY(ticked(s, 5));
  QCOMPARE(env.prompts.asked.size(), 4);
  env.prompts.onAsk = nullptr;
  s->Timer1->stop();
  s->Timer2->stop();
  delete frm_S_dayReport::instance();
}

// The clock runs on while a box that a tick of the screen's own timer raised waits for the
// worker: Qt fires no timer again while its own tick is inside a box, so the clock cannot live on
// that timer. The real timers run; the first box (the connection's) stays up two seconds and a
// half with its own loop turning, as a box left open does.
void TstOutage::clockRunsUnderATimersBox() {
  test::Env env;
  frm_S_dayReport* s = screenWithRun(env);
  QVERIFY(s);
  Listener server(Listener::Closed);
  serverAt(server.port());
  // The clock follows the real time from here on, its label looked at more often than it turns.
  env.clock.release();
  s->clockTimer->setInterval(200);
  QStringList shownUnderBox;
  env.prompts.onAsk = [&](const PromptRequest& r) {
    if (!r.text.startsWith(kConnectBox)) return;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
      if (shownUnderBox.isEmpty() || shownUnderBox.last() != s->lblTime->text())
        shownUnderBox.append(s->lblTime->text());
    });
    sample.start(50);
    QTest::qWait(2500);
  };
  s->Timer1->setInterval(50);
  s->Timer1->start();
  QTRY_VERIFY_WITH_TIMEOUT(!env.prompts.asked.isEmpty(), 5000);
  QTRY_COMPARE_WITH_TIMEOUT(env.prompts.asked.size(), 2, 5000);
  s->Timer1->stop();
  QVERIFY2(shownUnderBox.size() >= 3, qPrintable(shownUnderBox.join(' ')));
  env.prompts.onAsk = nullptr;
  delete frm_S_dayReport::instance();
}

void TstOutage::windowLivesThroughTheAttempt_data() {
  QTest::addColumn<QString>("road");
  QTest::addColumn<QString>("by");
  for (const char* by : {"Retry", "command"}) {
    QTest::addRow("server that never answers, %s", by) << "silent server" << by;
    QTest::addRow("server that drops connection attempts, %s", by) << "dropping" << by;
    QTest::addRow("server killed, %s", by) << "killed" << by;
  }
}

// The worker's Retry, or a command in an outage, tries to connect while the server does not
// answer: the window goes on painting and ticking (its clock runs), the hourglass shows, the
// worker's touches in the meantime are dropped, not acted on afterwards, and what the worker is
// told is what a failed attempt always tells.
void TstOutage::windowLivesThroughTheAttempt() {
  QFETCH(QString, road);
  QFETCH(QString, by);
  test::Env env;
  frm_S_dayReport* s = screenWithRun(env);
  QVERIFY(s);
  gDBTimeout = 1;
  gDBUser = QStringLiteral("mes_terminal");
  gDBPwd = test::throwawaySecret();
  std::unique_ptr<Listener> server;
  if (road == "killed") {
    auto peer = std::make_unique<test::TdsPeer>();
    serverAt(peer->port());
    QVERIFY(gfDBConnect());
    peer.reset();
    gAdoCn().lose();
  } else {
    server = std::make_unique<Listener>(road == "silent server" ? Listener::Silent : Listener::Dropping);
    serverAt(server->port());
  }

  // The screen's timers on the loop, fast; a timer of the test's own counts the loop's turns
  // during the attempt, moves the clock on and touches a button once.
  s->clockTimer->setInterval(20);
  s->Timer1->setInterval(20);
  s->Timer2->setInterval(20);
  s->Timer1->start();
  s->Timer2->start();
  QPushButton button;
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  int clicks = 0;
  connect(&button, &QPushButton::clicked, this, [&] { ++clicks; });
  int turns = 0;
  bool hourglass = true;
  QTimer loop;
  loop.setInterval(20);
  connect(&loop, &QTimer::timeout, this, [&] {
    if (!outage().connecting) return;
    hourglass = hourglass && pointer::isBusy();
    env.clock.advanceSecs(1);
    if (turns++ == 0) {
      test::touch(&button);
      QTest::keyClick(button.windowHandle(), Qt::Key_Space);
    }
  });
  loop.start();
  if (by == "Retry") {
    env.prompts.answer(Answer::Retry);
    gsDBReconnect();
  } else {
    env.prompts.answer("3");
    test::touch(s->lblJakupsu);
  }
  loop.stop();
  const QString clock = s->lblTime->text();
  // Whatever the window still holds is delivered now: the touches must not be among it.
  QTest::qWait(100);
  s->Timer1->stop();
  s->Timer2->stop();
  QCOMPARE(clicks, 0);

  QStringList told;
  for (const PromptRequest& r : env.prompts.asked) told.append(r.text.section(QLatin1Char('\n'), 0, 0));
  const QStringList expected =
      by == "Retry" ? QStringList{kQuestion.section(QLatin1Char('\n'), 0, 0), kConnectBox,
                                  QStringLiteral("접속실패!!! 전산실에 문의하여 주십시요...")}
                    : QStringList{QString(), kConnectBox, kQuestion.section(QLatin1Char('\n'), 0, 0),
                                  production::text::kSaveFailed};
  QCOMPARE(told, expected);
  if (road != "killed") {
    // The attempt lasted the login time-out, and the loop turned all through it.
    QVERIFY2(turns >= 3, qPrintable(QString::number(turns)));
    QVERIFY(hourglass);
    QVERIFY(clock != QStringLiteral("09:30:05"));
  }
  // One attempt: no tick began another while it lasted.
  if (road == "silent server") QCOMPARE(server->accepted(), 1);
  delete frm_S_dayReport::instance();
}

// A box that something else opens while the panel waits on a connection attempt (a timer's, a
// picture's): its own loop turns above the wait, and the wait cannot return before it closes. The
// worker must be able to close it the moment the attempt is over: touches are dropped only
// while the attempt lasts.
void TstOutage::inputComesBackWhenTheAttemptEnds() {
  test::Env env;
  gDBTimeout = 1;
  Listener server(Listener::Silent);
  serverAt(server.port());
  int closedBy = 0;  // 1: the worker's touch, 2: the test's own rescue
  QElapsedTimer since;
  qint64 touchedAt = -1;
  QTimer::singleShot(200, this, [&] {
    QMessageBox box(QMessageBox::Information, QStringLiteral("알림"), QStringLiteral("opened during the wait"),
                    QMessageBox::Ok);
    // The worker touches OK once the attempt is over; without an answer the test closes it.
    QTimer touch;
    connect(&touch, &QTimer::timeout, &box, [&] {
      // The login time-out has passed: the attempt is over, though its wait cannot return
      // before this box has closed.
      if (since.elapsed() > gDBTimeout * 1000 + 300 && touchedAt < 0) {
        touchedAt = since.elapsed();
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
      }
    });
    touch.start(100);
    QTimer::singleShot(5000, &box, [&] {
      closedBy = 2;
      box.done(QMessageBox::Cancel);
    });
    if (box.exec() == QMessageBox::Ok) closedBy = 1;
  });
  since.start();
  QVERIFY(!gfDBConnect());
  QCOMPARE(closedBy, 1);
  QVERIFY(touchedAt >= 0);
  // The attempt's own failure is told after the box.
  QCOMPARE(env.prompts.asked.size(), 1);
  QVERIFY(env.prompts.asked[0].text.startsWith(kConnectBox));
  QCOMPARE(server.accepted(), 1);
}

void TstOutage::serverSilentUnderAnOpenConnection_data() {
  QTest::addColumn<QString>("by");
  QTest::newRow("a timer's tick") << "tick";
  QTest::newRow("a worker's read") << "read";
  QTest::newRow("a worker's save") << "save";
  QTest::newRow("a tick, then Retry") << "retry";
}

// The common outage: a cable or a switch between panel and server goes, and the server of an
// open connection simply stops answering. No statement holds the panel past the time-out (the
// driver's cancel, which the silent server never answers either, included); meanwhile the panel
// paints, its clock runs, the busy sign shows and touches are dropped; then the worker is asked
// and told, and a Retry tries one login.
void TstOutage::serverSilentUnderAnOpenConnection() {
  QFETCH(QString, by);
  test::Env env;
  frm_S_dayReport* s = screenWithRun(env);
  QVERIFY(s);
  test::TdsPeer server;
  gDBUser = QStringLiteral("mes_terminal");
  gDBPwd = test::throwawaySecret();
  gDBTimeout = 3;
  serverAt(server.port());
  QVERIFY(gfDBConnect());
  server.setSilent(true);
  const int logins = server.connections();

  env.clock.release();
  s->clockTimer->setInterval(100);
  QList<bool> signs;
  pointer::setWaitSign([&](bool shown) { signs.append(shown); });
  QPushButton button;
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  // Touches while the panel waits; one that lands as the wait ends is the worker's again.
  int clicks = 0;
  connect(&button, &QPushButton::clicked, this, [&] {
    if (!signs.isEmpty() && signs.last()) ++clicks;
  });
  QTimer toucher;
  connect(&toucher, &QTimer::timeout, this, [&] { test::touch(&button); });

  QElapsedTimer since;
  qint64 firstPrompt = -1;
  qint64 retried = -1;
  env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.kind == dialog::Keypad) return;
    if (firstPrompt < 0) firstPrompt = since.elapsed();
    toucher.stop();
    if (by == "retry" && r.buttons == PromptButtons::RetryCancel) {
      env.prompts.answer(Answer::Retry);
      retried = since.elapsed();
      toucher.start(200);
    }
  };
  std::unique_ptr<LoopWatch> watch = std::make_unique<LoopWatch>(s->lblTime);
  since.start();
  toucher.start(200);
  if (by == "tick") {
    s->Timer1->setInterval(50);
    s->Timer1->start();
    QTRY_VERIFY_WITH_TIMEOUT(firstPrompt >= 0, 10000);
    s->Timer1->stop();
  } else if (by == "retry") {
    s->Timer1->setInterval(50);
    s->Timer1->start();
    QTRY_VERIFY_WITH_TIMEOUT(env.prompts.asked.size() >= 3, 15000);
    s->Timer1->stop();
  } else if (by == "read") {
    QVERIFY(!gfGetValue(SqlStatement("SELECT 1"), QStringLiteral("test")).isValid());
  } else {
    env.prompts.answer("3");
    test::touch(s->lblJakupsu);
  }
  const qint64 longestTurn = watch->longestTurn(), longestClock = watch->longestClock();
  watch.reset();
  toucher.stop();
  pointer::setWaitSign(nullptr);
  qInfo("%s: first box after %lld ms; longest the loop stood %lld ms, the clock %lld ms", qPrintable(by),
        firstPrompt, longestTurn, longestClock);

  // The first word to the worker comes once the time-out has passed: from the driver's own
  // time-out (whose clock may run a little ahead of the test's) to the end of the moment the
  // wait leaves it, never twice over (held, the window would stand the time-out and the
  // cancel's as long again). A loaded machine only makes it later, within the slack.
  const qint64 limit = gDBTimeout * 1000;
  QVERIFY2(firstPrompt >= limit - 500 && firstPrompt < dbWaitLimit().count() + 1500 && firstPrompt < 2 * limit,
           qPrintable(QString::number(firstPrompt)));
  // Held, the window would stand the time-out and the cancel's as long again: twice the limit.
  QVERIFY2(longestTurn < 1000, qPrintable(QString::number(longestTurn)));
  QVERIFY2(longestClock < 2000, qPrintable(QString::number(longestClock)));
  QVERIFY(signs.size() >= 2 && signs.first() && !signs.last());
  QCOMPARE(clicks, 0);

  QStringList told;
  for (const PromptRequest& r : env.prompts.asked) told.append(r.text.section(QLatin1Char('\n'), 0, 0));
  const QString question = kQuestion.section(QLatin1Char('\n'), 0, 0);
  if (by == "save") {
    // The keypad, then the question, the database's words, and the save's own failure.
    QCOMPARE(told.size(), 4);
    QCOMPARE(told.mid(0, 2), QStringList({QString(), question}));
    QVERIFY(told[2].contains("Timeout expired"));
    QCOMPARE(told[3], production::text::kSaveFailed);
  } else if (by == "retry") {
    // One login for the Retry, refused at the login time-out; the question's loss told once.
    QCOMPARE(told.mid(0, 2), QStringList({question, kConnectBox}));
    QCOMPARE(told.mid(2), QStringList{QStringLiteral("접속실패!!! 전산실에 문의하여 주십시요...")});
    QCOMPARE(server.connections(), logins + 1);
    QVERIFY2(since.elapsed() - retried < limit + 1500, qPrintable(QString::number(since.elapsed() - retried)));
  } else {
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[0], question);
    QVERIFY(told[1].contains("Timeout expired"));
  }
  QVERIFY(!gAdoCn().isOpen());
  env.prompts.onAsk = nullptr;
  delete frm_S_dayReport::instance();
}

QTEST_MAIN(TstOutage)
#include "tst_outage.moc"
