// The panel helpers: scaling a full screen's design to the panel, a full screen that covers
// it, the places of the windows over it and the backdrop under them, design fonts, and touch
// buttons whose exact colour is their state.
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "toolkit/Panel.h"
#include "toolkit/ScreenParts.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;

class TstTouch : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { setScreenScale(1.0); }
  void fitScale_data();
  void fitScale();
  void scaledTwipsAndFonts();
  void fullScreenCoversThePanel_data();
  void fullScreenCoversThePanel();
  void windowsKeepTheirPlaceOnTheMainScreen();
  void backdropLiesUnderTheScreens();
  void buttonColourIsItsState();
};

void TstTouch::fitScale_data() {
  QTest::addColumn<QSize>("panel");
  QTest::addColumn<double>("scale");
  // The main screen's design is 28635 x 15600 twips: 1909 x 1040 pixels.
  QTest::newRow("full HD less its bar") << QSize(1920, 1040) << 1.0;
  QTest::newRow("narrower panel") << QSize(1280, 1024) << 1280 / 1909.0;
  QTest::newRow("wide but low panel") << QSize(3000, 520) << 0.5;
  QTest::newRow("4K panel") << QSize(3840, 2160) << 3840 / 1909.0;
  QTest::newRow("no panel") << QSize() << 1.0;
}

void TstTouch::fitScale() {
  QFETCH(QSize, panel);
  QFETCH(double, scale);
  QCOMPARE(mes::fitScale(28635, 15600, panel), scale);
}

void TstTouch::scaledTwipsAndFonts() {
  QCOMPARE(twips(1500), 100);
  QCOMPARE(designFont(kGulim, 18, true).pixelSize(), 24);
  QCOMPARE(points(36), 48);
  setScreenScale(0.5);
  QCOMPARE(twips(1500), 50);
  QCOMPARE(twipsRect(795, 3000, 9615, 9000), QRect(27, 100, 321, 300));
  QCOMPARE(designFont(kGulim, 18, true).pixelSize(), 12);
  QVERIFY(designFont(kGulim, 18, true).bold());
  QCOMPARE(winColor(33023), QColor(255, 128, 0));
  QCOMPARE(rgbColor(19, 150, 227), 0x00E39613u);
}

void TstTouch::fullScreenCoversThePanel_data() {
  QTest::addColumn<QRect>("panel");
  QTest::newRow("4:3") << QRect(0, 0, 1024, 768);
  QTest::newRow("5:4") << QRect(0, 0, 1280, 1024);
  QTest::newRow("wider than the design, below a bar") << QRect(0, 40, 2560, 1040);
}

// A screen of the main screen's design, built as the screens build theirs: a band holding a
// button, a group box holding a label, a text box and a grid of two rows.
void TstTouch::fullScreenCoversThePanel() {
  QFETCH(QRect, panel);
  setPanel(panel);
  QWidget screen;
  screen.setGeometry(twipsRect(0, 0, kPanelDesignWidth, kPanelDesignHeight));
  // The window's own ratios: every control stretches with the window by them.
  const double across = double(panel.width()) / screen.width();
  const double down = double(panel.height()) / screen.height();
  QFrame* band = colourBand(&screen, twipsRect(0, 6000, 28635, 1500), kSystemHighlight);
  TouchButton* button = touchButton(band, QStringLiteral("작업시작"), twipsRect(23000, 120, 4215, 855), 14.25);
  auto* box = new QGroupBox(QStringLiteral("제품정보"), &screen);
  box->setGeometry(twipsRect(120, 1020, 14000, 2160));
  QLabel* label = colourLabel(box, twipsRect(240, 420, 4200, 720), 0, 0x00FFFFFF, 15);
  auto* text = new QLineEdit(&screen);
  text->setGeometry(twipsRect(15000, 1020, 3000, 720));
  auto* grid = new spread::SpreadView(&screen);
  grid->setGeometry(twipsRect(120, 8000, 28260, 6000));
  clsSpread cells;
  cells.Spr(grid);
  cells.SetColumns({{.header = QStringLiteral("품번"), .id = QStringLiteral("p"), .width = 30}}, {.rowHeight = 35});
  grid->setMaxRows(2);
  // What each control is at the uniform factor, before the screen covers the panel.
  const QList<QWidget*> controls{band, button, box, label, text, grid};
  QList<QRect> built;
  for (QWidget* w : controls) built << w->geometry();
  const int fontPixels = button->font().pixelSize();
  const int rowPixels = grid->rowHeight(0);
  const int columnPixels = grid->columnWidth(0);

  fillPanel(&screen);

  QCOMPARE(screen.geometry(), panel);
  // Each control stretches by its edges with the window: across by its width's ratio, down by
  // its height's; a control inside a band or a group box stretches with it.
  for (int i = 0; i < controls.size(); ++i) {
    const QRect b = built[i];
    const QRect want(QPoint(qRound(b.x() * across), qRound(b.y() * down)),
                     QPoint(qRound((b.x() + b.width()) * across) - 1, qRound((b.y() + b.height()) * down) - 1));
    QCOMPARE(controls[i]->geometry(), want);
  }
  // Rows grow with the height and columns with the width, also in later fills; the letters
  // keep the uniform factor, so a caption that fitted still does.
  QCOMPARE(grid->rowHeight(1), qRound(rowPixels * down));
  QCOMPARE(grid->columnWidth(0), qRound(columnPixels * across));
  grid->setMaxRows(5);
  QCOMPARE(grid->rowHeight(4), qRound(rowPixels * down));
  QCOMPARE(button->font().pixelSize(), fontPixels);
}

