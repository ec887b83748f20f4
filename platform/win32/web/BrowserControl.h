#pragma once
#include <functional>
#include <memory>

#include "platform/IWebView.h"
#include "platform/WinTypes.h"

namespace velmoor {

// The Windows web engine behind IWebView: the system's browser control, hosted in place. The
// window backend asks for views here and knows nothing else of the engine, so a second engine
// can take this place without a change above it.

// A view in `parentWindow` (the program window's own Windows handle) at `params.rect`. Where no
// engine can be created the view still exists and shows the program's error page, never an
// empty area.
std::unique_ptr<IWebView> CreateBrowserControlView(HWND parentWindow, const WebViewParams& params);

// Empties the engine's cache and cookies of the current user; `done` runs on the calling thread
// when it is over.
void ClearBrowserControlData(std::function<void()> done);

}  // namespace velmoor
