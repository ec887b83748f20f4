/*
 * Hosts the system's browser control inside a child window. Create builds that window, the
 * external object and the client site, then creates the control, gives it the site, activates it
 * in place and connects an event sink; if any step fails, the whole view fails. Calls from
 * IWebView go straight to the control's IWebBrowser2. The control's events come back through the
 * sink to this class's handlers, which filter them and pass them on to IWebViewEvents. When a load
 * fails and the events supply HTML, m_errorPage drives a small state machine: it cancels the
 * control's own error page, loads about:blank, writes the HTML into it and reports the failed
 * address instead of the blank one.
 */
#include "platform/win32/web/CBrowserControlView.h"

#include <utility>

#include <exdispid.h>

#include "platform/win32/web/CScopedBstr.h"
#include "platform/win32/web/CScopedVariant.h"
#include "platform/win32/web/NavigateErrorStatus.h"
#include "platform/win32/web/VariantScript.h"
#include "platform/win32/WideText.h"

namespace velmoor {

namespace {

// The document the program's error page is written into.
constexpr char kBlankPage[] = "about:blank";

// A one-element array of the text, as IHTMLDocument2::write takes it; destroyed with its text.
class CTextArray {
public:
    // The array holds one VARIANT element at index 0. If creating or accessing the array fails,
    // m_filled stays false, Get returns null and the caller writes nothing.
    explicit CTextArray(const std::wstring& text) : m_array(SafeArrayCreateVector(VT_VARIANT, 0, 1))
    {
        VARIANT* element = nullptr;
        if (m_array == nullptr || FAILED(SafeArrayAccessData(m_array, reinterpret_cast<void**>(&element))))
            return;
        // SysAllocStringLen copies by length, so the whole text is kept, including embedded nulls.
        // A null result leaves the element VT_EMPTY.
        V_BSTR(element) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        V_VT(element) = V_BSTR(element) != nullptr ? VT_BSTR : VT_EMPTY;
        m_filled = V_VT(element) == VT_BSTR;
        SafeArrayUnaccessData(m_array);
    }
    // SafeArrayDestroy clears each VARIANT element, which also frees the BSTR held in it.
    ~CTextArray()
    {
        if (m_array != nullptr)
            SafeArrayDestroy(m_array);
    }
    CTextArray(const CTextArray&) = delete;
    CTextArray& operator=(const CTextArray&) = delete;
    SAFEARRAY* Get() const { return m_filled ? m_array : nullptr; }

private:
    SAFEARRAY* m_array;
    bool m_filled = false;
};

// Frees the three strings IDispatch::Invoke may fill when it reports an exception. SysFreeString
// ignores null, so a zero-initialised EXCEPINFO that was never filled is fine to pass.
void FreeException(EXCEPINFO& exception)
{
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
}

}  // namespace

// The constructor is private, so views only come from here. A view whose Start fails is destroyed
// at once, and its destructor tears down whatever parts were already made.
std::unique_ptr<CBrowserControlView> CBrowserControlView::Create(HWND parent, const WebViewParams& params)
{
    std::unique_ptr<CBrowserControlView> view(new CBrowserControlView(params.events));
    if (!view->Start(parent, params))
        return nullptr;
    return view;
}

bool CBrowserControlView::Start(HWND parent, const WebViewParams& params)
{
    // The child window comes first because the site keeps its handle, and in-place activation puts
    // the control into its client area.
    if (!m_window.Create(parent, params.rect, params.id))
        return false;
    m_external = CComRef<CExternalDispatch>(CExternalDispatch::Create());
    m_site = CComRef<CBrowserSite>(CBrowserSite::Create(m_window.Handle(), m_external.Get()));
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, m_object.OutVoid())))
        return false;
    // The site first, so that the control asks the host how to frame its first document.
    if (FAILED(m_object->SetClientSite(static_cast<IOleClientSite*>(m_site.Get()))))
        return false;
    RECT client{};
    GetClientRect(m_window.Handle(), &client);
    if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_site.Get()), 0,
                                m_window.Handle(), &client)))
        return false;
    // m_identity is the control's IUnknown. IsPage compares event sources against it to tell the
    // top-level page from its frames.
    m_browser = m_object.Query<IWebBrowser2>(IID_IWebBrowser2);
    m_identity = m_object.Query<IUnknown>(IID_IUnknown);
    if (!m_browser || !m_identity || !Connect())
        return false;
    // When focus reaches the view's window, the control is UI-activated, so keyboard input goes
    // into the page.
    m_window.SetFocusHandler([this] { Activate(OLEIVERB_UIACTIVATE); });
    return true;
}

