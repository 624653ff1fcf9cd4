// The defect and downtime entry windows driven as a worker drives them: quantities on the
// keypad, a remark typed, a cell emptied by the Delete key, "등록", and a save that fails.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"
#include "TouchFixture.h"
#include "production/EntryFixture.h"
#include "rules/production/ProductionTexts.h"
#include "screens/production/ProductionDialogs.h"
#include "screens/production/frm_S_badqty.h"
#include "screens/production/frm_S_bigadong2.h"
#include "toolkit/DialogPrompter.h"
#include "toolkit/SpreadView.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::entry;

namespace {

// Keys a quantity into row r as the worker does: a touch on the cell, the keypad's entry.
void key(test::Env& env, EntryGridDialog& w, const QString& colId, int r, const QString& entry) {
  env.prompts.answer(entry);
  test::clickCell(w.ss, colId, r);
}

// Types text into a cell from the keyboard and leaves it with Enter.
void type(EntryGridDialog& w, const QString& colId, int r, const QString& text) {
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  w.ss->setFocus();
  w.ss->SetActiveCell(w.ss->GetColFromID(colId), r);
  // Keys go to whatever has the focus: the cell's editor once the first one opened it.
  for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Gives the run's process more defect codes than the window shows at once.
bool moreCodesThanShown(test::Env& env) {
  for (int i = 10; i < 30; ++i)
    if (!env.exec(QString("INSERT INTO B_PROCESSBAD VALUES ('C%1', '긴 이름의 부적합 %1')").arg(i)) ||
        !env.exec(QString("INSERT INTO B_PROCESSBAD1 VALUES ('C%1', 'P100')").arg(i)))
      return false;
  return true;
}

QStringList quantities(const EntryGridDialog& w) {
  QStringList q;
  for (const Row& r : w.rows()) q << r.code + "=" + r.qtyText;
  return q;
}

}  // namespace

class TstEntryWindows : public QObject {
  Q_OBJECT
 private slots:
  void defectEntrySaves();
  void defectEntryFailureKeepsEdits();
  void downtimeEntry();
  void endedMeanwhileIsRefused();
  void typedQuantities_data();
  void typedQuantities();
  void windowsFitThePanel();
  void openedThroughThePromptSeam();
  void fingerScrollsTheCodesAndATapOpensTheKeypad();
};

void TstEntryWindows::defectEntrySaves() {
  test::Env env;
  env.clock.set(test::kFixtureNow);
  QVERIFY(test::openPlant(env, "QSQLITE"));
  frm_S_badqty w(test::runKeys());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(quantities(w), QStringList({"B01=3", "B02=0", "ER999=0"}));
  // Only the name, quantity and remark show.
  QStringList shown;
  for (int c = 1; c <= w.ss->MaxCols(); ++c)
    if (!w.ss->isColumnHidden(c - 1)) shown << w.cells().GetColID(c);
  QCOMPARE(shown, QStringList({"부적합명", "수량", "비고"}));

  key(env, w, defects::col::kQty, 1, "4");
  key(env, w, defects::col::kQty, 2, "0002");
  // Closing the keypad leaves the cell; a quantity no column holds is refused.
  key(env, w, defects::col::kQty, 2, "");
  key(env, w, defects::col::kQty, 2, "2147483648");
  QCOMPARE(env.prompts.asked.last().text, production::text::kQuantityRefused);
  // A touch on the name opens nothing.
  test::clickCell(w.ss, defects::col::kName, 1);
  type(w, defects::col::kRemark, 2, "it's -- fine;");
  // The Delete key empties ER999's quantity: it counts as 0.
  key(env, w, defects::col::kQty, 3, "9");
  w.ss->setFocus();
  w.ss->SetActiveCell(w.ss->GetColFromID(defects::col::kQty), 3);
  QTest::keyClick(w.ss, Qt::Key_Delete);
  QCOMPARE(quantities(w), QStringList({"B01=4", "B02=2", "ER999="}));
  QCOMPARE(int(env.prompts.asked.size()), 6);

  w.cmdSave->click();
  QCOMPARE(w.result(), int(QDialog::Accepted));
  QCOMPARE(w.answer(), QString("6"));
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER").toInt(), 6);
  QCOMPARE(env.scalar("SELECT Bigo FROM P_BADQTY WHERE ProcessBad_code = 'B02' AND Op_seq_sub = ?", {test::kRun})
               .toString(),
           QString("it's -- fine;"));
  QCOMPARE(env.scalar("SELECT Last_Time FROM P_BADQTY WHERE idx = 17").toString(), QString("143012"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM P_BADQTY WHERE ProcessBad_code = 'ER999'").toInt(), 0);
}

void TstEntryWindows::defectEntryFailureKeepsEdits() {
  test::Env env;
  QVERIFY(test::openPlant(env, "QSQLITE"));
  QVERIFY(env.exec("CREATE TRIGGER refuse BEFORE UPDATE OF Bad_Qty ON P_SANGSAN_MASTER "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  frm_S_badqty w(test::runKeys());
  w.show();
  key(env, w, defects::col::kQty, 2, "2");
  w.cmdSave->click();
  // One box, the database's; the window stays with what was keyed and nothing is stored.
  QCOMPARE(int(env.prompts.asked.size()), 2);
  QCOMPARE(env.prompts.asked.last().kind, kMessageBox);
  QVERIFY(env.prompts.asked.last().text.contains("refused"));
  QVERIFY(w.isVisible());
  QVERIFY(w.answer().isEmpty());
  QCOMPARE(quantities(w), QStringList({"B01=3", "B02=2", "ER999=0"}));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM P_BADQTY WHERE ProcessBad_code = 'B02'").toInt(), 1);

  // The run is gone meanwhile: the window says the save failed, once.
  QVERIFY(env.exec("DROP TRIGGER refuse"));
  QVERIFY(env.exec("DELETE FROM P_SANGSAN_MASTER"));
  w.cmdSave->click();
  QCOMPARE(env.prompts.asked.last().text, production::text::kSaveFailed);
  QCOMPARE(int(env.prompts.asked.size()), 3);
  QVERIFY(w.isVisible());
}

void TstEntryWindows::downtimeEntry() {
  test::Env env;
  env.clock.set(test::kFixtureNow);
  QVERIFY(test::openPlant(env, "QSQLITE"));
  frm_S_bigadong2 w(test::runKeys("4"));
  QCOMPARE(w.lblEmployee_su, QString("4"));
  QCOMPARE(w.lblProcess_code, QString("P100"));
  QCOMPARE(quantities(w), QStringList({"D01=3", "D02=0", "D03=0"}));
  key(env, w, downtime::col::kMinutes, 2, "15");
  key(env, w, downtime::col::kMinutes, 1, "0");
  w.cmdSave->click();
  QCOMPARE(w.result(), int(QDialog::Accepted));
  QVERIFY(w.answer().isEmpty());
  QCOMPARE(env.scalar("SELECT Min || '/' || employee_su || '/' || Biga_date || '/' || EquipMent_Code FROM "
                      "P_BIGADONG WHERE bigadong_code = 'D02'")
               .toString(),
           QString("15/4/2024-01-05/E01"));
  QCOMPARE(env.scalar("SELECT COUNT(*) FROM P_BIGADONG WHERE bigadong_code = 'D01'").toInt(), 0);

  // No cause at all: "등록" closes without a word.
  QVERIFY(env.exec("DELETE FROM B_BIGADONG"));
  frm_S_bigadong2 empty(test::runKeys());
  QCOMPARE(empty.ss->MaxRows(), 0);
  empty.cmdSave->click();
  QCOMPARE(empty.result(), int(QDialog::Accepted));
  QCOMPARE(int(env.prompts.asked.size()), 2);
}

// Both windows opened on a run that another panel ends before they save: the save is refused
// with the window's save failure, writes nothing and keeps what was keyed.
void TstEntryWindows::endedMeanwhileIsRefused() {
  test::Env env;
  QVERIFY(test::openPlant(env, "QSQLITE"));
  frm_S_badqty defectsWindow(test::runKeys());
  frm_S_bigadong2 downtimeWindow(test::runKeys());
  defectsWindow.show();
  downtimeWindow.show();
  key(env, defectsWindow, defects::col::kQty, 2, "2");
  key(env, downtimeWindow, downtime::col::kMinutes, 2, "15");
  QVERIFY(env.exec("UPDATE P_SANGSAN_MASTER SET Edate = '2024-01-05', Etime = '14:20', Bad_Qty = 3"));
  const QString defectRows = test::storedRows(env, true), downtimeRows = test::storedRows(env, false);
  for (EntryGridDialog* w : std::initializer_list<EntryGridDialog*>{&defectsWindow, &downtimeWindow}) {
    const qsizetype asked = env.prompts.asked.size();
    w->cmdSave->click();
    QCOMPARE(env.prompts.asked.size(), asked + 1);
    QCOMPARE(env.prompts.asked.last().text, production::text::kSaveFailed);
    QVERIFY(w->isVisible());
  }
  QVERIFY(defectsWindow.answer().isEmpty());
  QCOMPARE(quantities(defectsWindow), QStringList({"B01=3", "B02=2", "ER999=0"}));
  QCOMPARE(test::storedRows(env, true), defectRows);
  QCOMPARE(test::storedRows(env, false), downtimeRows);
  QCOMPARE(env.scalar("SELECT Bad_Qty FROM P_SANGSAN_MASTER").toInt(), 3);
}

void TstEntryWindows::typedQuantities_data() {
  QTest::addColumn<bool>("defects");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("cell");  // the second code's quantity cell afterwards
  QTest::addColumn<bool>("refused");
  for (const bool defects : {true, false}) {
    const char* e = defects ? "defects" : "downtime";
    QTest::addRow("%s: whole", e) << defects << "7" << "7" << false;
    QTest::addRow("%s: as the keypad writes it", e) << defects << "007" << "7" << false;
    // The grid would show it rounded and the save would store it cut down.
    QTest::addRow("%s: a fraction", e) << defects << "1.5" << "0" << true;
    QTest::addRow("%s: past the columns", e) << defects << "99999999999" << "0" << true;
    QTest::addRow("%s: negative", e) << defects << "-3" << "0" << true;
  }
}

void TstEntryWindows::typedQuantities() {
  // A quantity typed from a keyboard passes the keypad's check: what the grid shows is saved.
  QFETCH(bool, defects);
  QFETCH(QString, typed);
  QFETCH(QString, cell);
  QFETCH(bool, refused);
  test::Env env;
  QVERIFY(test::openPlant(env, "QSQLITE"));
  std::unique_ptr<EntryGridDialog> w;
  if (defects)
    w = std::make_unique<frm_S_badqty>(test::runKeys());
  else
    w = std::make_unique<frm_S_bigadong2>(test::runKeys());
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  type(*w, defects ? defects::col::kQty : downtime::col::kMinutes, 2, typed);
  QCOMPARE(w->rows().value(1).qtyText, cell);
  // "등록" at once: a refusal not told yet is told now, and nothing is saved.
  w->cmdSave->click();
  QCOMPARE(int(env.prompts.asked.size()), refused ? 1 : 0);
  if (refused) {
    QCOMPARE(env.prompts.asked.last().text, production::text::kQuantityRefused);
    QVERIFY(w->isVisible());
    // Told once.
    QCoreApplication::processEvents();
    QCOMPARE(int(env.prompts.asked.size()), 1);
    w->cmdSave->click();
  }
  QCOMPARE(w->result(), int(QDialog::Accepted));
  const QString second = defects ? "B02" : "D02";
  const QString stored = test::storedRows(env, defects);
  QCOMPARE(stored.contains(second + "="), cell != "0");
  if (cell != "0") QVERIFY2(stored.contains(second + "=" + cell), qPrintable(stored));
  if (defects) QCOMPARE(w->answer(), QString::number(3 + cell.toInt()));
}

void TstEntryWindows::windowsFitThePanel() {
  test::Env env;
  QVERIFY(test::openPlant(env, "QSQLITE"));
  QVERIFY(moreCodesThanShown(env));
  // Scaled as the full screens are, from the smallest panel to the largest.
  for (const QSize panel : {QSize(1024, 768), QSize(1920, 1080)}) {
    setScreenScale(fitScale(28500, 15600, panel));
    frm_S_badqty defects(test::runKeys());
    frm_S_bigadong2 downtime(test::runKeys());
    for (EntryGridDialog* w : std::initializer_list<EntryGridDialog*>{&defects, &downtime}) {
      // Whole: every shown column in sight, the list scrolling only down.
      w->show();
      QVERIFY(QTest::qWaitForWindowExposed(w));
      QCOMPARE(w->ss->horizontalScrollBar()->maximum(), 0);
      w->hide();
      QVERIFY(w->width() <= panel.width() && w->height() <= panel.height());
      for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(w)) QVERIFY2(w->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    QCOMPARE(defects.size(), QSize(twips(13335), twips(9060)));
  }
  setScreenScale(1.0);
}

void TstEntryWindows::openedThroughThePromptSeam() {
  test::Env env;
  QVERIFY(test::openPlant(env, "QSQLITE"));
  registerProductionDialogs();
  DialogPrompter real;
  PromptRequest r;
  r.kind = defects::kWindow;
  r.args = test::runKeys().toArgs();
  // The real window opens on the run asked for; "등록" answers the total, closing answers nothing.
  for (const bool saving : {true, false}) {
    QTimer::singleShot(0, [saving] {
      auto* w = qobject_cast<frm_S_badqty*>(QApplication::activeModalWidget());
      if (!w || w->run.lblOp_seq_sub != test::kRun) {  // not the window asked for: fail, not hang
        QApplication::activeModalWidget()->close();
        return;
      }
      (saving ? w->cmdSave : w->Command14)->click();
    });
    QCOMPARE(real.ask(r), saving ? QString("3") : QString());
  }
  r.kind = downtime::kWindow;
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<frm_S_bigadong2*>(QApplication::activeModalWidget());
    if (!w || w->lblEmployee_su != "3") {
      QApplication::activeModalWidget()->close();
      return;
    }
    w->cmdSave->click();
  });
  QCOMPARE(real.ask(r), QString());
  QCOMPARE(env.scalar("SELECT Last_Date FROM P_BIGADONG WHERE idx = 17").toString(), env.clock.today());
}

QTEST_MAIN(TstEntryWindows)
void TstEntryWindows::fingerScrollsTheCodesAndATapOpensTheKeypad() {
  test::Env env;
  QVERIFY(test::openPlant(env, "QSQLITE"));
  QVERIFY(moreCodesThanShown(env));
  frm_S_badqty w(test::runKeys());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.ss->verticalScrollBar()->maximum() > 0);
  const int ranOn = test::flick(w.ss, 0.5);
  QVERIFY2(ranOn > 0, qPrintable(QString::number(ranOn)));
  QVERIFY(env.prompts.asked.isEmpty());
  // Stopped by a touch, which keys nothing.
  test::tap(w.ss, w.ss->viewport()->rect().center());
  QTRY_COMPARE(QScroller::scroller(w.ss->viewport())->state(), QScroller::Inactive);
  QVERIFY(env.prompts.asked.isEmpty());
  // A tap on a quantity opens the keypad for that row, as a touch always has.
  const int qty = w.ss->GetColFromID(defects::col::kQty) - 1;
  const QPoint onCell(w.ss->columnViewportPosition(qty) + w.ss->columnWidth(qty) / 2, w.ss->viewport()->height() / 2);
  const int row = w.ss->rowAt(onCell.y()) + 1;
  QVERIFY(row > 1);
  env.prompts.answer("6");
  test::tap(w.ss, onCell);
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(w.cells().ValueWithColID(defects::col::kQty, row), QString("6"));
}

#include "tst_entrywindows.moc"
