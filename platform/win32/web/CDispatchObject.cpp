/*
 * Shared IUnknown and IDispatch code for the script objects: an atomic count whose last Release
 * deletes the object, and no type information.
 */
#include "platform/win32/web/CDispatchObject.h"

namespace velmoor {

HRESULT CDispatchObject::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // AlsoAnswers lets a derived class accept one more id, answered with the same IDispatch
    // pointer.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) && !AlsoAnswers(iid))
        return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG CDispatchObject::AddRef()
{
    return ++m_refs;
}

ULONG CDispatchObject::Release()
{
    // Tests the value this decrement returned, so only one caller sees zero.
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CDispatchObject::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CDispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

}  // namespace velmoor