void TstTouch::windowsKeepTheirPlaceOnTheMainScreen() {
  // 4:3 below a bar of 40 pixels: the main screen's design stretches down by 1.38 against the
  // width's 0.536, so a window the design opens at the middle opens at the panel's middle.
  setPanel(QRect(0, 40, 1024, 768));
  const QRect keypad = windowRect(9795, 3000, 9525, 8460);
  QCOMPARE(keypad.topLeft(), QPoint(350, 40 + 148));
  QCOMPARE(keypad.size(), QSize(twips(9525), twips(8460)));
  QCOMPARE(windowRect(0, 0, 18195, 15000).topLeft(), QPoint(0, 40));
  // A window the design ends at the main screen's foot stays on the panel.
  QVERIFY(panelRect().contains(windowRect(4080, 2100, 9840, 13500)));
}

void TstTouch::backdropLiesUnderTheScreens() {
  setPanel(QRect(0, 0, 1280, 1024));
  Backdrop backdrop;
  QWidget screen;
  screen.setGeometry(windowRect(120, 120, 19200, 15000));
  screen.show();
  QTRY_VERIFY(backdrop.isVisible());
  QCOMPARE(backdrop.geometry(), panelRect());
  QCOMPARE(backdrop.grab().toImage().pixelColor(1270, 1000), winColor(kScreenBack));
  // It takes no touch and no focus, and asks to lie below every other window.
  for (Qt::WindowType flag : {Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus, Qt::WindowStaysOnBottomHint})
    QVERIFY(backdrop.windowFlags() & flag);
  // Minimising the terminal shows the desktop: with no screen shown the backdrop goes too, and
  // it comes back with the screen.
  screen.showMinimized();
  QTRY_VERIFY(!backdrop.isVisible());
  screen.showNormal();
  QTRY_VERIFY(backdrop.isVisible());
  screen.hide();
  QTRY_VERIFY(!backdrop.isVisible());
}

void TstTouch::buttonColourIsItsState() {
  TouchButton b(QStringLiteral("설비"));
  b.resize(120, 60);
  auto centre = [&b] { return b.grab().toImage().pixelColor(8, 30); };
  QCOMPARE(b.BackColor(), TouchButton::kNormal);
  QVERIFY(!b.isChosen());
  QCOMPARE(centre(), winColor(16579322));
  b.setChosen(true);
  QCOMPARE(b.BackColor(), 33023u);
  QVERIFY(b.isChosen());
  QCOMPARE(centre(), QColor(255, 128, 0));
  b.setBackColor(0x0080FFFF);  // the main screen's light yellow for "최소화" and "종료"
  QVERIFY(!b.isChosen());
  QCOMPARE(centre(), winColor(0x0080FFFF));
  QVERIFY(!b.autoDefault());
}

QTEST_MAIN(TstTouch)
#include "tst_touch.moc"
