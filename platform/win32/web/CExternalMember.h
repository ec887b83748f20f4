#pragma once
#include <string>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

#include "platform/win32/web/CComRef.h"
#include "platform/win32/web/CDispatchObject.h"
#include "platform/win32/web/CExternalDispatch.h"

namespace velmoor {

// One member of `window.external` read as a value (`typeof external.Name`, `var f =
// external.Name`): a function-like object whose call is the member's call and whose text is a
// function's. A COM object that deletes itself on its last Release.
class CExternalMember final : public CDispatchObject {
public:
    // One reference, the caller's.
    static CExternalMember* Create(CExternalDispatch* owner, std::u16string name);

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

private:
    CExternalMember(CExternalDispatch* owner, std::u16string name);
    ~CExternalMember() override = default;

    CComRef<CExternalDispatch> m_owner;
    std::u16string m_name;
};

}  // namespace velmoor
