/*
 * Lets the worker narrow the open rework defects by process name, part number and model, and hands
 * the touched row back as a ReworkDefect through chosen. lblRework_Code is the fourth filter, and
 * the rework screen sets it before each of its queries.
 */
#include "screens/quality/frm_S_Search_Rework.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "rules/quality/ReworkRules.h"
#include "toolkit/Twips.h"
#include "toolkit/clsSpread.h"

using namespace mes;
using namespace mes::rework;

frm_S_Search_Rework::frm_S_Search_Rework(QWidget* parent)
    : GridDialog({.name = kSearchName,
                  .size = {22155, 15000},
                  .grid = {240, 1320, 21675, 11400},
                  .columns = searchColumns(),
                  .look = {.rowHeight = 55, .fontSize = 18},
                  .saveCaption = QStringLiteral("등록"),
                  .save = {14760, 13080, 3000, 1500},
                  .close = {18915, 13080, 3000, 1500}},
                 parent) {
  // In front of the rework screen, which stays usable behind it, in the panel's top left corner.
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  // The dialog is placed at the panel's top left corner rather than centred.
  move(panelRect().topLeft());
  const QFont face = buttonFont();
  // Each filter puts an 1800-wide caption at left and its 3600-wide edit 60 further on, at left +
  // 1860. The first filter's edit runs from 2100 to 5700, which leaves 240 before the next caption
  // at 5940.
  auto filter = [&](const QString& caption, const char* name, int left) {
    auto* c = new QLabel(caption, this);
    c->setFont(face);
    c->setAlignment(Qt::AlignCenter);
    c->setStyleSheet(QStringLiteral("color: white;"));
    c->setGeometry(twipsRect(left, 240, 1800, 840));
    auto* t = new QLineEdit(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setFont(face);
    t->setGeometry(twipsRect(left + 1860, 240, 3600, 840));
    return t;
  };
  txtprocess_name = filter(QStringLiteral("공 정 명"), "txtprocess_name", 240);
  txtPumbun = filter(QStringLiteral("품 번"), "txtPumbun", 5940);
  txtCar_Name = filter(QStringLiteral("기 종"), "txtCar_Name", 11640);
  cmd_query = new QPushButton(QStringLiteral("조회"), this);
  cmd_query->setObjectName(QStringLiteral("cmd_query"));
  cmd_query->setFont(face);
  cmd_query->setGeometry(twipsRect(18915, 150, 3000, 1020));
  connect(cmd_query, &QPushButton::clicked, this, &frm_S_Search_Rework::lsQuery);
  // The load searches once, before the rework screen has set the type: that lists nothing.
  lsQuery();
}

void frm_S_Search_Rework::lsQuery() {
  // The filters are read afresh on every call, whether the call comes from 조회 or from the rework
  // screen.
  fill(reworkSearchQuery(lblRework_Code, txtprocess_name->text(), txtPumbun->text(),
                         txtCar_Name->text()));
}

bool frm_S_Search_Rework::save() {
  const int r = chosenRow();
  if (r == 0) return false;
  // The defect is built by looking up each column id in the touched row. A row index of 0 returns
  // false before anything is emitted.
  emit chosen(defectOf([&](const QString& id) { return QVariant(CS1->ValueWithColID(id, r)); }));
  return true;
}
