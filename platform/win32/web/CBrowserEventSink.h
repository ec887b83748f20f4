#pragma once
#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

#include "platform/win32/web/CDispatchObject.h"
#include "platform/win32/web/IBrowserEventHandler.h"

namespace velmoor {

// The browser control's DWebBrowserEvents2 connection: decodes each event's arguments (which
// come last first) and passes them to the handler, and writes the handler's answers into the
// event's Cancel argument. A COM object that deletes itself on its last Release; the handler
// detaches it (Detach) before it goes, since the control may hold it a little longer.
class CBrowserEventSink final : public CDispatchObject {
public:
    // One reference, the caller's.
    static CBrowserEventSink* Create(IBrowserEventHandler* handler);
    void Detach() { m_handler = nullptr; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

private:
    bool AlsoAnswers(REFIID iid) const override;
    explicit CBrowserEventSink(IBrowserEventHandler* handler) : m_handler(handler) {}
    ~CBrowserEventSink() override = default;
    void Dispatch(DISPID id, const DISPPARAMS& params);

    IBrowserEventHandler* m_handler;
};

}  // namespace velmoor
