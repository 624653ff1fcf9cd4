#pragma once
// The pickers of the production entry screen, reached through the prompt seam. Each picker is
// asked with its window name as the prompt kind; its answer is its choice, empty text when it
// was closed without one. A choice of several values comes as one text (see PickerAnswer in
// data/Prompts.h).
namespace mes {

// Registers every picker window of the production screens with the real prompter.
void registerProductionDialogs();

}  // namespace mes
