// Every screen the navigator hands out and every dialog the prompter shows, laid out on the demo
// data at the panel sizes the plant runs, from 1024x768 to 1920x1080, 4:3 and 5:4 included: no
// caption, value, button, grid header or grid cell is wider or taller than its box or cut short,
// nothing sticks out of the box that holds it, the window itself lies on the panel, and a full
// screen covers it. The screens and dialogs come from their registries, so one registered later is
// laid out here without a word in this test.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ScreenFixture.h"
#include "TerminalFixture.h"
#include "TestSupport.h"
#include "rules/production/ProductionTexts.h"
#include "rules/production/RunHandOver.h"
#include "rules/quality/InspectionHandOver.h"
#include "rules/quality/ReworkHandOver.h"
#include "rules/reports/ReportHandOver.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "screens/Screens.h"
#include "screens/production/ProductionDialogs.h"
#include "screens/production/frm_S_dayReport.h"
#include "screens/production/frm_S_employee.h"
#include "screens/production/frm_S_lot_select.h"
#include "screens/quality/QualityDialogs.h"
#include "screens/quality/QualityFrame.h"
#include "screens/reports/ReportFrame.h"
#include "toolkit/DialogPrompter.h"
#include "toolkit/Navigator.h"
#include "toolkit/SpreadView.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;

namespace {

const QList<QSize> kPanels{{1024, 768}, {1280, 800}, {1280, 1024}, {1366, 768}, {1920, 1080}};

// The screens designed at the main screen's size, which cover the panel on every panel.
const QStringList kFullScreens{workorders::kListScreen, dayreport::kFormName, rework::kFormName};

// The screens designed narrower than the main screen, with their designs' sizes in pixels and
// the sizes in points of their clock's letters and of their list's.
struct NarrowScreen {
  QString key;
  QSize design;
  double clockPoints;
  double listPoints;
};
const QList<NarrowScreen> kNarrowScreens{{inspection::kFormName, {1280, 1000}, 22, 12},
                                         {reports::kBadqtyScreen, {1280, 1024}, 21.75, 13},
                                         {reports::kBigadongScreen, {1280, 1024}, 21.75, 13},
                                         {reports::kSangsanScreen, {1280, 1024}, 21.75, 13}};


QString nameOf(const QWidget* w) {
  QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  if (const auto* l = qobject_cast<const QLabel*>(w)) n += QStringLiteral(" \"%1\"").arg(l->text());
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) n += QStringLiteral(" \"%1\"").arg(b->text());
  return n;
}

QString sizeText(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// Where a text of these flags needs more room than it has.
QString overflow(const QFont& font, const QRect& room, int flags, const QString& text) {
  if (text.contains(QChar(0x2026))) return QStringLiteral("is cut short");
  const QRect need = QFontMetrics(font).boundingRect(room, flags, text);
  if (need.width() <= room.width() && need.height() <= room.height()) return QString();
  return QStringLiteral("needs %1 in %2").arg(sizeText(need.size()), sizeText(room.size()));
}

QRect labelRoom(const QLabel* l) {
  const int m = l->margin();
  return l->contentsRect().adjusted(m, m, -m, -m);
}

int labelFlags(const QLabel* l) { return int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0); }

