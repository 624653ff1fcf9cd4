#include "toolkit/LengthLimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>

namespace mes {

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
    const int end = std::clamp(*insertedEnd, excess, size);
    QTextCursor cut(doc);
    cut.setPosition(end - excess);
    cut.setPosition(end, QTextCursor::KeepAnchor);
    // One undo step with the insertion it cuts.
    cut.joinPreviousEditBlock();
    cut.removeSelectedText();
    cut.endEditBlock();
  });
}

}  // namespace mes