bool CBrowserControlView::Connect()
{
    // Connects the sink to DWebBrowserEvents2. The destructor needs m_cookie for Unadvise, which
    // is why m_connection is dropped when Advise fails.
    auto container = m_browser.Query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container || FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, m_connection.Out())))
        return false;
    m_sink = CComRef<CBrowserEventSink>(CBrowserEventSink::Create(this));
    if (FAILED(m_connection->Advise(m_sink.Get(), &m_cookie))) {
        m_connection.Reset();
        return false;
    }
    return true;
}

CBrowserControlView::~CBrowserControlView()
{
    // Resetting m_lifetime first expires every weak pointer that a handler further up the stack
    // may hold, so that handler returns without touching this object. Detaching the sink keeps
    // late events from reaching a view that is half destroyed.
    m_lifetime.reset();
    if (m_sink)
        m_sink->Detach();
    if (m_connection)
        m_connection->Unadvise(m_cookie);
    if (m_browser)
        m_browser->Stop();
    // Deactivating, closing and then clearing the client site breaks the references between
    // control and site. The site is then detached, because the control may still hold it.
    if (m_object) {
        if (auto inPlace = m_object.Query<IOleInPlaceObject>(IID_IOleInPlaceObject))
            inPlace->InPlaceDeactivate();
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
    }
    if (m_site)
        m_site->Detach();
    if (m_external)
        m_external->SetHost(nullptr);
}

// The site (context menu, host flags, external) and the external object both consult the host, so
// both get it.
void CBrowserControlView::SetHost(IWebViewHost* host)
{
    m_site->SetHost(host);
    m_external->SetHost(host);
}

void CBrowserControlView::SetSilent(bool silent)
{
    m_browser->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE);
}

void CBrowserControlView::Navigate2(const std::string& url)
{
    // A load that arrives while the error page is only posted drops it, so the posted
    // StartErrorPage finds the step changed and does nothing. An error page that is already
    // loading its blank document is reset in OnBeforeNavigate when the new address is announced.
    if (m_errorPage.step == ErrorPageStep::Waiting)
        m_errorPage = {};
    LoadAddress(url);
}

void CBrowserControlView::LoadAddress(const std::string& url)
{
    CScopedVariant address;
    // If the wide string cannot be allocated, nothing is loaded. The four optional Navigate2
    // arguments all share the one untouched variant `none`.
    V_BSTR(address.Ptr()) = SysAllocString(WideFromUtf8(url).c_str());
    if (V_BSTR(&address.Get()) == nullptr)
        return;
    V_VT(address.Ptr()) = VT_BSTR;
    CScopedVariant none;
    m_browser->Navigate2(address.Ptr(), none.Ptr(), none.Ptr(), none.Ptr(), none.Ptr());
}

void CBrowserControlView::Refresh()
{
    // The program's error page lives in a written blank document: reloading means its address.
    if (!m_errorPageUrl.empty())
        Navigate2(m_errorPageUrl);
    else
        m_browser->Refresh();
}

void CBrowserControlView::Stop()
{
    m_browser->Stop();
}

void CBrowserControlView::SetBounds(const RECT& rect)
{
    m_window.SetBounds(rect);
    PlaceControl();
}

void CBrowserControlView::PlaceControl()
{
    // Gives the control the view window's whole client area, used both as its position and as its
    // clip rectangle.
    RECT client{};
    GetClientRect(m_window.Handle(), &client);
    if (auto inPlace = m_object.Query<IOleInPlaceObject>(IID_IOleInPlaceObject))
        inPlace->SetObjectRects(&client, &client);
}

void CBrowserControlView::Activate(LONG verb)
{
    RECT client{};
    GetClientRect(m_window.Handle(), &client);
    m_object->DoVerb(verb, nullptr, static_cast<IOleClientSite*>(m_site.Get()), 0, m_window.Handle(), &client);
}

void CBrowserControlView::SetVisible(bool visible)
{
    m_window.SetVisible(visible);
}

std::string CBrowserControlView::CurrentUrl() const
{
    if (!m_errorPageUrl.empty())
        return m_errorPageUrl;
    CScopedBstr location;
    if (FAILED(m_browser->get_LocationURL(location.Out())))
        return {};
    return Utf8FromWide(location.Get(), SysStringLen(location.Get()));
}

