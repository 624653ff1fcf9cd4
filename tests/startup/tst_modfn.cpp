// The error handler's order of effects and its log bytes; quoting; the static query; the viewer.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include "TestSupport.h"
#include "data/AppContext.h"
#include "data/ModBas.h"
#include "data/ModFN.h"
#include "toolkit/frmImgShow.h"
#include "toolkit/Twips.h"

using namespace mes;

// Qt Test runs each private slot below as a test, and each slot ending in _data supplies the rows
// of the test with the same name.
class TstModFN : public QObject {
  Q_OBJECT
 private slots:
  void entryBytes_data();
  void entryBytes();
  void errorProcShowsThenLogs();
  void closedConnectionAsksBeforeTheBox();
  void oneBoxAtATime();
  void monthRollsOverToANewFile();
  void unwritableLog_data();
  void unwritableLog();
  void sqlStr_data();
  void sqlStr();
  void staticQueryReportsWithEmptyLocation();
  void imageViewer();
};

// The rows fix the exact log bytes. A non-zero number gives a stamp line and "ERR NO(n) :
// description" followed by five blanks. A location that is not blank gives "ERR LOCATION :
// location / message" and an empty line. With neither, nothing is written.
void TstModFN::entryBytes_data() {
  QTest::addColumn<qint64>("number");
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("location");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QByteArray>("expected");
  const QString d = "[FreeTDS][SQL Server]Invalid object name 'P_SANGSAN_MASTERX'.";
  QTest::newRow("number and location")
      << qint64(208) << d << "frm_S_dayReport" << d
      << ("[2025년03월07일 14시05분09초]\r\nERR NO(208) : " + d + "     \r\nERR LOCATION : frm_S_dayReport / " + d +
          "\r\n\r\n").toUtf8();
  // With the number zero there is no stamp, so the entry starts directly with the location line,
  // and the empty message leaves nothing after the slash.
  QTest::newRow("location only, empty message")
      << qint64(0) << "" << "frm_S_jakupjisi_list" << ""
      << QByteArray("ERR LOCATION : frm_S_jakupjisi_list / \r\n\r\n");
  QTest::newRow("number only")
      << qint64(1) << "no such function: getdate" << "" << "no such function: getdate"
      << QString("[2025년03월07일 14시05분09초]\r\nERR NO(1) : no such function: getdate     ").toUtf8();
  // A location of three blanks counts as none, so the entry stops after the number line with no
  // line break. The negative number keeps its sign.
  QTest::newRow("negative number, blank location")
      << qint64(-2147467259) << "x" << "   " << "x"
      << QString("[2025년03월07일 14시05분09초]\r\nERR NO(-2147467259) : x     ").toUtf8();
  QTest::newRow("neither") << qint64(0) << "" << "" << "" << QByteArray();
  // A location that has text is written untrimmed, which is why two spaces follow the colon.
  QTest::newRow("caption with a leading blank")
      << qint64(0) << "" << " 로그인" << "m" << QString("ERR LOCATION :  로그인 / m\r\n\r\n").toUtf8();
}

void TstModFN::entryBytes() {
  QFETCH(qint64, number);
  QFETCH(QString, description);
  QFETCH(QString, location);
  QFETCH(QString, message);
  QFETCH(QByteArray, expected);
  // A fixed moment goes in, so the stamp inside the expected bytes never depends on the clock.
  const QDateTime at(QDate(2025, 3, 7), QTime(14, 5, 9));
  QCOMPARE(formatErrorEntry(number, description, location, message, at), expected);
}

// Through gsErrorProc, the box is shown first, with the description as its text and no icon. Then
// the entry is appended to a file named for the clock's year and month. Nothing reaches the
// standard error while that file can be written.
void TstModFN::errorProcShowsThenLogs() {
  test::Env env;
  QVERIFY(env.openDb());
  const test::StandardErrorCapture stderrText;
  gsErrorProc(DbError{208, "desc"}, "desc", "frm_S_dayReport");
  QCOMPARE(stderrText.text(), QString());
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, QString("desc"));
  QCOMPARE(env.prompts.asked[0].title, QString("VORAD_VORNA"));
  QCOMPARE(env.prompts.asked[0].icon, PromptIcon::None);
  // The file holds one more line break than formatErrorEntry produces, so each entry ends in three
  // CRLFs.
  QCOMPARE(env.readFile("202612.err"),
           QString("[2026년12월12일 09시30분05초]\r\nERR NO(208) : desc     \r\nERR LOCATION : frm_S_dayReport / "
                   "desc\r\n\r\n\r\n")
               .toUtf8());
  // Entries are appended.
  gsErrorProc(DbError{}, "", "x");
  QVERIFY(env.readFile("202612.err").endsWith("desc\r\n\r\n\r\nERR LOCATION : x / \r\n\r\n\r\n"));
}

