// The shop-floor terminal: one full-screen copy on each panel PC beside the machines.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "screens/production/ProductionDialogs.h"
#include "screens/quality/QualityDialogs.h"
#include "data/AppContext.h"
#include "screens/Screens.h"
#include "screens/startup/FrmSplash.h"
#include "data/Clock.h"
#include "data/ModDB.h"
#include "data/ModFN.h"
#include "data/Modini.h"
#include "data/Prompts.h"
#include "rules/workorders/WorkOrderHandOver.h"
#include "toolkit/DialogPrompter.h"
#include "toolkit/KeyboardFollower.h"
#include "toolkit/Navigator.h"
#include "toolkit/OnScreenKeyboard.h"
#include "toolkit/Panel.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/Twips.h"

// The start's progress, silent unless asked for (QT_LOGGING_RULES="mes.startup.info=true"): a
// check of an installed program folder waits for the main screen this way.
Q_LOGGING_CATEGORY(lcStartup, "mes.startup", QtWarningMsg)

int main(int argc, char* argv[]) {
  mes::AppContext& ctx = mes::app();
  // The program folder is the executable's, unless the environment names another. It is known
  // before the application starts: conf.ini there decides on the on-screen keyboard, which Qt
  // loads while the application starts.
  const QString home = qEnvironmentVariable("MES_HOME");
  ctx.homeDir = QDir(home.isEmpty() ? QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() : home).absolutePath();
  // A home the terminal cannot write keeps no error log, so the folder it tried is said where an
  // autostarted panel's session keeps it; the start goes on, and a failure box names it too.
  ctx.homeFault = mes::homeFault(ctx.homeDir);
  if (!ctx.homeFault.isEmpty())
    mes::tellStandardError(QStringLiteral("home folder %1 (%2) %3; set MES_HOME to a folder this user can write")
                               .arg(ctx.homeDir,
                                    home.isEmpty() ? QStringLiteral("the program's folder: MES_HOME is not set")
                                                   : QStringLiteral("named by MES_HOME"),
                                    ctx.homeFault));
  mes::keyboard::prepareStartup(mes::confPath());

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("terminal"));
  QApplication::setFont(mes::panelDefaultFont());
  // The plain boxes' standard buttons in the workers' language; English when Qt's translations
  // are not installed.
  mes::installKoreanStandardButtons();

  mes::DialogPrompter prompts;
  mes::registerToolkitDialogs();
  mes::registerProductionDialogs();
  mes::registerQualityDialogs();
  mes::registerScreens();
  mes::Clock clock;
  // A box the on-screen keyboard would cover moves up above it.
  mes::KeyboardFollower keyboardFollower;
  ctx.prompter = &prompts;
  ctx.clock = &clock;
  // "At once": no further handler runs and nothing is saved.
  ctx.terminate = [](int code) {
    std::fflush(nullptr);
    ::_exit(code);
  };

  FrmSplash::Hooks hooks = FrmSplash::systemHooks();
  std::unique_ptr<mes::Backdrop> backdrop;
  hooks.openMainScreen = [&backdrop] {
    // Full screens are designed for the main screen's size; they cover the panel, and the
    // backdrop lies under every screen from the main screen on.
    mes::scaleToPanel();
    backdrop = std::make_unique<mes::Backdrop>();
    mes::Navigator::show(mes::workorders::kListScreen);
    qCInfo(lcStartup, "main screen shown");
  };
  auto* splash = new FrmSplash(hooks);
  if (!splash->Form_Load()) return 1;
  splash->show();
  // The database's threads end before anything of the program does: one that a driver still
  // holds (a quit during a wait) ends the process where it stands.
  return mes::endDatabaseWork(application.exec());
}
