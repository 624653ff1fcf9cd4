// The report screens driven as a worker drives them at the terminal 10.0.0.1: opened from the
// list buttons of the main, production and report screens, narrowed by a process button and
// refreshed, the production list's date picker, print counts and keypad, and the move ticket
// and box label printed from its rows.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFile>
#include <QTableView>
#include <QToolButton>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "PtyPrinter.h"
#include "ReportFixture.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "rules/production/RunHandOver.h"
#include "rules/reports/ReportLists.h"
#include "rules/reports/ReportTexts.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/Screens.h"
#include "screens/reports/frm_S_Report_Sangsan.h"
#include "screens/reports/frm_S_Report_badqty.h"
#include "screens/reports/frm_S_Report_bigadong.h"
#include "toolkit/MessageDialogs.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;
using namespace mes::reports;
using namespace mes::test::reports;

namespace {

const QStringList kAllScreens = {kBadqtyScreen, kBigadongScreen, kSangsanScreen, workorders::kListScreen,
                                 workorders::kRegistrationScreen, dayreport::kFormName};

// A terminal with the report fixture, its address in conf.ini.
struct Terminal {
  test::Env env;

  bool open(const QString& address = kHere, const QStringList& extraSql = {}) {
    env.writeFile("conf.ini", ("[WORK_INFO]\r\nIPADDRESS=" + address + "\r\n").toUtf8());
    env.clock.set(QDateTime(kToday, QTime(10, 0)));
    return env.openDb("QSQLITE", false, reportFixture() + extraSql);
  }
  ~Terminal() {
    // The screens stay loaded for the program's life; a test's life is shorter.
    for (const QString& key : kAllScreens)
      if (Navigator::isLoaded(key)) delete Navigator::screen(key);
  }

  template <class Screen>
  Screen* report(const QString& key) {
    Navigator::open(key, ListOpen{});
    return Navigator::screen<Screen>(key);
  }

  static QStringList shown(const ReportFrame* w) {
    QStringList out;
    for (const TouchButton* b : w->btnEquipment)
      if (!b->isHidden()) out << b->text();
    return out;
  }
  static QList<bool> chosen(const ReportFrame* w) {
    QList<bool> out;
    for (const TouchButton* b : w->btnEquipment) out << b->isChosen();
    return out;
  }
  static QString cell(const ReportFrame* w, const QString& id, int row) {
    return w->ss->sheet()->text(w->ss->GetColFromID(id), row);
  }
  static QStringList column(const ReportFrame* w, const QString& id) {
    QStringList out;
    for (int r = 1; r <= w->ss->MaxRows(); ++r) out << cell(w, id, r);
    out.sort();
    return out;
  }
  static int rowOf(const ReportFrame* w, const QString& run) {
    for (int r = 1; r <= w->ss->MaxRows(); ++r)
      if (cell(w, col::kRunNo, r) == run) return r;
    return 0;
  }
};

QList<bool> only(int i) {
  QList<bool> out(kProcessButtons, false);
  if (i >= 0) out[i] = true;
  return out;
}

}  // namespace

class TstReportScreens : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { registerScreens(); }
  void openedFromEveryListButton();
  void processButtonNarrowsRefreshWidens();
  void addressThatServesNothing();
  void buttonsReadOnceWithEveryListLoad_data();
  void buttonsReadOnceWithEveryListLoad();
  void firstSevenProcessesByName();
  void pickerTakesEffectAtTheNextReload();
  void pickersCalendar_data();
  void pickersCalendar();
  void printCountsAndTheirKeypad();
  void moveTicketOfTheActiveRow();
  void boxLabelOfTheTouchedRow();
  void exitAsks();
  void wholeOnEveryPanel_data();
  void wholeOnEveryPanel();
};

