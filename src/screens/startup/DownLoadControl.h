#pragma once
// The download control as the start-up window carries it: a 480 x 480 twips area that draws
// nothing, holding the transfer engine (rules/startup/DownLoadEngine.h) with its properties,
// methods and events. Whatever size a host gives it, it keeps 480 twips square.
#include <QWidget>

#include "rules/startup/DownLoadEngine.h"

namespace mes {

class DownLoad : public QWidget {
  Q_OBJECT
 public:
  // A new instance: the engine with its defaults.
  explicit DownLoad(QWidget* parent = nullptr,
                    std::unique_ptr<InetTransfer> transfer = nullptr,
                    DownLoadEngine::ConnectionCheck check = nullptr);
  DownLoadEngine& engine() { return engine_; }

 private:
  DownLoadEngine engine_;
};

}  // namespace mes
