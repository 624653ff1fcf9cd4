// The navigator: one instance per key, built on first use, forgotten at once by an unload, a
// directly built screen adopted, a value handed to the screen that receives it.
#include <QTest>

#include "toolkit/Navigator.h"

using namespace mes;

namespace {

struct Greeting {
  QString lblName;
};

class GreetingScreen : public QWidget, public Receives<Greeting> {
  Q_OBJECT
 public:
  static inline int built = 0;
  explicit GreetingScreen(const QString& key = QString()) {
    ++built;
    if (!key.isEmpty()) Navigator::adopt(key, this);
  }
  void open(const Greeting& g) override {
    shownWhenOpened = isVisible();
    lblName = g.lblName;
    show();
  }
  QString lblName;
  bool shownWhenOpened = false;
};

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class TstNavigator : public QObject {
  Q_OBJECT
 private slots:
  void init() { GreetingScreen::built = 0; }
  void builtOnFirstUseAndKept();
  void unloadForgetsAtOnce();
  void directlyBuiltScreenIsAdopted();
  void openHandsTheValue();
};

void TstNavigator::builtOnFirstUseAndKept() {
  const QString key = "first use";
  Navigator::add(key, [] { return new GreetingScreen(); });
  QVERIFY(Navigator::isRegistered(key));
  QVERIFY(!Navigator::isRegistered("nobody"));
  // Hiding a screen that is not loaded does not build it.
  Navigator::hide(key);
  QVERIFY(!Navigator::isLoaded(key));
  QCOMPARE(GreetingScreen::built, 0);

  QWidget* shown = Navigator::show(key);
  QVERIFY(shown->isVisible());
  QVERIFY(Navigator::isLoaded(key));
  QCOMPARE(Navigator::screen(key), shown);
  QCOMPARE(Navigator::screen<GreetingScreen>(key), shown);
  QCOMPARE(GreetingScreen::built, 1);
  Navigator::hide(key);
  QVERIFY(!shown->isVisible());
  QVERIFY(Navigator::isLoaded(key));

  // A screen deleted by its owner is not handed out again.
  delete shown;
  QVERIFY(!Navigator::isLoaded(key));
  QVERIFY(Navigator::screen(key));
  QCOMPARE(GreetingScreen::built, 2);
  delete Navigator::screen(key);
}

void TstNavigator::unloadForgetsAtOnce() {
  const QString key = "unload";
  Navigator::add(key, [] { return new GreetingScreen(); });
  QPointer<QWidget> old = Navigator::show(key);
  Navigator::unload(old);
  QVERIFY(!Navigator::isLoaded(key));
  QVERIFY(old && !old->isVisible());  // still there until its events are done
  // The next use builds afresh before the old one is gone, and its deletion leaves the new one.
  QWidget* fresh = Navigator::screen(key);
  QVERIFY(fresh != old);
  settle();
  QVERIFY(!old);
  QCOMPARE(Navigator::screen(key), fresh);
  QCOMPARE(GreetingScreen::built, 2);
  Navigator::unload(fresh);
  settle();
}

void TstNavigator::directlyBuiltScreenIsAdopted() {
  const QString key = "adopted";
  Navigator::add(key, [key] { return new GreetingScreen(key); });
  GreetingScreen own(key);
  QCOMPARE(Navigator::screen(key), &own);
  // Another one built while the first is loaded does not take its place.
  {
    GreetingScreen second(key);
    QCOMPARE(Navigator::screen(key), &own);
  }
  QCOMPARE(Navigator::screen(key), &own);
  QCOMPARE(GreetingScreen::built, 2);
}

void TstNavigator::openHandsTheValue() {
  const QString key = "greeting";
  Navigator::add(key, [] { return new GreetingScreen(); });
  QWidget* opened = Navigator::open(key, Greeting{"O'Neil"});
  auto* s = Navigator::screen<GreetingScreen>(key);
  QCOMPARE(opened, s);
  QCOMPARE(s->lblName, QString("O'Neil"));
  QVERIFY(s->isVisible());
  QVERIFY(!s->shownWhenOpened);  // the screen shows itself, in its own order
  // A second hand-over goes to the same screen.
  Navigator::open(key, Greeting{"Kim"});
  QCOMPARE(s->lblName, QString("Kim"));
  QCOMPARE(GreetingScreen::built, 1);
  delete s;
}

QTEST_MAIN(TstNavigator)
#include "tst_navigator.moc"
