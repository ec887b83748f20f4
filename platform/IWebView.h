#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ScriptValue.h"
#include "platform/WinTypes.h"

namespace velmoor {

// What the hosting side of a web view answers when the engine asks, as the browser control asks
// its client site: the context menu, the page's frame and scroll bars, and `window.external`.
class IWebViewHost {
public:
    // True: the host handled the menu, so the engine shows none.
    virtual bool SuppressContextMenu() = 0;
    // DOCHOSTUIFLAG_* bits: 4 no 3-D border, 8 no scroll bars.
    virtual DWORD HostFlags() = 0;
    // Whether pages get a `window.external` at all.
    virtual bool HasExternal() = 0;
    // Whether `window.external` has a member named `name`, as page script spells it.
    virtual bool HasExternalMember(const std::u16string& name) = 0;
    // Page script calls `window.external.<name>(args...)`, arguments in script order, and waits
    // for the value. False where the page sees an exception (no such member, a failed call);
    // `result` is undefined when the member gives no value.
    virtual bool CallExternal(const std::u16string& name, const std::vector<ScriptValue>& args, ScriptValue& result) = 0;

protected:
    ~IWebViewHost() = default;
};

// Why the engine could not show a document. Backends name the kind; what the program does about
// it is decided above them, once for every backend.
enum class LoadFailure {
    NameNotResolved,     // the server's name did not resolve
    ConnectionRefused,
    ConnectionReset,     // the connection broke before a whole answer arrived
    TimedOut,
    NetworkUnreachable,  // no route to the network or the server
    Tls,                 // the secure connection failed (certificate or handshake)
    HttpStatus,          // the server answered with an HTTP error status (`httpStatus`)
    Other,
};

struct LoadFailureReport {
    std::string url;
    LoadFailure kind = LoadFailure::Other;
    int httpStatus = 0;      // HttpStatus only
    bool mainFrame = true;   // the page itself, not a frame's document
};

// The browser control's events, as a hosting window receives them.
class IWebViewEvents {
public:
    // Whether a navigation (main frame or frame) to `url` may start at all: false ignores it
    // without OnBeforeNavigate2. Only the program's own addresses are refused this way.
    virtual bool OnNavigationRequest(const std::string& url) { return true; }
    // A navigation (main frame or frame) is about to load `url`; the host may not cancel it.
    virtual void OnBeforeNavigate2(const std::string& url) {}
    // The page asks for a new window on `url`; `cancel` starts false, true keeps anything from
    // opening.
    virtual void OnNewWindow3(bool& cancel, const std::string& url) {}
    virtual void OnNavigateComplete2(const std::string& url) {}
    // A load finished; `hasDocument` is false when nothing was shown (a load given up).
    virtual void OnDocumentComplete(const std::string& url, bool hasDocument) {}
    virtual void OnTitleChange(const std::string& title) {}
    // Page script closed its window.
    virtual void OnWindowClosing() {}
    // A document could not be shown (a failed load, or an HTTP error answer). Returns the HTML to
    // show in its place, with the failed address as its address, or "" to let the engine go on as
    // it would; only the main frame's page is ever replaced. A page shown so reports its load as
    // NavigateComplete2 and DocumentComplete (with the failed address) and no OnBeforeNavigate2;
    // the failed load itself completes without a document.
    virtual std::string OnLoadFailed(const LoadFailureReport& report) { return {}; }

protected:
    ~IWebViewEvents() = default;
};

struct WebViewParams {
    RECT rect{};  // in the parent's client coordinates
    UINT id = 0;
    IWebViewEvents* events = nullptr;  // not owned; outlives the view
};

// A web engine view embedded in a program window at client coordinates.
class IWebView {
public:
    virtual ~IWebView() = default;

    // The host answers the engine's questions from now on (null: engine defaults). Takes effect
    // for the pages loaded after the call.
    virtual void SetHost(IWebViewHost* host) = 0;
    // No dialogs from the engine itself (script alerts, errors).
    virtual void SetSilent(bool silent) = 0;
    // The pages are light (forms, lists): drawn on the processor alone, which spares the engine
    // the graphics processor's start-up time and memory. Before the first navigation; an engine
    // without the choice ignores it.
    virtual void UseSoftwareDrawing() {}
    virtual void Navigate2(const std::string& url) = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    virtual void SetBounds(const RECT& rect) = 0;
    // Shows or hides the view; a hidden view goes on loading. Views start shown.
    virtual void SetVisible(bool visible) = 0;
    virtual std::string CurrentUrl() const = 0;
    // Offers a key to the page's own accelerators (the control's TranslateAccelerator).
    virtual bool TranslateAcceleratorKey(const MSG& msg) = 0;
    // Runs script in the page and waits for its value as text; false when it threw or the
    // engine could not run it. For tests and tools.
    virtual bool EvaluateScript(const std::string& script, std::string& result) = 0;
};

}  // namespace velmoor