bool CBrowserControlView::TranslateAcceleratorKey(const MSG& msg)
{
    // The control gets the key first. Only S_OK means it used the key; any other result lets the
    // caller process the message. The copy exists because the method takes a non-const MSG.
    auto active = m_browser.Query<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
    MSG copy = msg;
    return active && active->TranslateAccelerator(&copy) == S_OK;
}

CComRef<IHTMLDocument2> CBrowserControlView::Document() const
{
    CComRef<IDispatch> document;
    // get_Document can return a result other than S_OK, or a null pointer, while no document is
    // loaded, hence both checks.
    if (m_browser->get_Document(document.Out()) != S_OK || !document)
        return {};
    return document.Query<IHTMLDocument2>(IID_IHTMLDocument2);
}

bool CBrowserControlView::EvaluateScript(const std::string& script, std::string& result)
{
    // Calls the global eval of the page's script engine: the name is resolved to a DISPID, then
    // invoked as a method with the script as its only argument. On a script error, `result` keeps
    // the engine's description if it gave one, and the return is false.
    result.clear();
    CComRef<IHTMLDocument2> document = Document();
    CComRef<IDispatch> engine;
    if (!document || FAILED(document->get_Script(engine.Out())) || !engine)
        return false;
    OLECHAR evalName[] = L"eval";
    LPOLESTR names[] = {evalName};
    DISPID eval = DISPID_UNKNOWN;
    if (FAILED(engine->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &eval)))
        return false;
    CScopedVariant source;
    V_BSTR(source.Ptr()) = SysAllocString(WideFromUtf8(script).c_str());
    if (V_BSTR(&source.Get()) == nullptr)
        return false;
    V_VT(source.Ptr()) = VT_BSTR;
    // In field order: the argument array, no named-argument ids, one argument, zero named
    // arguments.
    DISPPARAMS params{source.Ptr(), nullptr, 1, 0};
    CScopedVariant value;
    EXCEPINFO exception{};
    const HRESULT hr =
        engine->Invoke(eval, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, value.Out(), &exception, nullptr);
    if (FAILED(hr) && exception.bstrDescription != nullptr)
        result = Utf8FromWide(exception.bstrDescription, SysStringLen(exception.bstrDescription));
    FreeException(exception);
    if (FAILED(hr))
        return false;
    result = ScriptValueText(ScriptValueFromVariant(value.Get()));
    return true;
}

// Frames raise the same events as the page. COM identity is the IUnknown pointer, so only the
// control itself matches.
bool CBrowserControlView::IsPage(IDispatch* frame) const
{
    CComRef<IUnknown> identity;
    if (frame == nullptr || FAILED(frame->QueryInterface(IID_IUnknown, identity.OutVoid())))
        return false;
    return identity.Get() == m_identity.Get();
}

// The blank document on its way and the failed load whose completion the program reports itself.
bool CBrowserControlView::IsErrorPageStep(const std::string& url) const
{
    // Waiting hides the failed load's own completion, which carries the failed address.
    // LoadingBlank hides the events of the about:blank document.
    switch (m_errorPage.step) {
    case ErrorPageStep::Waiting: return url == m_errorPage.url;
    case ErrorPageStep::LoadingBlank: return url == kBlankPage;
    case ErrorPageStep::None:
    default: return false;
    }
}

bool CBrowserControlView::OnBeforeNavigate(IDispatch* frame, const std::string& url)
{
    // The blank load started by StartErrorPage goes ahead without asking the events, which never
    // see about:blank. Returning false cancels the navigation in the control.
    const bool page = IsPage(frame);
    if (page && m_errorPage.step == ErrorPageStep::LoadingBlank && url == kBlankPage)
        return true;
    if (m_events == nullptr)
        return true;
    // If OnNavigationRequest destroyed the view, m_lifetime is gone, so no member may be touched
    // and the navigation is cancelled.
    const std::weak_ptr<int> alive = m_lifetime;
    if (!m_events->OnNavigationRequest(url) || alive.expired())
        return false;
    if (page)
        m_errorPage = {};  // another load takes the place of the program's page
    m_events->OnBeforeNavigate2(url);
    return true;
}

void CBrowserControlView::OnNewWindow(const std::string& url)
{
    // The sink cancels every new window itself, so the events only learn the address and their
    // cancel flag is ignored.
    bool cancel = false;
    if (m_events)
        m_events->OnNewWindow3(cancel, url);
}