// The texts of one widget that do not fit it.
QStringList textFaults(const QWidget* w, bool gridsShowAllColumns) {
  QStringList out;
  auto check = [&](const QFont& font, const QRect& room, int flags, const QString& text, const QString& what) {
    if (text.isEmpty()) return;
    const QString o = overflow(font, room, flags, text);
    if (!o.isEmpty()) out << QStringLiteral("%1: \"%2\" %3").arg(what, text, o);
  };
  if (const auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text()))
      check(l->font(), labelRoom(l), labelFlags(l), l->text(), nameOf(w));
  } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    check(b->font(), room, Qt::AlignCenter | Qt::TextShowMnemonic, b->text(), nameOf(w));
  } else if (const auto* c = qobject_cast<const QAbstractButton*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(c);
    opt.rect = c->rect();
    opt.text = c->text();
    const auto element = qobject_cast<const QRadioButton*>(c) ? QStyle::SE_RadioButtonContents
                                                                : QStyle::SE_CheckBoxContents;
    check(c->font(), c->style()->subElementRect(element, &opt, c), Qt::AlignLeft | Qt::AlignVCenter,
          c->text(), nameOf(w));
  } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
    // The frame and the line edit's own margin of 2 pixels either side.
    const QMargins m = e->textMargins();
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    const QRect room = e->rect().adjusted(frame + m.left() + 2, frame + m.top(), -frame - m.right() - 2,
                                          -frame - m.bottom());
    check(e->font(), room, int(e->alignment()), e->displayText(), nameOf(w));
  } else if (const auto* grid = qobject_cast<const spread::SpreadView*>(w)) {
    const auto* header = qobject_cast<const spread::SpreadHeader*>(grid->horizontalHeader());
    if (header && header->isVisible()) {
      for (const spread::SpreadHeader::Cell& cell : header->cells())
        check(cell.font, cell.textRoom, spread::SpreadHeader::kTextFlags, cell.text,
              nameOf(w) + QStringLiteral(" header"));
      const int columns = header->length();
      const int room = grid->viewport()->width();
      if (gridsShowAllColumns && columns > room)
        out << QStringLiteral("%1: columns %2 wide in a grid of %3").arg(nameOf(w)).arg(columns).arg(room);
    }
    // The cells' texts as the grid sets them: inside the style's margins, broken at spaces.
    const QAbstractItemModel* cells = grid->model();
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (int r = 0; r < cells->rowCount(); ++r) {
      for (int c = 0; c < cells->columnCount(); ++c) {
        // A column of no width holds what the screen keeps out of sight.
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0 || grid->isRowHidden(r)) continue;
        const QModelIndex i = cells->index(r, c);
        if (i.data(spread::SpreadModel::CellTypeRole).toInt() == spread::TypeCheckBox) continue;
        const QRect box = grid->visualRect(i);
        check(i.data(Qt::FontRole).value<QFont>(), box.adjusted(margin, 0, -margin, 0),
              i.data(Qt::TextAlignmentRole).toInt() | Qt::TextWordWrap, i.data(Qt::DisplayRole).toString(),
              nameOf(w) + QStringLiteral(" row %1").arg(r + 1));
      }
    }
  }
  return out;
}

// A label's text keeps clear of the buttons, boxes and texts beside it, so that no line reads
// as part of the button below it: between its drawn letters and them lie at least a quarter of
// its letter size, and never less than 2 pixels.
int clearance(const QLabel* l) { return std::max(2, QFontInfo(l->font()).pixelSize() / 4); }

// Where a label's letters are drawn, in its parent: each line as the label breaks it, placed by
// its alignment, measured by its glyphs rather than by its line box.
QRect letters(const QLabel* l) {
  const QRect room = labelRoom(l);
  QString text = l->text();
  text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, l->font());
  QTextOption option;
  option.setWrapMode(l->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room.width());
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  const Qt::Alignment a = l->alignment();
  const qreal top = room.top() + (a & Qt::AlignBottom    ? room.height() - height
                                  : a & Qt::AlignVCenter ? (room.height() - height) / 2
                                                         : 0);
  const QFontMetrics fm(l->font());
  QRect ink;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
    if (part.isEmpty()) continue;
    const QRect glyphs = fm.tightBoundingRect(part);
    const int width = fm.horizontalAdvance(part);
    const int left = room.left() + (a & Qt::AlignRight     ? room.width() - width
                                    : a & Qt::AlignHCenter ? (room.width() - width) / 2
                                                           : 0);
    ink |= glyphs.translated(left, qRound(top + line.y() + line.ascent()));
  }
  return ink.translated(l->pos());
}

