#pragma once
#include "platform/WinTypes.h"

namespace velmoor {

// The system message box's style for a framework box of `type`: the buttons, default button and
// icon every backend shows (MessageBoxButtonsOf), so a button set the program does not know
// shows OK alone.
UINT NativeMessageBoxStyle(UINT type);
// What the framework answers for the system box's `answer`: a button of the box, or the box's
// Escape answer when the box gave none of them (it could not be shown).
int FrameworkAnswer(UINT type, int answer);

}  // namespace velmoor
