/*
 * Keeps a program-wide registry of dialog factories by kind and answers prompts through it. A kind
 * other than the message box goes to its factory, or gets the request's cancel answer when none is
 * registered. A message box is built by standardBox, run modally on top, and its button mapped to
 * the prompter's answer. installKoreanStandardButtons loads Qt's own Korean button texts.
 */
#include "toolkit/DialogPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>

#include "toolkit/Twips.h"

namespace mes {

namespace {
// A function-local static is built on first use, so registrations made from other files' start-up
// code never find it unconstructed.
QHash<QString, DialogPrompter::Factory>& factories() {
  static QHash<QString, DialogPrompter::Factory> f;
  return f;
}
}  // namespace

void DialogPrompter::registerDialog(const QString& kind, Factory factory) {
  // A second registration of the same kind replaces the first.
  factories().insert(kind, std::move(factory));
}

bool DialogPrompter::hasDialog(const QString& kind) { return factories().contains(kind); }

QStringList DialogPrompter::kinds() {
  QStringList out = factories().keys();
  out.sort();
  return out;
}

bool installKoreanStandardButtons() {
  // Parented to the application so it lives as long as the program; a failed load deletes it at
  // once.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

std::unique_ptr<QMessageBox> standardBox(const PromptRequest& request) {
  auto made = std::make_unique<QMessageBox>();
  QMessageBox& box = *made;
  box.setWindowTitle(request.title);
  box.setText(request.text);
  switch (request.icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  // Each layout sets an escape button, so Escape gives the harmless answer: Ok for a lone Ok,
  // otherwise No or Cancel.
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
  // The panel's face at a size read at arm's length, and buttons the size of the touch
  // dialogs' own, scaled with the screens.
  box.setFont(designFont(kGulim, 14, false));
  // The translations give a keyboard's mnemonic as "예(&Y)"; a touch panel has no keyboard,
  // and the worker reads the word alone.
  static const QRegularExpression mnemonic(QStringLiteral(R"(\(&\w\)$)"));
  for (QAbstractButton* b : box.buttons()) {
    b->setText(b->text().remove(mnemonic));
    b->setFont(designFont(kGulim, 16, true));
    b->setMinimumSize(twips(2100), twips(1000));
  }
  return made;
}

QString DialogPrompter::ask(const PromptRequest& request) {
  OpenScope counting(*this);
  if (request.kind != kMessageBox) {
    auto it = factories().constFind(request.kind);
    if (it == factories().constEnd()) return cancelAnswer(request);
    return (*it)(request);
  }

  const std::unique_ptr<QMessageBox> shown = standardBox(request);
  QMessageBox& box = *shown;
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // A busy pointer left over from a database call must not sit over a question.
  const bool hadOverride = QApplication::overrideCursor() != nullptr;
  // setOverrideCursor pushes onto Qt's cursor stack and restoreOverrideCursor pops only that
  // entry, so the busy pointer beneath comes back after the box closes.
  if (hadOverride) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int r = box.exec();
  if (hadOverride) QApplication::restoreOverrideCursor();
  switch (r) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Cancel, and any code not listed, gives the request's own cancel answer.
    default: return cancelAnswer(request);
  }
}

}  // namespace mes
