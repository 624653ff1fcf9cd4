#include "toolkit/TouchButton.h"

#include "toolkit/Twips.h"

namespace mes {

TouchButton::TouchButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // A touch key must never be re-pressed by Enter because it happened to take the focus.
  setAutoDefault(false);
  setDefault(false);
  restyle();
}

void TouchButton::setBackColor(unsigned winColor) {
  if (back_ == winColor) return;
  back_ = winColor;
  restyle();
}

void TouchButton::setForeColor(unsigned winColor) {
  if (fore_ == winColor) return;
  fore_ = winColor;
  restyle();
}

void TouchButton::restyle() {
  // Without a border of its own the style draws its gradient instead of the exact colour the
  // screens test for; the pressed look only darkens it.
  const QColor back = winColor(back_);
  setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3; "
                               "border-radius: 3px; }"
                               "QPushButton:pressed { background-color: %4; }")
                    .arg(back.name(), winColor(fore_).name(), back.darker(160).name(),
                         back.darker(125).name()));
}

}  // namespace mes
