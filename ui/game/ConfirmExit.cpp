#include "ui/game/ConfirmExit.h"

#include "platform/MessageBox.h"

namespace velmoor {

void ConfirmExit(CWnd* mainWnd)
{
    // The window may be gone when the box returns (the session ended meanwhile): go by handle.
    const HWND hwnd = mainWnd ? mainWnd->GetSafeHwnd() : kNoWindow;
    if (ShowMessageBox(kExitPrompt, kExitCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (CWnd* wnd = CWnd::FromHandle(hwnd))
        wnd->SendMsg(WM_CLOSE);
}

}  // namespace velmoor
