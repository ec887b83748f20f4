#pragma once
#include <atomic>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

#include "platform/win32/web/IBrowserEventHandler.h"

namespace velmoor {

// The browser control's DWebBrowserEvents2 connection: decodes each event's arguments (which
// come last first) and passes them to the handler, and writes the handler's answers into the
// event's Cancel argument. A COM object that deletes itself on its last Release; the handler
// detaches it (Detach) before it goes, since the control may hold it a little longer.
class CBrowserEventSink final : public IDispatch {
public:
    // One reference, the caller's.
    static CBrowserEventSink* Create(IBrowserEventHandler* handler);
    void Detach() { m_handler = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

private:
    explicit CBrowserEventSink(IBrowserEventHandler* handler) : m_handler(handler) {}
    ~CBrowserEventSink() = default;
    void Dispatch(DISPID id, const DISPPARAMS& params);

    std::atomic<ULONG> m_refs{1};
    IBrowserEventHandler* m_handler;
};

}  // namespace velmoor
