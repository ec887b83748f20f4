#pragma once
#include <string>

namespace velmoor {

// Small modal boxes for a program without windows of its own, centred on the screen.

// Asks `question` with OK and Cancel; true only when the user chose OK. False when no box can
// be shown (no display).
bool AskOkCancel(const std::string& caption, const std::string& question);

// Shows `text` with an OK button and waits for it; nothing when no box can be shown.
void ShowNotice(const std::string& caption, const std::string& text);

}  // namespace velmoor
