/*
 * Gives one window.external member as a script value. A call forwards to the owning
 * CExternalDispatch under the member's name, and a read returns function-like text. The shared
 * owner reference keeps the dispatcher alive while this object lives.
 */
#include "platform/win32/web/CExternalMember.h"

#include <algorithm>
#include <utility>

#include "platform/win32/WideText.h"

namespace velmoor {

CExternalMember* CExternalMember::Create(CExternalDispatch* owner, std::u16string name)
{
    return new CExternalMember(owner, std::move(name));
}

CExternalMember::CExternalMember(CExternalDispatch* owner, std::u16string name)
    : m_owner(CComRef<CExternalDispatch>::Share(owner)), m_name(std::move(name))
{
}

// A member value has no named properties of its own, so every requested id is set to unknown.
HRESULT CExternalMember::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    if (ids != nullptr)
        std::fill(ids, ids + count, DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT CExternalMember::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT*)
{
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    // Only DISPID_VALUE, the object itself, is answered, whether script calls it or reads it.
    if (id != DISPID_VALUE)
        return DISP_E_MEMBERNOTFOUND;
    if (flags & DISPATCH_METHOD)
        return m_owner->CallMember(m_name, params, result, exception);
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;
    if (result == nullptr)
        return S_OK;
    // String(external.Name), as script writes a function it did not define.
    const std::wstring text = L"function " + WideFromU16(m_name) + L"() { [native code] }";
    VariantInit(result);
    V_BSTR(result) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // On allocation failure the result stays VT_EMPTY from VariantInit.
    if (V_BSTR(result) == nullptr)
        return E_OUTOFMEMORY;
    V_VT(result) = VT_BSTR;
    return S_OK;
}

}  // namespace velmoor
