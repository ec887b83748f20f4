#pragma once
#include <string>

#include "platform/CWnd.h"
#include "platform/IWebView.h"
#include "web/CWebBrowser.h"

namespace velmoor {

class CWebCtrlInterFace;
class IJSDispatch;

// The browser of one web window, with the order every web window follows in one place.
//
// How a window uses it:
//   - Member `CWebHost m_web{noScroll, this}` (a window offering `window.external` passes its
//     IJSDispatch part; one without passes null). This builds the client site and its bridge,
//     with the window's first reference, before any window exists.
//   - Once its own window exists (OnCreate, OnInitDialog): `m_web.Create(*this, rect, id, this)`
//     creates the control and installs the client site; false means the window has no page.
//     Then `SetSilent(true)` and `Navigate(url)` in the order the window needs.
//   - OnSize: `MoveWindow`. PreTranslateMessage: handle the reserved keys, then
//     `ForwardKey(msg)` for the rest.
//   - Teardown (cancel, close, destroy): `TearDown()`; the destructor does it too.
class CWebHost {
public:
    // `bridgeTarget`: the window's script callbacks, or null for pages without `window.external`.
    // Not owned; must outlive this object.
    CWebHost(bool noScroll, IJSDispatch* bridgeTarget);
    ~CWebHost();
    CWebHost(const CWebHost&) = delete;
    CWebHost& operator=(const CWebHost&) = delete;

    // Creates the control in `parent` at `rect` (client coordinates) with control id `id` and
    // installs the client site. False, with nothing left behind, when the engine gives no view or
    // the host was already torn down.
    bool Create(CWnd& parent, const RECT& rect, UINT id, IWebViewEvents* events);
    bool IsWindow() const { return m_browser.IsWindow(); }

    void SetSilent(bool silent);
    void Navigate(const std::string& url);
    void Refresh();
    void MoveWindow(const RECT& rect);
    // Offers an unreserved key to the page's own accelerators. Always FALSE, so the message is
    // then translated and dispatched as usual.
    BOOL ForwardKey(const MSG& msg);

    // The window's reference on the client site goes, then the browser stops, then the control
    // is destroyed (taking the control's reference with it). Safe to call more than once.
    void TearDown();

    // The control's automation side (null without a control).
    IWebView* Control() const { return m_browser.Control(); }
    CWebBrowser& Browser() { return m_browser; }
    // The client site while the window holds it (null after TearDown).
    CWebCtrlInterFace* ClientSite() const { return m_site; }

private:
    CWebBrowser m_browser;
    CWebCtrlInterFace* m_site = nullptr;  // reference counted: deletes itself at the last release
};

}  // namespace velmoor
