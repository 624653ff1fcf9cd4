#include "toolkit/DialogPrompter.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QMessageBox>

namespace mes {

namespace {
QHash<QString, DialogPrompter::Factory>& factories() {
  static QHash<QString, DialogPrompter::Factory> f;
  return f;
}
}  // namespace

void DialogPrompter::registerDialog(const QString& kind, Factory factory) {
  factories().insert(kind, std::move(factory));
}

bool DialogPrompter::hasDialog(const QString& kind) { return factories().contains(kind); }

QString DialogPrompter::ask(const PromptRequest& request) {
  OpenScope counting(*this);
  if (request.kind != kMessageBox) {
    auto it = factories().constFind(request.kind);
    if (it == factories().constEnd()) return cancelAnswer(request);
    return (*it)(request);
  }

  QMessageBox box;
  box.setWindowTitle(request.title);
  box.setText(request.text);
  switch (request.icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (request.buttons) {
    case PromptButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case PromptButtons::RetryCancel:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case PromptButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case PromptButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // A busy pointer left over from a database call must not sit over a question.
  const bool hadOverride = QApplication::overrideCursor() != nullptr;
  if (hadOverride) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int r = box.exec();
  if (hadOverride) QApplication::restoreOverrideCursor();
  switch (r) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return cancelAnswer(request);
  }
}

}  // namespace mes
