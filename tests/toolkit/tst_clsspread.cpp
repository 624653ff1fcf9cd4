// The grid wrapper on a grid of its own: column layout that holds for later rows, text against
// value by cell type, locks and colours with their precedence, a selected cell that reads at a
// glance, row-state marks and row checks, header rows and joins, and the Delete key.
#include <QApplication>
#include <cmath>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "TestSupport.h"
#include "data/AppContext.h"
#include "rules/workorders/WorkOrderList.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::spread;

namespace {

// A screen's grid and its wrapper.
struct Grid {
  SpreadView ss;
  clsSpread CS1;
  Grid() { CS1.Spr(&ss); }
  SpreadModel* sheet() { return ss.sheet(); }
  QModelIndex at(int col, int row) { return sheet()->index(row - 1, col - 1); }
  unsigned back(int col, int row) { return CS1.GetColor(col, row).toUInt(); }
  unsigned fore(int col, int row) { return CS1.GetForeColor(col, row).toUInt(); }
  bool editable(int col, int row) { return sheet()->flags(at(col, row)) & Qt::ItemIsEditable; }
  QStringList marks() {
    QStringList m;
    for (int r = 1; r <= ss.MaxRows(); ++r) m << CS1.GetText(0, r);
    return m;
  }
  // Rows with the marks given, the first column holding the row's original number.
  void rowsWithMarks(const QStringList& marks) {
    CS1.SetInit(0, 2);
    CS1.SetColType(1, "no", {.argColID = "no"});
    CS1.SetColType(2, "v", {.argColID = "v"});
    ss.setMaxRows(int(marks.size()));
    for (int r = 1; r <= marks.size(); ++r) {
      CS1.SetText(1, r, QString::number(r));
      CS1.SetText(0, r, marks[r - 1]);
    }
  }
  QStringList column(int col) {
    QStringList v;
    for (int r = 1; r <= ss.MaxRows(); ++r) v << CS1.GetText(col, r);
    return v;
  }
};

}  // namespace

class TstClsSpread : public QObject {
  Q_OBJECT
 private slots:
  void columnSettingsHoldForLaterRows();
  void lockAndPopupColours_data();
  void lockAndPopupColours();
  void selectedCellsReadAtAGlance_data();
  void selectedCellsReadAtAGlance();
  void setInitStartsFromEmpty();
  void columnTableLaysOutTheGrid();
  void columnTableReplacesTheLastOne();
  void headerRowsAndJoins();
  void textAgainstValue_data();
  void textAgainstValue();
  void setCellTextByType_data();
  void setCellTextByType();
  void unknownIdTouchesNothing();
  void lockColoursAndPrecedence();
  void blockArgumentOrder();
  void keyUpdateChk_data();
  void keyUpdateChk();
  void cancelRowAndDeleteChk();
  void copyRowSplitsBelow();
  void oneAddRowOpensKeyAndInputCells();
  void duplicateChecks();
  void searchesByMark();
  void deleteKey_data();
  void deleteKey();
  void workerEditsRaiseChange();
  void typedCellKeepsWholeCharacters();
  void blinkTicks_data();
  void blinkTicks();
  void blinkTimerIsLent();
  void blinkRowHeaderUntilSetTwinkle();
  void mergeModes();
};

void TstClsSpread::columnSettingsHoldForLaterRows() {
  Grid g;
  g.CS1.SetInit(0, 3, 35, 0, 12, true, true, false);
  g.CS1.SetColType(1, "수량", {.argColID = "수량", .argColWidth = 8, .argCellType = TypeNumber, .argDecPlaces = 0,
                              .argHalign = AlignRight, .argLock = true});
  g.CS1.SetColType(2, "비고", {.argColID = "비고", .argColWidth = 20});
  g.CS1.SetColType(3, "설비코드", {.argColID = "설비코드", .argColHidden = true, .argLock = true, .argPopup = true});
  // Rows arrive after the layout, as a fill brings them.
  g.ss.setMaxRows(4);
  QCOMPARE(g.ss.GetColFromID("비고"), 2);
  QCOMPARE(g.CS1.GetCellType(1, 4), int(TypeNumber));
  QCOMPARE(g.at(1, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
  QVERIFY(!g.editable(1, 4));
  QCOMPARE(g.back(1, 4), color::White);
  QVERIFY(g.editable(2, 4));
  QCOMPARE(g.CS1.GetColor(2, 4), QString("12648447"));
  QCOMPARE(g.back(3, 4), color::Popup);
  QVERIFY(g.ss.isColumnHidden(2));
  QCOMPARE(g.ss.columnWidth(1), columnPixels(20));
  QCOMPARE(g.ss.verticalHeader()->sectionSize(3), points(35));
}

void TstClsSpread::lockAndPopupColours_data() {
  QTest::addColumn<bool>("lock");
  QTest::addColumn<bool>("popup");
  QTest::addColumn<QString>("colour");
  QTest::newRow("open") << false << false << "12648447";
  QTest::newRow("open popup") << false << true << QString::number(color::Popup);
  QTest::newRow("locked popup") << true << true << QString::number(color::Popup);
  QTest::newRow("locked") << true << false << QString::number(color::White);
}

void TstClsSpread::lockAndPopupColours() {
  QFETCH(bool, lock);
  QFETCH(bool, popup);
  QFETCH(QString, colour);
  Grid g;
  g.CS1.SetInit(2, 1);
  g.CS1.SetColType(1, "c", {.argLock = lock, .argPopup = popup});
  QCOMPARE(g.CS1.GetColor(1, 2), colour);
  QCOMPARE(g.editable(1, 2), !lock);
}

// The contrast of two colours as the common rule for readable text measures it (1 to 21).
double contrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
  };
  const double x = luminance(a) + 0.05;
  const double y = luminance(b) + 0.05;
  return std::max(x, y) / std::min(x, y);
}

