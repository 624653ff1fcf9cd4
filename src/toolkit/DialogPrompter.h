#pragma once
// The prompter that shows real windows: plain message boxes itself, and every dialog kind
// through the factory its screen registered at start-up.
#include <functional>
#include <memory>

#include <QStringList>

#include "data/Prompts.h"

class QMessageBox;

namespace mes {

// Installs Qt's own Korean texts for the standard buttons (확인, 취소, 예, 아니요, 다시 시도)
// from the translations Qt was installed with. False, and the English texts stay, when the
// translation file is not there.
bool installKoreanStandardButtons();

// The plain message box of a request, laid out but not shown: its title, text, icon and
// buttons, the panel's font and buttons a finger can hit.
std::unique_ptr<QMessageBox> standardBox(const PromptRequest& request);

// Shows real windows. Dialog kinds register a factory that runs their window modally.
class DialogPrompter : public Prompter {
 public:
  using Factory = std::function<QString(const PromptRequest&)>;
  static void registerDialog(const QString& kind, Factory factory);
  static bool hasDialog(const QString& kind);
  // Every registered dialog kind, sorted.
  static QStringList kinds();
  QString ask(const PromptRequest& request) override;
};

}  // namespace mes
