// A multi-line box with a maximum length cuts what goes in past it where it went in and keeps
// what it held, whichever way the text arrives.
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>

#include "toolkit/LengthLimit.h"

using namespace mes;

class TstLengthLimit : public QObject {
  Q_OBJECT

 private slots:
  void cutWhereItWentIn_data();
  void cutWhereItWentIn();
};

void TstLengthLimit::cutWhereItWentIn_data() {
  QTest::addColumn<QString>("held");
  QTest::addColumn<int>("cursor");  // where the insertion goes
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("inserted");
  QTest::addColumn<QString>("kept");
  // A bound of 6.
  QTest::newRow("typed, within") << "abc" << 3 << "typed" << "de" << "abcde";
  QTest::newRow("typed past the bound") << "abcd" << 4 << "typed" << "xyz" << "abcdxy";
  QTest::newRow("typed when full") << "abcdef" << 6 << "typed" << "x" << "abcdef";
  QTest::newRow("pasted in the middle") << "abcd" << 2 << "pasted" << "XYZ" << "abXYcd";
  QTest::newRow("pasted over a line end") << "ab" << 2 << "pasted" << "1\n2\n3\n" << "ab1\n2\n";
  QTest::newRow("committed by the keyboard") << "abc" << 3 << "committed" << "가나다라" << "abc가나다";
  QTest::newRow("set whole") << "" << 0 << "set" << "0123456789" << "012345";
}

void TstLengthLimit::cutWhereItWentIn() {
  QFETCH(QString, held);
  QFETCH(int, cursor);
  QFETCH(QString, how);
  QFETCH(QString, inserted);
  QPlainTextEdit box;
  setMaxLength(&box, 6);
  box.setPlainText(held);
  QTextCursor c = box.textCursor();
  c.setPosition(cursor);
  box.setTextCursor(c);
  if (how == "typed") {
    QTest::keyClicks(&box, inserted);
  } else if (how == "pasted") {
    box.insertPlainText(inserted);
  } else if (how == "committed") {
    QInputMethodEvent e(QString(), {});
    e.setCommitString(inserted);
    QCoreApplication::sendEvent(&box, &e);
  } else {
    box.setPlainText(inserted);
  }
  QTEST(box.toPlainText(), "kept");
  // The cursor stays behind what was kept of the insertion.
  if (how != "set") QCOMPARE(box.textCursor().position(), cursor + int(box.toPlainText().size() - held.size()));
}

QTEST_MAIN(TstLengthLimit)
#include "tst_lengthlimit.moc"
