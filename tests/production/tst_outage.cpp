// A database that goes away while the production entry screen runs its two timers: a server
// port that nothing listens on, a server that accepts and never answers, the database file
// removed, a SQL Server (the TDS peer) killed and started again. The worker sees one box and one reconnection question for the whole outage, whichever
// timer or command meets it first; no timer tries to connect under a box or during the outage;
// a command in the outage shows its own failure; and everything works again once the database
// is back.
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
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
#include "data/BusyPointer.h"
#include "data/ModBas.h"
#include "rules/production/ProductionTexts.h"
#include "screens/Screens.h"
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

// The running run on the production screen, its ticks delivered by hand as the loop would
// deliver them (a test that wants them on the loop starts them again).
frm_S_dayReport* screenWithRun(test::Env& env) {
  if (!env.openDb("QSQLITE", true, test::kStartedDoorTrimRun)) return nullptr;
  frm_S_dayReport* s = test::handOverDoorTrimRun();
  if (!s) return nullptr;
  s->Timer1->stop();
  s->Timer2->stop();
  return s;
}

// Both timers fire, that many times, as the loop would fire them.
void tick(frm_S_dayReport* s, int times = 1) {
  for (int i = 0; i < times; ++i) {
    s->Timer1_Timer();
    s->Timer2_Timer();
  }
}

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
  void initTestCase() { registerScreens(); }
  void oneBoxOneQuestionPerOutage_data();
  void oneBoxOneQuestionPerOutage();
  void timersOnTheLoop();
  void everyLossAskedAlike_data();
  void everyLossAskedAlike();
  void clockRunsUnderATimersBox();
  void windowLivesThroughTheAttempt_data();
  void windowLivesThroughTheAttempt();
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

  // Both timers fire again under every box, as a modal box's own loop lets them.
  env.prompts.onAsk = [&](const PromptRequest&) { tick(s, 3); };
  QElapsedTimer held;
  held.start();
  tick(s, 5);
  qInfo("%s: the first ticks took %lld ms (login time-out %d s)", qPrintable(road),
        held.elapsed(), gDBTimeout);
  QCOMPARE(env.prompts.asked.size(), 2);
  QVERIFY(env.prompts.asked[0].text.startsWith(kConnectBox));
  QCOMPARE(env.prompts.asked[1].text, kQuestion);
  // One attempt reached the silent server: no tick tried again under the boxes or after them.
  if (road == "silent server") QCOMPARE(server.accepted(), 1);
  QCOMPARE(s->lblTime->text(), QString("09:30:05"));  // the clock went on regardless

  // A worker's command in the outage tries once more and shows only its own failure.
  env.prompts.asked.clear();
  env.prompts.answer("3");
  s->lblJakupsu_Click();
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].kind, dialog::Keypad);
  QCOMPARE(env.prompts.asked[1].text, production::text::kSaveFailed);
  tick(s, 5);
  QCOMPARE(env.prompts.asked.size(), 2);
  if (road == "silent server") QCOMPARE(server.accepted(), 2);

  // The database is back: the next command reconnects and saves, the timers read again.
  if (road == "file removed")
    QVERIFY(QFile::rename(parked, file));
  else
    gDBDriver = "QSQLITE";
  env.prompts.onAsk = nullptr;
  env.prompts.asked.clear();
  env.prompts.answer("4");
  s->lblJakupsu_Click();
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.scalar("SELECT employee_Su FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?", {test::kDoorTrimRun}).toInt(),
           4);
  QVERIFY(env.exec("UPDATE P_SANGSAN_MASTER SET Qty = 12 WHERE Op_Seq_sub = '" + test::kDoorTrimRun + "'"));
  s->Timer2_Timer();
  QCOMPARE(s->lbl_okcnt2, QString("12"));

  // The next outage is a new one: its box and its question come again, once.
  if (road == "file removed") {
    QVERIFY(QFile::rename(file, parked));
  } else {
    gDBDriver = "FreeTDS";
    gAdoCn().reset();
  }
  env.prompts.onAsk = [&](const PromptRequest&) { s->Timer2_Timer(); };
  tick(s, 3);
  QCOMPARE(env.prompts.asked.size(), 3);
  QVERIFY(env.prompts.asked[1].text.startsWith(kConnectBox));
  QCOMPARE(env.prompts.asked[2].text, kQuestion);
  env.prompts.onAsk = nullptr;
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
  QTest::newRow("under the recovery's last box, a tick there meets it") << "under, met there";
  QTest::newRow("under the recovery's last box, the next tick meets it") << "under, met after";
}