void TstClsSpread::selectedCellsReadAtAGlance_data() {
  QTest::addColumn<unsigned>("back");
  // Every colour a cell takes on the screens: the sheet's, the editable and popup cells', the
  // shaded rows', the list's status rows', and the blink's red.
  const QList<std::pair<const char*, unsigned>> backs{
      {"white", color::White},
      {"editable", color::Editable},
      {"popup", color::Popup},
      {"shaded", color::Shaded},
      {"running", *workorders::rowColour(order_status::kRunningText)},
      {"awaiting inspection", *workorders::rowColour(order_status::kAwaitingInspectionText)},
      {"done", *workorders::rowColour(order_status::kDoneText)},
      {"blink", 0x000000FF}};
  for (const auto& [name, back] : backs) QTest::newRow(name) << back;
}

// A selected cell keeps its own colour under the selection's tint, and its text, whatever
// colour the screen gave it (black, a reading's red, the blink's white), reads on it at 4.5:1.
void TstClsSpread::selectedCellsReadAtAGlance() {
  QFETCH(unsigned, back);
  const QList<unsigned> inks{color::Black, 0x000000FF, color::White};
  Grid g;
  g.CS1.SetColumns({{.header = "품번", .id = "p", .width = 20}}, {.rowHeight = 60, .fontSize = 16});
  g.ss.resize(400, 400);
  g.ss.setMaxRows(int(inks.size()));
  for (int r = 1; r <= int(inks.size()); ++r) {
    g.CS1.TextWithColID("p", r, QStringLiteral("88 품번"));
    g.CS1.SetColor(1, 1, r, r, back);
    g.CS1.SetForeColor(1, r, inks[r - 1]);
    g.ss.selectionModel()->select(g.at(1, r), QItemSelectionModel::Select);
  }
  const QImage shot = g.ss.viewport()->grab().toImage();
  for (int r = 1; r <= int(inks.size()); ++r) {
    const QRect cell = g.ss.visualRect(g.at(1, r)).adjusted(4, 4, -4, -4);
    // Above the text, which stands in the middle of a tall row, lies the background.
    const QColor ground = shot.pixelColor(cell.topLeft());
    QVERIFY2(ground != winColor(back), "the selection shows on the cell");
    double best = 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) best = std::max(best, contrastRatio(shot.pixelColor(x, y), ground));
    QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("text %1 on %2: %3:1")
                                         .arg(winColor(inks[r - 1]).name(), ground.name())
                                         .arg(best, 0, 'f', 2)));
  }
}

void TstClsSpread::setInitStartsFromEmpty() {
  Grid g;
  g.CS1.SetInit(5, 2);
  g.CS1.SetColType(1, "a", {.argColID = "a"});
  g.CS1.SetColor(1, 2, 3, 3, 255);
  g.CS1.SPCellSpan("1", 2, "joined");
  g.CS1.SetText(1, 3, "x");
  g.CS1.SetInit(0, 2);
  QCOMPARE(g.ss.MaxRows(), 0);
  QCOMPARE(g.ss.GetColFromID("a"), kNoColumn);
  QVERIFY(g.sheet()->headerSpans().empty());
  g.ss.setMaxRows(3);
  QCOMPARE(g.CS1.GetText(1, 3), QString());
  QCOMPARE(g.back(1, 3), color::White);
  // Taking the focus chooses no row: only a touch does.
  g.ss.show();
  QVERIFY(QTest::qWaitForWindowActive(&g.ss));
  g.ss.setFocus(Qt::TabFocusReason);
  QVERIFY(g.ss.hasFocus());
  QCOMPARE(g.ss.ActiveRow(), 0);
  QTest::mouseClick(g.ss.viewport(), Qt::LeftButton, {}, g.ss.visualRect(g.at(2, 2)).center());
  QCOMPARE(g.ss.ActiveRow(), 2);
  QCOMPARE(g.ss.ActiveCol(), 2);
}

void TstClsSpread::columnTableLaysOutTheGrid() {
  Grid g;
  const QList<Column> table = {
      {.header = "코드", .id = "code", .width = 0, .hidden = true, .tag = kTagKey},
      {.header = "불량\n명", .id = "name", .width = 20, .align = AlignCentre, .maxLength = 4},
      {.header = "수량", .id = "qty", .width = 8, .type = TypeNumber, .align = AlignRight, .locked = false,
       .decimals = 0, .tag = kTagInput},
      {.header = "재고", .id = "stock", .type = TypeNumber, .popup = true},
  };
  g.CS1.SetColumns(table, {.rowHeight = 40, .fontSize = 16, .bold = false, .operationMode = 2, .userColAction = true});
  g.ss.setMaxRows(2);
  SpreadModel* s = g.sheet();
  QCOMPARE(g.ss.MaxCols(), 4);
  for (int c = 1; c <= 4; ++c) {
    QCOMPARE(s->text(c, kHeaderRow), table[c - 1].header);
    QCOMPARE(g.CS1.GetColID(c), table[c - 1].id);
    QCOMPARE(s->colWidth(c), table[c - 1].width);
    QCOMPARE(s->colHidden(c), table[c - 1].hidden);
    QCOMPARE(g.CS1.GetCellType(c, 2), int(table[c - 1].type));
    QCOMPARE(s->prop(Prop::HAlign, c, 2).toInt(), int(table[c - 1].align));
    QCOMPARE(g.editable(c, 2), !table[c - 1].locked);
  }
  // Locked is white, open is pale yellow, a popup pale green whether locked or not.
  QCOMPARE(g.back(2, 2), color::White);
  QCOMPARE(g.back(3, 2), color::Editable);
  QCOMPARE(g.back(4, 2), color::Popup);
  QCOMPARE(s->prop(Prop::MaxLength, 2, 2).toInt(), 4);
  g.CS1.ValueWithColID("qty", 1, 1234.5);
  g.CS1.ValueWithColID("stock", 1, 1234.5);
  QCOMPARE(g.CS1.TextWithColID("qty", 1), QString("1,235"));
  QCOMPARE(g.CS1.TextWithColID("stock", 1), QString("1,234.50"));
  // The tags: a row the worker adds opens the key and the input cells, nothing else.
  const int added = g.CS1.OneAddRow();
  QCOMPARE(g.back(1, added), color::White);
  QVERIFY(g.editable(1, added));
  QVERIFY(g.editable(3, added));
  QVERIFY(!g.editable(2, added));
  // The look.
  QCOMPARE(s->rowHeight(kAll), 40);
  QVERIFY(!s->sheetFont().bold());
  QCOMPARE(s->sheetFont(), [] {
    SpreadModel m;
    m.setSheetFont(16, false);
    return m.sheetFont();
  }());
  QCOMPARE(g.ss.operationMode(), 2);
  QVERIFY(g.ss.userColAction());
}

