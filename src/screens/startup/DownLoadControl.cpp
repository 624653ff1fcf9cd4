#include "screens/startup/DownLoadControl.h"

#include "toolkit/Twips.h"

namespace mes {

DownLoad::DownLoad(QWidget* parent, std::unique_ptr<InetTransfer> transfer, DownLoadEngine::ConnectionCheck check)
    : QWidget(parent), engine_(std::move(transfer), std::move(check)) {
  setObjectName(QStringLiteral("DN"));
  // A fixed size: every resize by the host comes back to 480 twips square.
  setFixedSize(twips(480), twips(480));
}

}  // namespace mes