// A SQL Server lost, back on Retry, and lost again: the second loss is asked and shown exactly
// as the first, wherever the timers meet it.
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
  gDBUser = QStringLiteral("mes_terminal");
  gDBPwd = test::throwawaySecret();
  serverAt(server->port());
  tick(s);
  QVERIFY(gAdoCn().isOpen());
  QVERIFY(env.prompts.asked.isEmpty());

  // Every question is answered Retry with the server back; the timers tick under every box.
  bool killUnderBox = again.startsWith("under");
  const bool tickAfterKill = again != "under, met after";
  env.prompts.onAsk = [&](const PromptRequest& r) {
    if (r.buttons == PromptButtons::RetryCancel) {
      serve();
      env.prompts.answer(Answer::Retry);
    } else if (killUnderBox && r.icon == PromptIcon::None) {
      // The recovery's last box is still up when the server goes away again.
      killUnderBox = false;
      server.reset();
      if (!tickAfterKill) return;
    }
    tick(s);
  };
  server.reset();
  tick(s);
  if (again == "after") {
    tick(s);
    server.reset();
  }
  tick(s);
  tick(s);

  const QList<PromptRequest> asked = env.prompts.asked;
  QCOMPARE(asked.size(), 6);
  for (int first = 0; first < 6; first += 3) {
    QCOMPARE(asked[first].text, kQuestion);
    QCOMPARE(asked[first].buttons, PromptButtons::RetryCancel);
    QCOMPARE(asked[first + 1].text, kConnected);
    // The error handler's own box with the driver's words.
    QCOMPARE(asked[first + 2].icon, PromptIcon::None);
    QCOMPARE(asked[first + 2].buttons, PromptButtons::Ok);
    QVERIFY(!asked[first + 2].text.startsWith(kConnectBox));
  }
  // Back for good: the ticks read from the server again, with nothing more to answer.
  QVERIFY(gAdoCn().isOpen());
  server->clear();
  tick(s);
  QCOMPARE(env.prompts.asked.size(), 6);
  QVERIFY(!server->events().isEmpty());
  env.prompts.onAsk = nullptr;
  delete frm_S_dayReport::instance();
}

// The seconds tick on while a tick's own boxes (the connection's, then the question) wait for
// the worker.
void TstOutage::clockRunsUnderATimersBox() {
  test::Env env;
  frm_S_dayReport* s = screenWithRun(env);
  QVERIFY(s);
  Listener server(Listener::Closed);
  serverAt(server.port());
  QStringList shown;
  env.prompts.onAsk = [&](const PromptRequest&) {
    env.clock.advanceSecs(1);
    s->Timer1_Timer();
    shown.append(s->lblTime->text());
  };
  s->Timer1_Timer();
  QCOMPARE(shown, QStringList({"09:30:06", "09:30:07"}));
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
  s->Timer1->setInterval(20);
  s->Timer2->setInterval(20);
  s->Timer1->start();
  s->Timer2->start();
  QPushButton button;
  button.show();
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
      QTest::mouseClick(&button, Qt::LeftButton);
      QTest::keyClick(&button, Qt::Key_Space);
    }
  });
  loop.start();
  if (by == "Retry") {
    env.prompts.answer(Answer::Retry);
    gsDBReconnect();
  } else {
    env.prompts.answer("3");
    s->lblJakupsu_Click();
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

QTEST_MAIN(TstOutage)
#include "tst_outage.moc"