void TstReportScreens::openedFromEveryListButton() {
  Terminal t;
  QVERIFY(t.open());
  // The main screen's hidden "실적내역" brings the production list in front of it.
  auto* list = Navigator::show(workorders::kListScreen);
  const QList<TouchButton*> mainBar = list->findChildren<TouchButton*>();
  auto byCaption = [](const QList<TouchButton*>& buttons, const QString& caption) -> TouchButton* {
    for (TouchButton* b : buttons)
      if (b->text() == caption) return b;
    return nullptr;
  };
  TouchButton* mainRuns = byCaption(mainBar, "실적내역");
  QVERIFY(mainRuns && mainRuns->isHidden());
  mainRuns->click();
  auto* runs = Navigator::screen<frm_S_Report_Sangsan>(kSangsanScreen);
  QVERIFY(runs->isVisible());
  QVERIFY(list->isVisible());  // it stays shown behind
  QCOMPARE(Terminal::column(runs, col::kRunNo), (QStringList{"R1", "R5", "R7"}));
  QVERIFY(runs->btnJakupList->isChosen());
  QCOMPARE(runs->lblWC_name->text(), QString("실적내역 전체조회"));

  // The report screens' bars reach one another; each opening refreshes the list.
  runs->btnBadList->click();
  auto* defects = Navigator::screen<frm_S_Report_badqty>(kBadqtyScreen);
  QVERIFY(defects->isVisible());
  QCOMPARE(Terminal::column(defects, col::kRunNo), QStringList{"R1"});
  QVERIFY(defects->btnBadList->isChosen());
  QVERIFY(!defects->btnJakupList->isChosen());
  defects->btnBigadongList->click();
  auto* downtime = Navigator::screen<frm_S_Report_bigadong>(kBigadongScreen);
  QVERIFY(downtime->isVisible());
  QCOMPARE(Terminal::column(downtime, col::kRunNo2), (QStringList{"R1", "R1", "R2"}));
  QCOMPARE(downtime->lblWC_name->text(), QString("비가동내역 전체조회"));
  // Nothing hides a report screen: they all stay shown behind the newest one.
  QVERIFY(runs->isVisible() && defects->isVisible());

  // A row saved after the screen was first built shows at its next opening.
  QVERIFY(t.env.exec("INSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code) "
                     "VALUES ('R7', 'B02', 4, 'P10')"));
  downtime->btnBadList->click();
  QCOMPARE(Terminal::column(defects, col::kRunNo), (QStringList{"R1", "R7"}));

  // The production screen's hidden list buttons open the lists as well.
  auto* day = Navigator::show(dayreport::kFormName);
  for (const QString& caption : {QString("불량내역"), QString("비가동내역"), QString("실적내역")}) {
    TouchButton* b = byCaption(day->findChildren<TouchButton*>(), caption);
    QVERIFY2(b && b->isHidden(), qPrintable(caption));
    b->click();
  }
  QVERIFY(day->isVisible());
  // "생산작업현황" shows the production screen as it is; "작업지시목록" the main screen.
  day->hide();
  runs->btnDayReport->click();
  QVERIFY(day->isVisible());
  list->hide();
  defects->btnJakupJisi->click();
  QVERIFY(list->isVisible());
  QVERIFY(t.env.prompts.asked.isEmpty());
}

