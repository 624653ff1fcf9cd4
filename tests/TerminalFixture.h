#pragma once
// What the terminal sets up before its first screen, for tests that lay out or drive its
// windows: the program's default font, the plain boxes' buttons in Korean, and every dialog and
// screen registered.
#include <QApplication>

#include "screens/Screens.h"
#include "screens/production/ProductionDialogs.h"
#include "screens/quality/QualityDialogs.h"
#include "toolkit/DialogPrompter.h"
#include "toolkit/ToolkitDialogs.h"
#include "toolkit/Twips.h"

namespace mes::test {

inline void setUpAsTheTerminal() {
  QApplication::setFont(panelDefaultFont());
  installKoreanStandardButtons();
  registerToolkitDialogs();
  registerProductionDialogs();
  registerQualityDialogs();
  registerScreens();
}

}  // namespace mes::test