// On a closed connection the Retry/Cancel reconnection question comes before the error box. Cancel
// leaves the connection closed.
void TstModFN::closedConnectionAsksBeforeTheBox() {
  test::Env env;
  QVERIFY(env.openDb());
  gAdoCn().reset();
  env.prompts.answer({Answer::Cancel, Answer::Ok});
  gsErrorProc(DbError{5, "lost"}, "lost", "loc");
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].buttons, PromptButtons::RetryCancel);
  QCOMPARE(env.prompts.asked[1].text, QString("lost"));
  QVERIFY(env.readFile("202612.err").contains("ERR NO(5) : lost     "));

  // While the connection stays lost, a second report is only logged: one question per outage.
  env.prompts.asked.clear();
  gsErrorProc(DbError{5, "lost again"}, "lost again", "loc");
  QVERIFY(env.prompts.asked.isEmpty());
  QVERIFY(env.readFile("202612.err").contains("ERR NO(5) : lost again     "));

  // Once a connection has opened, the next loss asks again; Retry reconnects and says so.
  QVERIFY(gfDBConnect());
  gAdoCn().reset();
  env.prompts.answer({Answer::Retry, Answer::Ok});
  // Retry reconnects, and the second box then carries the reconnection notice instead of the
  // error's text.
  gsErrorProc(DbError{5, "lost"}, "", "loc");
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[1].text, QString("접속되었습니다."));
  QVERIFY(gAdoCn().isOpen());
}

void TstModFN::oneBoxAtATime() {
  test::Env env;
  QVERIFY(env.openDb());
  // A timer tick fails again while the first box is still open.
  bool reentered = false;
  // The hook reports a second error while the first box is open, the way a timer tick would. The
  // reentered flag stops the hook from firing again on its own nested call.
  env.prompts.onAsk = [&](const PromptRequest&) {
    if (reentered) return;
    reentered = true;
    gsErrorProc(DbError{7, "second"}, "second", "timer");
  };
  gsErrorProc(DbError{6, "first"}, "first", "screen");
  // Only the first report asked anything, yet both entries reach the log.
  QCOMPARE(env.prompts.asked.size(), 1);
  const QByteArray log = env.readFile("202612.err");
  QVERIFY(log.contains("ERR NO(7) : second"));
  QVERIFY(log.contains("ERR NO(6) : first"));
}

void TstModFN::monthRollsOverToANewFile() {
  test::Env env;
  // The clock is set on either side of the month boundary. The earlier month's file stays byte for
  // byte as it was, and the new month starts a file of its own.
  env.clock.set(QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)));
  gsErrorProc(DbError{1, "a"}, "", "");
  const QByteArray november = env.readFile("202611.err");
  env.clock.set(QDateTime(QDate(2026, 12, 1), QTime(0, 0, 1)));
  gsErrorProc(DbError{2, "b"}, "", "");
  QCOMPARE(env.readFile("202611.err"), november);
  QVERIFY(env.readFile("202612.err").startsWith("[2026년12월01일 00시00분01초]\r\nERR NO(2) : b     \r\n"));
}

void TstModFN::unwritableLog_data() {
  QTest::addColumn<QString>("place");  // what stands where the log would be written
  QTest::newRow("a folder in the log's place") << "folder";
  QTest::newRow("a home that is gone") << "no home";
}

// A log that cannot be written keeps nothing from the worker, and its entries reach the standard
// error, which a panel's session journal keeps: the first after a line naming the log and why.
void TstModFN::unwritableLog() {
  QFETCH(QString, place);
  test::Env env;
  QVERIFY(env.openDb());
  // A directory that takes the log's file name makes the open fail, and so does a home directory
  // path that does not exist.
  if (place == "folder") QVERIFY(QDir(env.home()).mkdir("202612.err"));
  if (place == "no home") app().homeDir = env.path("gone");
  const QString log = homePath("202612.err");
  const test::StandardErrorCapture stderrText;
  gsErrorProc(DbError{1, "shown"}, "shown", "loc");
  QCOMPARE(env.prompts.asked.size(), 1);
  gsErrorProc(DbError{2, "again"}, "", "timer");
  const QString said = stderrText.text();
  // On the standard error every line is prefixed with "terminal: ", CRLF becomes LF and blank
  // lines are dropped. The notice that the log cannot be written comes once, before the first
  // entry, even across two reports.
  QVERIFY2(said.startsWith("terminal: the error log " + log + " cannot be written ("), qPrintable(said));
  QCOMPARE(said.count("cannot be written"), 1);
  QVERIFY2(said.contains("terminal: [2026년12월12일 09시30분05초]\nterminal: ERR NO(1) : shown     \n"
                         "terminal: ERR LOCATION : loc / shown\n"),
           qPrintable(said));
  QVERIFY2(said.endsWith("terminal: ERR NO(2) : again     \nterminal: ERR LOCATION : timer / \n"), qPrintable(said));
  QVERIFY(!said.contains('\r'));
  // The failed writes left no log file behind.
  QVERIFY(QFileInfo(log).isDir() || !QFileInfo::exists(log));
}