void TstReportScreens::processButtonNarrowsRefreshWidens() {
  Terminal t;
  QVERIFY(t.open());
  auto* w = t.report<frm_S_Report_badqty>(kBadqtyScreen);
  w->Timer1->stop();
  // Today's processes and yesterday's running one, by name.
  QCOMPARE(Terminal::shown(w), (QStringList{"도장", "사출", "조립"}));
  QVERIFY(w->btnFind->isChosen());
  QCOMPARE(Terminal::chosen(w), only(-1));

  w->processClicked(0);  // 도장: yesterday's running order, none of whose defects are today's
  QCOMPARE(w->lblWC_name->text(), QString("도장"));
  QCOMPARE(w->ss->MaxRows(), 0);
  QCOMPARE(Terminal::chosen(w), only(0));
  QVERIFY(!w->btnFind->isChosen());

  w->processClicked(1);
  QCOMPARE(w->lblWC_name->text(), QString("사출"));
  QCOMPARE(w->processFilter(), QString("P10"));
  QCOMPARE(Terminal::column(w, col::kDefectName), QStringList{"찍힘"});
  QCOMPARE(Terminal::chosen(w), only(1));

  // The refresh takes the mark and shows every process again.
  w->btnFind->click();
  QVERIFY(w->processFilter().isEmpty());
  QVERIFY(w->btnFind->isChosen());
  QCOMPARE(Terminal::chosen(w), only(-1));
  QCOMPARE(w->lblWC_name->text(), QString("불량내역 전체조회"));
  QCOMPARE(w->ss->MaxRows(), 1);
  QCOMPARE(w->listDate(), kToday);

  // The downtime list narrows by its run's process.
  auto* d = t.report<frm_S_Report_bigadong>(kBigadongScreen);
  d->processClicked(0);
  QCOMPARE(Terminal::column(d, col::kRunNo2), QStringList{"R2"});
  QCOMPARE(Terminal::column(d, col::kMinutes), QStringList{"30"});
  QVERIFY(t.env.prompts.asked.isEmpty());
}

void TstReportScreens::addressThatServesNothing() {
  Terminal t;
  QVERIFY(t.open("10.9.9.9"));
  for (const QString& key : {kBadqtyScreen, kBigadongScreen, kSangsanScreen}) {
    auto* w = t.report<ReportFrame>(key);
    QVERIFY2(Terminal::shown(w).isEmpty(), qPrintable(key));
    QCOMPARE(w->ss->MaxRows(), 0);
  }
  QVERIFY(t.env.prompts.asked.isEmpty());
}

// The first opening builds the screen, which loads its list, and then refreshes it: the
// process buttons are read once with each of the two loads, not once more for the build.
void TstReportScreens::buttonsReadOnceWithEveryListLoad_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("list");
  QTest::newRow("defects") << kBadqtyScreen << defectListQuery(kToday, kHere, QString()).text;
  QTest::newRow("downtime") << kBigadongScreen << downtimeListQuery(kToday, kHere, QString()).text;
  QTest::newRow("runs") << kSangsanScreen << productionListQuery(kToday, kHere, QString()).text;
}

void TstReportScreens::buttonsReadOnceWithEveryListLoad() {
  QFETCH(QString, key);
  QFETCH(QString, list);
  Terminal t;
  QVERIFY(t.open());
  const QStringList run = t.env.statementsRun([&] { t.report<ReportFrame>(key); });
  QCOMPARE(run.count(list), 2);
  QCOMPARE(run.count(processButtonsQuery(kHere, kToday).text), 2);
}

void TstReportScreens::firstSevenProcessesByName() {
  QStringList extra;
  const QStringList names = {"가공", "나사", "다듬", "라벨", "마감", "바렐", "사상", "아노", "자동"};
  for (int i = 0; i < names.size(); ++i) {
    extra << QString("INSERT INTO B_PROCESS VALUES ('Q%1', '%2')").arg(i).arg(names[i]);
    extra << QString("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code, "
                     "product_code, end_yn) VALUES ('Q%1', 'Q%1-1', 'Q%1', '2026-12-12', 'E1', 'PA', '1')")
                 .arg(i);
  }
  Terminal t;
  QVERIFY(t.open(kHere, extra));
  auto* w = t.report<frm_S_Report_bigadong>(kBigadongScreen);
  // The fixture's own 도장 falls among them by name; 사상 and later get no button.
  QCOMPARE(Terminal::shown(w), (QStringList{"가공", "나사", "다듬", "도장", "라벨", "마감", "바렐"}));
}

