/*
 * Builds two start-up windows. FrmLogIn takes a user code and a password, which a touch on either
 * box fills from the letter-and-digit keypad or which the hidden digit keys fill; active_ names
 * the box those keys write to. Enter or the confirm button passes both texts to check_, and only
 * the LoggedIn outcome closes the window and shows the work-order list. frm_S_Login offers two
 * large labels; a touch on either closes it, sets gDBName to that label's database name and shows
 * the same list.
 */
#include "screens/startup/FrmLogIn.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>

#include "data/AppContext.h"
#include "data/ModBas.h"
#include "rules/startup/StartupTexts.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/Keypads.h"
#include "toolkit/Navigator.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/TouchButton.h"
#include "toolkit/Twips.h"
#include "toolkit/frmImgShow.h"

using namespace mes;

namespace {
// The most characters each box accepts. They are applied as the boxes' maxLength, which both the
// keypad entry and the digit keys respect.
constexpr int kCodeLimit = 10;
constexpr int kPassLimit = 8;
constexpr unsigned kBoxGrey = rgbColor(229, 229, 229);
constexpr unsigned kLogInBack = rgbColor(19, 150, 227);

QLineEdit* box(QWidget* parent, const char* name, int top, int limit) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setGeometry(twipsRect(3840, top, 3975, 960));
  e->setMaxLength(limit);
  e->setFrame(false);
  e->setAlignment(Qt::AlignCenter);
  e->setFont(designFont(kGulim, 39.75, true));
  QPalette pal = e->palette();
  pal.setColor(QPalette::Base, winColor(kBoxGrey));
  e->setPalette(pal);
  return e;
}

// The application's style, with a star for each character of a password.
class StarMask : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Matches both the main Return key and the keypad's Enter key.
bool isEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

