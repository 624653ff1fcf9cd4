/*
 * Builds the widgets the quality screens lay out. frame gives a group box, field and datePicker
 * each place a caption and then a value widget 2100 twips to the caption's right, and
 * commandButton places a button on the fixed footer row. showToday pins date pickers to the
 * clock's date. Every geometry goes through twipsRect, so callers pass design twips.
 */
#include "screens/quality/QualityParts.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>

#include "data/AppContext.h"
#include "data/Clock.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"

namespace mes::qualityparts {

namespace {

// The caption style is built once at static initialization: the first colour is the text, the
// second the background.
const QString kCaptionStyle = QStringLiteral("color: %1; background: %2;")
                                  .arg(winColor(0x0000FFFF).name(), winColor(0x00800000).name());
// The %1 placeholder is the value box's background, which field() fills in.
const QString kValueStyle = QStringLiteral("color: black; background: %1; border: 1px solid #404040;");

QLabel* caption(QWidget* parent, const Faces& faces, const QString& text, int left, int top) {
  auto* c = new QLabel(text, parent);
  c->setFont(faces.caption);
  c->setAlignment(Qt::AlignCenter);
  c->setStyleSheet(kCaptionStyle);
  c->setGeometry(twipsRect(left, top, 2040, 720));
  return c;
}

}  // namespace

QGroupBox* frame(QWidget* parent, const QString& title, int left, int top, int width, int height) {
  auto* f = new QGroupBox(title, parent);
  f->setFont(designFont(kGulim, 12, true));
  f->setAutoFillBackground(true);
  // With auto-fill on, the group paints its background from the palette's ToolTipBase role instead
  // of the parent's colour.
  f->setBackgroundRole(QPalette::ToolTipBase);
  f->setGeometry(twipsRect(left, top, width, height));
  return f;
}

QLabel* field(QWidget* parent, const Faces& faces, const QString& text, const char* name, int left,
              int top, int width, unsigned back) {
  // The caption is 2040 twips wide, which leaves a 60-twip gap before the value box at left +
  // 2100.
  caption(parent, faces, text, left, top);
  auto* v = new QLabel(parent);
  v->setObjectName(QString::fromLatin1(name));
  v->setFont(faces.value);
  v->setAlignment(Qt::AlignCenter);
  // back 0 gives white; any other value goes through winColor, as with kEntryBack for entry
  // fields.
  v->setStyleSheet(kValueStyle.arg(back ? winColor(back).name() : QStringLiteral("white")));
  v->setGeometry(twipsRect(left + 2100, top, width, 720));
  return v;
}

QDateEdit* datePicker(QWidget* parent, const Faces& faces, const QString& text, int left, int top, int width) {
  caption(parent, faces, text, left, top);
  auto* d = new QDateEdit(parent);
  d->setFont(faces.value);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  d->setGeometry(twipsRect(left + 2100, top, width, 720));
  return d;
}

void showToday(std::initializer_list<QDateEdit*> pickers) {
  // The clock is read once, so every picker in one call shows the same day.
  const QDate today = clock().now().date();
  for (QDateEdit* d : pickers) {
    d->setDate(today);
    // The picker is disabled so the worker cannot choose another day.
    d->setEnabled(false);
  }
}

TouchButton* commandButton(QWidget* parent, const QFont& face, const QString& caption, const char* name, int left) {
  auto* b = new TouchButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFont(face);
  // Every command button sits at top 13560 and measures 4200 by 1200; only left varies. For
  // example, lefts of 10200 and 14760 leave a 360-twip gap, because 10200 + 4200 = 14400.
  b->setGeometry(twipsRect(left, 13560, 4200, 1200));
  return b;
}

}  // namespace mes::qualityparts
