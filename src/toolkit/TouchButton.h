#pragma once
// The touch buttons of the full screens, pickers, dialogs and keypads. On the main and the
// production screens a button's background colour is its state: orange while its process,
// equipment or screen is the chosen one, the normal near-white otherwise, and the screens
// decide what is chosen by reading that colour back.
#include <QPushButton>

namespace mes {

class TouchButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr unsigned kNormal = 16579322;  // 0x00FCFAFA
  static constexpr unsigned kChosen = 33023;     // 0x000080FF, orange

  explicit TouchButton(const QString& caption = QString(), QWidget* parent = nullptr);

  // BGR colour numbers (0x00BBGGRR), as the screens compare them.
  unsigned BackColor() const { return back_; }
  void setBackColor(unsigned winColor);
  unsigned ForeColor() const { return fore_; }
  void setForeColor(unsigned winColor);

  bool isChosen() const { return back_ == kChosen; }
  void setChosen(bool chosen) { setBackColor(chosen ? kChosen : kNormal); }

 private:
  void restyle();
  unsigned back_ = kNormal;
  unsigned fore_ = 0;
};

}  // namespace mes