void TstClsSpread::columnTableReplacesTheLastOne() {
  Grid g;
  g.CS1.SetColumns({{.header = "a", .id = "a"}, {.header = "b", .id = "b", .locked = false}});
  g.ss.setMaxRows(3);
  g.CS1.SetColor(1, 2, 1, 3, 255);
  g.CS1.SetColumns({{.header = "c", .id = "c"}});
  QCOMPARE(g.ss.MaxRows(), 0);
  QCOMPARE(g.ss.MaxCols(), 1);
  QCOMPARE(g.ss.GetColFromID("a"), kNoColumn);
  QCOMPARE(g.ss.GetColFromID("b"), kNoColumn);
  g.ss.setMaxRows(1);
  QCOMPARE(g.back(1, 1), color::White);
  QVERIFY(!g.editable(1, 1));
  // The default look is the lists'.
  QCOMPARE(g.sheet()->rowHeight(kAll), 35);
  QVERIFY(g.sheet()->sheetFont().bold());
  QCOMPARE(g.ss.operationMode(), 0);
  QVERIFY(!g.ss.userColAction());
}

void TstClsSpread::headerRowsAndJoins() {
  Grid g;
  g.CS1.SetInit(0, 9, 40, 0, 18, false, true, false, "2");
  // The first header row is 12-point bold and as tall as a data row, whatever the font size.
  QCOMPARE(g.sheet()->headerFont(0).pixelSize(), points(12));
  QVERIFY(g.sheet()->headerFont(0).bold());
  QCOMPARE(g.sheet()->headerRowHeight(0), 40);
  QCOMPARE(g.sheet()->sheetFont().pixelSize(), points(18));
  g.CS1.SetHeadInit(1, 10, false, 30);
  QCOMPARE(g.sheet()->rowHeight(-999), 30);
  QVERIFY(!g.sheet()->headerFont(1).bold());

  g.CS1.SetColType(2, "유형명", {.argColID = "유형명", .argSpreadHeader = "-999"});
  g.CS1.SetColType(6, "작업\n등록일자", {.argColID = "x1"});
  QCOMPARE(g.CS1.GetText(2, -999), QString("유형명"));
  QCOMPARE(g.CS1.GetText(6, -1000), QString("작업\n등록일자"));
  QCOMPARE(g.ss.horizontalHeader()->sizeHint().height(), points(40) + points(30));

  g.CS1.SPCellSpan("0", 1, "", "-1000", "2");
  g.CS1.SPCellSpan("2", 3, "검사항목");
  g.CS1.SPCellSpan("6", 1, "초물", "-1000", "2");
  QCOMPARE(g.CS1.GetText(2, -1000), QString("검사항목"));
  bool covered = false;
  const SpreadModel::Span* span = g.sheet()->headerSpanAt(0, 2, &covered);
  QVERIFY(span);
  QCOMPARE(span->cols, 3);
  QVERIFY(!g.sheet()->headerSpanAt(0, 4, &covered));
  QVERIFY(covered);  // column 4 of the first header row lies under "검사항목"
  g.sheet()->headerSpanAt(1, 6, &covered);
  QVERIFY(covered);  // "초물" reaches over both header rows
  g.sheet()->headerSpanAt(1, 2, &covered);
  QVERIFY(!covered);  // "유형명" in the second row stays its own cell
}

void TstClsSpread::textAgainstValue_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<QString>("text");        // GetText, TextWithColID
  QTest::addColumn<QString>("value");       // GetValue
  QTest::addColumn<QString>("valueById");   // ValueWithColID
  QTest::addColumn<QString>("cellText");    // GetCellText
  QTest::newRow("number") << int(TypeNumber) << QVariant(1234.5) << "1,234.50" << "1234.5" << "1234.5" << "1234.5";
  QTest::newRow("number as text") << int(TypeNumber) << QVariant("1234.5") << "1,234.50" << "1234.5" << "1234.5"
                                  << "1234.5";
  QTest::newRow("number negative") << int(TypeNumber) << QVariant(-0.5) << "-0.50" << "-0.5" << "-0.5" << "-0.5";
  // The value is plain number text, never with an exponent.
  QTest::newRow("number tiny") << int(TypeNumber) << QVariant(0.00005) << "0.00" << "0.00005" << "0.00005"
                               << "0.00005";
  QTest::newRow("number large") << int(TypeNumber) << QVariant(1e15) << "1,000,000,000,000,000.00"
                                << "1000000000000000" << "1000000000000000" << "1000000000000000";
  QTest::newRow("number 15 digits") << int(TypeNumber) << QVariant(-1.0 / 3e6) << "-0.00"
                                    << "-0.000000333333333333333" << "-0.000000333333333333333"
                                    << "-0.000000333333333333333";
  QTest::newRow("number empty") << int(TypeNumber) << QVariant() << "" << "" << "0" << "";
  QTest::newRow("currency") << int(TypeCurrency) << QVariant(1234.5) << "1234.50" << "1234.5" << "1234.5" << "";
  QTest::newRow("currency empty") << int(TypeCurrency) << QVariant() << "" << "" << "0" << "";
  QTest::newRow("edit") << int(TypeEdit) << QVariant("A-1'; --") << "A-1'; --" << "A-1'; --" << "A-1'; --"
                        << "A-1'; --";
  QTest::newRow("edit empty") << int(TypeEdit) << QVariant("") << "" << "" << "" << "";
  QTest::newRow("check box") << int(TypeCheckBox) << QVariant(1) << "1" << "1" << "1" << "1";
  QTest::newRow("check box other") << int(TypeCheckBox) << QVariant("2") << "1" << "1" << "1" << "1";
  QTest::newRow("check box off") << int(TypeCheckBox) << QVariant("0") << "0" << "0" << "0" << "0";
  QTest::newRow("time") << int(TypeTime) << QVariant("09:30") << "09:30" << "09:30" << "09:30" << "";
  QTest::newRow("button") << int(TypeButton) << QVariant("x") << "x" << "x" << "x" << "";
  QTest::newRow("combo") << int(TypeCombo) << QVariant("주간") << "주간" << "주간" << "주간" << "주간";
  QTest::newRow("date") << int(TypeDate) << QVariant("2026-12-12") << "2026-12-12" << "2026-12-12" << "2026-12-12"
                        << "2026-12-12";
}

