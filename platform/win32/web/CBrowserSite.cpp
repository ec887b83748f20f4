/*
 * Acts as the browser control's container: one reference-counted COM object that answers as client
 * site, in-place site, frame and document-host UI handler. Most container requests get fixed
 * answers: no storage, menus, border space or undo. Window questions use the view window's handle.
 * UI questions go to the host when there is one and otherwise fall back to the control's defaults.
 * Detach clears the window, host and external reference, so calls the control makes afterwards
 * find no window and no host.
 */
#include "platform/win32/web/CBrowserSite.h"

namespace velmoor {

namespace {

// The host's frame and scroll-bar choices, as the control takes them.
constexpr DWORD kHostFlagBits = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;

// Nulls a COM out-parameter before returning the given result, so a caller that reads or releases
// it finds null.
template <class T>
HRESULT ClearOut(T** out, HRESULT result)
{
    if (out != nullptr)
        *out = nullptr;
    return result;
}

}  // namespace

CBrowserSite* CBrowserSite::Create(HWND window, CExternalDispatch* external)
{
    return new CBrowserSite(window, external);
}

// The site keeps its own reference on the external object, which Detach drops.
CBrowserSite::CBrowserSite(HWND window, CExternalDispatch* external)
    : m_window(window), m_external(CComRef<CExternalDispatch>::Share(external))
{
}

// After this call the control may still call the site. GetWindow then fails, CanInPlaceActivate
// refuses, and host questions get the defaults.
void CBrowserSite::Detach()
{
    m_host = nullptr;
    m_window = nullptr;
    m_external.Reset();
}

// IOleWindow is served by the IOleInPlaceSite base and IOleInPlaceUIWindow by the IOleInPlaceFrame
// base, since each interface derives from the former. Every successful answer adds a reference
// that the caller releases.
HRESULT CBrowserSite::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
        *out = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame))
        *out = static_cast<IOleInPlaceFrame*>(this);
    else if (IsEqualIID(iid, IID_IDocHostUIHandler))
        *out = static_cast<IDocHostUIHandler*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CBrowserSite::AddRef()
{
    return ++m_refs;
}

// refs is read before the delete, because no member may be read afterwards.
ULONG CBrowserSite::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

// ---- IOleClientSite: a container without storage or monikers.

HRESULT CBrowserSite::SaveObject()
{
    return E_NOTIMPL;
}

HRESULT CBrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    return ClearOut(moniker, E_NOTIMPL);
}

HRESULT CBrowserSite::GetContainer(IOleContainer** container)
{
    return ClearOut(container, E_NOINTERFACE);
}

HRESULT CBrowserSite::ShowObject()
{
    return S_OK;
}

HRESULT CBrowserSite::OnShowWindow(BOOL)
{
    return S_OK;
}

HRESULT CBrowserSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// ---- IOleWindow

HRESULT CBrowserSite::GetWindow(HWND* window)
{
    // After Detach the handle is null, and E_FAIL tells the control there is no window.
    if (window == nullptr)
        return E_POINTER;
    *window = m_window;
    return m_window != nullptr ? S_OK : E_FAIL;
}

HRESULT CBrowserSite::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

// ---- IOleInPlaceSite: the control fills the view's window.

HRESULT CBrowserSite::CanInPlaceActivate()
{
    // S_FALSE refuses in-place activation once the site is detached.
    return m_window != nullptr ? S_OK : S_FALSE;
}

HRESULT CBrowserSite::OnInPlaceActivate()
{
    return S_OK;
}

HRESULT CBrowserSite::OnUIActivate()
{
    return S_OK;
}

// The site acts as its own frame and adds the reference the caller owns, with no separate document
// window. Position and clip are the view window's client area, or a zero rectangle after Detach.
// The frame window is the top-level window above the view window, and no accelerator table is
// given.
HRESULT CBrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                       LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo)
{
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || frameInfo == nullptr)
        return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *document = nullptr;
    RECT client{};
    if (m_window != nullptr)
        GetClientRect(m_window, &client);
    *position = client;
    *clip = client;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = m_window != nullptr ? GetAncestor(m_window, GA_ROOT) : nullptr;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

