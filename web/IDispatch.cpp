/*
 * Adds name-based calling on top of the general IDispatch entry points: a name is looked up to its
 * DISPID, the arguments are reversed from script order into dispatch order, and the call is
 * invoked as a method. The string overload wraps each argument in a CVariant and returns the
 * result as text.
 */
#include "web/IDispatch.h"

namespace velmoor {

HRESULT IDispatch::GetIDsOfNames(const std::string& name, DISPID& id)
{
    return GetIDsOfNames(IID_None, &name, 1, 0, &id);
}

HRESULT IDispatch::Invoke(DISPID id, const std::vector<CVariant>& argsInDispatchOrder, CVariant* result)
{
    // Dispatch order is the reverse of script order, so callers pass arguments already reversed.
    const DISPPARAMS params{argsInDispatchOrder};
    return Invoke(id, IID_None, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

HRESULT IDispatch::CallByName(const std::string& name, const std::vector<CVariant>& argsInScriptOrder,
                              CVariant& result)
{
    // Cleared first so that a failed name lookup leaves an empty result.
    result.Clear();
    DISPID id = DISPID_UNKNOWN;
    const HRESULT found = GetIDsOfNames(name, id);
    if (FAILED(found)) {
        return found;
    }
    // Script arguments (a, b, c) reach Invoke as (c, b, a).
    const std::vector<CVariant> reversed(argsInScriptOrder.rbegin(), argsInScriptOrder.rend());
    return Invoke(id, reversed, &result);
}

bool IDispatch::CallByName(const std::string& name, const std::vector<std::string>& argsInScriptOrder,
                           std::string& result)
{
    const std::vector<CVariant> args(argsInScriptOrder.begin(), argsInScriptOrder.end());
    CVariant value;
    const HRESULT hr = CallByName(name, args, value);
    // Written even when the call fails; only the returned flag tells success.
    result = value.ToString();
    return SUCCEEDED(hr);
}

}  // namespace velmoor
