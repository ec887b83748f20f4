#pragma once
#include <atomic>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

namespace velmoor {

// What every IDispatch of ours shares: a reference count whose last Release deletes the object,
// QueryInterface for IUnknown, IDispatch and the interface ids a class adds, and no type
// information. Derived classes answer GetIDsOfNames and Invoke.
class CDispatchObject : public IDispatch {
public:
    CDispatchObject(const CDispatchObject&) = delete;
    CDispatchObject& operator=(const CDispatchObject&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;

protected:
    // One reference, the creator's.
    CDispatchObject() = default;
    virtual ~CDispatchObject() = default;
    // An interface id besides IUnknown and IDispatch that this object answers as its IDispatch.
    virtual bool AlsoAnswers(REFIID iid) const { return false; }

private:
    std::atomic<ULONG> m_refs{1};
};

}  // namespace velmoor
