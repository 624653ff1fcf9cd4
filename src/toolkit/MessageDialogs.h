#pragma once
// The three message dialogs every notice and question of the shop-floor screens goes through:
// the notice frm_MSG_001, the exit question frm_MSG_002 and the yes/no question frm_MSG_004.
// They have no title bar, stay in front of the full screens and place themselves at a fixed
// fraction of the main screen's height and width. Each use builds the window afresh with its
// design texts; the answer AA outlives the window, so a caller reads it after the close.
//
// Screens do not open these windows themselves: they call mes::notice, mes::askExit and
// mes::askYesNo (ToolkitDialogs.h), which go through the prompt seam.
#include <QDialog>
#include <QPoint>
#include <QSize>
#include <functional>

#include "toolkit/TouchButton.h"

class QLabel;

namespace mes {

// The answers of the questions, compared exactly by their callers.
inline const QString kAnswerExit = QStringLiteral("Exit");
inline const QString kAnswerCancel = QStringLiteral("Cancel");

class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  // The top left corner: the main screen's width and height times the dialog's factor.
  static QPoint placement(double factor, const QSize& mainSize);

  QLabel* Lb_msg = nullptr;

 protected:
  struct Design {
    int width, height;           // twips
    unsigned back;               // BGR colour number
    QRect message;               // Lb_msg, twips
    QString messageText;         // the design text
    double factor;               // of the main screen's size
  };
  MessageDialog(const Design& design, QWidget* parent);
  TouchButton* addButton(const QString& name, const QString& caption, unsigned back, const QRect& twipsGeometry);
};

// The notice: one "확인" that closes it.
class frm_MSG_001 : public MessageDialog {
  Q_OBJECT
 public:
  explicit frm_MSG_001(QWidget* parent = nullptr);
  TouchButton* Command14;
};

// The two questions: "확인" leaves "Exit" in AA, "취소" leaves "Cancel"; Escape or a close by
// the window system is "취소" too, so a yes given earlier can never be taken for this answer.
class QuestionDialog : public MessageDialog {
  Q_OBJECT
 public:
  TouchButton* Command14;
  TouchButton* Command1;
  void reject() override;

 protected:
  QuestionDialog(const Design& design, QString& answer, QWidget* parent);

 private:
  QString& aa_;
};

class frm_MSG_002 : public QuestionDialog {
  Q_OBJECT
 public:
  explicit frm_MSG_002(QWidget* parent = nullptr);
  static inline const QString kDesignText = QStringLiteral("정말로 종료하시겠습니까?");
  static inline QString AA;
};

class frm_MSG_004 : public QuestionDialog {
  Q_OBJECT
 public:
  explicit frm_MSG_004(QWidget* parent = nullptr);
  static inline const QString kDesignText = QStringLiteral("초중종검사를 삭제하시겠습니까?");
  static inline QString AA;
  // Every answer also goes to the article inspection screen's lbldelete_type ("OK" for yes,
  // empty text for no), through this hook, which the screens' registration sets. An empty hook
  // sends the answer nowhere. mes::askYesNo calls it.
  static inline std::function<void(const QString& deleteType)> onAnswered;
};

}  // namespace mes
