#pragma once
// The run dialogs of the work-order screens. No screen opens them yet; each is built whole so a
// caller can show it modally and read its outcome afterwards.
//
// frm_MSG_Start and frm_MSG_End count down from 5 at one tick a second from the moment they are
// built, and close by themselves at the fifth tick with lvStartPop true; "취소" (or Escape, or
// a close by the window system) closes them with lvStartPop false. The outcome is handed back
// (lvStartPop() and the signal decided), never written into another screen.
//
// frm_MSG_003 asks "계속 입력을 하시겠습니까?": "계속입력" starts a further run of the order whose
// seq stands in lblseq and closes; when that save fails it says "저장실패" and stays open.
// "작업종료" (or Escape) closes with AA = "Cancel". The order is read as the dialog is shown, and
// the run is added only while the order still stands so.
#include <QString>
#include <QTimer>
#include <optional>

#include "rules/workorders/WorkOrderActions.h"

#include "toolkit/MessageDialogs.h"

class QLabel;

namespace mes {

class CountdownDialog : public MessageDialog {
  Q_OBJECT
 public:
  QLabel* Lb_Sec = nullptr;
  TouchButton* Command14 = nullptr;  // "취소"
  QTimer* Timer2 = nullptr;

  // One second of the count; the timer calls it, and a test may call it directly.
  void tick();
  // True once the count ran out, false after a cancel (and while the count runs).
  bool lvStartPop() const { return lvStartPop_; }
  void reject() override;

 signals:
  void decided(bool lvStartPop);

 protected:
  CountdownDialog(const QString& message, QWidget* parent);

 private:
  void finish(bool startPop);
  QString message_;
  qint16 lvSec = 4;
  bool lvStartPop_ = false;
};

class frm_MSG_Start : public CountdownDialog {
  Q_OBJECT
 public:
  explicit frm_MSG_Start(QWidget* parent = nullptr);
};

class frm_MSG_End : public CountdownDialog {
  Q_OBJECT
 public:
  explicit frm_MSG_End(QWidget* parent = nullptr);
};

class frm_MSG_003 : public MessageDialog {
  Q_OBJECT
 public:
  explicit frm_MSG_003(QWidget* parent = nullptr);
  QLabel* lblseq = nullptr;
  TouchButton* Command14 = nullptr;  // "계속입력"
  TouchButton* Command1 = nullptr;   // "작업종료"
  // "Cancel" after a cancel; a confirm leaves it as it was.
  static inline QString AA;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void confirm();
  std::optional<workorders::OrderView> seen_;
};

}  // namespace mes