void TstReportScreens::pickerTakesEffectAtTheNextReload() {
  Terminal t;
  QVERIFY(t.open());
  auto* w = t.report<frm_S_Report_Sangsan>(kSangsanScreen);
  QCOMPARE(w->dtpSt_date->date(), kToday);
  QCOMPARE(Terminal::shown(w), (QStringList{"도장", "사출", "조립"}));
  QCOMPARE(Terminal::column(w, col::kRunNo), (QStringList{"R1", "R5", "R7"}));

  w->dtpSt_date->setDate(kYesterday);
  QCOMPARE(Terminal::column(w, col::kRunNo), (QStringList{"R1", "R5", "R7"}));
  w->btnFind->click();
  // Yesterday's runs; the buttons of yesterday's orders and of today's running one.
  QCOMPARE(Terminal::column(w, col::kRunNo), QStringList{"R2"});
  QCOMPARE(Terminal::shown(w), (QStringList{"도장", "사출"}));
  // The list's own day is still today's; the picker keeps its day at the next opening.
  QCOMPARE(w->listDate(), kToday);
  Navigator::open(kSangsanScreen, ListOpen{});
  QCOMPARE(w->dtpSt_date->date(), kYesterday);
  QCOMPARE(Terminal::column(w, col::kRunNo), QStringList{"R2"});
}

void TstReportScreens::pickersCalendar_data() {
  QTest::addColumn<QSize>("panel");
  QTest::newRow("1024x768") << QSize(1024, 768);
  QTest::newRow("1920x1080") << QSize(1920, 1080);
}

// The calendar the day picker opens speaks the workers' language, shows its days light on the
// title band's colour, and gives every day and both month arrows room for a finger.
void TstReportScreens::pickersCalendar() {
  QFETCH(QSize, panel);
  Terminal t;
  QVERIFY(t.open());
  setScreenScale(panelScale(panel));
  auto* w = t.report<frm_S_Report_Sangsan>(kSangsanScreen);
  setScreenScale(1.0);
  QCalendarWidget* calendar = w->dtpSt_date->calendarWidget();
  calendar->resize(calendar->minimumSizeHint().expandedTo(calendar->minimumSize()));
  auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  QVERIFY(month);
  QCOMPARE(month->text(), QStringLiteral("12월"));
  auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  QVERIFY(days);
  QStringList dayNames;
  for (int c = 0; c < days->model()->columnCount(); ++c)
    dayNames << days->model()->data(days->model()->index(0, c)).toString();
  QVERIFY2(dayNames.contains(QStringLiteral("월")) && dayNames.contains(QStringLiteral("일")),
           qPrintable(dayNames.join(QLatin1Char(' '))));
  // A day row is as tall as the picker's own box.
  calendar->grab();
  for (int r = 1; r < days->model()->rowCount(); ++r)
    QVERIFY2(days->rowHeight(r) >= w->dtpSt_date->height(),
             qPrintable(QString("row %1: %2 < %3").arg(r).arg(days->rowHeight(r)).arg(w->dtpSt_date->height())));
  // The month arrows are as large as the month's name.
  for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
    auto* arrow = calendar->findChild<QToolButton*>(QString::fromLatin1(name));
    QVERIFY(arrow);
    QVERIFY2(arrow->iconSize().height() >= QFontMetrics(month->font()).height(),
             qPrintable(QString("%1: %2").arg(name).arg(arrow->iconSize().height())));
  }
  // The empty corner of the day table is white, not the band's blue.
  const QImage shot = days->viewport()->grab().toImage();
  QCOMPARE(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), QColor(Qt::white));
}

