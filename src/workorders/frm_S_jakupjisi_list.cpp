/*
 * Builds the work-order list screen, a fixed twips-sized window with a title label, and keeps one
 * program-wide instance in a guarded pointer that empties when the screen is deleted.
 */
#include "frm_S_jakupjisi_list.h"

#include <QLabel>
#include <QPointer>

#include "toolkit/Twips.h"

using namespace mes;

frm_S_jakupjisi_list::frm_S_jakupjisi_list(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frm_S_jakupjisi_list"));
  setWindowTitle(QStringLiteral("작업지시목록"));
  setGeometry(twipsRect(0, 0, 15360, 11520));
  lblTitle_ = new QLabel(QStringLiteral("작업지시목록"), this);
  lblTitle_->setGeometry(twipsRect(120, 120, 6000, 600));
}

frm_S_jakupjisi_list* frm_S_jakupjisi_list::instance() {
  static QPointer<frm_S_jakupjisi_list> screen;
  if (!screen) screen = new frm_S_jakupjisi_list();
  return screen;
}

void frm_S_jakupjisi_list::btnFind_Click() {}
