// The log-in: one table of code, password and stored employees against the outcome, the
// message and the user variables; the three attempts; a failing check; the screen's boxes,
// keypad, Enter and exit; the site choice.
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include "TestSupport.h"
#include "data/ModBas.h"
#include "rules/startup/LogIn.h"
#include "rules/startup/StartupTexts.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/startup/FrmLogIn.h"
#include "toolkit/Keypads.h"
#include "toolkit/Navigator.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;
using namespace mes::login;

namespace {

// The cheapest digest accepted: the tests check the comparison, not the cost.
MasterDigest master() {
  // The digest text is written with kFewestIterations and read straight back, and the dereference
  // assumes parse accepts what textOf writes. The tests use code "QUMEN" with a 16-character salt.
  return *MasterDigest::parse(MasterDigest::textOf("QUMEN", "0123456789abcdef", kFewestIterations));
}

// Joins the row tuples into one multi-row INSERT. The rows are raw SQL, so a quote inside a value
// must be doubled, as the apostrophes row does. An empty list gives an empty string instead of an
// INSERT with no VALUES.
QString employees(const QStringList& rows) {
  return rows.isEmpty() ? QString()
                        : "INSERT INTO B_EMPLOYEE (employee_no, pwd, employee_name, emp_power) VALUES " +
                              rows.join(", ");
}

// Empties the global user id, name and the seven rights before each run, so a row that expects
// them empty after a failure cannot pass on values left by an earlier success.
void clearUser() {
  gUserID.clear();
  gUserName.clear();
  for (QString* r : {&gAuthA, &gAuthB, &gAuthC, &gAuthD, &gAuthE, &gAuthF, &gAuthG}) r->clear();
}

// Each table row makes a fresh LogInCheck, so every failing row expects only the first-attempt
// message.
const QString kWrong = text::failedAttempt(1);

// The main screen's stand-in: shows that the log-in hands over to it.
QWidget* registerMainScreen() {
  // The pointer is set only when Navigator calls the factory, so it is null until the list screen
  // is first loaded. The tests rely on mainScreenShown instead of this return value.
  static QWidget* main = nullptr;
  Navigator::add(workorders::kListScreen, [] { return main = new QWidget(); });
  return main;
}
// isLoaded is asked first, so screen() is never called for a screen that was never built. The
// result is true only once the log-in has loaded and shown the list screen.
bool mainScreenShown() {
  return Navigator::isLoaded(workorders::kListScreen) && Navigator::screen(workorders::kListScreen)->isVisible();
}

}  // namespace

class TstLogIn : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test and every data row. Hiding the list screen here keeps a hand-over from
  // an earlier row from counting as this row's.
  void init() {
    clearUser();
    registerMainScreen();
    Navigator::hide(workorders::kListScreen);
  }
  void logInTable_data();
  void logInTable();
  void threeAttempts();
  void failingCheckCountsAsAnAttempt();
  void masterDigestTexts_data();
  void masterDigestTexts();
  void iterationBounds_data();
  void iterationBounds();
  void boxesTakeTheKeypadCut();
  void enterConfirmsOnceAndSuccessHandsOver();
  void exitEnds();
  void siteChoice();
};