void TstReportScreens::printCountsAndTheirKeypad() {
  Terminal t;
  QVERIFY(t.open());
  auto* w = t.report<frm_S_Report_Sangsan>(kSangsanScreen);
  const int r1 = Terminal::rowOf(w, "R1");
  QVERIFY(r1 > 0);
  // After a load every count is 0, the label buttons say "출력".
  QCOMPARE(Terminal::column(w, col::kSmallCount), (QStringList{"0", "0", "0"}));
  QCOMPARE(Terminal::column(w, col::kLargeCount), (QStringList{"0", "0", "0"}));
  auto* sheet = w->ss->sheet();
  QCOMPARE(sheet->prop(spread::Prop::ButtonText, w->ss->GetColFromID(col::kSmallLabel), r1).toString(),
           kLabelButtonCaption);
  QCOMPARE(sheet->prop(spread::Prop::ButtonText, w->ss->GetColFromID(col::kLargeLabel), r1).toString(),
           kLabelButtonCaption);

  // A package quantity put into the grid: the counts follow the good quantity (8).
  sheet->setValue(w->ss->GetColFromID(col::kSmallPackQty), r1, "3");
  sheet->setValue(w->ss->GetColFromID(col::kLargePackQty), r1, "8");
  w->lsSum();
  QCOMPARE(Terminal::cell(w, col::kSmallCount, r1), QString("3"));
  QCOMPARE(Terminal::cell(w, col::kLargeCount, r1), QString("1"));

  // The keypad writes a count; a keypad closed without an entry empties it.
  const int small = w->ss->GetColFromID(col::kSmallCount);
  const int large = w->ss->GetColFromID(col::kLargeCount);
  t.env.prompts.answer(QStringList{"12", ""});
  emit w->ss->DblClick(large, r1);
  QCOMPARE(Terminal::cell(w, col::kLargeCount, r1), QString("12"));
  emit w->ss->DblClick(small, r1);
  QCOMPARE(Terminal::cell(w, col::kSmallCount, r1), QString());
  QCOMPARE(t.env.prompts.asked.size(), 2);
  QCOMPARE(t.env.prompts.asked.first().kind, dialog::Keypad);
  // Anywhere else a double touch asks nothing.
  test::doubleClickCell(w->ss, w->ss->GetColFromID(col::kOkQty), r1);
  QCOMPARE(t.env.prompts.asked.size(), 2);

  // A refresh works the counts out afresh from the empty package quantities.
  w->btnFind->click();
  QCOMPARE(Terminal::column(w, col::kLargeCount), (QStringList{"0", "0", "0"}));
}

void TstReportScreens::moveTicketOfTheActiveRow() {
  Terminal t;
  QVERIFY(t.open(kHere, {"UPDATE P_SANGSAN_MASTER SET lot_no = 'L-R1' WHERE Op_Seq_sub = 'R1'"}));
  auto* w = t.report<frm_S_Report_Sangsan>(kSangsanScreen);
  const QString pdf = t.env.path("ticket.pdf");
  w->ticketOutput = std::make_unique<PdfTicketOutput>(pdf);

  // No row chosen: refused as a run that has not ended, nothing written.
  w->ss->SetActiveCell(1, 0);
  w->btn_gongjung->click();
  QCOMPARE(t.env.prompts.asked.size(), 1);
  QCOMPARE(t.env.prompts.asked.last().text, text::kRunNotEnded);
  QVERIFY(!QFile::exists(pdf));

  w->ss->SetActiveCell(1, Terminal::rowOf(w, "R1"));
  w->btn_gongjung->click();
  QCOMPARE(t.env.prompts.asked.size(), 1);
  QVERIFY(QFile::exists(pdf));
  QCOMPARE(t.env.scalar("SELECT op_seq_sub || '/' || Lot_no || '/' || Qty || '/' || Car_Name FROM S_DATAREPORT1")
               .toString(),
           QString("R1/L-R1/8/세단 - CAR"));

  // A run without its lot is refused with the ticket's message.
  w->ss->SetActiveCell(1, Terminal::rowOf(w, "R5"));
  w->btn_gongjung->click();
  QCOMPARE(t.env.prompts.asked.last().text, text::kNoLot);
}

