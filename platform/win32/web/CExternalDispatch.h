#pragma once
#include <string>
#include <vector>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

#include "platform/win32/web/CDispatchObject.h"
#include "platform/IWebView.h"

namespace velmoor {

// `window.external` of a page: an IDispatch whose members are the ones the view's host knows.
// Each name, as page script spells it, gets a dispatch id of its own the first time the engine
// asks; whether two spellings mean the same member is the host's decision. Calls run
// synchronously on the calling thread. A COM object: it deletes itself on its last Release, and
// the page may keep it after the view is gone, so the view detaches it (SetHost(nullptr)) first.
class CExternalDispatch final : public CDispatchObject {
public:
    // One reference, the caller's.
    static CExternalDispatch* Create();

    void SetHost(IWebViewHost* host) { m_host = host; }

    // A call of the member named `name` with Invoke's arguments; the value goes to `result`
    // when it is not null. DISP_E_EXCEPTION (with `exception` filled when given) where the page
    // sees an exception.
    HRESULT CallMember(const std::u16string& name, const DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception);

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

private:
    CExternalDispatch() = default;
    ~CExternalDispatch() override = default;
    // The name of dispatch id `id`; null for an id never given out.
    const std::u16string* NameOf(DISPID id) const;

    IWebViewHost* m_host = nullptr;
    std::vector<std::u16string> m_names;  // dispatch id kFirstMemberId + index
};

// Script arguments of an Invoke in script order (the engine passes them last first), named
// arguments left out. False when an argument other than `this` is named.
bool ScriptArguments(const DISPPARAMS* params, std::vector<ScriptValue>& args);

}  // namespace velmoor