void TstLogIn::logInTable_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QStringList>("stored");  // (employee_no, pwd, employee_name, emp_power)
  QTest::addColumn<bool>("withMaster");     // the defaults hold the master digest
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("userId");      // gUserID afterwards; empty after a failure
  QTest::addColumn<QString>("userName");
  QTest::addColumn<QString>("auth");        // gAuthA..G afterwards

  // The stored emp_power is 'A1', yet the employee rows expect every right empty. Only the master
  // row expects "2" in gAuthA..G.
  const QStringList kim = {"('E100', 'PW1', '김철수', 'A1')"};
  const QString hello = QStringLiteral("김철수") + text::kWelcomeSuffix;
  QTest::newRow("employee") << "QSQLITE" << "E100" << "PW1" << kim << true << hello << "E100" << "김철수" << "";
  QTest::newRow("employee, ODBC") << "SQLite3" << "E100" << "PW1" << kim << true << hello << "E100" << "김철수" << "";
  // The match ignores case both ways, and gUserID takes the upper-case form: "e100" typed against
  // "E100" stored, and "E100" typed against "e100" stored, both end as "E100".
  QTest::newRow("typed in lower case") << "QSQLITE" << "e100" << "pw1" << kim << false << hello << "E100" << "김철수" << "";
  QTest::newRow("stored in lower case")
      << "QSQLITE" << "E100" << "PW1" << QStringList{"('e100', 'pw1', '김철수', '')"} << false << hello << "E100"
      << "김철수" << "";
  QTest::newRow("wrong password") << "QSQLITE" << "E100" << "PW2" << kim << true << kWrong << "" << "" << "";
  QTest::newRow("unknown code") << "SQLite3" << "E999" << "PW1" << kim << true << kWrong << "" << "" << "";
  // The master code logs in only when both boxes hold it and the defaults hold its digest. Its
  // welcome has no name before the suffix, and its user id is "QUMEN".
  QTest::newRow("master in lower case")
      << "QSQLITE" << "qumen" << "qumen" << kim << true << text::kWelcomeSuffix << "QUMEN" << "" << "2";
  QTest::newRow("master in one box only") << "QSQLITE" << "QUMEN" << "PW1" << kim << true << kWrong << "" << "" << "";
  QTest::newRow("master disabled without its digest")
      << "QSQLITE" << "QUMEN" << "QUMEN" << kim << false << kWrong << "" << "" << "";
  // A stored employee with the master's code logs in with that employee's own password and name,
  // even with the master digest present.
  QTest::newRow("master is also an employee's code")
      << "QSQLITE" << "QUMEN" << "X1" << QStringList{"('QUMEN', 'X1', '관리', '')"} << true
      << QStringLiteral("관리") + text::kWelcomeSuffix << "QUMEN" << "관리" << "";
  QTest::newRow("apostrophes are values")
      << "SQLite3" << "o'neil" << "a'b" << QStringList{"('O''NEIL', 'A''B', '오닐', '')"} << true
      << QStringLiteral("오닐") + text::kWelcomeSuffix << "O'NEIL" << "오닐" << "";
  // Both strings must end as an ordinary wrong code: the quotes in the typed text are taken as
  // values, never as SQL.
  QTest::newRow("quote trick") << "QSQLITE" << "' OR '1'='1" << "' OR '1'='1" << kim << true << kWrong << "" << ""
                               << "";
  QTest::newRow("comment trick") << "SQLite3" << "E100'--" << "" << kim << true << kWrong << "" << "" << "";
  QTest::newRow("empty boxes") << "QSQLITE" << "" << "" << kim << true << kWrong << "" << "" << "";
  // With two matching rows, the first row's name is the one used.
  QTest::newRow("two rows alike: the first")
      << "QSQLITE" << "E100" << "PW1" << QStringList{"('E100', 'PW1', '첫째', '')", "('E100', 'PW1', '둘째', '')"}
      << true << QStringLiteral("첫째") + text::kWelcomeSuffix << "E100" << "첫째" << "";
}

void TstLogIn::logInTable() {
  QFETCH(QString, driver);
  QFETCH(QString, code);
  QFETCH(QString, password);
  QFETCH(QStringList, stored);
  QFETCH(bool, withMaster);
  QFETCH(QString, message);
  QFETCH(QString, userId);
  QFETCH(QString, userName);
  QFETCH(QString, auth);
  test::Env env;
  QVERIFY(env.openDb(driver, false, {employees(stored)}));
  LogInCheck check(withMaster ? std::optional(master()) : std::nullopt);
  const auto outcome = check.confirm(code, password);
  // An empty expected userId marks a failing row, which must give TryAgain; every other row must
  // give LoggedIn.
  QCOMPARE(outcome, userId.isEmpty() ? LogInCheck::Outcome::TryAgain : LogInCheck::Outcome::LoggedIn);
  QCOMPARE(env.prompts.asked.size(), 1);
  const PromptRequest& box = env.prompts.asked[0];
  QCOMPARE(box.text, message);
  // Exactly one box per confirm: the failure title after a wrong entry, otherwise the notice
  // title.
  QCOMPARE(box.title, userId.isEmpty() ? text::kFailedTitle : QStringLiteral("알림"));
  QCOMPARE(box.icon, PromptIcon::Information);
  QCOMPARE(gUserID, userId);
  QCOMPARE(gUserName, userName);
  for (const QString* r : {&gAuthA, &gAuthB, &gAuthC, &gAuthD, &gAuthE, &gAuthF, &gAuthG}) QCOMPARE(*r, auth);
  // The row count is unchanged, so a log-in, failed or not, never writes to B_EMPLOYEE.
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM B_EMPLOYEE").toInt(), int(stored.size()));
  QVERIFY(env.terminated.isEmpty());
  // A wrong code is no error: nothing is logged.
  QVERIFY(env.readFile("202612.err").isEmpty());
}

