// A server that went away while the panel sat idle, long enough for the connection's socket to
// be reset under it, then came back: the worker's next list meets a connection the driver marks
// dead half-way through writing the statement. Handing that connection back to the driver to be
// closed has taken the whole program down (the FreeTDS driver frees a packet twice); the panel
// must live through it, ask its reconnection question and show the list again.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <unistd.h>

#include "TdsPeer.h"
#include "TestSupport.h"
#include "data/DbThread.h"
#include "data/ModBas.h"
#include "data/ModDB.h"
#include "rules/workorders/WorkOrderList.h"

using namespace mes;
using Peer = test::TdsPeer;

namespace {
// The process's open sockets and resident memory in KiB: what a kept connection holds.
std::pair<int, qint64> socketsAndMemory() {
  int sockets = 0;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
  {
    char target[64] = {};
    if (::readlink(QFile::encodeName(fd.filePath()).constData(), target, sizeof target - 1) > 0 &&
        qstrncmp(target, "socket:", 7) == 0)
      ++sockets;
  }
  QFile status(QStringLiteral("/proc/self/status"));
  qint64 rss = -1;
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').first().toLongLong();
  return {sockets, rss};
}
}  // namespace

class TstDeadConnection : public QObject {
  Q_OBJECT
 private slots:
  void listAfterTheServerWasAwayLong();
};

void TstDeadConnection::listAfterTheServerWasAwayLong() {
  test::Env env;
  auto peer = std::make_unique<Peer>(Peer::Collation::Korean);
  QVERIFY(test::connectTerminal(*peer));
  // The main list as a worker's 작업 전체조회 sends it: Korean names, so the driver converts its
  // text as it writes it.
  const SqlStatement list = workorders::listQuery(workorders::ListFilter::none(), workorders::CrewFrom::RunElseOrder,
                                                  QStringLiteral("2026-12-12"), QStringLiteral("10.1.2.3"));
  Recordset rs;
  gfOpenRS(list, rs, QStringLiteral("frm_S_jakupjisi_list"));
  QVERIFY(rs.isOpen());

  const auto [socketsBefore, rssBefore] = socketsAndMemory();
  // The server is killed while nothing reads, and stays away past the time in which the
  // system's keep-alive finds the connection gone (about 110 s on a panel's default settings).
  peer.reset();
  QElapsedTimer away;
  away.start();
  while (away.elapsed() < 115'000) QTest::qWait(500);

  // It comes back; the worker touches 작업 전체조회, and answers the question with Retry.
  Peer back(Peer::Collation::Korean);
  back.setScript([](const Peer::Event& e) -> std::optional<Peer::Reply> {
    if (!e.text.contains(QLatin1String("B_JAKUPJISI_MASTER"))) return std::nullopt;
    Peer::Reply r;
    r.columns = QStringList{QStringLiteral("op_seq_sub"), QStringLiteral("작업지시번호")};
    r.rows = {{QStringLiteral("20261212001001"), QStringLiteral("20261212001")}};
    return r;
  });
  gServerIP = QStringLiteral("127.0.0.1,%1").arg(back.port());
  env.prompts.answer({Answer::Retry, Answer::Ok, Answer::Ok});
  const int keptBefore = DbThread::keptConnections();
  QVERIFY(!gfOpenRS(list, rs, QStringLiteral("frm_S_jakupjisi_list")));
  QStringList told;
  for (const PromptRequest& r : env.prompts.asked) told.append(r.text.section(QLatin1Char('\n'), 0, 0));
  QCOMPARE(told.value(0), QStringLiteral("데이터베이스와의 접속이 끊여졌습니다."));
  QCOMPARE(told.value(1), QStringLiteral("접속되었습니다."));
  // Whatever the driver's state, the retired connection's thread has finished its last job and
  // the program lives: the lost connection was kept, not handed back to be closed, and the list
  // comes on the new one.
  QVERIFY(DbThread::reapRetired(std::chrono::seconds(30)));
  QCOMPARE(DbThread::keptConnections(), keptBefore + 1);
  const auto [sockets, rss] = socketsAndMemory();
  qInfo("kept %d dead connection(s); sockets open now %d (before the outage %d), resident %lld KiB (before %lld KiB)",
        DbThread::keptConnections(), sockets, socketsBefore, rss, rssBefore);
  QCoreApplication::processEvents();
  QVERIFY(gfOpenRS(list, rs, QStringLiteral("frm_S_jakupjisi_list")));
  QCOMPARE(rs.value(1).toString(), QStringLiteral("20261212001"));
}

QTEST_MAIN(TstDeadConnection)
#include "tst_deadconnection.moc"
