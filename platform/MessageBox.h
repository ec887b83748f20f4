#pragma once
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace velmoor {

// A modal message box, as the program shows its fixed texts: it stands over the program's active
// window and leaves the screen while that window is hidden or minimised. `type`
// combines a button set (MB_OK, MB_OKCANCEL, MB_YESNO), an icon (MB_ICONQUESTION ...) and
// optionally a default button (MB_DEFBUTTON2 ...).
// Returns IDOK, IDCANCEL, IDYES or IDNO. Safe to call from a worker thread: the box is shown on
// the user-interface thread and the caller waits for the answer (IDCANCEL, with no box shown,
// once the program is ending).
int ShowMessageBox(const std::string& text, const std::string& caption, UINT type);

// The buttons of a box of `type` as every backend shows them: the answers in their order on the
// box, the default one (it has the focus when the box opens and Enter chooses it) and the answer
// of Escape or of closing the box's window (Cancel, No, or OK on a box with OK alone). A button
// set the program does not know shows OK alone.
struct MessageBoxButtons {
    std::vector<int> answers;
    int defaultAnswer = IDOK;
    int escapeAnswer = IDOK;
};
MessageBoxButtons MessageBoxButtonsOf(UINT type);

}  // namespace velmoor

namespace velmoor {

// The framework's message box: the caption is the application's title (the program file's name
// without its extension).
int AfxMessageBox(const std::string& text, UINT type = MB_OK);

}  // namespace velmoor
