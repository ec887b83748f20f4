#include "platform/win32/web/CExternalDispatch.h"

#include <algorithm>

#include <dispex.h>

#include "platform/win32/web/CComRef.h"
#include "platform/win32/web/CExternalMember.h"
#include "platform/win32/web/VariantScript.h"
#include "platform/win32/WideText.h"

namespace velmoor {

namespace {

// Member ids start above DISPID_VALUE (0), which stands for the object itself.
constexpr DISPID kFirstMemberId = 1;

void FillException(EXCEPINFO* exception, const std::u16string& name)
{
    if (exception == nullptr)
        return;
    *exception = {};
    exception->scode = E_FAIL;
    exception->bstrSource = SysAllocString(L"window.external");
    const std::wstring description = L"window.external." + WideFromU16(name) + L" failed";
    exception->bstrDescription = SysAllocString(description.c_str());
}

}  // namespace

bool ScriptArguments(const DISPPARAMS* params, std::vector<ScriptValue>& args)
{
    args.clear();
    if (params == nullptr)
        return true;
    const UINT named = params->cNamedArgs;
    for (UINT i = 0; i < named; ++i) {
        // The engine may name the object a function is called on; a member has no use for it.
        if (params->rgdispidNamedArgs == nullptr || params->rgdispidNamedArgs[i] != DISPID_THIS)
            return false;
    }
    if (params->cArgs < named || (params->cArgs > 0 && params->rgvarg == nullptr))
        return false;
    args.reserve(params->cArgs - named);
    // Named arguments come first in rgvarg, then the positional ones from the last to the first.
    for (UINT i = params->cArgs; i > named; --i)
        args.push_back(ScriptValueFromVariant(params->rgvarg[i - 1]));
    return true;
}

CExternalDispatch* CExternalDispatch::Create()
{
    return new CExternalDispatch();
}

HRESULT CExternalDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (names == nullptr || ids == nullptr || count == 0)
        return E_INVALIDARG;
    // Only the member's own name is known; names of its parameters are not.
    std::fill(ids, ids + count, DISPID_UNKNOWN);
    if (names[0] == nullptr || m_host == nullptr)
        return DISP_E_UNKNOWNNAME;
    std::u16string name = U16FromWide(names[0], wcslen(names[0]));
    if (!m_host->HasExternalMember(name))
        return DISP_E_UNKNOWNNAME;
    const auto known = std::find(m_names.begin(), m_names.end(), name);
    const auto index = known - m_names.begin();
    if (known == m_names.end())
        m_names.push_back(std::move(name));
    ids[0] = kFirstMemberId + static_cast<DISPID>(index);
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

const std::u16string* CExternalDispatch::NameOf(DISPID id) const
{
    if (id < kFirstMemberId || static_cast<std::size_t>(id - kFirstMemberId) >= m_names.size())
        return nullptr;
    return &m_names[id - kFirstMemberId];
}

HRESULT CExternalDispatch::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* exception, UINT*)
{
    if (!IsEqualIID(iid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    const std::u16string* name = NameOf(id);
    if (name == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    // A call comes as a method, or as a method and property read at once.
    if (flags & DISPATCH_METHOD)
        return CallMember(*name, params, result, exception);
    if (!(flags & DISPATCH_PROPERTYGET))
        return DISP_E_MEMBERNOTFOUND;  // members cannot be assigned
    if (result != nullptr) {
        VariantInit(result);
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = CExternalMember::Create(this, *name);
    }
    return S_OK;
}

HRESULT CExternalDispatch::CallMember(const std::u16string& name, const DISPPARAMS* params, VARIANT* result,
                                      EXCEPINFO* exception)
{
    std::vector<ScriptValue> args;
    if (!ScriptArguments(params, args))
        return DISP_E_NONAMEDARGS;
    // The host may detach this object from inside the call (its page closes the view).
    CComRef<CExternalDispatch> keep = CComRef<CExternalDispatch>::Share(this);
    ScriptValue value;
    if (m_host == nullptr || !m_host->CallExternal(name, args, value)) {
        FillException(exception, name);
        return DISP_E_EXCEPTION;
    }
    if (result == nullptr)
        return S_OK;
    return ScriptValueToVariant(value, result);
}

}  // namespace velmoor
