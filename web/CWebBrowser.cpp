/*
 * Wraps the engine's web view as a hosting window's browser control. CreateControl builds the
 * CErrorPageGuard first and hands it to the view as its event sink. InstallClientSite then makes
 * the view ask this object its host questions, and each answer is fetched from the client site
 * through its COM-shaped calls. Navigation and reload go through the guard.
 */
#include "web/CWebBrowser.h"

#include "support/TextCoding.h"
#include "web/CWebCtrlInterFace.h"
#include "web/ScriptVariant.h"
#include "web/WebCacheCleaner.h"

namespace velmoor {

CWebBrowser::~CWebBrowser()
{
    DestroyWindow();
}

// Any earlier control is destroyed first, so calling this again replaces it. If the engine gives
// no view, the guard is dropped too, leaving IsWindow false and no guard behind.
BOOL CWebBrowser::CreateControl(CWnd& parent, const RECT& rect, UINT id, IWebViewEvents* events)
{
    DestroyWindow();
    InstallWebCacheCleaner();
    m_id = id;
    m_guard = std::make_unique<CErrorPageGuard>(events);
    m_view = Platform().CreateWebView(parent, {rect, id, m_guard.get()});
    if (!m_view) {
        m_guard.reset();
        return FALSE;
    }
    m_guard->Attach(m_view.get());
    return TRUE;
}

bool CWebBrowser::InstallClientSite(CWebCtrlInterFace* site)
{
    if (!m_view || site == nullptr)
        return false;
    // The new site gains its reference before the old one is let go, so reinstalling the site
    // already held never drops its count to zero.
    site->AddRef();
    ReleaseSite();
    m_site = site;
    m_view->SetHost(this);
    return true;
}

void CWebBrowser::ReleaseSite()
{
    if (m_site == nullptr)
        return;
    CWebCtrlInterFace* site = m_site;
    m_site = nullptr;
    site->Release();
}

void CWebBrowser::MoveWindow(const RECT& rect)
{
    if (m_view)
        m_view->SetBounds(rect);
}

void CWebBrowser::DestroyWindow()
{
    // The view stops calling back into this host before it is destroyed, and it goes before the
    // guard because the guard receives its events.
    if (m_view)
        m_view->SetHost(nullptr);
    m_view.reset();
    m_guard.reset();
    ReleaseSite();  // the control's reference goes with the control
}

void CWebBrowser::SetSilent(bool silent)
{
    if (m_view)
        m_view->SetSilent(silent);
}

void CWebBrowser::Navigate(const std::string& url)
{
    if (m_guard)
        m_guard->Navigate(url);
}

void CWebBrowser::Refresh()
{
    if (m_guard)
        m_guard->Refresh();
}

bool CWebBrowser::SuppressContextMenu()
{
    const POINT point{0, 0};
    // True only when the site answers S_OK, which the program's own site always does.
    return m_site != nullptr && m_site->ShowContextMenu(0, &point, nullptr, nullptr) == S_OK;
}

DWORD CWebBrowser::HostFlags()
{
    DOCHOSTUIINFO info;
    info.cbSize = 20;
    if (m_site == nullptr || m_site->GetHostInfo(&info) != S_OK)
        return 0;
    return info.dwFlags;
}

IDispatch* CWebBrowser::External()
{
    // GetExternal hands back a reference the caller owns, so each user of this result releases it.
    IDispatch* external = nullptr;
    if (m_site == nullptr || m_site->GetExternal(&external) != S_OK)
        return nullptr;
    return external;
}

bool CWebBrowser::HasExternal()
{
    IDispatch* external = External();
    if (external == nullptr)
        return false;
    external->Release();
    return true;
}

// Whether a name is known is the object's own decision, as the browser control leaves it: ours
// knows its names without regard to case.
bool CWebBrowser::HasExternalMember(const std::u16string& name)
{
    IDispatch* external = External();
    if (external == nullptr)
        return false;
    DISPID id = DISPID_UNKNOWN;
    const bool known = SUCCEEDED(external->GetIDsOfNames(Utf16ToUtf8(name), id));
    external->Release();
    return known;
}

bool CWebBrowser::CallExternal(const std::u16string& name, const std::vector<ScriptValue>& args, ScriptValue& result)
{
    // The result is emptied first, so any failure leaves an empty value rather than a stale one.
    result = {};
    IDispatch* external = External();
    if (external == nullptr)
        return false;
    std::vector<CVariant> values;
    values.reserve(args.size());
    for (const ScriptValue& arg : args)
        values.push_back(VariantFromScript(arg));
    CVariant value;
    const bool succeeded = SUCCEEDED(external->CallByName(Utf16ToUtf8(name), values, value));
    external->Release();
    if (succeeded)
        result = ScriptFromVariant(value);
    return succeeded;
}

}  // namespace velmoor
