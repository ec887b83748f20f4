/*
 * Implements the program's client site and UI handler for the browser control. Once
 * SetDefaultClientSite has adopted the control's original site and its UI handler, most calls are
 * passed to them; without them, the calls are answered here. The context menu is always refused,
 * and `window.external` is the program's bridge whenever one is set. Both interfaces share one
 * hand-kept reference count, and the object deletes itself, and with it the bridge, at the last
 * Release.
 */
#include "web/CWebCtrlInterFace.h"

#include <utility>

namespace velmoor {

namespace {

// Size of the record as the browser control of the original platform declares it.
constexpr ULONG kHostInfoSize = 20;

// Out pointers may be null; a non-null one is cleared so the caller never reads a leftover value
// after a failure result.
template <typename T>
void ClearOut(T** out)
{
    if (out) {
        *out = nullptr;
    }
}

void ClearOut(std::optional<std::string>* out)
{
    if (out) {
        out->reset();
    }
}

}  // namespace

// The count starts at zero, so the creator must AddRef once before handing the object out, as
// CWebHost does.
CWebCtrlInterFace::CWebCtrlInterFace(bool noScroll) : m_noScroll(noScroll) {}

CWebCtrlInterFace::~CWebCtrlInterFace()
{
    // The adopted site and handler go first, then the bridge the pages were given.
    ReleaseDefaults();
    m_external.reset();
}

void CWebCtrlInterFace::SetExternal(std::unique_ptr<CJSDispatch> external)
{
    m_external = std::move(external);
}

void CWebCtrlInterFace::SetDefaultClientSite(IOleClientSite* site)
{
    // Take the new site before letting the old one go, in case they are the same object.
    IDocHostUIHandler* handler = nullptr;
    // The handler reference comes from QueryInterface. A site without a UI handler leaves it null,
    // and the UI calls then fall back to the answers below.
    if (site) {
        site->AddRef();
        void* answer = nullptr;
        if (site->QueryInterface(IID_IDocHostUIHandler, &answer) == S_OK) {
            handler = static_cast<IDocHostUIHandler*>(answer);
        }
    }
    ReleaseDefaults();
    m_defaultSite = site;
    m_defaultHandler = handler;
}

void CWebCtrlInterFace::ReleaseDefaults()
{
    // Each pointer is cleared before its Release, so a call that re-enters during a release finds
    // nothing left to free.
    if (IOleClientSite* site = std::exchange(m_defaultSite, nullptr)) {
        site->Release();
    }
    if (IDocHostUIHandler* handler = std::exchange(m_defaultHandler, nullptr)) {
        handler->Release();
    }
}

// --- IUnknown ---------------------------------------------------------------------------------

HRESULT CWebCtrlInterFace::QueryInterface(IID iid, void** out)
{
    if (!out) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    // IUnknown and IOleClientSite give the same pointer, so the object's identity is one address
    // whichever interface it is asked through.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IDocHostUIHandler) {
        *out = static_cast<IDocHostUIHandler*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CWebCtrlInterFace::AddRef()
{
    return static_cast<ULONG>(++m_refCount);
}

ULONG CWebCtrlInterFace::Release()
{
    // The result comes from the decrement itself, not from the member, which no longer exists
    // after delete.
    const LONG count = --m_refCount;
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

// --- IOleClientSite ---------------------------------------------------------------------------

HRESULT CWebCtrlInterFace::SaveObject()
{
    // Without an original site, the calls that would save or describe the object fail, while
    // ShowObject and OnShowWindow report success so the control carries on.
    return m_defaultSite ? m_defaultSite->SaveObject() : E_FAIL;
}

HRESULT CWebCtrlInterFace::GetMoniker(DWORD assign, DWORD which, IUnknown** moniker)
{
    if (m_defaultSite) {
        return m_defaultSite->GetMoniker(assign, which, moniker);
    }
    ClearOut(moniker);
    return E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::GetContainer(IUnknown** container)
{
    if (m_defaultSite) {
        return m_defaultSite->GetContainer(container);
    }
    ClearOut(container);
    return E_NOINTERFACE;
}

HRESULT CWebCtrlInterFace::ShowObject()
{
    return m_defaultSite ? m_defaultSite->ShowObject() : S_OK;
}

HRESULT CWebCtrlInterFace::OnShowWindow(BOOL show)
{
    return m_defaultSite ? m_defaultSite->OnShowWindow(show) : S_OK;
}

HRESULT CWebCtrlInterFace::RequestNewObjectLayout()
{
    return m_defaultSite ? m_defaultSite->RequestNewObjectLayout() : E_NOTIMPL;
}

// --- IDocHostUIHandler ------------------------------------------------------------------------

// Hosted pages never get a context menu, whatever the original site would do.
HRESULT CWebCtrlInterFace::ShowContextMenu(DWORD id, const POINT* point, IUnknown* commandTarget,
                                           IDispatch* object)
{
    return S_OK;
}

HRESULT CWebCtrlInterFace::GetHostInfo(DOCHOSTUIINFO* info)
{
    // An original handler's answer replaces this one whole, so the noScroll setting only takes
    // effect without one. With noScroll true the flags are NO3DBORDER together with SCROLL_NO;
    // with false, NO3DBORDER alone.
    if (m_defaultHandler) {
        return m_defaultHandler->GetHostInfo(info);
    }
    if (!info) {
        return E_INVALIDARG;
    }
    info->cbSize = kHostInfoSize;
    info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | (m_noScroll ? DOCHOSTUIFLAG_SCROLL_NO : 0);
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CWebCtrlInterFace::ShowUI(DWORD id, IUnknown* activeObject, IUnknown* commandTarget,
                                  IUnknown* frame, IUnknown* document)
{
    if (m_defaultHandler) {
        return m_defaultHandler->ShowUI(id, activeObject, commandTarget, frame, document);
    }
    // S_FALSE leaves the control to show its own menus and toolbars.
    return S_FALSE;
}

HRESULT CWebCtrlInterFace::HideUI()
{
    return m_defaultHandler ? m_defaultHandler->HideUI() : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::UpdateUI()
{
    return m_defaultHandler ? m_defaultHandler->UpdateUI() : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::EnableModeless(BOOL enable)
{
    return m_defaultHandler ? m_defaultHandler->EnableModeless(enable) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::OnDocWindowActivate(BOOL activate)
{
    return m_defaultHandler ? m_defaultHandler->OnDocWindowActivate(activate) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::OnFrameWindowActivate(BOOL activate)
{
    return m_defaultHandler ? m_defaultHandler->OnFrameWindowActivate(activate) : E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::ResizeBorder(const RECT* border, IUnknown* uiWindow, BOOL frameWindow)
{
    return m_defaultHandler ? m_defaultHandler->ResizeBorder(border, uiWindow, frameWindow) : E_NOTIMPL;
}

// Without an original handler the control handles the key itself.
HRESULT CWebCtrlInterFace::TranslateAcceleratorKey(const MSG* message, const IID* commandGroup,
                                                DWORD commandId)
{
    if (m_defaultHandler) {
        return m_defaultHandler->TranslateAcceleratorKey(message, commandGroup, commandId);
    }
    return E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::GetOptionKeyPath(std::optional<std::string>* key, DWORD reserved)
{
    if (m_defaultHandler) {
        return m_defaultHandler->GetOptionKeyPath(key, reserved);
    }
    ClearOut(key);
    return E_NOTIMPL;
}

// S_FALSE from the original handler would mean "no replacement" but leave the out pointer in
// doubt; the control is told plainly that there is none.
HRESULT CWebCtrlInterFace::GetDropTarget(IUnknown* dropTarget, IUnknown** replacement)
{
    if (m_defaultHandler) {
        const HRESULT hr = m_defaultHandler->GetDropTarget(dropTarget, replacement);
        return hr == S_FALSE ? E_FAIL : hr;
    }
    ClearOut(replacement);
    return E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::GetExternal(IDispatch** external)
{
    // The program's bridge takes priority over the original handler's external object. Its AddRef
    // gives the caller the reference that CWebBrowser's users of External release.
    if (m_external) {
        if (!external) {
            return E_INVALIDARG;
        }
        *external = m_external.get();
        m_external->AddRef();
        return S_OK;
    }
    if (m_defaultHandler) {
        return m_defaultHandler->GetExternal(external);
    }
    ClearOut(external);
    return E_NOTIMPL;
}

HRESULT CWebCtrlInterFace::TranslateUrl(DWORD translate, const std::string& url,
                                        std::optional<std::string>* translated)
{
    if (m_defaultHandler) {
        return m_defaultHandler->TranslateUrl(translate, url, translated);
    }
    ClearOut(translated);
    // S_FALSE with a cleared result tells the control to keep the address as given.
    return S_FALSE;
}

HRESULT CWebCtrlInterFace::FilterDataObject(IUnknown* dataObject, IUnknown** replacement)
{
    if (m_defaultHandler) {
        return m_defaultHandler->FilterDataObject(dataObject, replacement);
    }
    ClearOut(replacement);
    // S_FALSE with a cleared replacement lets the control use the data object unchanged.
    return S_FALSE;
}

}  // namespace velmoor
