#pragma once
// The log-in screen and the site choice. No path of the terminal opens either; both are
// registered with the navigator (FrmLogIn, frm_S_Login) for a caller that wants them.
//
// FrmLogIn: a code box (10 characters) and a password box (8, shown as "*"). Touching a box
// opens the letter-and-digit keypad (masked for the password) and a non-empty entry replaces
// the box's text, cut to its limit. Enter anywhere on the window confirms once; "확인" confirms,
// "종료" ends the program. A successful log-in closes the window and shows the main screen.
//
// frm_S_Login: two labels choose the database ("MES_VRO" or "MES_DIZAZIRI") by name and show
// the main screen; nothing reconnects, the next query takes the new name.
#include <QWidget>
#include <memory>
#include <vector>

#include "rules/startup/LogIn.h"

class QLabel;
class QLineEdit;

namespace mes {
class TouchButton;
}

class FrmLogIn : public QWidget {
  Q_OBJECT
 public:
  // The master digest comes from the defaults file unless a caller hands one in.
  explicit FrmLogIn(std::optional<mes::login::MasterDigest> master = mes::login::masterDigestFromDefaults(),
                    QWidget* parent = nullptr);

  QLineEdit* txt_member_code = nullptr;
  QLineEdit* txt_member_pass = nullptr;
  mes::TouchButton* btn_ok = nullptr;
  mes::TouchButton* btn_exit = nullptr;
  QLabel* Label1 = nullptr;
  std::vector<mes::TouchButton*> fpBtn_1;  // hidden digit keys 0..9 and the erase key 10

  void btn_ok_Click();
  void btn_exit_Click();
  // Digit keys 0..9 append to the active box within its limit; 10 erases its last character.
  void fpBtn_1_Click(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The window's artwork: its title and what each box is for.
  void paintEvent(QPaintEvent* event) override;

 private:
  void touchBox(QLineEdit* box);
  mes::login::LogInCheck check_;
  QLineEdit* active_ = nullptr;
};

class frm_S_Login : public QWidget {
  Q_OBJECT
 public:
  explicit frm_S_Login(QWidget* parent = nullptr);
  QLabel* lbl_vro = nullptr;
  QLabel* lbl_dizaziri = nullptr;

  // The site's database name becomes gDBName and the main screen shows.
  void choose(const QString& dbName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
