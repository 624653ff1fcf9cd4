// The panel helpers: scaling a full screen's design to the panel, design fonts, and touch
// buttons whose exact colour is their state.
#include <QImage>
#include <QTest>

#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

using namespace mes;

class TstTouch : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { setScreenScale(1.0); }
  void fitScale_data();
  void fitScale();
  void scaledTwipsAndFonts();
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
