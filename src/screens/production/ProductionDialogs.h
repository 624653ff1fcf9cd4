#pragma once
// The pickers of the production entry screen, reached through the prompt seam. Each picker is
// asked with its window name as the prompt kind; its answer is its choice, empty text when it
// was closed without one. A choice of several values comes as one text (see PickerAnswer).
#include <QString>
#include <QStringList>

#include "toolkit/clsSpread.h"

class QWidget;

namespace mes {

// Registers every picker window of the production screens with the real prompter.
void registerProductionDialogs();

// A picker's choice of several values as one answer text, and back.
namespace PickerAnswer {
QString join(const QStringList& values);
QStringList split(const QString& answer);
}  // namespace PickerAnswer

// What the production windows share of their look: a background of the design's colour
// (a Windows colour number).
void paintBackground(QWidget* window, unsigned winColour);
// The pickers' blue.
inline constexpr unsigned kPickerBlue = 0xE39613;

}  // namespace mes
