/*
 * Converts a framework message box's type to the system box's style and the system box's answer
 * back to the framework's, both through the button set MessageBoxButtonsOf gives for the type.
 */
#include "platform/win32/MessageBoxStyle.h"

#include <algorithm>

#include "platform/MessageBox.h"

namespace velmoor {

UINT NativeMessageBoxStyle(UINT type)
{
    const MessageBoxButtons buttons = MessageBoxButtonsOf(type);
    UINT style = MB_OK;
    // A set led by Yes shows as Yes/No, any other set of two or more as OK/Cancel.
    if (buttons.answers.front() == IDYES)
        style = MB_YESNO;
    else if (buttons.answers.size() > 1)
        style = MB_OKCANCEL;
    const auto position = std::find(buttons.answers.begin(), buttons.answers.end(), buttons.defaultAnswer) - buttons.answers.begin();
    // The default's index times MB_DEFBUTTON2 gives its flag: index 0 adds nothing (the first
    // button), index 1 adds MB_DEFBUTTON2.
    style |= static_cast<UINT>(position) * MB_DEFBUTTON2;
    switch (type & MB_ICONMASK) {
    case MB_ICONQUESTION:
    case MB_ICONWARNING:
    case MB_ICONERROR:
    // Only these four icons pass on; other icon bits are dropped.
    case MB_ICONINFORMATION: style |= type & MB_ICONMASK; break;
    default: break;
    }
    // The box of a program window that is not in front must still be seen.
    return style | MB_SETFOREGROUND;
}

int FrameworkAnswer(UINT type, int answer)
{
    const MessageBoxButtons buttons = MessageBoxButtonsOf(type);
    const bool known = std::find(buttons.answers.begin(), buttons.answers.end(), answer) != buttons.answers.end();
    return known ? answer : buttons.escapeAnswer;
}

}  // namespace velmoor
