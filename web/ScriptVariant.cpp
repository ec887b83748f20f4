/*
 * Converts values between page script and automation variants, in both directions. Numbers go
 * through NumberVariant. Integers and booleans coming back from a variant are read from its text.
 */
#include "web/ScriptVariant.h"

#include <charconv>
#include <cstdint>

#include "support/TextCoding.h"

namespace velmoor {

namespace {

CVariant NumberVariant(double value)
{
    // An integral value in 32-bit range stays an integer; 3.5 becomes the text "3.5".
    if (IsScriptInt32(value))
        return CVariant(static_cast<std::int32_t>(value));
    return CVariant(ScriptNumberText(value));
}

std::int32_t Int32Of(const CVariant& value)
{
    const std::string text = value.ToString();
    std::int32_t number = 0;
    // Unparsable text leaves 0; "12x" parses its leading digits and gives 12.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

CVariant VariantFromScript(const ScriptValue& value)
{
    switch (value.GetKind()) {
    case ScriptValue::Kind::Boolean: return CVariant(value.Flag());
    case ScriptValue::Kind::Int32: return CVariant(value.Int32());
    case ScriptValue::Kind::Double: return NumberVariant(value.Double());
    case ScriptValue::Kind::String:
    // Objects carry their script text, converted exactly like strings.
    case ScriptValue::Kind::Object: return CVariant(Utf16ToUtf8(value.Text()));
    case ScriptValue::Kind::Undefined:
    case ScriptValue::Kind::Null:
    default: return CVariant();
    }
}

ScriptValue ScriptFromVariant(const CVariant& value)
{
    switch (value.Type()) {
    case VT_BSTR: return ScriptValue::MakeString(Utf8ToUtf16(value.ToString()));
    case VT_I4: return ScriptValue::MakeInt32(Int32Of(value));
    // Only the text "true" gives true; any other text gives false.
    case VT_BOOL: return ScriptValue::MakeBoolean(value.ToString() == "true");
    case VT_EMPTY:
    // Any other variant type becomes undefined.
    default: return ScriptValue();
    }
}

}  // namespace velmoor
