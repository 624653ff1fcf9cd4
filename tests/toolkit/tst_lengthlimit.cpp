// A box with a maximum length, a multi-line box or a line box (the run's lot, a grid's typed
// cell), cuts what goes in past it where it went in and keeps what it held, whichever way the
// text arrives, and never cuts a character in half: a character of two code units (an emoji, a
// rare Hanja) at the bound is left out whole.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "toolkit/LengthLimit.h"

using namespace mes;

namespace {

const QString kEmoji = QStringLiteral("\U0001F600");  // two code units
const QString kHanja = QStringLiteral("\U00020000");  // a Hanja of the supplementary plane

}  // namespace

class TstLengthLimit : public QObject {
  Q_OBJECT

 private slots:
  void cutWhereItWentIn_data();
  void cutWhereItWentIn();
};

void TstLengthLimit::cutWhereItWentIn_data() {
  QTest::addColumn<bool>("line");
  QTest::addColumn<QString>("held");
  QTest::addColumn<int>("cursor");  // where the insertion goes
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("inserted");
  QTest::addColumn<QString>("kept");
  struct Row {
    const char* name;
    QString held;
    int cursor;
    const char* how;
    QString inserted;
    QString kept;
    bool multiLineOnly = false;
  };
  // A bound of 6. Two code units count two; a character that would be cut in half goes whole.
  const QList<Row> rows = {
      {"typed, within", "abc", 3, "typed", "de", "abcde"},
      {"typed past the bound", "abcd", 4, "typed", "xyz", "abcdxy"},
      {"typed when full", "abcdef", 6, "typed", "x", "abcdef"},
      {"pasted in the middle", "abcd", 2, "pasted", "XYZ", "abXYcd"},
      {"pasted over a line end", "ab", 2, "pasted", "1\n2\n3\n", "ab1\n2\n", true},
      {"committed by the keyboard", "abc", 3, "committed", "가나다라", "abc가나다"},
      {"set whole", "", 0, "set", "0123456789", "012345"},
      {"emoji fits", "abcd", 4, "pasted", kEmoji, "abcd" + kEmoji},
      {"emoji at the bound", "abcde", 5, "pasted", kEmoji, "abcde"},
      {"emoji at the bound, in the middle", "abcd", 2, "pasted", "x" + kEmoji, "abxcd"},
      {"Hanja committed at the bound", "abc", 3, "committed", "가나" + kHanja, "abc가나"},
      {"set whole, emoji within", "", 0, "set", "0123" + kEmoji + "6", "0123" + kEmoji},
      {"set whole, emoji at the bound", "", 0, "set", "01234" + kEmoji + "6", "01234"},
  };
  for (const Row& r : rows)
    for (const bool line : {false, true})
      if (!line || !r.multiLineOnly)
        QTest::addRow("%s: %s", line ? "line box" : "multi-line box", r.name)
            << line << r.held << r.cursor << r.how << r.inserted << r.kept;
}

void TstLengthLimit::cutWhereItWentIn() {
  QFETCH(bool, line);
  QFETCH(QString, held);
  QFETCH(int, cursor);
  QFETCH(QString, how);
  QFETCH(QString, inserted);
  QLineEdit lineBox;
  QPlainTextEdit multiLineBox;
  QWidget* box = line ? static_cast<QWidget*>(&lineBox) : &multiLineBox;
  setMaxLength(&lineBox, 6);
  setMaxLength(&multiLineBox, 6);
  const auto setText = [&](const QString& t) { line ? lineBox.setText(t) : multiLineBox.setPlainText(t); };
  const auto text = [&] { return line ? lineBox.text() : multiLineBox.toPlainText(); };
  const auto position = [&] { return line ? lineBox.cursorPosition() : multiLineBox.textCursor().position(); };
  setText(held);
  if (line) {
    lineBox.setCursorPosition(cursor);
  } else {
    QTextCursor c = multiLineBox.textCursor();
    c.setPosition(cursor);
    multiLineBox.setTextCursor(c);
  }
  if (how == "typed") {
    QTest::keyClicks(box, inserted);
  } else if (how == "pasted") {
    line ? lineBox.insert(inserted) : multiLineBox.insertPlainText(inserted);
  } else if (how == "committed") {
    QInputMethodEvent e(QString(), {});
    e.setCommitString(inserted);
    QCoreApplication::sendEvent(box, &e);
  } else {
    setText(inserted);
  }
  QTEST(text(), "kept");
  // The cursor stays behind what was kept of the insertion.
  if (how != "set") QCOMPARE(position(), cursor + int(text().size() - held.size()));
}

QTEST_MAIN(TstLengthLimit)
#include "tst_lengthlimit.moc"