void TstLogIn::threeAttempts() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, {employees({"('E100', 'PW1', '김철수', '')"})}));
  LogInCheck check(master());
  // The first two failures keep the program and its connection alive.
  QCOMPARE(check.confirm("E100", "X"), LogInCheck::Outcome::TryAgain);
  QCOMPARE(check.confirm("E100", "Y"), LogInCheck::Outcome::TryAgain);
  QVERIFY(env.terminated.isEmpty());
  QVERIFY(gAdoCn().isOpen());
  // The third failure ends the program with code 0, closes the database connection and leaves
  // gUserID empty. Its box is the critical one, not the earlier information box.
  QCOMPARE(check.confirm("E100", "Z"), LogInCheck::Outcome::Ended);
  QStringList texts;
  for (const PromptRequest& r : env.prompts.asked) texts << r.text;
  QCOMPARE(texts, (QStringList{QStringLiteral("로그인실패! (1회) 다시 확인하여 주시기 바랍니다."),
                               QStringLiteral("로그인실패! (2회) 다시 확인하여 주시기 바랍니다."),
                               QStringLiteral("비밀번호 3회 오류입니다. 프로그램을 종료합니다.")}));
  QCOMPARE(env.prompts.asked.last().icon, PromptIcon::Critical);
  QCOMPARE(env.prompts.asked.last().title, QStringLiteral("로그인실패"));
  QCOMPARE(env.terminated, QList<int>{0});
  QVERIFY(!gAdoCn().isOpen());
  QVERIFY(gUserID.isEmpty());
}

void TstLogIn::failingCheckCountsAsAnAttempt() {
  // Two ways for the check itself to fail: with nullName false the employee table is dropped, and
  // with true the matching row has a NULL name.
  for (const bool nullName : {false, true}) {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, {employees({"('E100', 'PW1', NULL, '')"})}));
    if (!nullName) QVERIFY(env.exec("DROP TABLE B_EMPLOYEE"));
    LogInCheck check(std::nullopt);
    QCOMPARE(check.confirm("E100", "PW1"), LogInCheck::Outcome::TryAgain);
    // After the one confirm, attempt() reads 2, and the box shown is the plain first-failure text,
    // not an error. The cause goes only to the log.
    QCOMPARE(check.attempt(), 2);
    QVERIFY(gUserID.isEmpty());
    QCOMPARE(env.prompts.asked.last().text, kWrong);
    const QByteArray log = env.readFile("202612.err");
    QVERIFY2(log.contains("ERR LOCATION :  로그인 / "), log.constData());
    if (nullName) QVERIFY(log.contains("Invalid use of Null"));
    else QVERIFY(log.contains("B_EMPLOYEE"));
  }
}

// Each row changes one part of a digest written with 1000 iterations: the scheme name, the
// iteration field, a 4-character salt, or the digest cut by two characters.
void TstLogIn::masterDigestTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  const QString good = MasterDigest::textOf("QUMEN", "0123456789abcdef", 1000);
  QTest::newRow("as written") << good << true;
  QTest::newRow("blanks around") << "  " + good + " " << true;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("the code itself") << "QUMEN" << false;
  QTest::newRow("another scheme") << QString(good).replace("pbkdf2-sha256", "md5") << false;
  QTest::newRow("no iterations") << QString(good).replace("$1000$", "$0$") << false;
  QTest::newRow("short salt") << MasterDigest::textOf("QUMEN", "salt", 1000) << false;
  QTest::newRow("cut digest") << good.left(good.size() - 2) << false;
}