void TstReportScreens::boxLabelOfTheTouchedRow() {
  Terminal t;
  QVERIFY(t.open(kHere, {"INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code, "
                         "product_code, end_yn) VALUES ('O8', 'O8-1', 'P10', '2026-12-12', 'E1', 'PA', '4')",
                         "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq_sub, Process_Code, Equipment_Code, "
                         "Product_Code, Qty, Bad_Qty, JISI_DATE, lot_no) VALUES ('O8', 'O8-1', '20261212008001', "
                         "'P10', 'E1', 'PA', 250, 0, '2026-12-12', 'LOT1212XYZ')"}));
  test::PtyPrinter printer(t.env.home());
  QVERIFY(printer.ready());
  auto* w = t.report<frm_S_Report_Sangsan>(kSangsanScreen);
  w->Comm1 = LabelPort(printer.port());
  const int row = Terminal::rowOf(w, "20261212008001");
  QVERIFY(row > 0);
  const int smallButton = w->ss->GetColFromID(col::kSmallLabel);

  // A count of 0 is refused before the port is opened.
  emit w->ss->ButtonClicked(smallButton, row);
  QCOMPARE(t.env.prompts.asked.size(), 1);
  QCOMPARE(t.env.prompts.asked.last().text, text::kSmallCountZero);

  // The keyed count goes to the printer with the touched row's run, whichever row is active.
  t.env.prompts.answer("2");
  w->countDoubleClicked(w->ss->GetColFromID(col::kSmallCount), row);
  w->ss->SetActiveCell(1, Terminal::rowOf(w, "R1"));
  emit w->ss->ButtonClicked(smallButton, row);
  const QByteArray got = printer.received(900);
  QVERIFY2(got.contains("^FD>;20261212008001^FS\n"), got.constData());
  QVERIFY(got.contains("^FT95,630^A0N,90,50^FH\\^FDLOT1212^FS\n"));
  QVERIFY(got.endsWith("^PQ2,0,1,Y^XZ\n"));
  QCOMPARE(t.env.prompts.asked.size(), 2);  // the keypad only

  // A fraction keyed on the keypad shows rounded in the cell; the label reads the value and
  // refuses it, sending nothing.
  t.env.prompts.answer("2.5");
  w->countDoubleClicked(w->ss->GetColFromID(col::kSmallCount), row);
  QCOMPARE(Terminal::cell(w, col::kSmallCount, row), QString("3"));
  emit w->ss->ButtonClicked(smallButton, row);
  QCOMPARE(t.env.prompts.asked.size(), 4);
  QCOMPARE(t.env.prompts.asked.last().text, text::kBadCount);
  QCOMPARE(printer.received(got.size() + 1, 300), got);
}

void TstReportScreens::exitAsks() {
  Terminal t;
  QVERIFY(t.open());
  auto* w = t.report<frm_S_Report_bigadong>(kBigadongScreen);
  w->btnExit->click();
  QCOMPARE(t.env.prompts.asked.last().kind, dialog::Exit);
  QVERIFY(t.env.terminated.isEmpty());
  t.env.prompts.answer(kAnswerExit);
  w->btnExit->click();
  QCOMPARE(t.env.terminated, QList<int>{0});
}

void TstReportScreens::wholeOnEveryPanel_data() {
  QTest::addColumn<QSize>("panel");
  QTest::newRow("1024x768") << QSize(1024, 768);
  QTest::newRow("1280x1024") << QSize(1280, 1024);
  QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TstReportScreens::wholeOnEveryPanel() {
  QFETCH(QSize, panel);
  Terminal t;
  QVERIFY(t.open());
  // The program scales every full screen by the main screen's design.
  setScreenScale(fitScale(28635, 15600, panel));
  auto* w = t.report<frm_S_Report_Sangsan>(kSangsanScreen);
  setScreenScale(1.0);
  QVERIFY2(QRect(QPoint(0, 0), panel).contains(w->geometry()), qPrintable(QString("%1x%2").arg(w->width()).arg(w->height())));
  // Every control lies inside its band, and every band inside the window.
  for (QWidget* child : w->findChildren<QWidget*>()) {
    if (!child->isWindow() && child->parentWidget() && !child->isHidden() &&
        (child->parentWidget() == w || child->parentWidget()->parentWidget() == w))
      QVERIFY2(child->parentWidget()->rect().contains(child->geometry()), qPrintable(child->objectName() + " " +
               child->metaObject()->className()));
  }
  // The title and the picker stay readable: the font fits the band it stands in.
  QVERIFY(QFontMetrics(w->lblWC_name->font()).height() <= w->lblWC_name->height());
}

QTEST_MAIN(TstReportScreens)
#include "tst_report_screens.moc"
