// Stands in for platform/win32/web until the browser-control engine joins this branch: no view,
// and a clearing that has nothing to clear. Delete this file when platform/win32/web arrives.
#include "platform/win32/web/BrowserControl.h"

namespace velmoor {

std::unique_ptr<IWebView> CreateBrowserControlView(HWND, const WebViewParams&)
{
    return nullptr;
}

void ClearBrowserControlData(std::function<void()> done)
{
    if (done)
        done();
}

}  // namespace velmoor