void TstLogIn::masterDigestTexts() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  const auto d = MasterDigest::parse(text);
  // The match is exact: a lower-case code or a trailing blank is refused.
  QCOMPARE(d.has_value(), valid);
  if (!valid) return;
  QVERIFY(d->matches("QUMEN"));
  QVERIFY(!d->matches("qumen"));
  QVERIFY(!d->matches("QUMEN "));
  // The text holds no trace of the code in the clear.
  QVERIFY(!text.contains("QUMEN", Qt::CaseInsensitive));

  // Read from the defaults file; without the key the master code is disabled.
  test::Env env;
  // The digest is read from MASTERHASH under [LOGIN]. A defaults file without that key gives no
  // master digest.
  env.writeFile("defaults.ini", "[LOGIN]\r\nMASTERHASH=" + text.toUtf8() + "\r\n");
  QVERIFY(masterDigestFromDefaults().has_value());
  env.writeFile("defaults.ini", "[DB_SETTING]\r\nDBNAME=X\r\n");
  QVERIFY(!masterDigestFromDefaults().has_value());
  // The standard PBKDF2-HMAC-SHA256, so any tool can write the digest.
  QVERIFY(MasterDigest::textOf("password", "salt", 1)
              .endsWith("$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
  // Covers equal inputs, a differing last character, and differing lengths.
  QVERIFY(constantTimeEquals("abc", "abc"));
  QVERIFY(!constantTimeEquals("abc", "abd"));
  QVERIFY(!constantTimeEquals("abc", "abcd"));
}

void TstLogIn::iterationBounds_data() {
  QTest::addColumn<QString>("count");
  QTest::addColumn<bool>("accepted");
  // The accepted range is 1000 to 10000000 inclusive, checked one past each end. The last rows
  // check counts past that range: one too large for 32 bits, and a negative one.
  QTest::newRow("999: too cheap") << "999" << false;
  QTest::newRow("1,000: the fewest") << "1000" << true;
  QTest::newRow("10,000,000: the most") << "10000000" << true;
  QTest::newRow("10,000,001: too slow") << "10000001" << false;
  QTest::newRow("2e9 would hold a log-in for hours") << "2000000000" << false;
  QTest::newRow("past a 32-bit number") << "99999999999" << false;
  QTest::newRow("negative") << "-5000" << false;
}

// A count outside the bounds is no master code, and the defaults file's mistake is logged.
void TstLogIn::iterationBounds() {
  QFETCH(QString, count);
  QFETCH(bool, accepted);
  test::Env env;
  // Only the count is changed: parse reads it, it never derives the digest.
  const QString text = MasterDigest::textOf("QUMEN", "0123456789abcdef", 1000).replace("$1000$", "$" + count + "$");
  env.writeFile("defaults.ini", "[LOGIN]\r\nMASTERHASH=" + text.toUtf8() + "\r\n");
  const auto d = masterDigestFromDefaults();
  QCOMPARE(d.has_value(), accepted);
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  if (accepted) {
    // An accepted count is kept as read: "10000000" gives iterations 10000000, and nothing is
    // logged.
    QCOMPARE(d->iterations, count.toInt());
    QVERIFY(log.isEmpty());
  } else {
    // A refused count names its value and the bounds in the log. The field at index 3 of the text
    // split at '$' must not appear there.
    QVERIFY2(log.contains("[LOGIN] MASTERHASH: iteration count " + count + " outside 1000 to 10000000"), qPrintable(log));
    // The log names the count, never the digest.
    QVERIFY(!log.contains(text.section('$', 3)));
  }
}

void TstLogIn::boxesTakeTheKeypadCut() {
  test::Env env;
  FrmLogIn w(std::nullopt);
  w.show();
  QCOMPARE(w.geometry(), twipsRect(4080, 2100, 9840, 10785));
  QCOMPARE(w.txt_member_pass->echoMode(), QLineEdit::Password);
  // Four queued keypad answers: the first two are longer than the boxes allow, and the two empty
  // ones act as cancels.
  env.prompts.answer({"ABCDEFGHIJKL", "123456789", "", ""});
  QTest::mouseClick(w.txt_member_code, Qt::LeftButton);
  // "ABCDEFGHIJKL" is cut to its first 10 characters. The password "123456789" is cut to 8.
  QCOMPARE(w.txt_member_code->text(), QString("ABCDEFGHIJ"));
  // A value is planted here so the later empty check proves the password box clears the keypad's
  // result itself.
  frmKey2_EnglishandNum::KEYPAD_no = "stale";
  QTest::mouseClick(w.txt_member_pass, Qt::LeftButton);
  QCOMPARE(w.txt_member_pass->text(), QString("12345678"));
  QCOMPARE(w.txt_member_pass->displayText(), QString("********"));
  // The star leaves the box its grey.
  QCOMPARE(w.txt_member_pass->grab().toImage().pixelColor(2, 2), QColor(229, 229, 229));
  // The password is not left in the keypad's result.
  QCOMPARE(frmKey2_EnglishandNum::KEYPAD_no, QString());
  // A cancelled keypad leaves either box as it was.
  QTest::mouseClick(w.txt_member_code, Qt::LeftButton);
  QTest::mouseClick(w.txt_member_pass, Qt::LeftButton);
  QCOMPARE(w.txt_member_code->text(), QString("ABCDEFGHIJ"));
  QCOMPARE(w.txt_member_pass->text(), QString("12345678"));
  QCOMPARE(env.prompts.asked.size(), 4);
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(env.prompts.asked[i].kind, dialog::KeypadEnglishAndNum);
    // Only the odd requests, the password clicks, ask for a masked keypad.
    QCOMPARE(env.prompts.asked[i].args.value(dialog::MaskedArg).toBool(), i % 2 == 1);
  }
  // The hidden digit keys work on the box last touched, within its limit.
  w.fpBtn_1_Click(10);
  // Index 10 removes the last character, "12345678" to "1234567". Index 0 appends "0", giving
  // "12345670". Index 9 would make 9 characters, so the 8-character limit leaves the text as it
  // is.
  QCOMPARE(w.txt_member_pass->text(), QString("1234567"));
  w.fpBtn_1_Click(0);
  w.fpBtn_1_Click(9);
  QCOMPARE(w.txt_member_pass->text(), QString("12345670"));
  for (TouchButton* b : w.fpBtn_1) QVERIFY(!b->isVisible());
}