HRESULT CBrowserSite::Scroll(SIZE)
{
    return E_NOTIMPL;
}

HRESULT CBrowserSite::OnUIDeactivate(BOOL)
{
    return S_OK;
}

HRESULT CBrowserSite::OnInPlaceDeactivate()
{
    return S_OK;
}

HRESULT CBrowserSite::DiscardUndoState()
{
    return E_NOTIMPL;
}

HRESULT CBrowserSite::DeactivateAndUndo()
{
    return E_NOTIMPL;
}

HRESULT CBrowserSite::OnPosRectChange(LPCRECT)
{
    return S_OK;  // the view places the control whenever its own bounds change
}

// ---- IOleInPlaceUIWindow, IOleInPlaceFrame

HRESULT CBrowserSite::GetBorder(LPRECT)
{
    // No tool space is offered, so the control puts no tool bars around itself.
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT CBrowserSite::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT CBrowserSite::SetBorderSpace(LPCBORDERWIDTHS)
{
    return OLE_E_INVALIDRECT;
}

HRESULT CBrowserSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR)
{
    return S_OK;
}

HRESULT CBrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return E_NOTIMPL;
}

HRESULT CBrowserSite::SetMenu(HMENU, HOLEMENU, HWND)
{
    return S_OK;
}

HRESULT CBrowserSite::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}

HRESULT CBrowserSite::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

HRESULT CBrowserSite::EnableModeless(BOOL)
{
    return S_OK;
}

HRESULT CBrowserSite::TranslateAccelerator(LPMSG, WORD)
{
    return S_FALSE;  // the frame has no accelerators of its own
}

// ---- IDocHostUIHandler: the view's host decides; without one, the control's defaults.

HRESULT CBrowserSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*)
{
    // S_OK tells the control the menu was handled, so none appears. S_FALSE lets the control show
    // its own.
    return m_host != nullptr && m_host->SuppressContextMenu() ? S_OK : S_FALSE;
}

HRESULT CBrowserSite::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (info == nullptr)
        return E_POINTER;
    if (m_host == nullptr)
        return E_NOTIMPL;
    // Only the no-3D-border and no-scroll-bar bits of the host's flags get through the mask; any
    // other bit the host sets is dropped.
    info->dwFlags = m_host->HostFlags() & kHostFlagBits;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CBrowserSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*)
{
    return S_OK;  // the host shows no menus or tool bars of its own
}

HRESULT CBrowserSite::HideUI()
{
    return S_OK;
}

HRESULT CBrowserSite::UpdateUI()
{
    return S_OK;
}

HRESULT CBrowserSite::OnDocWindowActivate(BOOL)
{
    return S_OK;
}

HRESULT CBrowserSite::OnFrameWindowActivate(BOOL)
{
    return S_OK;
}

HRESULT CBrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return S_OK;
}

HRESULT CBrowserSite::TranslateAccelerator(LPMSG, const GUID*, DWORD)
{
    return S_FALSE;  // the control handles the key itself
}

HRESULT CBrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    return ClearOut(key, E_NOTIMPL);
}

HRESULT CBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** replacement)
{
    return ClearOut(replacement, E_NOTIMPL);
}

// Scripts' window.external is given out only when the host has one. The out pointer carries a
// reference of its own.
HRESULT CBrowserSite::GetExternal(IDispatch** external)
{
    if (external == nullptr)
        return E_POINTER;
    *external = nullptr;
    if (m_host == nullptr || !m_external || !m_host->HasExternal())
        return E_NOTIMPL;
    *external = m_external.Get();
    m_external->AddRef();
    return S_OK;
}

HRESULT CBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out)
{
    // S_FALSE with a null result leaves the address unchanged.
    return ClearOut(out, S_FALSE);
}

HRESULT CBrowserSite::FilterDataObject(IDataObject*, IDataObject** out)
{
    // S_FALSE with a null result keeps the data object as the control made it.
    return ClearOut(out, S_FALSE);
}

}  // namespace velmoor