void TstClsSpread::textAgainstValue() {
  QFETCH(int, type);
  QFETCH(QVariant, stored);
  QFETCH(QString, text);
  QFETCH(QString, value);
  QFETCH(QString, valueById);
  QFETCH(QString, cellText);
  Grid g;
  g.CS1.SetInit(0, 2);
  g.CS1.SetColType(1, "before", {.argColID = "before"});
  g.CS1.SetColType(2, "c", {.argColID = "c", .argCellType = type});
  g.ss.setMaxRows(1);
  g.CS1.ValueWithColID("c", 1, stored);
  QCOMPARE(g.CS1.GetText(2, 1), text);
  QCOMPARE(g.CS1.TextWithColID("c", 1), text);
  QCOMPARE(g.CS1.GetValue(2, 1), value);
  QCOMPARE(g.CS1.ValueWithColID("c", 1), valueById);
  QCOMPARE(g.CS1.GetCellText("c", 1), cellText);
}

void TstClsSpread::setCellTextByType_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("written");
  QTest::addColumn<QString>("value");
  QTest::newRow("edit") << int(TypeEdit) << "a" << "b" << "b";
  QTest::newRow("number empty is 0") << int(TypeNumber) << "5" << "" << "0";
  QTest::newRow("number with separator") << int(TypeNumber) << "5" << "1,250.5" << "1250.5";
  QTest::newRow("number refuses text") << int(TypeNumber) << "5" << "abc" << "5";
  QTest::newRow("time unchanged") << int(TypeTime) << "09:30" << "" << "09:30";
  QTest::newRow("check box unchanged") << int(TypeCheckBox) << "1" << "0" << "1";
}

void TstClsSpread::setCellTextByType() {
  QFETCH(int, type);
  QFETCH(QString, before);
  QFETCH(QString, written);
  QFETCH(QString, value);
  Grid g;
  g.CS1.SetInit(2, 1);
  g.CS1.SetColType(1, "c", {.argColID = "c", .argCellType = type});
  g.CS1.SetValue(1, 1, before);
  g.CS1.SetCellText("c", 1, written);
  QCOMPARE(g.CS1.GetValue(1, 1), value);
  QCOMPARE(g.CS1.GetValue(1, 2), QString());  // the row below is not touched
}

void TstClsSpread::unknownIdTouchesNothing() {
  Grid g;
  g.CS1.SetInit(2, 2);
  g.CS1.SetColType(1, "a", {.argColID = "a"});
  g.CS1.SetColType(2, "b", {.argColID = "b", .argCellType = TypeNumber});
  g.CS1.SetText(1, 1, "keep");
  g.CS1.SetValue(2, 1, 7);
  g.CS1.SetText(0, 1, mark::Edited);
  g.CS1.TextWithColID("없는열", 1, "x");
  g.CS1.ValueWithColID("없는열", 1, 9);
  g.CS1.SetCellText("없는열", 1, "x");
  g.CS1.gsSprPopup("없는열", 1, true);
  QCOMPARE(g.column(1), QStringList({"keep", ""}));
  QCOMPARE(g.column(2), QStringList({"7.00", ""}));
  QCOMPARE(g.marks(), QStringList({mark::Edited, ""}));
  QCOMPARE(g.back(1, 1), color::Editable);
  QCOMPARE(g.CS1.TextWithColID("없는열", 1), QString());
  QCOMPARE(g.CS1.ValueWithColID("없는열", 1), QString());
  QCOMPARE(g.CS1.GetCellText("없는열", 1), QString());
  // Rows and columns that do not exist read empty and take no write.
  g.CS1.SetText(3, 1, "x");
  g.CS1.SetText(1, 99, "x");
  g.CS1.SetColor(1, 1, 99, 99, 255);
  QCOMPARE(g.CS1.GetText(1, 99), QString());
  QCOMPARE(g.ss.MaxRows(), 2);
  // A wrapper bound to no grid yet works on a stand-in sheet instead of failing; binding moves
  // it to the screen's grid.
  clsSpread unbound;
  unbound.SetInit(2, 2);
  unbound.SetText(1, 1, "x");
  unbound.CopyRow(1);
  QCOMPARE(unbound.GetText(1, 1), QString("x"));
  unbound.Spr(&g.ss);
  QCOMPARE(unbound.GetText(1, 1), QString("keep"));
}

void TstClsSpread::lockColoursAndPrecedence() {
  Grid g;
  g.CS1.SetInit(3, 3);
  g.CS1.SetColType(1, "key", {.argCellTag = kTagKey, .argLock = true});
  g.CS1.SetColType(2, "input", {.argLock = true});
  g.CS1.SetColType(3, "other", {.argCellTag = "", .argLock = true});
  g.CS1.SetForeColor(2, 2, 255);
  g.CS1.SetLock(1, 2, 2, 2, false);
  QCOMPARE(g.back(1, 2), color::White);
  QCOMPARE(g.back(2, 2), color::Editable);
  QCOMPARE(g.fore(2, 2), color::Black);
  QVERIFY(g.editable(1, 2) && g.editable(2, 2));
  QVERIFY(!g.editable(1, 1));  // only the block's row
  g.CS1.SetForeColor(2, 2, 255);
  g.CS1.SetLock(1, 2, 2, 2, true);
  QCOMPARE(g.back(2, 2), color::White);
  QCOMPARE(g.fore(2, 2), 255u);  // locking keeps the text colour
  QVERIFY(!g.editable(2, 2));
  // A sheet-wide unlock is written last, so it beats the columns' locks: all yellow, key
  // column included.
  g.CS1.SetAllLock(false);
  for (int c = 1; c <= 3; ++c) {
    QCOMPARE(g.back(c, 3), color::Editable);
    QVERIFY(g.editable(c, 3));
  }
  // And a later column setting beats the sheet's again.
  g.CS1.SetColor(3, 3, -1, -1, color::Popup);
  QCOMPARE(g.back(3, 1), color::Popup);
  QCOMPARE(g.back(2, 1), color::Editable);
}

