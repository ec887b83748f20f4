/*
 * Converts page-script values between COM VARIANTs and ScriptValue in both directions, and writes
 * a ScriptValue as text. Incoming values are dispatched on their VARTYPE. Numeric types funnel
 * through NumberValue, which picks Int32 or Double. Currency, decimal, objects and unlisted types
 * go through VariantChangeType in ConvertedValue, and by-reference values are followed
 * recursively. Outgoing strings and objects both become freshly allocated BSTRs.
 */
#include "platform/win32/web/VariantScript.h"

#include <cstdint>
#include <limits>

#include "platform/win32/web/CScopedVariant.h"
#include "platform/win32/WideText.h"
#include "support/TextCoding.h"

namespace velmoor {

namespace {

// The text a dispatch object's string conversion gives when it has none.
constexpr char16_t kPlainObjectText[] = u"[object Object]";

// The cast to int32 happens only after IsScriptInt32 accepts the double, so a VT_UI4 of 4000000000
// stays a Double.
ScriptValue NumberValue(double number)
{
    if (IsScriptInt32(number))
        return ScriptValue::MakeInt32(static_cast<std::int32_t>(number));
    return ScriptValue::MakeDouble(number);
}

ScriptValue TextValue(BSTR text)
{
    // The length comes from SysStringLen instead of a terminator scan, so embedded zero characters
    // are kept.
    return ScriptValue::MakeString(U16FromWide(text, SysStringLen(text)));
}

// What VariantChangeType makes of the value: a number, or else its text.
ScriptValue ConvertedValue(const VARIANT& value, bool number)
{
    CScopedVariant converted;
    const VARTYPE type = number ? VT_R8 : VT_BSTR;
    // The const_cast is needed only because VariantChangeType's source parameter is non-const. On
    // failure a number becomes NaN and text becomes the plain object text.
    if (FAILED(VariantChangeType(converted.Ptr(), const_cast<VARIANT*>(&value), 0, type)))
        return number ? ScriptValue::MakeDouble(std::numeric_limits<double>::quiet_NaN())
                      : ScriptValue::MakeObject(kPlainObjectText);
    if (number)
        return NumberValue(V_R8(&converted.Get()));
    // The converted text is tagged Object rather than String, so ScriptValueToVariant sends it
    // back as a BSTR.
    return ScriptValue::MakeObject(U16FromWide(V_BSTR(&converted.Get()), SysStringLen(V_BSTR(&converted.Get()))));
}

ScriptValue ObjectValue(const VARIANT& value)
{
    // A VT_DISPATCH or VT_UNKNOWN holding a null interface pointer is script null, not its text.
    if (V_UNKNOWN(&value) == nullptr)
        return ScriptValue::MakeNull();
    return ConvertedValue(value, false);
}

}  // namespace

ScriptValue ScriptValueFromVariant(const VARIANT& value)
{
    // Handled before the switch, because VT_BYREF combined with VT_VARIANT matches none of its
    // cases. A null reference reads as undefined, and nested references recurse.
    if (V_VT(&value) == (VT_BYREF | VT_VARIANT))
        return V_VARIANTREF(&value) != nullptr ? ScriptValueFromVariant(*V_VARIANTREF(&value)) : ScriptValue();
    switch (V_VT(&value)) {
    case VT_EMPTY: return ScriptValue();
    case VT_NULL: return ScriptValue::MakeNull();
    case VT_BOOL: return ScriptValue::MakeBoolean(V_BOOL(&value) != VARIANT_FALSE);
    case VT_BSTR: return TextValue(V_BSTR(&value));
    case VT_I1: return NumberValue(V_I1(&value));
    case VT_UI1: return NumberValue(V_UI1(&value));
    case VT_I2: return NumberValue(V_I2(&value));
    case VT_UI2: return NumberValue(V_UI2(&value));
    case VT_I4: return NumberValue(V_I4(&value));
    case VT_UI4: return NumberValue(V_UI4(&value));
    case VT_INT: return NumberValue(V_INT(&value));
    case VT_UINT: return NumberValue(V_UINT(&value));
    // 64-bit integers pass through double, so values beyond 2^53 lose precision before the int32
    // check.
    case VT_I8: return NumberValue(static_cast<double>(V_I8(&value)));
    case VT_UI8: return NumberValue(static_cast<double>(V_UI8(&value)));
    case VT_R4: return NumberValue(V_R4(&value));
    case VT_R8: return NumberValue(V_R8(&value));
    // Neither type has a direct reader here, so each is converted to VT_R8 first.
    case VT_CY:
    case VT_DECIMAL: return ConvertedValue(value, true);
    // An optional argument the caller left out (DISP_E_PARAMNOTFOUND); script has no error values.
    case VT_ERROR: return ScriptValue();
    case VT_DISPATCH:
    case VT_UNKNOWN: return ObjectValue(value);
    default: break;
    }
    // VariantCopyInd copies the referenced value into a direct VARIANT, which the recursion then
    // reads. A failed copy gives undefined.
    if (V_VT(&value) & VT_BYREF) {
        // A reference to a plain value: the value it refers to.
        CScopedVariant copy;
        if (SUCCEEDED(VariantCopyInd(copy.Ptr(), const_cast<VARIANT*>(&value))))
            return ScriptValueFromVariant(copy.Get());
        return ScriptValue();
    }
    // Any remaining type, for example VT_DATE, becomes its BSTR text tagged as Object.
    return ConvertedValue(value, false);
}

HRESULT ScriptValueToVariant(const ScriptValue& value, VARIANT* out)
{
    // Leaves `out` as VT_EMPTY. That already is undefined, and it is what the caller holds after
    // the E_OUTOFMEMORY return.
    VariantInit(out);
    switch (value.GetKind()) {
    case ScriptValue::Kind::Undefined: return S_OK;
    case ScriptValue::Kind::Null: V_VT(out) = VT_NULL; return S_OK;
    case ScriptValue::Kind::Boolean:
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = value.Flag() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case ScriptValue::Kind::Int32:
        V_VT(out) = VT_I4;
        V_I4(out) = value.Int32();
        return S_OK;
    case ScriptValue::Kind::Double:
        V_VT(out) = VT_R8;
        V_R8(out) = value.Double();
        return S_OK;
    case ScriptValue::Kind::String:
    case ScriptValue::Kind::Object: break;
    }
    const std::wstring text = WideFromU16(value.Text());
    // The explicit length keeps embedded zero characters and does not depend on a terminator.
    BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = copy;
    return S_OK;
}

std::string ScriptValueText(const ScriptValue& value)
{
    switch (value.GetKind()) {
    case ScriptValue::Kind::Undefined: return {};
    case ScriptValue::Kind::Null: return "null";
    case ScriptValue::Kind::Boolean: return value.Flag() ? "true" : "false";
    case ScriptValue::Kind::Int32: return std::to_string(value.Int32());
    // Doubles go through ScriptNumberText, while Int32 uses std::to_string directly.
    case ScriptValue::Kind::Double: return ScriptNumberText(value.Double());
    case ScriptValue::Kind::String:
    case ScriptValue::Kind::Object: break;
    }
    return Utf16ToUtf8(value.Text());
}

}  // namespace velmoor