// A widget's text does not run into a neighbour.
QStringList crowdingFaults(const QWidget* w) {
  const auto* l = qobject_cast<const QLabel*>(w);
  if (!l || l->text().isEmpty() || !l->parentWidget()) return {};
  const QRect ink = letters(l);
  const int gap = clearance(l);
  QStringList out;
  for (const QObject* o : l->parentWidget()->children()) {
    const auto* other = qobject_cast<const QWidget*>(o);
    if (!other || other == w || other->isWindow() || !other->isVisibleTo(l->parentWidget())) continue;
    const auto* otherLabel = qobject_cast<const QLabel*>(other);
    const bool solid = qobject_cast<const QAbstractButton*>(other) || qobject_cast<const QLineEdit*>(other) ||
                       qobject_cast<const QAbstractSpinBox*>(other) ||
                       qobject_cast<const QAbstractScrollArea*>(other) || (otherLabel && !otherLabel->text().isEmpty());
    // Beside another text what counts is where its letters are, not its box.
    const QRect body = otherLabel && !otherLabel->text().isEmpty() ? letters(otherLabel) : other->geometry();
    const QRect near = body.adjusted(-gap, -gap, gap, gap);
    if (solid && ink.intersects(near))
      out << QStringLiteral("%1: its letters come within %2 pixels of %3").arg(nameOf(w)).arg(gap).arg(nameOf(other));
  }
  return out;
}

// Every fault of a window: texts that do not fit, texts that touch a neighbour, and widgets
// that reach past the widget that holds them (and so are cut by it). A grid's or a list's
// insides scroll, so they are not walked into. A dialog's grid (a picker's, an entry window's)
// shows every column, for the worker chooses a row by what it shows; a full screen's list may
// scroll sideways.
QStringList windowFaults(QWidget* window, bool dialog) {
  QStringList out;
  std::function<void(QWidget*)> walk = [&](QWidget* parent) {
    for (QObject* o : parent->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow() || !w->isVisibleTo(window)) continue;
      if (!parent->rect().contains(w->geometry()))
        out << QStringLiteral("%1: %2 at %3,%4 reaches past %5 (%6)")
                   .arg(nameOf(w), sizeText(w->size()))
                   .arg(w->x())
                   .arg(w->y())
                   .arg(nameOf(parent), sizeText(parent->size()));
      out << textFaults(w, dialog) << crowdingFaults(w);
      if (!qobject_cast<QAbstractScrollArea*>(w)) walk(w);
    }
  };
  walk(window);
  return out;
}

// A full screen covers the panel, no more and no less.
QStringList coverFaults(const QWidget* window, const QSize& panel) {
  const QRect where(window->pos(), window->size());
  if (where == QRect(QPoint(0, 0), panel)) return {};
  return {QStringLiteral("%1: %2 at %3,%4 does not cover the panel")
              .arg(nameOf(window), sizeText(where.size()))
              .arg(where.x())
              .arg(where.y())};
}

// A full screen lies on the panel where it is placed. A dialog fits the panel; one that places
// itself (the message dialogs, by the main screen's size) lies on it where it is placed, one
// that is centred on the screen would be centred on the panel too.
QStringList placementFaults(const QWidget* window, const QSize& panel, bool dialog) {
  const QRect where(window->pos(), window->size());
  const QScreen* screen = window->screen();
  const bool centred = dialog && screen && (where.center() - screen->availableGeometry().center()).manhattanLength() <= 2;
  const bool fits = centred ? (where.width() <= panel.width() && where.height() <= panel.height())
                            : QRect(QPoint(0, 0), panel).contains(where);
  if (fits) return {};
  return {QStringLiteral("%1: %2 at %3,%4 does not lie on the panel")
              .arg(nameOf(window), sizeText(where.size()))
              .arg(where.x())
              .arg(where.y())};
}

