#pragma once
#include <string>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

namespace velmoor {

// The browser control's events as the event sink decodes them. `frame` is the browser object
// the event is about: the control's own for the page, another for a frame.
class IBrowserEventHandler {
public:
    // False cancels the navigation.
    virtual bool OnBeforeNavigate(IDispatch* frame, const std::string& url) = 0;
    // The control never opens a window of its own: every request is cancelled after this.
    virtual void OnNewWindow(const std::string& url) = 0;
    virtual void OnNavigateComplete(IDispatch* frame, const std::string& url) = 0;
    virtual void OnDocumentComplete(IDispatch* frame, const std::string& url) = 0;
    virtual void OnTitleChange(const std::string& title) = 0;
    // The control's own closing is always cancelled: the hosting window decides.
    virtual void OnWindowClosing() = 0;
    // True cancels the control's own error page.
    virtual bool OnNavigateError(IDispatch* frame, const std::string& url, LONG status) = 0;

protected:
    ~IBrowserEventHandler() = default;
};

}  // namespace velmoor