void TstClsSpread::blockArgumentOrder() {
  Grid g;
  g.CS1.SetInit(3, 4);
  // SetColor takes Col, Col2, Row, Row2.
  g.CS1.SetColor(1, 3, 2, 2, 255);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) QCOMPARE(g.back(c, r), (r == 2 && c <= 3) ? 255u : color::White);
  // SetForeColor2 and SetLock take Col, Row, Col2, Row2.
  g.CS1.SetForeColor2(2, 1, 2, 3, 0xFF0000);
  QCOMPARE(g.fore(2, 3), 0xFF0000u);
  QCOMPARE(g.fore(3, 2), color::Black);
  // A whole row keeps its colour through later rows' changes and reaches every column.
  g.CS1.SetColor(-1, -1, 3, 3, color::Shaded);
  QCOMPARE(g.back(4, 3), color::Shaded);
  // A list of blanks and a width of 0 keep what the column had.
  g.CS1.SetCboAddList(1, -1, QStringLiteral("주간\t야간"), 1);
  g.CS1.SetCboAddList(1, -1, QStringLiteral("   "), 0);
  QCOMPARE(g.at(1, 2).data(SpreadModel::ComboListRole).toString(), QString("주간\t야간"));
  QCOMPARE(g.sheet()->prop(Prop::ComboWidth, 1, 2).toInt(), 1);
}

void TstClsSpread::keyUpdateChk_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("after");
  const QList<QPair<QString, QString>> marks = {{mark::New, mark::NewInput},
                                                {mark::NewInput, mark::NewInput},
                                                {mark::Edited, mark::Edited},
                                                {mark::Deleted, mark::Edited},
                                                {QString(), mark::Edited}};
  for (const auto& [before, after] : marks) {
    QTest::addRow("'%s' key 0", qPrintable(before)) << before << 0 << after;
    QTest::addRow("'%s' key 65", qPrintable(before)) << before << 65 << after;
    QTest::addRow("'%s' Enter", qPrintable(before)) << before << 13 << before;
  }
}

void TstClsSpread::keyUpdateChk() {
  QFETCH(QString, before);
  QFETCH(int, key);
  QFETCH(QString, after);
  Grid g;
  g.rowsWithMarks({QString(), before});
  g.CS1.KeyUpdateChk(key, 2, nullptr);
  QCOMPARE(g.marks(), QStringList({QString(), after}));
}

void TstClsSpread::cancelRowAndDeleteChk() {
  test::Env env;
  Grid g;
  // Cancel walks the block bottom-up: the two new rows go, the others lose their marks.
  g.rowsWithMarks({mark::Edited, mark::New, QString(), mark::NewInput, mark::Deleted, mark::Edited});
  g.ss.setSelectionMode(QAbstractItemView::ContiguousSelection);
  g.ss.selectionModel()->select(QItemSelection(g.at(1, 1), g.at(2, 5)), QItemSelectionModel::Select);
  QCOMPARE(g.ss.SelBlockRow(), 1);
  QCOMPARE(g.ss.SelBlockRow2(), 5);
  g.CS1.CancelRow();
  QCOMPARE(g.column(1), QStringList({"1", "3", "5", "6"}));
  QCOMPARE(g.marks(), QStringList({"", "", "", mark::Edited}));

  // Delete marks the filled rows "X", keeps a new row's mark and says so once.
  g.rowsWithMarks({QString(), mark::New, mark::Edited});
  g.ss.selectionModel()->select(QItemSelection(g.at(1, 1), g.at(1, 3)), QItemSelectionModel::ClearAndSelect);
  g.CS1.DeleteChk();
  QCOMPARE(g.marks(), QStringList({mark::Deleted, mark::New, mark::Deleted}));
  QCOMPARE(env.prompts.asked.size(), 1);
  QCOMPARE(env.prompts.asked[0].text, QString("입력한 데이타는 행취소 버턴을 누르세요."));
  QCOMPARE(env.prompts.asked[0].title, kProgramTitle);
  QVERIFY(g.CS1.EditChk());

  // Nothing selected: neither does anything.
  g.ss.clearSelection();
  g.CS1.CancelRow();
  g.CS1.DeleteChk();
  QCOMPARE(g.ss.MaxRows(), 3);
  QCOMPARE(env.prompts.asked.size(), 1);
}

void TstClsSpread::copyRowSplitsBelow() {
  Grid g;
  g.CS1.SetInit(0, 4);
  g.CS1.SetColType(1, "품번", {.argColID = "품번", .argLock = true});
  g.CS1.SetColType(2, "투입수량", {.argColID = "투입수량", .argCellType = TypeNumber, .argDecPlaces = 0});
  g.CS1.SetColType(3, "LOT NO", {.argColID = "LOT NO", .argLock = true, .argPopup = true});
  g.CS1.SetColType(4, "사용", {.argColID = "사용", .argCellType = TypeCheckBox});
  g.ss.setMaxRows(3);
  for (int r = 1; r <= 3; ++r) g.CS1.TextWithColID("품번", r, QString("P%1").arg(r));
  g.CS1.ValueWithColID("투입수량", 2, 12.4);
  g.CS1.TextWithColID("LOT NO", 2, "L-7");
  g.CS1.ValueWithColID("사용", 2, 1);
  g.CS1.SetColor(1, 4, 2, 2, 255);

  g.CS1.CopyRow(0, 3);
  g.CS1.CopyRow(-1);
  QCOMPARE(g.ss.MaxRows(), 3);

  g.CS1.SetFocus(3, 2);
  g.CS1.CopyRow(g.ss.ActiveRow(), g.ss.GetColFromID("LOT NO"));
  QCOMPARE(g.ss.MaxRows(), 4);
  QCOMPARE(g.column(1), QStringList({"P1", "P2", "P2", "P3"}));
  QCOMPARE(g.CS1.TextWithColID("투입수량", 3), QString("12"));
  QCOMPARE(g.CS1.ValueWithColID("투입수량", 3), QString("12.4"));  // the fraction survives the copy
  QCOMPARE(g.CS1.TextWithColID("LOT NO", 3), QString());
  QCOMPARE(g.CS1.TextWithColID("LOT NO", 2), QString("L-7"));
  QCOMPARE(g.CS1.GetCellText("사용", 3), QString("1"));
  QCOMPARE(g.marks(), QStringList({"", "", mark::NewInput, ""}));
  // The copy takes its columns' look, not the source row's colours.
  QCOMPARE(g.back(1, 3), color::White);
  QCOMPARE(g.back(3, 3), color::Popup);
  QCOMPARE(g.ss.ActiveRow(), 3);
  QCOMPARE(g.ss.ActiveCol(), 1);
}

