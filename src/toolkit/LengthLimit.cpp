#include "toolkit/LengthLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>
#include <memory>

namespace mes {

namespace {

// Whether a cut at `position` of the text would part a character's two code units.
bool partsACharacter(const QString& text, qsizetype position) {
  return position > 0 && position < text.size() && text[position - 1].isHighSurrogate() &&
         text[position].isLowSurrogate();
}

// A line box cuts an insertion at its maximum length by code units, whatever stands there, and
// leaves the cursor behind what it kept (after setText too, at the end): the first half of a
// character it parted stands right before the cursor of a full box, and goes.
class WholeCharacters : public QValidator {
 public:
  WholeCharacters(int length, QObject* parent) : QValidator(parent), length_(length) {}
  State validate(QString& input, int& pos) const override {
    if (input.size() >= length_ && pos > 0 && pos <= input.size() && input[pos - 1].isHighSurrogate() &&
        !(pos < input.size() && input[pos].isLowSurrogate())) {
      input.remove(pos - 1, 1);
      --pos;
    }
    return Acceptable;
  }

 private:
  int length_;
};

}  // namespace

QString leftWhole(const QString& text, qsizetype length) {
  if (length >= text.size()) return text;
  const qsizetype cut = std::max<qsizetype>(length, 0);
  return text.left(partsACharacter(text, cut) ? cut - 1 : cut);
}

void setMaxLength(QPlainTextEdit* box, int length) {
  // The document says where its text changed before the box reports the change as a whole;
  // the cut waits for the report, so the document is not changed again in the middle of its
  // own change.
  auto insertedEnd = std::make_shared<int>(0);
  QObject::connect(box->document(), &QTextDocument::contentsChange, box,
                   [insertedEnd](int position, int, int added) { *insertedEnd = position + added; });
  QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length, insertedEnd] {
    QTextDocument* doc = box->document();
    const int size = doc->characterCount() - 1;  // without the closing paragraph mark
    const int excess = size - length;
    if (excess <= 0) return;
    const QString text = doc->toPlainText();
    int end = std::clamp(*insertedEnd, excess, size);
    int start = end - excess;
    // Whole characters go: one more code unit where a cut would part a character.
    if (partsACharacter(text, start)) --start;
    if (partsACharacter(text, end)) ++end;
    QTextCursor cut(doc);
    cut.setPosition(start);
    cut.setPosition(end, QTextCursor::KeepAnchor);
    // One undo step with the insertion it cuts.
    cut.joinPreviousEditBlock();
    cut.removeSelectedText();
    cut.endEditBlock();
  });
}

void setMaxLength(QLineEdit* box, int length) {
  box->setMaxLength(length);
  box->setValidator(new WholeCharacters(length, box));
}

}  // namespace mes