void TstLogIn::enterConfirmsOnceAndSuccessHandsOver() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", false, {employees({"('E100', 'PW1', '김철수', '')"})}));
  QPointer<FrmLogIn> w = new FrmLogIn(std::nullopt);
  w->show();
  w->txt_member_code->setText("E100");
  w->txt_member_pass->setText("BAD");
  // Enter from the box with the focus, from a button with the focus, and on the window.
  w->txt_member_pass->setFocus();
  // Each of the three Enter paths adds exactly one box, so a single key press confirms only once.
  QTest::keyClick(w->txt_member_pass, Qt::Key_Return);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, text::failedAttempt(1));
  QTest::keyClick(w->btn_ok, Qt::Key_Enter);
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[1].text, text::failedAttempt(2));
  QVERIFY(w->isVisible());
  QVERIFY(!mainScreenShown());
  w->txt_member_pass->setText("PW1");
  // The third confirm succeeds: the welcome box appears, gUserID is set, the list screen shows,
  // and the form deletes itself, which nulls the QPointer.
  QTest::keyClick(w.data(), Qt::Key_Return);
  QCOMPARE(env.prompts.asked.size(), 3);
  QCOMPARE(env.prompts.asked[2].text, QStringLiteral("김철수") + text::kWelcomeSuffix);
  QCOMPARE(gUserID, QString("E100"));
  QVERIFY(mainScreenShown());
  QTRY_VERIFY(w.isNull());  // closed and gone
  QVERIFY(env.terminated.isEmpty());
}

void TstLogIn::exitEnds() {
  test::Env env;
  FrmLogIn w(std::nullopt);
  w.show();
  QTest::mouseClick(w.btn_exit, Qt::LeftButton);
  // Exit ends with code 0 without asking anything.
  QCOMPARE(env.terminated, QList<int>{0});
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstLogIn::siteChoice() {
  test::Env env;
  QVERIFY(env.openDb());
  // gDBName is reset before each label, so the new value must come from the click. Each click
  // shows the main screen and closes the chooser while keeping the same open connection.
  for (const auto& [label, name] : {std::pair{"lbl_vro", "MES_VRO"}, std::pair{"lbl_dizaziri", "MES_DIZAZIRI"}}) {
    Navigator::hide(workorders::kListScreen);
    gDBName = "MES_TEST";
    QPointer<frm_S_Login> w = new frm_S_Login();
    w->show();
    QCOMPARE(w->size(), QSize(twips(12045), twips(2730)));
    const QString connection = gAdoCn().connectionName();
    QTest::mouseClick(w->findChild<QLabel*>(label), Qt::LeftButton);
    QCOMPARE(gDBName, QString(name));
    QVERIFY(mainScreenShown());
    QTRY_VERIFY(w.isNull());
    // The choice does not reconnect.
    QVERIFY(gAdoCn().isOpen());
    QCOMPARE(gAdoCn().connectionName(), connection);
  }
}

QTEST_MAIN(TstLogIn)
#include "tst_login.moc"
