/*
 * Receives DWebBrowserEvents2 calls from the browser control through IDispatch::Invoke and turns
 * each known DISPID into one call on the handler. Unknown DISPIDs are ignored. Helpers read
 * arguments by their declared position and follow by-reference variants. A missing or differently
 * typed argument gives empty text, null or zero. For events with a Cancel argument, the sink
 * writes back either the handler's answer or a fixed answer through the reference.
 */
#include "platform/win32/web/CBrowserEventSink.h"

#include <algorithm>
#include <string>

#include <exdisp.h>
#include <exdispid.h>

#include "platform/win32/web/CComRef.h"
#include "platform/win32/WideText.h"

namespace velmoor {

namespace {

// The event's argument at `index` in the order the event declares them, references to variants
// followed; null when the event came with fewer.
const VARIANT* Argument(const DISPPARAMS& params, UINT index)
{
    if (params.rgvarg == nullptr || index >= params.cArgs)
        return nullptr;
    // DISPPARAMS stores arguments in reverse order. With cArgs 7, declared index 0 is rgvarg[6]
    // and index 6 is rgvarg[0]. Chains of VT_BYREF|VT_VARIANT are followed to the variant that
    // holds the value.
    const VARIANT* value = &params.rgvarg[params.cArgs - 1 - index];
    while (V_VT(value) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(value) != nullptr)
        value = V_VARIANTREF(value);
    return value;
}

std::string TextArgument(const DISPPARAMS& params, UINT index)
{
    const VARIANT* value = Argument(params, index);
    if (value == nullptr)
        return {};
    // A direct BSTR and a reference to one are both accepted. Any other type leaves text null,
    // which SysStringLen reports as length 0, giving "".
    BSTR text = nullptr;
    if (V_VT(value) == VT_BSTR)
        text = V_BSTR(value);
    else if (V_VT(value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(value) != nullptr)
        text = *V_BSTRREF(value);
    return Utf8FromWide(text, SysStringLen(text));
}

IDispatch* FrameArgument(const DISPPARAMS& params, UINT index)
{
    const VARIANT* value = Argument(params, index);
    if (value == nullptr)
        return nullptr;
    if (V_VT(value) == VT_DISPATCH)
        return V_DISPATCH(value);
    if (V_VT(value) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(value) != nullptr)
        return *V_DISPATCHREF(value);
    return nullptr;
}

// The status may come as signed, unsigned or int. An unsigned value above LONG's range keeps its
// bits and turns negative through the cast. Any other type gives 0.
LONG NumberArgument(const DISPPARAMS& params, UINT index)
{
    const VARIANT* value = Argument(params, index);
    if (value == nullptr)
        return 0;
    switch (V_VT(value)) {
    case VT_I4: return V_I4(value);
    case VT_UI4: return static_cast<LONG>(V_UI4(value));
    case VT_INT: return V_INT(value);
    case VT_BYREF | VT_I4: return V_I4REF(value) != nullptr ? *V_I4REF(value) : 0;
    default: return 0;
    }
}

// The answer is written only into a non-null by-reference VARIANT_BOOL; otherwise it is dropped.
void SetCancel(const DISPPARAMS& params, UINT index, bool cancel)
{
    const VARIANT* value = Argument(params, index);
    if (value != nullptr && V_VT(value) == (VT_BYREF | VT_BOOL) && V_BOOLREF(value) != nullptr)
        *V_BOOLREF(value) = cancel ? VARIANT_TRUE : VARIANT_FALSE;
}

// Argument positions, as the events declare them.
namespace before_navigate {
constexpr UINT kFrame = 0, kUrl = 1, kCancel = 6;
}
namespace new_window {
constexpr UINT kCancel = 1, kUrl = 4;
}
namespace navigate_complete {
constexpr UINT kFrame = 0, kUrl = 1;
}
namespace window_closing {
constexpr UINT kCancel = 1;
}
namespace navigate_error {
constexpr UINT kFrame = 0, kUrl = 1, kStatus = 3, kCancel = 4;
}

}  // namespace

CBrowserEventSink* CBrowserEventSink::Create(IBrowserEventHandler* handler)
{
    return new CBrowserEventSink(handler);
}

bool CBrowserEventSink::AlsoAnswers(REFIID iid) const
{
    // The control asks its connection for the event interface itself.
    return IsEqualIID(iid, DIID_DWebBrowserEvents2);
}

HRESULT CBrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    // Events arrive by DISPID only, so every name lookup answers unknown.
    if (ids != nullptr)
        std::fill(ids, ids + count, DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT CBrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    if (params == nullptr)
        return E_INVALIDARG;
    // The handler may end the view, and with it the view's reference, from inside an event.
    CComRef<CBrowserEventSink> keep = CComRef<CBrowserEventSink>::Share(this);
    Dispatch(id, *params);
    return S_OK;
}

void CBrowserEventSink::Dispatch(DISPID id, const DISPPARAMS& params)
{
    switch (id) {
    case DISPID_BEFORENAVIGATE2: {
        namespace a = before_navigate;
        // With no handler, as after Detach, the navigation goes ahead. Otherwise Cancel is the
        // inverse of the handler's answer.
        const bool go = m_handler == nullptr ||
                        m_handler->OnBeforeNavigate(FrameArgument(params, a::kFrame), TextArgument(params, a::kUrl));
        SetCancel(params, a::kCancel, !go);
        break;
    }
    case DISPID_NEWWINDOW3:
        if (m_handler)
            m_handler->OnNewWindow(TextArgument(params, new_window::kUrl));
        // The control never opens a window of its own; the handler only learns the address.
        SetCancel(params, new_window::kCancel, true);
        break;
    case DISPID_NAVIGATECOMPLETE2:
        if (m_handler)
            m_handler->OnNavigateComplete(FrameArgument(params, navigate_complete::kFrame),
                                          TextArgument(params, navigate_complete::kUrl));
        break;
    case DISPID_DOCUMENTCOMPLETE:
        if (m_handler)
            m_handler->OnDocumentComplete(FrameArgument(params, navigate_complete::kFrame),
                                          TextArgument(params, navigate_complete::kUrl));
        break;
    case DISPID_TITLECHANGE:
        if (m_handler)
            m_handler->OnTitleChange(TextArgument(params, 0));
        break;
    case DISPID_WINDOWCLOSING:
        if (m_handler)
            m_handler->OnWindowClosing();
        // Closing is always cancelled, so a page's script cannot close the control.
        SetCancel(params, window_closing::kCancel, true);
        break;
    case DISPID_NAVIGATEERROR: {
        namespace a = navigate_error;
        // True from the handler cancels the control's own error page. With no handler, the control
        // shows its own page.
        const bool cancel =
            m_handler != nullptr && m_handler->OnNavigateError(FrameArgument(params, a::kFrame),
                                                               TextArgument(params, a::kUrl), NumberArgument(params, a::kStatus));
        SetCancel(params, a::kCancel, cancel);
        break;
    }
    default: break;
    }
}

}  // namespace velmoor