// The demo terminal on its database, on a panel of that size.
bool demoOnPanel(test::Env& env, const QSize& panel) {
  env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
  if (!env.openDb("QSQLITE", true)) return false;
  setPanel(QRect(QPoint(0, 0), panel));
  return true;
}

// The texts a dialog is asked with that take the most room: the longest one line and one of two
// lines; a dialog that is asked with no text shows its own.
QStringList textsOf(const QString& kind) {
  if (kind == dialog::Notice) return {production::text::kRowInputZero, production::text::kLotTwice};
  if (kind == dialog::YesNo) return {production::text::kAskEnd};
  // The plain box: the failed connection's message with its cause.
  if (kind == kMessageBox)
    return {QStringLiteral("데이타베이스를 OPEN 할수 없습니다.\n"
                           "Unable to connect: Adaptive Server is unavailable or does not exist")};
  return {QString()};
}

// What a dialog is asked with, as its screen asks it; any other kind is asked bare.
QVariantMap argsOf(const QString& kind) {
  if (kind == lotpicker::kKind)
    return {{lotpicker::kArgMaterial, "RM-3001"}, {lotpicker::kArgLot, ""}, {lotpicker::kArgRun, test::kWaitingOrder}};
  if (kind == workerpicker::kKind) return {{workerpicker::kArgRun, test::kWaitingOrder}, {workerpicker::kArgProcess, "P20"}};
  return {};
}

}  // namespace

class TstPanelSizes : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanup();
  void screens_data();
  void screens();
  void dialogs_data();
  void dialogs();
  void fontsFollowTheScale();
  void narrowScreensTakeTheirDesignOrThePanel_data();
  void narrowScreensTakeTheirDesignOrThePanel();
};

void TstPanelSizes::initTestCase() { test::setUpAsTheTerminal(); }

void TstPanelSizes::cleanup() {
  test::unloadScreens();
  setScreenScale(1.0);
}

void TstPanelSizes::screens_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QSize>("panel");
  QVERIFY(!Navigator::keys().isEmpty());
  for (const QString& key : Navigator::keys())
    for (const QSize& panel : kPanels)
      QTest::addRow("%s %s", qPrintable(key), qPrintable(sizeText(panel))) << key << panel;
}

void TstPanelSizes::screens() {
  QFETCH(QString, key);
  QFETCH(QSize, panel);
  test::Env env;
  QVERIFY(demoOnPanel(env, panel));

  QWidget* screen = test::openScreen(key, env);
  QVERIFY(screen);
  QVERIFY2(screen->isVisible(), qPrintable(key + " is not shown"));
  QCoreApplication::processEvents();
  // A screen that opens as a tool window over the others (the registration, the log-in) is a
  // dialog to the worker: its grid shows every column as a dialog's does.
  const bool dialog = screen->windowType() == Qt::Tool;
  QStringList faults = windowFaults(screen, dialog) + placementFaults(screen, panel, dialog);
  if (kFullScreens.contains(key)) faults << coverFaults(screen, panel);
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TstPanelSizes::dialogs_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QSize>("panel");
  QVERIFY(!DialogPrompter::kinds().isEmpty());
  const QStringList kinds = DialogPrompter::kinds() << kMessageBox;
  for (const QString& kind : kinds)
    for (const QString& text : textsOf(kind))
      for (const QSize& panel : kPanels)
        QTest::addRow("%s \"%s\" %s", qPrintable(kind), qPrintable(text.left(12)), qPrintable(sizeText(panel)))
            << kind << text << panel;
}

