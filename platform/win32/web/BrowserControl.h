#pragma once
#include <functional>
#include <memory>

#include "platform/IWebView.h"
#include "platform/WinTypes.h"

namespace velmoor {

// The Windows web engine behind IWebView: the system's browser control, hosted in place. The
// window backend asks for views here and knows nothing else of the engine, so a second engine
// can take this place without a change above it.

// Initialises OLE for the calling thread as a single-threaded apartment, which the control needs.
// The window backend calls it first on its user-interface thread, before anything else there uses
// COM; CreateBrowserControlView calls it too. False when the thread is already a multithreaded
// apartment (the views then have no engine).
bool InitializeBrowserControlThread();

// A view in `parentWindow` (the program window's own Windows handle) at `params.rect`. Where no
// engine can be created the view still exists: its loads fail as the control reports a failed
// load and its area says that pages cannot be shown, never an empty area. Null only when
// `parentWindow` cannot hold a child window.
std::unique_ptr<IWebView> CreateBrowserControlView(HWND parentWindow, const WebViewParams& params);

// Empties the engine's cache of the current user, keeping the cookies (CPlatform::ClearWebsiteData's
// contract); `done` runs on the calling thread when it is over.
void ClearBrowserControlData(std::function<void()> done);

}  // namespace velmoor
