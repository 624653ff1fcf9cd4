#pragma once
// The pickers of the quality screens, reached through the prompt seam: each is asked with its
// window name as the prompt kind, and its answer is its choice (empty when closed without one).
namespace mes {

// Registers every picker window of the quality screens with the real prompter.
void registerQualityDialogs();

}  // namespace mes