FrmLogIn::FrmLogIn(std::optional<login::MasterDigest> master, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), check_(std::move(master)) {
  setObjectName(login::kLogInScreen);
  setWindowTitle(login::text::kCaption);
  // The window is deleted once it closes, whether after a log-in or otherwise.
  setAttribute(Qt::WA_DeleteOnClose);
  setGeometry(windowRect(4080, 2100, 9840, 10785));
  paintBackground(this, kLogInBack);

  txt_member_code = box(this, "txt_member_code", 4920, kCodeLimit);
  txt_member_pass = box(this, "txt_member_pass", 6240, kPassLimit);
  txt_member_pass->setEchoMode(QLineEdit::Password);
  // The style's own mask is a dot; the log-in has always shown a star for each character. (A
  // style sheet could say so too, but it would drop the box's grey.)
  auto* stars = new StarMask;
  // setStyle does not take ownership of the style, so parenting it to the box deletes it along
  // with the box.
  stars->setParent(txt_member_pass);
  txt_member_pass->setStyle(stars);
  btn_ok = new TouchButton(QStringLiteral("확인"), this);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  btn_ok->setGeometry(twipsRect(1200, 7440, 3495, 1245));
  btn_exit = new TouchButton(QStringLiteral("종료"), this);
  btn_exit->setObjectName(QStringLiteral("btn_exit"));
  btn_exit->setGeometry(twipsRect(4800, 7440, 3405, 1260));
  for (TouchButton* b : {btn_ok, btn_exit}) b->setFont(designFont(kGulim, 24, true));
  connect(btn_ok, &QPushButton::clicked, this, &FrmLogIn::btn_ok_Click);
  connect(btn_exit, &QPushButton::clicked, this, &FrmLogIn::btn_exit_Click);

  Label1 = new QLabel(QStringLiteral("VERSION 1.0"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  // Between the two boxes, clear of both: drawn over the code box, its letters sat on it.
  Label1->setGeometry(twipsRect(6600, 5888, 1860, 345));
  Label1->setFont(designFont(QStringLiteral("Arial"), 11.25, true));
  QPalette white = Label1->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  Label1->setPalette(white);

  // The digit keys stand outside the window, hidden: 1-9 in three rows, 0 and the erase key
  // (double width) below.
  for (int i = 0; i <= 10; ++i) {
    auto* b = new TouchButton(i == 10 ? QStringLiteral("←") : QString::number(i), this);
    b->setObjectName(QStringLiteral("fpBtn_1_%1").arg(i));
    // Maps each key to a grid cell. Keys 1 to 9 take cells 0 to 8, key 0 takes cell 9 and the
    // erase key (index 10) takes cell 10. For the erase key, x = 15840 + (10 % 3) * 1200 = 17040
    // and y = 1200 + (10 / 3) * 1200 = 4800, which places it right of 0 at double width and well
    // past the window's 9840 width.
    const int cell = i == 0 ? 9 : i == 10 ? 10 : i - 1;
    b->setGeometry(twipsRect(15840 + (cell % 3) * 1200, 1200 + (cell / 3) * 1200, i == 10 ? 2400 : 1200, 1200));
    b->hide();
    // i is captured by value, so each key reports its own digit, or 10 for erase.
    connect(b, &QPushButton::clicked, this, [this, i] { fpBtn_1_Click(i); });
    fpBtn_1.push_back(b);
  }

  // The window sees every key first: Enter confirms once, wherever the focus is.
  for (QWidget* w : {static_cast<QWidget*>(txt_member_code), static_cast<QWidget*>(txt_member_pass),
                     static_cast<QWidget*>(btn_ok), static_cast<QWidget*>(btn_exit)})
    w->installEventFilter(this);
  // The window's own filter also catches Enter when no watched child has focus.
  installEventFilter(this);
  gsImeAlpha(txt_member_code);
  // Both boxes are filled on the letter-and-digit keypad their touch opens.
  noOnScreenKeyboard(txt_member_pass);
  // The digit keys write to the code box until another box takes focus or is touched.
  active_ = txt_member_code;
}

bool FrmLogIn::eventFilter(QObject* watched, QEvent* event) {
  if (isEnter(event)) {
    btn_ok_Click();
    // Enter is consumed, so no widget acts on it as well, and btn_ok_Click runs once per key
    // press.
    return true;
  }
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && event->type() == QEvent::FocusIn) active_ = edit;
  // A touch opens the keypad for that box, and the release is consumed so the box never handles it
  // itself.
  if (edit && event->type() == QEvent::MouseButtonRelease) {
    active_ = edit;
    touchBox(edit);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void FrmLogIn::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter p(this);
  p.setPen(Qt::white);
  p.setFont(designFont(kGulim, 36, true));
  p.drawText(twipsRect(600, 2400, 8640, 1200), Qt::AlignCenter, QStringLiteral("LOG IN"));
  p.setFont(designFont(kGulim, 14, true));
  p.drawText(twipsRect(600, 4920, 3100, 960), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("사용자 코드"));
  p.drawText(twipsRect(600, 6240, 3100, 960), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("비밀번호"));
}

void FrmLogIn::touchBox(QLineEdit* box) {
  const bool secret = box == txt_member_pass;
  // The flag tells the keypad whether the entry is the password.
  const QString entry = keypadEnglishAndNum(secret);
  // The password must not outlive its use in the keypad's result.
  if (secret) frmKey2_EnglishandNum::KEYPAD_no.clear();
  // An empty entry leaves the box as it was.
  if (entry.isEmpty()) return;
  // A longer entry is cut to the box's limit, so 12 characters in the code box keep the first 10.
  box->setText(entry.left(box->maxLength()));
}

void FrmLogIn::fpBtn_1_Click(int index) {
  if (!active_) return;
  const QString t = active_->text();
  if (index == 10) {
    // Erase drops the last character. On empty text left(-1) returns the whole, empty string, so
    // nothing changes.
    active_->setText(t.left(t.size() - 1));
  } else if (t.size() < active_->maxLength()) {
    active_->setText(t + QString::number(index));
  }
}

void FrmLogIn::btn_ok_Click() {
  switch (check_.confirm(txt_member_code->text(), txt_member_pass->text())) {
    case login::LogInCheck::Outcome::LoggedIn:
      close();
      Navigator::show(workorders::kListScreen);
      break;
    case login::LogInCheck::Outcome::TryAgain:
    // On TryAgain or Ended the window stays as it is, and the boxes keep their text.
    case login::LogInCheck::Outcome::Ended: break;
  }
}

// Ends the program with code 0 without trying to log in.
void FrmLogIn::btn_exit_Click() { app().terminate(0); }

frm_S_Login::frm_S_Login(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(login::kSiteScreen);
  setWindowTitle(QStringLiteral("Form1"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(twips(12045), twips(2730));
  paintBackground(this, kLogInBack);
  auto label = [this](const char* name, const QString& caption, int left, QColor colour) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(twipsRect(left, 480, 5775, 2055));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(designFont(kGulim, 80.25, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    // Each label routes its touches to eventFilter, where a release chooses that label's database.
    l->installEventFilter(this);
    return l;
  };
  lbl_vro = label("lbl_vro", QStringLiteral("본 사"), 120, QColor(0, 128, 0));
  lbl_dizaziri = label("lbl_dizaziri", QStringLiteral("z u"), 6120, QColor(192, 0, 192));
}

bool frm_S_Login::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed only on the two labels, so a release on either one chooses a database
  // and is consumed.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == lbl_vro) choose(QStringLiteral("MES_VRO"));
    if (watched == lbl_dizaziri) choose(QStringLiteral("MES_DIZAZIRI"));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void frm_S_Login::choose(const QString& dbName) {
  close();
  // gDBName is set before the work-order list is shown.
  gDBName = dbName;
  Navigator::show(workorders::kListScreen);
}
