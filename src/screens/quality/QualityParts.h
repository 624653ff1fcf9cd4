#pragma once
// The parts the inspection and rework screens are built of: framed groups of fields, each a
// caption in yellow on dark blue with its value in a framed box beside it, and the disabled day
// pickers. Geometries in twips of the screens' designs.
#include <QFont>
#include <QString>
#include <initializer_list>

class QDateEdit;
class QGroupBox;
class QLabel;
class QWidget;

namespace mes {
class TouchButton;
}

namespace mes::qualityparts {

// Light yellow: a value that changes on the screen or opens a picker.
inline constexpr unsigned kEntryBack = 0x00C0FFFF;

struct Faces {
  QFont caption;
  QFont value;
};

// A group of fields across the screen, from `left` and `width` at `top`.
QGroupBox* frame(QWidget* parent, const QString& title, int left, int top, int width, int height);
// A field's caption at left, top and its value box of `width` beside it; back 0 is white.
QLabel* field(QWidget* parent, const Faces& faces, const QString& caption, const char* name, int left,
              int top, int width, unsigned back = 0);
// A captioned day picker showing "yyyy-MM-dd" in a box of `width`.
QDateEdit* datePicker(QWidget* parent, const Faces& faces, const QString& caption, int left, int top,
                      int width = 3000);
// Day pickers that show today and take no other day.
void showToday(std::initializer_list<QDateEdit*> pickers);
// A button of the command row along the screen's foot, at `left`.
TouchButton* commandButton(QWidget* parent, const QFont& face, const QString& caption, const char* name, int left);

}  // namespace mes::qualityparts