void CBrowserControlView::OnNavigateComplete(IDispatch* frame, const std::string& url)
{
    const bool page = IsPage(frame);
    // m_errorPageUrl is cleared only when a top-level page completes outside the error-page steps.
    // Until then, CurrentUrl and Refresh keep using the failed address.
    if (page && IsErrorPageStep(url))
        return;
    if (page)
        m_errorPageUrl.clear();  // a page of the server's is in
    if (m_events)
        m_events->OnNavigateComplete2(url);
}

void CBrowserControlView::OnDocumentComplete(IDispatch* frame, const std::string& url)
{
    const bool page = IsPage(frame);
    // The blank document completing is the moment the HTML can be written into it.
    if (page && m_errorPage.step == ErrorPageStep::LoadingBlank && url == kBlankPage) {
        FinishErrorPage();
        return;
    }
    if (page && IsErrorPageStep(url))
        return;
    // Frames always report that they have a document. The page reports false when the control
    // holds no HTML document.
    const bool hasDocument = !page || Document();
    if (m_events)
        m_events->OnDocumentComplete(url, hasDocument);
}

void CBrowserControlView::OnTitleChange(const std::string& title)
{
    if (m_errorPage.step == ErrorPageStep::LoadingBlank)
        return;  // the blank document's, which nobody sees
    if (m_events)
        m_events->OnTitleChange(title);
}

void CBrowserControlView::OnWindowClosing()
{
    if (m_events)
        m_events->OnWindowClosing();
}

// Returning true cancels the control's own error page. Only the top-level page gets the program's
// page; for frames, or when the events return empty HTML, the control shows its own.
bool CBrowserControlView::OnNavigateError(IDispatch* frame, const std::string& url, LONG status)
{
    const bool page = IsPage(frame);
    if (page && m_errorPage.step == ErrorPageStep::LoadingBlank && url == kBlankPage) {
        // The engine cannot even show a blank document: the program's page cannot go in, and
        // asking for another would only fail again.
        m_errorPage = {};
        return true;
    }
    if (m_events == nullptr)
        return false;
    const NavigateFailure failure = FailureFromNavigateStatus(status);
    const std::weak_ptr<int> alive = m_lifetime;
    std::string html = m_events->OnLoadFailed({url, failure.kind, failure.httpStatus, page});
    if (alive.expired() || html.empty() || !page)
        return false;
    m_errorPage = {ErrorPageStep::Waiting, url, std::move(html)};
    m_errorPageUrl = url;
    // Not inside the control's event: it is still busy with the failed load.
    m_window.PostTask([this] { StartErrorPage(); });
    return true;
}

// Runs from the posted task. It reports the failed load as complete without a document, then loads
// about:blank. If that report started another load, m_errorPage has been reset, and the blank load
// is skipped.
void CBrowserControlView::StartErrorPage()
{
    if (m_errorPage.step != ErrorPageStep::Waiting)
        return;
    m_errorPage.step = ErrorPageStep::LoadingBlank;
    const std::string failedUrl = m_errorPage.url;
    const std::weak_ptr<int> alive = m_lifetime;
    if (m_events)
        m_events->OnDocumentComplete(failedUrl, false);
    if (alive.expired() || m_errorPage.step != ErrorPageStep::LoadingBlank)
        return;  // the handler went elsewhere
    LoadAddress(kBlankPage);
}

void CBrowserControlView::FinishErrorPage()
{
    // m_errorPage is reset before writing, so events raised while writing are not taken for error
    // steps. If writing fails, the blank document stays and nothing is reported. On success, the
    // failed address is reported as completed with a document.
    const ErrorPage page = std::exchange(m_errorPage, {});
    if (!WriteDocument(page.html))
        return;
    m_errorPageUrl = page.url;
    const std::weak_ptr<int> alive = m_lifetime;
    if (m_events)
        m_events->OnNavigateComplete2(page.url);
    if (!alive.expired() && m_events)
        m_events->OnDocumentComplete(page.url, true);
}

bool CBrowserControlView::WriteDocument(const std::string& html)
{
    CComRef<IHTMLDocument2> document = Document();
    // Calling close after write ends the document stream so the control renders the HTML. The
    // array is freed on return, after write has taken the text.
    const CTextArray text(WideFromUtf8(html));
    if (!document || text.Get() == nullptr || FAILED(document->write(text.Get())))
        return false;
    document->close();
    return true;
}

}  // namespace velmoor