void TstClsSpread::oneAddRowOpensKeyAndInputCells() {
  Grid g;
  g.CS1.SetInit(0, 3);
  g.CS1.SetColType(1, "k", {.argCellTag = kTagKey, .argLock = true});
  g.CS1.SetColType(2, "n", {.argLock = true});
  g.CS1.SetColType(3, "o", {.argCellTag = "", .argLock = true});
  g.ss.setMaxRows(2);
  g.CS1.SetText(3, 2, "old row 2");
  // Without a position the row is appended, opened, and left without a mark.
  QCOMPARE(g.CS1.OneAddRow(), 3);
  QCOMPARE(g.marks(), QStringList({"", "", ""}));
  QVERIFY(g.editable(1, 3) && g.editable(2, 3));
  // At a position it is inserted there, marked new and opened; the rows below move down as
  // they were.
  QCOMPARE(g.CS1.OneAddRow(2), 4);
  QCOMPARE(g.marks(), QStringList({"", mark::New, "", ""}));
  QCOMPARE(g.CS1.GetText(3, 3), QString("old row 2"));
  QVERIFY(g.editable(1, 2) && g.editable(2, 2) && !g.editable(3, 2));
  QCOMPARE(g.back(1, 2), color::White);
  QCOMPARE(g.back(2, 2), color::Editable);
  QVERIFY(!g.editable(1, 3) && !g.editable(2, 3));
  QCOMPARE(g.CS1.CheckPKField(2), 1);
  g.CS1.SetText(1, 2, "K");
  QCOMPARE(g.CS1.CheckPKField(2), 0);
}

void TstClsSpread::duplicateChecks() {
  test::Env env;
  Grid g;
  g.CS1.SetInit(4, 2);
  g.CS1.SetColType(1, "a", {.argColID = "a"});
  g.CS1.SetColType(2, "b", {.argColID = "b"});
  const QStringList a = {"abc", "x", "ABC", "y"};
  const QStringList b = {"1", "2", "2", "1"};
  for (int r = 1; r <= 4; ++r) {
    g.CS1.SetText(1, r, a[r - 1]);
    g.CS1.SetText(2, r, b[r - 1]);
  }
  QVERIFY(g.CS1.DuplicateChk("a", 1));  // only the rows below row 1; case ignored
  QVERIFY(g.CS1.DuplicateChk("a", 3));
  QVERIFY(!g.CS1.DuplicateChk("a", 4));  // only the rows above the last row
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].text, QString("3 행에 중복된 값이 있습니다."));
  QCOMPARE(env.prompts.asked[1].text, QString("1 행에 중복된 값이 있습니다."));
  QCOMPARE(env.prompts.asked[0].title, QString("입력오류"));
  QVERIFY(env.prompts.asked[0].icon == PromptIcon::Critical);
  // The second column must match exactly: "abc"/"1" against "ABC"/"2" is no duplicate.
  QVERIFY(!g.CS1.DuplicateChk2("a", "b", 1));
  g.CS1.SetText(2, 3, "1");
  QVERIFY(g.CS1.DuplicateChk2("a", "b", 1));
  QCOMPARE(env.prompts.asked.last().text, QString("3 행에 중복된 값이 있습니다."));
}

void TstClsSpread::searchesByMark() {
  Grid g;
  g.rowsWithMarks({mark::Deleted, mark::NewInput, mark::Deleted, QString(), mark::Deleted});
  QCOMPARE(g.CS1.FindRcount(mark::Deleted), 3);
  QCOMPARE(g.CS1.FindRow(mark::Deleted), 1);
  QCOMPARE(g.CS1.FindRow(mark::Edited), 0);
  QCOMPARE(g.CS1.FindInsertRow(), 2);
  QVERIFY(g.CS1.InsertChk());
  g.CS1.SetText(0, 2, QString());
  QCOMPARE(g.CS1.FindInsertRow(), -1);
  QVERIFY(!g.CS1.InsertChk());
  // Deleting by value takes adjacent matches too.
  g.CS1.SetText(2, 2, "del");
  g.CS1.SetText(2, 3, "del");
  g.CS1.SetText(2, 5, "del");
  g.CS1.UnchkDelRow("del", 2);
  QCOMPARE(g.column(1), QStringList({"1", "4"}));
  g.CS1.DeleteRow(1);
  QCOMPARE(g.column(1), QStringList({"4"}));
  g.CS1.ShadedRow(0);  // no row number is a multiple of 0: nothing changes
  g.ss.setMaxRows(5);
  g.CS1.ShadedRow(2);
  QCOMPARE(g.back(2, 2), color::Shaded);
  QCOMPARE(g.back(1, 4), color::Shaded);
  QCOMPARE(g.back(1, 3), color::Editable);
}

void TstClsSpread::deleteKey_data() {
  QTest::addColumn<bool>("locked");
  QTest::addColumn<bool>("editing");
  QTest::addColumn<QString>("after");
  QTest::newRow("unlocked") << false << false << "";
  QTest::newRow("locked") << true << false << "5";
  QTest::newRow("unlocked, being edited") << false << true << "5";
}

