#include "platform/ScriptValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace velmoor {

namespace {

// Number::toString writes digits plainly up to this decimal exponent and with an exponent above.
constexpr int kLargestPlainExponent = 21;
// ... and plainly down to this one, as "0.000001".
constexpr int kSmallestPlainExponent = -6;

bool SameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

ScriptValue ScriptValue::MakeNull()
{
    ScriptValue value;
    value.m_kind = Kind::Null;
    return value;
}

ScriptValue ScriptValue::MakeBoolean(bool flag)
{
    ScriptValue value;
    value.m_kind = Kind::Boolean;
    value.m_flag = flag;
    return value;
}

ScriptValue ScriptValue::MakeInt32(std::int32_t number)
{
    ScriptValue value;
    value.m_kind = Kind::Int32;
    value.m_int32 = number;
    return value;
}

ScriptValue ScriptValue::MakeDouble(double number)
{
    ScriptValue value;
    value.m_kind = Kind::Double;
    value.m_double = number;
    return value;
}

ScriptValue ScriptValue::MakeString(std::u16string text)
{
    ScriptValue value;
    value.m_kind = Kind::String;
    value.m_text = std::move(text);
    return value;
}

ScriptValue ScriptValue::MakeObject(std::u16string asString)
{
    ScriptValue value;
    value.m_kind = Kind::Object;
    value.m_text = std::move(asString);
    return value;
}

bool ScriptValue::operator==(const ScriptValue& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Boolean: return m_flag == other.m_flag;
    case Kind::Int32: return m_int32 == other.m_int32;
    case Kind::Double: return SameNumber(m_double, other.m_double);
    case Kind::String:
    case Kind::Object: return m_text == other.m_text;
    case Kind::Undefined:
    case Kind::Null:
    default: return true;
    }
}

bool IsScriptInt32(double value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max() &&
           std::trunc(value) == value;
}

std::string ScriptNumberText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (value == 0)
        return "0";
    if (value < 0)
        return "-" + ScriptNumberText(-value);
    if (std::isinf(value))
        return "Infinity";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, end);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1);  // the decimal point
    const int k = static_cast<int>(digits.size());
    const int n = std::atoi(scientific.c_str() + e + 1) + 1;
    if (k <= n && n <= kLargestPlainExponent)
        return digits + std::string(n - k, '0');
    if (0 < n && n <= kLargestPlainExponent)
        return digits.substr(0, n) + "." + digits.substr(n);
    if (kSmallestPlainExponent < n && n <= 0)
        return "0." + std::string(-n, '0') + digits;
    const int exponent = n - 1;
    const std::string sign = exponent < 0 ? "-" : "+";
    const std::string mantissa = k == 1 ? digits : digits.substr(0, 1) + "." + digits.substr(1);
    return mantissa + "e" + sign + std::to_string(exponent < 0 ? -exponent : exponent);
}

}  // namespace velmoor
