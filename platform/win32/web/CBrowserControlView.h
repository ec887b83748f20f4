#pragma once
#include <memory>
#include <string>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>
#include <exdisp.h>
#include <mshtml.h>

#include "platform/IWebView.h"
#include "platform/win32/web/CBrowserEventSink.h"
#include "platform/win32/web/CBrowserSite.h"
#include "platform/win32/web/CComRef.h"
#include "platform/win32/web/CExternalDispatch.h"
#include "platform/win32/web/CViewWindow.h"
#include "platform/win32/web/IBrowserEventHandler.h"

namespace velmoor {

// The system's browser control, in place in a child window of the program window, with the
// program as its container (CBrowserSite) and its events passed on to the view's events. UI
// thread only, on a thread where OLE is initialised.
class CBrowserControlView final : public IWebView, private IBrowserEventHandler {
public:
    // Null when the control cannot be created or activated (no engine).
    static std::unique_ptr<CBrowserControlView> Create(HWND parent, const WebViewParams& params);
    ~CBrowserControlView() override;
    CBrowserControlView(const CBrowserControlView&) = delete;
    CBrowserControlView& operator=(const CBrowserControlView&) = delete;

    void SetHost(IWebViewHost* host) override;
    void SetSilent(bool silent) override;
    void Navigate2(const std::string& url) override;
    void Refresh() override;
    void Stop() override;
    void SetBounds(const RECT& rect) override;
    void SetVisible(bool visible) override;
    std::string CurrentUrl() const override;
    bool TranslateAcceleratorKey(const MSG& msg) override;
    bool EvaluateScript(const std::string& script, std::string& result) override;

private:
    explicit CBrowserControlView(IWebViewEvents* events) : m_events(events) {}
    bool Start(HWND parent, const WebViewParams& params);
    bool Connect();
    void PlaceControl();
    void Activate(LONG verb);
    bool IsPage(IDispatch* frame) const;
    CComRef<IHTMLDocument2> Document() const;
    void LoadAddress(const std::string& url);
    // The program's page for a failed load, shown in place of the control's own: the failed load
    // completes without a document, then the page is written into a blank document.
    void StartErrorPage();
    void FinishErrorPage();
    bool WriteDocument(const std::string& html);
    bool IsErrorPageStep(const std::string& url) const;

    // IBrowserEventHandler
    bool OnBeforeNavigate(IDispatch* frame, const std::string& url) override;
    void OnNewWindow(const std::string& url) override;
    void OnNavigateComplete(IDispatch* frame, const std::string& url) override;
    void OnDocumentComplete(IDispatch* frame, const std::string& url) override;
    void OnTitleChange(const std::string& title) override;
    void OnWindowClosing() override;
    bool OnNavigateError(IDispatch* frame, const std::string& url, LONG status) override;

    IWebViewEvents* m_events;
    CViewWindow m_window;  // first in, last out: the control lives inside it
    CComRef<CExternalDispatch> m_external;
    CComRef<CBrowserSite> m_site;
    CComRef<CBrowserEventSink> m_sink;
    CComRef<IOleObject> m_object;
    CComRef<IWebBrowser2> m_browser;
    CComRef<IUnknown> m_identity;  // the control's own object, to tell the page from its frames
    CComRef<IConnectionPoint> m_connection;
    DWORD m_cookie = 0;

    enum class ErrorPageStep { None, Waiting, LoadingBlank };
    struct ErrorPage {
        ErrorPageStep step = ErrorPageStep::None;
        std::string url;
        std::string html;
    };
    ErrorPage m_errorPage;
    // The address the program's page stands for while it is shown or on its way ("" otherwise).
    std::string m_errorPageUrl;
    // Expires with the view, for handlers that may end it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

}  // namespace velmoor