void TstClsSpread::deleteKey() {
  QFETCH(bool, locked);
  QFETCH(bool, editing);
  QFETCH(QString, after);
  Grid g;
  g.CS1.SetInit(2, 2);
  g.CS1.SetColType(1, "n", {.argColID = "n", .argCellType = TypeNumber, .argLock = locked});
  g.CS1.SetColType(2, "e", {.argColID = "e"});
  g.CS1.ValueWithColID("n", 1, 5);
  g.CS1.TextWithColID("e", 1, "keep");
  g.ss.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g.ss));
  g.CS1.SetFocus(1, 1);
  if (editing) {
    g.ss.editActiveCell();
    QVERIFY(g.ss.isEditing());
  }
  QTest::keyClick(&g.ss, Qt::Key_Delete);
  QCOMPARE(g.CS1.GetValue(1, 1), after);
  QCOMPARE(g.CS1.TextWithColID("e", 1), QString("keep"));
}

// An edit cell keeps at most its length, typed into its editor or handed in as a keypad's or a
// scanner's entry, and never half of a character of two code units (an emoji) at the bound.
void TstClsSpread::typedCellKeepsWholeCharacters() {
  const QString emoji = QStringLiteral("\U0001F600");
  Grid g;
  g.CS1.SetInit(0, 1, 35, 0, 12, true, true, false);
  g.CS1.SetColType(1, "비고", {.argColID = "비고", .argMaxLength = 4});
  g.ss.setMaxRows(2);
  g.CS1.EntryWithColID("비고", 1, "abc" + emoji);
  QCOMPARE(g.CS1.TextWithColID("비고", 1), QString("abc"));

  g.ss.show();
  QVERIFY(QTest::qWaitForWindowActive(&g.ss));
  g.ss.setFocus();
  g.CS1.SetFocus(1, 2);
  QTest::keyClick(QApplication::focusWidget(), 'a');
  QVERIFY(g.ss.isEditing());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor);
  // The on-screen keyboard commits the rest at once.
  QInputMethodEvent commit(QString(), {});
  commit.setCommitString("bc" + emoji);
  QCoreApplication::sendEvent(editor, &commit);
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(g.CS1.TextWithColID("비고", 2), QString("abc"));
}

void TstClsSpread::workerEditsRaiseChange() {
  Grid g;
  g.CS1.SetInit(0, 3, 35, 0, 12, true, true, false);
  g.CS1.SetColType(1, "수량", {.argColID = "수량", .argCellType = TypeNumber, .argDecPlaces = 0});
  g.CS1.SetColType(2, "비고", {.argColID = "비고", .argLock = true});
  g.CS1.SetColType(3, "출력", {.argColID = "출력", .argCellType = TypeButton, .argLock = true});
  g.ss.setMaxRows(3);
  g.CS1.SetCellText("출력", -1, QStringLiteral("출력"));
  QSignalSpy changes(&g.ss, &SpreadView::Change);
  QSignalSpy buttons(&g.ss, &SpreadView::ButtonClicked);
  // Writes by program never raise Change: a screen's handler would re-enter itself.
  g.CS1.ValueWithColID("수량", 1, 7);
  g.CS1.SetCellText("수량", 2, "8");
  g.CS1.CopyRow(1);
  QCOMPARE(changes.count(), 0);
  QCOMPARE(g.CS1.TextWithColID("출력", 4), QString());
  QCOMPARE(g.at(3, 4).data(SpreadModel::ButtonTextRole).toString(), QString("출력"));

  g.ss.show();
  QVERIFY(QTest::qWaitForWindowActive(&g.ss));
  g.ss.setFocus();
  g.CS1.SetFocus(1, 3);
  // Typing replaces the cell's content; Enter keeps it and moves to the cell below.
  // (Keys go where a keyboard sends them: to whatever has the focus, the editor once it opens.)
  for (const char key : QByteArray("1250")) QTest::keyClick(QApplication::focusWidget(), key);
  QVERIFY(g.ss.isEditing());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QVERIFY(!g.ss.isEditing());
  QCOMPARE(g.CS1.ValueWithColID("수량", 3), QString("1250"));
  QCOMPARE(g.CS1.TextWithColID("수량", 3), QString("1,250"));
  QCOMPARE(changes.count(), 1);
  QCOMPARE(changes[0], QVariantList({1, 3}));
  QCOMPARE(g.ss.ActiveRow(), 4);
  // A locked cell takes no typing.
  g.CS1.SetFocus(2, 1);
  QTest::keyClicks(&g.ss, "x");
  QVERIFY(!g.ss.isEditing());
  QCOMPARE(g.CS1.TextWithColID("비고", 1), QString());

  QTest::mouseClick(g.ss.viewport(), Qt::LeftButton, {}, g.ss.visualRect(g.at(3, 2)).center());
  QCOMPARE(buttons.count(), 1);
  QCOMPARE(buttons[0], QVariantList({3, 2}));
  QCOMPARE(changes.count(), 1);
}

namespace {
// Five rows, column 3 holding "NG" in rows 2 and 5.
void blinkGrid(Grid& g) {
  g.CS1.SetInit(0, 3);
  for (int c = 1; c <= 3; ++c) g.CS1.SetColType(c, QString::number(c), {.argColID = QString::number(c)});
  g.ss.setMaxRows(5);
  for (int r = 1; r <= 5; ++r) g.CS1.SetText(3, r, r == 2 || r == 5 ? QStringLiteral("NG") : QStringLiteral("OK"));
}
constexpr unsigned kRed = 0x000000FF;

// The timer lent to the grid fires on the loop that many times and is stopped again, the
// colours of its last tick staying. It is started as a screen starts it and then set to a
// test's pace: a QTimer keeps real time, and EnableTimer starts it at a second with no other
// pace to be had.
bool blink(clsSpread& cs, QTimer& lent, int ticks) {
  cs.EnableTimer(true);
  lent.setInterval(20);
  const bool done = test::fired({&lent}, ticks);
  cs.EnableTimer(false);
  return done;
}
}  // namespace

void TstClsSpread::blinkTicks_data() {
  QTest::addColumn<int>("ticks");
  QTest::addColumn<unsigned>("back");
  QTest::addColumn<unsigned>("fore");
  QTest::newRow("first tick red") << 1 << kRed << unsigned(color::White);
  QTest::newRow("second tick white") << 2 << unsigned(color::White) << unsigned(color::Black);
  QTest::newRow("third tick red again") << 3 << kRed << unsigned(color::White);
}