void TstPanelSizes::dialogs() {
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(QSize, panel);
  test::Env env;
  QVERIFY(env.openDb("QSQLITE", true));
  setPanel(QRect(QPoint(0, 0), panel));

  PromptRequest request;
  request.kind = kind;
  request.text = text;
  request.title = QStringLiteral("에러");
  request.buttons = PromptButtons::RetryCancel;
  request.args = argsOf(kind);
  QStringList faults;
  bool seen = false;
  QTimer::singleShot(0, this, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    seen = true;
    faults = windowFaults(w, true) + placementFaults(w, panel, true);
    if (auto* d = qobject_cast<QDialog*>(w))
      d->reject();
    else
      w->close();
  });
  DialogPrompter().ask(request);
  QVERIFY2(seen, qPrintable(kind + " showed no window"));
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// A font given in points, however a window sets it, follows the scale as a design font does;
// one given in pixels is not scaled a second time, and the default font follows too.
void TstPanelSizes::fontsFollowTheScale() {
  setScreenScale(0.5);
  QWidget window;
  auto* inPoints = new QLabel(&window);
  inPoints->setFont(QFont(kGulim, 18, QFont::Bold));
  auto* designed = new QLabel(&window);
  designed->setFont(designFont(kGulim, 18, true));
  auto* plain = new QLabel(&window);
  QCOMPARE(inPoints->font().pixelSize(), 12);
  QVERIFY(inPoints->font().bold());
  QCOMPARE(designed->font().pixelSize(), 12);
  QCOMPARE(plain->font().pixelSize(), points(panelDefaultFont().pointSizeF()));
  // Set again later, as a screen may when a value changes.
  inPoints->setFont(QFont(kGulim, 27));
  QCOMPARE(inPoints->font().pixelSize(), 18);
  setScreenScale(1.5);
  QLabel later;
  later.setFont(QFont(kGulim, 18));
  QCOMPARE(later.font().pixelSize(), 36);
  QCOMPARE(QLabel().font().pixelSize(), points(panelDefaultFont().pointSizeF()));
}

QTEST_MAIN(TstPanelSizes)
void TstPanelSizes::narrowScreensTakeTheirDesignOrThePanel_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QSize>("design");
  QTest::addColumn<double>("clockPoints");
  QTest::addColumn<double>("listPoints");
  QTest::addColumn<QSize>("panel");
  for (const NarrowScreen& s : kNarrowScreens)
    for (const QSize& panel : kPanels)
      QTest::addRow("%s %s", qPrintable(s.key), qPrintable(sizeText(panel)))
          << s.key << s.design << s.clockPoints << s.listPoints << panel;
}

// On each axis the design's size, or the panel's where the panel is smaller, at the panel's
// corner, the letters at the smaller of the two factors: as designed on 1920x1080, at the
// design's size on 1280x1024, filling 1024x768.
void TstPanelSizes::narrowScreensTakeTheirDesignOrThePanel() {
  QFETCH(QString, key);
  QFETCH(QSize, design);
  QFETCH(double, clockPoints);
  QFETCH(double, listPoints);
  QFETCH(QSize, panel);
  test::Env env;
  QVERIFY(demoOnPanel(env, panel));
  QWidget* screen = test::openScreen(key, env);
  QVERIFY(screen);
  QCOMPARE(screen->geometry(), QRect(0, 0, std::min(design.width(), panel.width()),
                                     std::min(design.height(), panel.height())));
  const double letters = std::min({1.0, double(panel.width()) / design.width(), double(panel.height()) / design.height()});
  QLabel* clock = nullptr;
  spread::SpreadView* list = nullptr;
  if (auto* report = qobject_cast<ReportFrame*>(screen)) std::tie(clock, list) = std::pair(report->lblTime, report->ss);
  if (auto* inspection = qobject_cast<QualityFrame*>(screen))
    std::tie(clock, list) = std::pair(inspection->lblTime, inspection->ss);
  QVERIFY(clock && list);
  const QList<std::pair<int, double>> faces{{clock->font().pixelSize(), clockPoints},
                                            {list->sheet()->sheetFont().pixelSize(), listPoints}};
  for (const auto& [pixels, designPoints] : faces)
    QVERIFY2(qAbs(pixels - designPoints * 96 / 72 * letters) <= 1, qPrintable(QString::number(pixels)));
}

#include "tst_panelsizes.moc"
