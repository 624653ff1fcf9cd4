// The inspector picker: everybody listed, former staff too; the choice routed by lblRework; the
// process inspection screen loaded hidden when the choice finds it unloaded.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "toolkit/DialogPrompter.h"
#include "TestSupport.h"
#include "screens/quality/QualityDialogs.h"
#include "screens/quality/frm_S_Gongjung_Test.h"
#include "screens/quality/frm_S_jaju_employee.h"
#include "screens/Screens.h"
#include "toolkit/SpreadView.h"

using namespace mes;
using namespace mes::inspectorpicker;

namespace {

// Clicks the centre of one cell of a 1-based sheet row, so row 1 is model row 0. It uses model
// column 1 because column 0 is hidden (see listsEveryEmployeeByName), and a hidden column gives no
// place on the viewport to click.
void touchRow(frm_S_jaju_employee& w, int row) {
  const QModelIndex i = w.ss->model()->index(row - 1, 1);
  QTest::mouseClick(w.ss->viewport(), Qt::LeftButton, {}, w.ss->visualRect(i).center());
}

// Scans sheet column 2, the employee number, from row 1 to MaxRows and returns the first 1-based
// row whose text matches. It returns -1 when no row matches.
int rowOf(frm_S_jaju_employee& w, const QString& number) {
  for (int r = 1; r <= w.ss->MaxRows(); ++r)
    if (w.ss->sheet()->text(2, r) == number) return r;
  return -1;
}

// Unloads the inspection screen only if it is loaded. It then delivers the pending deferred
// deletions, so anything Unload queued for deletion is gone before the next test checks isLoaded.
void unloadInspection() {
  if (frm_S_Gongjung_Test::isLoaded()) frm_S_Gongjung_Test::instance()->Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TstJajuEmployee : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerScreens(); }
  // Qt Test calls this after every test function. Clearing the rework receiver drops the lambda,
  // which captures a test's local list by reference, before that list goes out of scope.
  void cleanup() {
    unloadInspection();
    setReceiver(Target::Rework, {});
  }
  void listsEveryEmployeeByName();
  void routing_data();
  void routing();
  void closeWritesNothing();
  void noRowTouchedWritesNothing();
  void registeredWithThePrompter();
};

void TstJajuEmployee::listsEveryEmployeeByName() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  frm_S_jaju_employee w;
  // The demo database gives seven employees, former staff included. Column 3 holds the names, and
  // the loop proves they arrive already in sorted order.
  QCOMPARE(w.ss->MaxRows(), 7);
  QStringList names;
  for (int r = 1; r <= w.ss->MaxRows(); ++r) names << w.ss->sheet()->text(3, r);
  QStringList sorted = names;
  sorted.sort();
  QCOMPARE(names, sorted);
  QVERIFY(rowOf(w, "1009") > 0);  // left the company, still offered
  QVERIFY(w.ss->isColumnHidden(0));
}

// Only the exact text "Rework" sends the choice to the rework receiver. A case difference, an
// empty label or a trailing blank all take the choice to the inspection screen instead.
void TstJajuEmployee::routing_data() {
  QTest::addColumn<QString>("lblRework");
  QTest::addColumn<bool>("toRework");
  QTest::newRow("Rework") << "Rework" << true;
  QTest::newRow("lower case") << "rework" << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("trailing blank") << "Rework " << false;
}

void TstJajuEmployee::routing() {
  QFETCH(QString, lblRework);
  QFETCH(bool, toRework);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  QList<InspectorChoice> reworkGot;
  setReceiver(Target::Rework, [&](const InspectorChoice& c) { reworkGot << c; });
  // cleanup leaves the inspection screen unloaded, so in the other branch its being loaded can
  // only come from the choice.
  QVERIFY(!frm_S_Gongjung_Test::isLoaded());

  frm_S_jaju_employee w;
  w.show();
  // The mark is set after show, as a caller would set it on the open picker. Saving must clear it
  // again, as checked below.
  w.lblRework = lblRework;
  touchRow(w, rowOf(w, "1009"));
  w.cmdSave->click();

  QCOMPARE(w.result(), int(QDialog::Accepted));
  QCOMPARE(w.lblRework, QString());
  // The dialog's answer string, parsed back, carries the chosen employee number whichever way the
  // choice was routed.
  QCOMPARE(InspectorChoice::fromAnswer(w.answer())->employeeNo, QString("1009"));
  if (toRework) {
    QCOMPARE(reworkGot.size(), 1);
    QCOMPARE(reworkGot[0].employeeName, QString("오승현"));
    QVERIFY(!frm_S_Gongjung_Test::isLoaded());
  } else {
    QVERIFY(reworkGot.isEmpty());
    // Loaded by the choice, and left hidden.
    QVERIFY(frm_S_Gongjung_Test::isLoaded());
    frm_S_Gongjung_Test* s = frm_S_Gongjung_Test::instance();
    QVERIFY(!s->isVisible());
    QCOMPARE(s->lbl_employee->text(), QString("오승현"));
    QCOMPARE(s->lblemployee_no, QString("1009"));
  }
}

void TstJajuEmployee::closeWritesNothing() {
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  QList<InspectorChoice> reworkGot;
  setReceiver(Target::Rework, [&](const InspectorChoice& c) { reworkGot << c; });
  // Loads the inspection screen and sets a known inspector first, so that any write by the picker
  // would show up as a change.
  frm_S_Gongjung_Test* s = frm_S_Gongjung_Test::instance();
  s->setInspector("최유진", "1004");
  // Closing with Command14 must reject the dialog and leave the answer empty, with no mark and
  // with the rework mark alike. A row is touched first, so a chosen employee is still not written.
  for (const QString& mark : {QString(), kRework}) {
    frm_S_jaju_employee w;
    w.show();
    w.lblRework = mark;
    touchRow(w, 1);
    w.Command14->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(w.answer(), QString());
  }
  QVERIFY(reworkGot.isEmpty());
  QCOMPARE(s->lbl_employee->text(), QString("최유진"));
  QCOMPARE(s->lblemployee_no, QString("1004"));
}

void TstJajuEmployee::noRowTouchedWritesNothing() {
  test::Env env;
  // Emptying B_EMPLOYEE leaves the grid with no row, so save is clicked with nothing chosen. The
  // answer stays empty and the inspection screen is not loaded.
  QVERIFY(env.openDb("QSQLITE", true, {"DELETE FROM B_EMPLOYEE"}));
  frm_S_jaju_employee w;
  w.show();
  w.cmdSave->click();
  QCOMPARE(w.answer(), QString());
  QVERIFY(!frm_S_Gongjung_Test::isLoaded());
}

void TstJajuEmployee::registeredWithThePrompter() {
  registerQualityDialogs();
  QVERIFY(DialogPrompter::hasDialog(kKind));
}

QTEST_MAIN(TstJajuEmployee)
#include "tst_jaju_employee.moc"
