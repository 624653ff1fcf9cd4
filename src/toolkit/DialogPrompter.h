#pragma once
// The prompter that shows real windows: plain message boxes itself, and every dialog kind
// through the factory its screen registered at start-up.
#include <functional>

#include "data/Prompts.h"

namespace mes {

// Shows real windows. Dialog kinds register a factory that runs their window modally.
class DialogPrompter : public Prompter {
 public:
  using Factory = std::function<QString(const PromptRequest&)>;
  static void registerDialog(const QString& kind, Factory factory);
  static bool hasDialog(const QString& kind);
  QString ask(const PromptRequest& request) override;
};

}  // namespace mes