void TstClsSpread::blinkTicks() {
  QFETCH(int, ticks);
  QFETCH(unsigned, back);
  QFETCH(unsigned, fore);
  Grid g;
  blinkGrid(g);
  g.CS1.SetColor(1, 1, 1, 1, 0x00123456);
  const unsigned before = g.back(3, 1);
  QTimer timer;
  g.CS1.setUseTimer(&timer);
  g.CS1.SetTwinkle(3, QStringLiteral("NG"));
  QVERIFY(blink(g.CS1, timer, ticks));
  for (int r : {2, 5}) {
    QCOMPARE(g.back(3, r), back);
    QCOMPARE(g.fore(3, r), fore);
  }
  // Everything else keeps its colours.
  for (int r : {1, 3, 4}) QCOMPARE(g.back(3, r), before);
  QCOMPARE(g.back(1, 1), 0x00123456u);
  QCOMPARE(g.back(1, 2), before);
}

void TstClsSpread::blinkTimerIsLent() {
  Grid g;
  blinkGrid(g);
  // Without a timer EnableTimer does nothing (and nothing fails).
  g.CS1.EnableTimer(true);
  QTimer timer;
  g.CS1.setUseTimer(&timer);
  g.CS1.EnableTimer(true);
  QVERIFY(timer.isActive());
  QCOMPARE(timer.interval(), 1000);
  g.CS1.SetTwinkle(3, QStringLiteral("NG"));
  QVERIFY(blink(g.CS1, timer, 1));  // a tick of the lent timer reaches the grid
  QVERIFY(!timer.isActive());
  QCOMPARE(g.back(3, 2), kRed);  // stopped: the colours of the last tick stay
  // SetColPos moves the column and keeps the value.
  g.CS1.SetText(1, 4, QStringLiteral("NG"));
  g.CS1.SetColPos(1);
  QVERIFY(blink(g.CS1, timer, 1));
  QCOMPARE(g.back(1, 4), unsigned(color::White));  // second phase: white
  QCOMPARE(g.fore(1, 4), unsigned(color::Black));
  QCOMPARE(g.back(3, 2), kRed);  // the old column is left alone
}

// Without SetTwinkle the column is 0, the row header, and the value empty: every row without a
// row-state mark blinks there, on screen too; marked rows and the data cells are left alone.
void TstClsSpread::blinkRowHeaderUntilSetTwinkle() {
  Grid g;
  blinkGrid(g);
  g.CS1.SetText(0, 2, mark::Edited);
  g.CS1.SetText(0, 4, mark::New);
  const unsigned plain = g.back(3, 2);
  const unsigned headerBack = g.back(0, 2);
  QTimer timer;
  g.CS1.setUseTimer(&timer);
  g.ss.resize(400, 400);
  g.ss.show();
  // A pixel of a row's header, clear of its number and of the edges.
  auto onScreen = [&g](int row) {
    QHeaderView* h = g.ss.verticalHeader();
    const QImage shot = h->grab().toImage();
    return shot.pixelColor(3, h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2);
  };
  const struct {
    unsigned back;
    unsigned fore;
  } phases[] = {{kRed, color::White}, {color::White, color::Black}};
  for (const auto& phase : phases) {
    QVERIFY(blink(g.CS1, timer, 1));
    for (int r : {1, 3, 5}) {
      QCOMPARE(g.back(0, r), phase.back);
      QCOMPARE(g.fore(0, r), phase.fore);
      QCOMPARE(onScreen(r), winColor(phase.back));
    }
    for (int r : {2, 4}) {
      QCOMPARE(g.back(0, r), headerBack);
      QCOMPARE(onScreen(r), winColor(headerBack));
    }
    for (int r = 1; r <= 5; ++r) QCOMPARE(g.back(3, r), plain);
  }
  // SetTwinkle moves it to a data column; the headers keep the colours of their last tick.
  g.CS1.SetTwinkle(3, QStringLiteral("NG"));
  QVERIFY(blink(g.CS1, timer, 1));
  QCOMPARE(g.back(3, 2), kRed);
  QCOMPARE(g.back(0, 1), unsigned(color::White));
}

void TstClsSpread::mergeModes() {
  Grid g;
  g.CS1.SetInit(0, 3);
  for (int c = 1; c <= 3; ++c) g.CS1.SetColType(c, QString::number(c), {.argColID = QString::number(c)});
  g.ss.setMaxRows(4);
  const QStringList col1{"사출", "사출", "사출", "조립"};
  const QStringList col2{"A", "A", "B", "B"};
  for (int r = 1; r <= 4; ++r) {
    g.CS1.SetText(1, r, col1[r - 1]);
    g.CS1.SetText(2, r, col2[r - 1]);
    g.CS1.SetText(3, r, QStringLiteral("x"));
  }
  g.CS1.SetColMerge(1, clsSpread::MergeAlways);
  g.CS1.SetColMerge(2, clsSpread::MergeRestricted);
  QCOMPARE(g.CS1.ColMerge(1), int(clsSpread::MergeAlways));
  QCOMPARE(g.CS1.ColMerge(3), int(clsSpread::MergeNone));  // others keep theirs
  QCOMPARE(g.CS1.RowMerge(1), int(clsSpread::MergeNone));
  QCOMPARE(g.ss.rowSpan(0, 0), 3);  // 사출 x3
  QCOMPARE(g.ss.rowSpan(0, 1), 2);  // A x2
  // Restricted: B in rows 3 and 4 stays apart, the column to its left changes there.
  QCOMPARE(g.ss.rowSpan(2, 1), 1);
  QCOMPARE(g.ss.rowSpan(0, 2), 1);  // column 3 does not merge
  g.CS1.SetColMerge(1, clsSpread::MergeNone);
  QCOMPARE(g.ss.rowSpan(0, 0), 1);
  g.CS1.SetRowMerge(4, clsSpread::MergeAlways);
  g.CS1.SetText(3, 4, QStringLiteral("B"));
  g.CS1.SetRowMerge(4, clsSpread::MergeAlways);
  QCOMPARE(g.ss.columnSpan(3, 1), 2);  // B B in row 4
}

QTEST_MAIN(TstClsSpread)
#include "tst_clsspread.moc"