// gfSQLStr doubles each apostrophe, turns null into empty text and writes numbers as their text.
// For example, two apostrophes become four.
void TstModFN::sqlStr_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("expected");
  QTest::newRow("null") << QVariant() << "";
  QTest::newRow("apostrophe") << QVariant("O'Neil") << "O''Neil";
  QTest::newRow("number") << QVariant(5) << "5";
  QTest::newRow("two apostrophes") << QVariant("''") << "''''";
}

void TstModFN::sqlStr() {
  QFETCH(QVariant, value);
  QFETCH(QString, expected);
  QCOMPARE(gfSQLStr(value), expected);
}

void TstModFN::staticQueryReportsWithEmptyLocation() {
  test::Env env;
  QVERIFY(env.openDb());
  Recordset rs;
  // The braced statement binds "x" to the placeholder, and the column is read back by its alias.
  QVERIFY(gfOpenStaticRS({"SELECT ? AS a", {"x"}}, false, &rs));
  QCOMPARE(rs.text("a"), QString("x"));
  // A failing static query shows one box. Its entry has a number but no location line, because no
  // location is passed.
  QVERIFY(!gfOpenStaticRS({"select convert(char(10),getdate(),120) As SDATE"}, false, &rs));
  QCOMPARE(env.prompts.asked.size(), 1);
  const QByteArray log = env.readFile("202612.err");
  QVERIFY(log.startsWith("[2026년12월12일 09시30분05초]\r\nERR NO("));
  QVERIFY(!log.contains("ERR LOCATION"));
  // No silent reconnection: a closed connection is reported, with the reconnection question.
  gAdoCn().reset();
  env.prompts.asked.clear();
  // With the connection reset, the query does not reconnect quietly. It asks the reconnection
  // question and then shows the box, and the connection stays closed.
  QVERIFY(!gfOpenStaticRS({"SELECT 1"}, true));
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].buttons, PromptButtons::RetryCancel);
  QVERIFY(!gAdoCn().isOpen());
}

void TstModFN::imageViewer() {
  test::Env env;
  QPixmap a(10, 10), b(20, 20);
  a.fill(Qt::red);
  b.fill(Qt::blue);
  // showPicture reuses one window, so the second call returns the first one with the larger pixmap
  // in it. Its size and position are given in twips.
  frmImgShow* first = frmImgShow::showPicture(a);
  frmImgShow* second = frmImgShow::showPicture(b);
  QCOMPARE(first, second);
  QCOMPARE(second->img()->pixmap().size(), QSize(20, 20));
  QCOMPARE(second->size(), QSize(twips(10000), twips(10000)));
  QCOMPARE(second->pos(), QPoint(twips(1000), twips(1000)));
  // A right-button drag does not move it; a left-button drag does.
  QTest::mousePress(second->img(), Qt::RightButton, {}, QPoint(50, 50));
  QTest::mouseMove(second->img(), QPoint(80, 90));
  QTest::mouseRelease(second->img(), Qt::RightButton, {}, QPoint(80, 90));
  QCOMPARE(second->pos(), QPoint(twips(1000), twips(1000)));
  QTest::mousePress(second->img(), Qt::LeftButton, {}, QPoint(50, 50));
  // The move is built by hand so that it carries the held left button in its button state. The
  // window then moves by the cursor's offset, 80−50 = 30 across and 90−50 = 40 down.
  QMouseEvent move(QEvent::MouseMove, QPointF(80, 90), second->img()->mapToGlobal(QPointF(80, 90)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(second->img(), &move);
  QCOMPARE(second->pos(), QPoint(twips(1000) + 30, twips(1000) + 40));
  // A double-click closes the viewer. QTRY_VERIFY keeps processing events until the single
  // instance is cleared.
  QTest::mouseDClick(second->img(), Qt::LeftButton);
  QTRY_VERIFY(frmImgShow::instance() == nullptr);
}

// QTEST_MAIN builds the application object that the viewer's widgets need.
QTEST_MAIN(TstModFN)
#include "tst_modfn.moc"
